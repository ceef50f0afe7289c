#pragma once

#include "model/billlist/abs_range_bill_list.h"

namespace zv {

/// All bills in one group; with an asset, in the asset's currency.
class RangeBillListSingleGroup final : public AbsRangeBillList
{
public:
    bool started = false; // the group of this rebuild is open

    explicit RangeBillListSingleGroup(const std::optional<Asset>& asset = std::nullopt)
        : AbsRangeBillList(asset, currencyOf(asset))
    {
    }

    void reset() override;

protected:
    bool isSameGroup(const Bill& bill, const Bill* previous) override;
    std::shared_ptr<AbsBillGroup> buildNewGroup(const Bill& bill) override;
};

} // namespace zv
