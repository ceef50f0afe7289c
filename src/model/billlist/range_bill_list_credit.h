#pragma once

#include "model/billlist/abs_range_bill_list.h"

namespace zv {

/// The bills of a credit card grouped by statement period, in the card's currency.
class RangeBillListCredit final : public AbsRangeBillList
{
public:
    explicit RangeBillListCredit(const Asset& asset) : AbsRangeBillList(asset, currencyOf(asset)) {}

    /// The statement month (1 to 12) that a bill at `time` belongs to; -1 for
    /// time 0. With `statein` a bill on the statement day closes that day's
    /// statement, else it opens the next one.
    static int getStartCreditMonth(qint64 time, int statedate, bool statein);
    /// The year of that statement month: the next year when December rolls over.
    static int getStartCreditYear(qint64 time, int statedate, bool statein);

protected:
    bool isSameGroup(const Bill& bill, const Bill* previous) override;
    std::shared_ptr<AbsBillGroup> buildNewGroup(const Bill& bill) override;

private:
    /// The statement day for grouping: 1 without credit data or below 1.
    int rangeStateDate() const;
    bool stateIn() const;
};

} // namespace zv
