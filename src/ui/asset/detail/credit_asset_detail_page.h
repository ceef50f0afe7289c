#pragma once

#include "model/asset.h"
#include "ui/asset/detail/abs_asset_detail_page.h"

namespace zv {

/// The detail page of a credit card: what it owes, its limit, statement and
/// repayment days, its bills by statement period, and "Add a new bill" and
/// "Repayment" (a transfer into the card).
class CreditAssetDetailPage final : public AbsAssetDetailPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreditAssetDetailPage)

public:
    CreditAssetDetailPage(Key key, const Asset& asset, QWidget* parent = nullptr);

protected:
    QList<QWidget*> buildBottomActions() override;
};

} // namespace zv
