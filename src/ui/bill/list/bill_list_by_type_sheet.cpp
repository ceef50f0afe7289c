/*
 * Narrows the shared filter sheet to bills of a single type, by handing its base class a list
 * filter that compares each bill's type with the one given at construction.
 */
#include "ui/bill/list/bill_list_by_type_sheet.h"

namespace zv {

BillListByTypeSheet::BillListByTypeSheet(Key key, const QString& title, const DateFilter& date,
                                         const BookFilter& books, const BookMemberFilter* members,
                                         int billType, QWidget* parent)
    : AbsBillListByFilterSheet(key, sheetParams(title), date, books, members, parent), m_type(billType)
{
    setObjectName(QStringLiteral("BillListByTypeSheet"));
}

BillTimeListOptions BillListByTypeSheet::listOptions() const
{
    BillTimeListOptions options;
    // The lambda captures this local copy of the number, not the sheet, so the filter does not
    // depend on the sheet's lifetime.
    const int type = m_type;
    options.filter = [type](const Bill& bill) { return bill.type == type; };
    return options;
}

} // namespace zv
