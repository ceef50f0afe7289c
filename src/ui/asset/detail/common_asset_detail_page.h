#pragma once

#include "model/asset.h"
#include "ui/asset/detail/abs_asset_detail_page.h"

namespace zv {

/// The detail page of a cash, recharge or investment account: its balance
/// and bills by month, and "Add a new bill" with the account chosen.
class CommonAssetDetailPage final : public AbsAssetDetailPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommonAssetDetailPage)

public:
    CommonAssetDetailPage(Key key, const Asset& asset, QWidget* parent = nullptr);

protected:
    QList<QWidget*> buildBottomActions() override;
};

} // namespace zv
