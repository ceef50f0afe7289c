/*
 * Takes the debt group's title from the translated strings on each call.
 */
#include "model/billlist/bill_group_debt.h"

#include "i18n/s.h"

namespace zv {

QString BillGroupDebt::getTitle() const
{
    return S::bill_list_title();
}

} // namespace zv
