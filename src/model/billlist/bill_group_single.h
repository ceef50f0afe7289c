#pragma once

#include "model/billlist/abs_bill_group.h"

namespace zv {

/// The one group of a list that does not split its bills.
class BillGroupSingle final : public AbsBillGroup
{
public:
    BillGroupSingle() = default;
    QString getTitle() const override;

protected:
    QString buildCollapseKey() const override { return QStringLiteral("single_group"); }
};

} // namespace zv
