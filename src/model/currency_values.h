#pragma once

#include "model/currency_extra.h"

#include <QString>
#include <optional>

namespace zv {

class Asset;
class Bill;

/// The bill editor's working copy of a bill's amounts in several currencies:
/// the six amounts of CurrencyExtra plus the fee (positive) or coupon
/// (negative) in the source currency. Started when a currency is chosen or a
/// bill is opened, rescaled as the amount or the account changes, and turned
/// into the bill's CurrencyExtra on save.
///
/// An account's currency is its `currency`, or the user's base currency when
/// it has none; a missing account or values are passed as nullptr.
class CurrencyValues final
{
public:
    std::optional<QString> srcSymbol;
    double srcValue = 0;
    std::optional<QString> targetSymbol;
    double targetValue = 0;
    std::optional<QString> baseSymbol;
    double baseValue = 0;
    double srcFeeOrCoupon = 0; // fee above 0, coupon below 0, 0 for none

    /// Values of a bill that is not a transfer or repayment: the amount in
    /// `srcCode`, to be converted into the account's currency and the base
    /// currency.
    static CurrencyValues fromNonTransfer(const std::optional<QString>& srcCode, const Asset* account,
                                          double amount, double fee, double coupon);
    /// Values of a transfer or repayment from `from` to `to`.
    static CurrencyValues fromTransfer(const Asset& from, const Asset& to, double amount, double fee,
                                       double coupon);
    /// The bill's stored currency amounts with its fee or coupon; none when
    /// the bill has no currency amounts.
    static std::optional<CurrencyValues> fromBill(const Bill& bill);
    static std::optional<CurrencyValues> copy(const CurrencyValues* values);

    /// A new account was chosen. When its currency differs from the source
    /// currency, the source becomes the account's currency and the converted
    /// amounts are dropped (target and base codes cleared, target amount 0).
    /// No account clears the source code. Whether the values changed.
    static bool onSrcAssetChange(const Asset* account, CurrencyValues* values);
    /// The amount changed to `newAmount`: the converted amounts keep their
    /// ratio to it. Whether a converted amount was rescaled. An amount of 0
    /// or less changes nothing; so does any amount while the old source
    /// amount is 0 and a converted amount has a code, since no ratio can be
    /// taken from a source of 0.
    static bool onSrcValueChange(CurrencyValues* values, double newAmount);
    /// Whether the conversion must be filled in before the bill of `type`
    /// may be saved.
    static bool needConvert(int type, const Asset* account, const Asset* toAccount,
                            const CurrencyValues* values);
    /// The currency amounts to store on the bill, or none when it is in one
    /// currency only. Converted amounts are kept only when their code is set
    /// and their amount is above 0.
    static std::optional<CurrencyExtra>
    getCurrencyExtra(int type, const Asset* account, const CurrencyValues* values, const QString& baseCode);
    /// The six currency fields unchanged; none for none.
    static std::optional<CurrencyExtra> toCurrencyExtra(const CurrencyValues* values);

    /// One line for debug output.
    QString toString() const;

    bool operator==(const CurrencyValues&) const = default;
};

} // namespace zv
