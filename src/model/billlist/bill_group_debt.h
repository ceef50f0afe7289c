#pragma once

#include "model/billlist/abs_bill_group.h"

namespace zv {

/// The one group of a debt or loan account's bills.
class BillGroupDebt final : public AbsBillGroup
{
public:
    BillGroupDebt() = default;
    QString getTitle() const override;

protected:
    QString buildCollapseKey() const override { return QStringLiteral("debt_group"); }
};

} // namespace zv
