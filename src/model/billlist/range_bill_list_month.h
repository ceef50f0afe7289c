#pragma once

#include "model/billlist/abs_range_bill_list.h"

namespace zv {

/// Bills grouped by local calendar month; with an asset, in the asset's currency.
class RangeBillListMonth final : public AbsRangeBillList
{
public:
    explicit RangeBillListMonth(const std::optional<Asset>& asset = std::nullopt)
        : AbsRangeBillList(asset, currencyOf(asset))
    {
    }

    bool groupsByMonth() const override { return true; }

protected:
    bool isSameGroup(const Bill& bill, const Bill* previous) override;
    std::shared_ptr<AbsBillGroup> buildNewGroup(const Bill& bill) override;

private:
    // The local month of the last bill compared, as a span of seconds: a
    // bill inside it needs no time-zone conversion.
    qint64 m_spanStart = 0;
    qint64 m_spanEnd = 0;
};

} // namespace zv
