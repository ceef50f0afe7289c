/*
 * Narrows the shared filter sheet to over-refunded bills through the predicate it returns from
 * listOptions.
 */
#include "ui/bill/list/bill_list_by_refund_diff.h"

namespace zv {

BillListByRefundDiff::BillListByRefundDiff(Key key, const QString& title, const DateFilter& date,
                                           const BookFilter& books, const BookMemberFilter* members,
                                           QWidget* parent)
    : AbsBillListByFilterSheet(key, sheetParams(title), date, books, members, parent)
{
    setObjectName(QStringLiteral("BillListByRefundDiff"));
}

bool BillListByRefundDiff::matches(const Bill& bill)
{
    // Bills without extension data or of another kind drop out before any sums are compared.
    if (!bill.extra || !(bill.isAllSpend() || bill.type == Bill::kBaoxiao))
        return false;
    // Strictly more: for a bill of 100, refunds of 100 do not match, 101 do.
    return bill.getTotalRefundMoneyStat() > bill.getMoneyInBase();
}

BillTimeListOptions BillListByRefundDiff::listOptions() const
{
    BillTimeListOptions options;
    options.filter = [](const Bill& bill) { return matches(bill); };
    return options;
}

} // namespace zv
