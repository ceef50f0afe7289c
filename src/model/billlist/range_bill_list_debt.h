#pragma once

#include "model/billlist/abs_range_bill_list.h"

namespace zv {

/// The bills of a debt or loan account, in one group, in the account's currency.
class RangeBillListDebt final : public AbsRangeBillList
{
public:
    explicit RangeBillListDebt(const Asset& asset) : AbsRangeBillList(asset, currencyOf(asset)) {}

protected:
    bool isSameGroup(const Bill&, const Bill* previous) override { return previous != nullptr; }
    std::shared_ptr<AbsBillGroup> buildNewGroup(const Bill& bill) override;
};

} // namespace zv
