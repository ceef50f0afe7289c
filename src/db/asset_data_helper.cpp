#include "db/asset_data_helper.h"

#include "core/decimal.h"

#include <cmath>

namespace zv {

double AssetDataHelper::getTransferFromAssetMoney(double money, double feeOrCoupon)
{
    return feeOrCoupon > 0 ? Decimal::add(money, feeOrCoupon) : money;
}

double AssetDataHelper::getTransferTargetAssetMoney(const CurrencyExtra* extra, double money,
                                                    double feeOrCoupon)
{
    if (extra)
        return extra->targetValue;
    return feeOrCoupon < 0 ? Decimal::add(money, std::abs(feeOrCoupon)) : money;
}

} // namespace zv
