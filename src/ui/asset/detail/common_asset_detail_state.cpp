/*
 * Hands the base state a RangeBillListMonth for the account, then calls setCollapseParam once the
 * base exists.
 */
#include "ui/asset/detail/common_asset_detail_state.h"

#include "model/billlist/range_bill_list_month.h"

namespace zv {

CommonAssetDetailState::CommonAssetDetailState(const Asset& asset, QObject* parent)
    : AbsAssetDetailState(asset, std::make_unique<RangeBillListMonth>(asset), parent)
{
    billList().setCollapseParam();
}

} // namespace zv
