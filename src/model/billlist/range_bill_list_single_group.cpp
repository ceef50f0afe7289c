/*
 * Puts all bills in one group: the first question after a reset is answered no, later ones yes.
 * Asking therefore changes the state.
 */
#include "model/billlist/range_bill_list_single_group.h"

#include "model/billlist/bill_group_single.h"

namespace zv {

void RangeBillListSingleGroup::reset()
{
    AbsRangeBillList::reset();
    // Left set, the flag would keep the next rebuild from opening a group.
    started = false;
}

bool RangeBillListSingleGroup::isSameGroup(const Bill&, const Bill*)
{
    if (started)
        return true;
    started = true;
    return false;
}

std::shared_ptr<AbsBillGroup> RangeBillListSingleGroup::buildNewGroup(const Bill&)
{
    return std::make_shared<BillGroupSingle>();
}

} // namespace zv
