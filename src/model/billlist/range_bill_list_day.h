#pragma once

#include "model/billlist/abs_range_bill_list.h"

namespace zv {

/// Bills grouped by local calendar day, in the base currency.
class RangeBillListDay final : public AbsRangeBillList
{
public:
    bool showYear = false;

    explicit RangeBillListDay(bool showYear)
        : AbsRangeBillList(std::nullopt, std::nullopt), showYear(showYear)
    {
    }

protected:
    bool isSameGroup(const Bill& bill, const Bill* previous) override;
    std::shared_ptr<AbsBillGroup> buildNewGroup(const Bill& bill) override;

private:
    /// Learns the local day of `time` as a span of epoch seconds, or an
    /// empty span when the UTC offset changes on that day or at its edges.
    void learnDayOf(qint64 time);

    // The local day of the last group's bills: while its UTC offset holds, a
    // bill is on that day exactly when its time lies in the span, which
    // spares the time-zone conversions of every bill.
    qint64 m_dayFirst = 0;
    qint64 m_dayLast = -1;
};

} // namespace zv
