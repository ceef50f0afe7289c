/*
 * Tells whether a bill falls in the local month of the bill before it, keeping that month as a
 * span whose end is excluded. The span is worked out again only when the previous bill lies
 * outside it.
 */
#include "model/billlist/range_bill_list_month.h"

#include "core/date_utils.h"
#include "model/billlist/bill_group_month.h"

namespace zv {

bool RangeBillListMonth::isSameGroup(const Bill& bill, const Bill* previous)
{
    const qint64 before = previous ? previous->time : 0;
    // The span starts empty, so the first call always fills it.
    if (before < m_spanStart || before >= m_spanEnd) {
        m_spanStart = getStartOfMonth(before);
        m_spanEnd = getStartOfNextMonth(before);
        if (m_spanEnd <= m_spanStart) // no usable span: compare the dates
            return isSameMonth(bill.time, before);
    }
    return bill.time >= m_spanStart && bill.time < m_spanEnd;
}

std::shared_ptr<AbsBillGroup> RangeBillListMonth::buildNewGroup(const Bill& bill)
{
    auto group = std::make_shared<BillGroupMonth>(bill.time);
    group->currency = currency;
    return group;
}

} // namespace zv
