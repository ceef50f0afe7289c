#pragma once

#include "ui/bill/list/abs_bill_list_by_filter_sheet.h"

namespace zv {

/// The spending, interest-expense and reimbursable bills of a period whose
/// refunds add up to more than the bill itself.
class BillListByRefundDiff final : public AbsBillListByFilterSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByRefundDiff)

public:
    BillListByRefundDiff(Key key, const QString& title, const DateFilter& date, const BookFilter& books,
                         const BookMemberFilter* members, QWidget* parent = nullptr);

    /// Whether the bill's loaded refunds exceed its amount in the base currency.
    static bool matches(const Bill& bill);

protected:
    BillTimeListOptions listOptions() const override;
};

} // namespace zv
