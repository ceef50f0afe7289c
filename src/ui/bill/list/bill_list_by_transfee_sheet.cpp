#include "ui/bill/list/bill_list_by_transfee_sheet.h"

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
    return isFee ? value > 0 : value < 0;
}

QString BillListByTransfeeSheet::titleFor(bool isFee)
{
    // These two titles have no translation: both languages show them as they are.
    return isFee ? QStringLiteral("含手续费账单") : QStringLiteral("含优惠账单");
}

BillTimeListOptions BillListByTransfeeSheet::listOptions() const
{
    BillTimeListOptions options;
    const bool fee = m_isFee;
    options.filter = [fee](const Bill& bill) { return matches(bill, fee); };
    return options;
}

} // namespace zv
