/*
 * Makes the account's one group, opened by the bill that has no previous one.
 */
#include "model/billlist/range_bill_list_debt.h"

#include "model/billlist/bill_group_debt.h"

namespace zv {

std::shared_ptr<AbsBillGroup> RangeBillListDebt::buildNewGroup(const Bill&)
{
    return std::make_shared<BillGroupDebt>();
}

} // namespace zv
