#pragma once

#include "model/currency_extra.h"

namespace zv {

/// The account amounts of a transfer or repayment bill. A bill keeps one
/// fee-or-coupon value: above 0 a fee the transfer-out account pays on top,
/// below 0 a coupon that makes the transfer-in account receive more than the
/// money that left.
class AssetDataHelper final
{
public:
    AssetDataHelper() = delete;

    /// What leaves the transfer-out account: money plus a fee, else money.
    static double getTransferFromAssetMoney(double money, double feeOrCoupon);
    /// What reaches the transfer-in account: the converted amount when the
    /// bill has currency amounts, else money plus a coupon, else money.
    static double getTransferTargetAssetMoney(const CurrencyExtra* extra, double money, double feeOrCoupon);
};

} // namespace zv
