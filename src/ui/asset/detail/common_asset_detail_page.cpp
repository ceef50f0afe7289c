/*
 * Pairs the shared detail page with a CommonAssetDetailState made for the given account, and
 * supplies a single bottom action, the add-bill button, through the buildBottomActions override.
 */
#include "ui/asset/detail/common_asset_detail_page.h"

#include "ui/asset/detail/asset_detail_bottom_buttons.h"
#include "ui/asset/detail/common_asset_detail_state.h"

namespace zv {

CommonAssetDetailPage::CommonAssetDetailPage(Key key, const Asset& asset, QWidget* parent)
    : AbsAssetDetailPage(key, new CommonAssetDetailState(asset), parent)
{
    setObjectName(QStringLiteral("CommonAssetDetailPage"));
}

QList<QWidget*> CommonAssetDetailPage::buildBottomActions()
{
    return {AssetDetailBottomButtons::addBill(this)};
}

} // namespace zv
