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
};

} // namespace zv
