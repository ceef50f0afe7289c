/*
 * Takes the single group's title from the translated strings on each call.
 */
#include "model/billlist/bill_group_single.h"

#include "i18n/s.h"

namespace zv {

QString BillGroupSingle::getTitle() const
{
    return S::bill_count_suffix();
}

} // namespace zv
