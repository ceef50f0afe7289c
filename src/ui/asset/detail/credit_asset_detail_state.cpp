/*
 * Gives the shared detail state a RangeBillListCredit, then sets that list's collapse parameter
 * once the base holds it.
 */
#include "ui/asset/detail/credit_asset_detail_state.h"

#include "model/billlist/range_bill_list_credit.h"

namespace zv {

CreditAssetDetailState::CreditAssetDetailState(const Asset& asset, QObject* parent)
    : AbsAssetDetailState(asset, std::make_unique<RangeBillListCredit>(asset), parent)
{
    billList().setCollapseParam();
}

} // namespace zv
