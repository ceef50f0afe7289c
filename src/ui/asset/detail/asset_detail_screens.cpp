/*
 * Registers one builder per page name with NamedPages. Each builder reads the account from the
 * "asset" entry of the arguments; if that entry is missing or of another type, QVariant yields a
 * default-constructed Asset.
 */
#include "ui/asset/detail/asset_detail_screens.h"

#include "ui/asset/detail/common_asset_detail_page.h"
#include "ui/asset/detail/credit_asset_detail_page.h"
#include "ui/namedpages/named_pages.h"

namespace zv {

void AssetDetailScreens::install()
{
    NamedPages::setBuilder(PageNames::kCommonAssetDetail, [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<CommonAssetDetailPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
    NamedPages::setBuilder(PageNames::kCreditAssetDetail, [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<CreditAssetDetailPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
}

} // namespace zv
