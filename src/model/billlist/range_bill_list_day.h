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
};

} // namespace zv
