#include "model/billlist/range_bill_list_month.h"

#include "core/date_utils.h"
#include "model/billlist/bill_group_month.h"

namespace zv {

bool RangeBillListMonth::isSameGroup(const Bill& bill, const Bill* previous)
{
    return isSameMonth(bill.time, previous ? previous->time : 0);
}

std::shared_ptr<AbsBillGroup> RangeBillListMonth::buildNewGroup(const Bill& bill)
{
    auto group = std::make_shared<BillGroupMonth>(bill.time);
    group->currency = currency;
    return group;
}

} // namespace zv
