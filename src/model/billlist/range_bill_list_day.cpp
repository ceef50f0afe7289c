#include "model/billlist/range_bill_list_day.h"

#include "core/date_utils.h"
#include "model/billlist/bill_group_day.h"

namespace zv {

bool RangeBillListDay::isSameGroup(const Bill& bill, const Bill* previous)
{
    return isSameDay(bill.time, previous ? previous->time : 0);
}

std::shared_ptr<AbsBillGroup> RangeBillListDay::buildNewGroup(const Bill& bill)
{
    return std::make_shared<BillGroupDay>(bill.time, showYear);
}

} // namespace zv
