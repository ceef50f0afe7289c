#include "ui/asset/detail/asset_detail_screens.h"

#include "ui/asset/asset_helper.h"
#include "ui/asset/detail/common_asset_detail_page.h"
#include "ui/asset/detail/credit_asset_detail_page.h"
#include "ui/kit/page_helpers.h"

namespace zv {

void AssetDetailScreens::install()
{
    AssetHelper::openCommonDetail = [](QWidget* context, const Asset& asset) {
        gotoPage(context, BasePage::create<CommonAssetDetailPage>(asset));
    };
    AssetHelper::openCreditDetail = [](QWidget* context, const Asset& asset) {
        gotoPage(context, BasePage::create<CreditAssetDetailPage>(asset));
    };
}

} // namespace zv
