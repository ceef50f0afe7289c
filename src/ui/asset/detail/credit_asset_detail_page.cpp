/*
 * Joins a credit account to the shared detail page by handing the base class a new
 * CreditAssetDetailState, and supplies the bottom buttons in display order, add-bill first.
 */
#include "ui/asset/detail/credit_asset_detail_page.h"

#include "ui/asset/detail/asset_detail_bottom_buttons.h"
#include "ui/asset/detail/credit_asset_detail_state.h"

namespace zv {

CreditAssetDetailPage::CreditAssetDetailPage(Key key, const Asset& asset, QWidget* parent)
    : AbsAssetDetailPage(key, new CreditAssetDetailState(asset), parent)
{
    setObjectName(QStringLiteral("CreditAssetDetailPage"));
}

QList<QWidget*> CreditAssetDetailPage::buildBottomActions()
{
    return {AssetDetailBottomButtons::addBill(this), AssetDetailBottomButtons::repayment(this)};
}

} // namespace zv
