/*
 * Narrows the shared filter sheet to one sign of the stored fee value; isFee picks both the title
 * and the predicate.
 */
#include "ui/bill/list/bill_list_by_transfee_sheet.h"
#include "i18n/s.h"

namespace zv {

BillListByTransfeeSheet::BillListByTransfeeSheet(Key key, const DateFilter& date, const BookFilter& books,
                                                 const BookMemberFilter* members, bool isFee, QWidget* parent)
    : AbsBillListByFilterSheet(key, sheetParams(titleFor(isFee)), date, books, members, parent),
      m_isFee(isFee)
{
    setObjectName(QStringLiteral("BillListByTransfeeSheet"));
}

bool BillListByTransfeeSheet::matches(const Bill& bill, bool isFee)
{
    const double value = bill.extra ? bill.extra->transfee : 0;
    // Zero matches neither list: 2.5 counts as a fee, -2.5 as a coupon.
    return isFee ? value > 0 : value < 0;
}

QString BillListByTransfeeSheet::titleFor(bool isFee)
{
    return isFee ? S::transfee_list_fee() : S::transfee_list_coupon();
}

BillTimeListOptions BillListByTransfeeSheet::listOptions() const
{
    BillTimeListOptions options;
    // Copied so that the predicate holds the value and does not depend on the sheet.
    const bool fee = m_isFee;
    options.filter = [fee](const Bill& bill) { return matches(bill, fee); };
    return options;
}

} // namespace zv
