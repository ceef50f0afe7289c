/*
 * Keeps the working state of a bill's currencies: source, target and base, each with a code and a
 * value, plus one signed fee. The state starts from accounts and an amount or from a saved bill,
 * and is adjusted in place when the source account or amount changes. needConvert tells whether it
 * still fits the chosen accounts, and getCurrencyExtra or toCurrencyExtra turns it into the form
 * kept with a bill. An account without a currency counts as one in the base currency.
 */
#include "model/currency_values.h"

#include "core/decimal.h"
#include "core/user_api_configs.h"
#include "model/asset.h"
#include "model/bill.h"

namespace zv {

namespace {

constexpr int kTypeTransfer = 2;
constexpr int kTypeRepay = 3;

QString currencyOf(const Asset* account, const QString& base)
{
    return account ? account->currency.value_or(base) : base;
}

// Folds both into one signed number, the fee taking precedence: fee 2 with coupon 5 gives 2, fee 0
// with coupon 5 gives -5.
double feeOrCoupon(double fee, double coupon)
{
    if (fee > 0)
        return fee;
    if (coupon > 0)
        return -coupon;
    return 0;
}

// Types 2 and 3 are judged by two accounts; other numbers take the single-account path in
// needConvert and getCurrencyExtra.
bool isTransferLike(int type)
{
    return type == kTypeTransfer || type == kTypeRepay;
}

QString textOf(const std::optional<QString>& s)
{
    return s ? *s : QStringLiteral("null");
}

} // namespace

CurrencyValues CurrencyValues::fromNonTransfer(const std::optional<QString>& srcCode, const Asset* account,
                                               double amount, double fee, double coupon)
{
    const QString base = UserApiConfigs::getBaseCurrency();
    CurrencyValues v;
    v.srcSymbol = srcCode;
    v.srcValue = amount;
    // Target and base receive only their codes here; their converted values are not computed in
    // this function.
    v.targetSymbol = currencyOf(account, base);
    v.baseSymbol = base;
    v.srcFeeOrCoupon = feeOrCoupon(fee, coupon);
    return v;
}

CurrencyValues CurrencyValues::fromTransfer(const Asset& from, const Asset& to, double amount, double fee,
                                            double coupon)
{
    const QString base = UserApiConfigs::getBaseCurrency();
    CurrencyValues v;
    v.srcSymbol = currencyOf(&from, base);
    v.srcValue = amount;
    v.targetSymbol = currencyOf(&to, base);
    v.baseSymbol = base;
    v.srcFeeOrCoupon = feeOrCoupon(fee, coupon);
    return v;
}

std::optional<CurrencyValues> CurrencyValues::fromBill(const Bill& bill)
{
    if (!bill.extra || !bill.extra->curr)
        return std::nullopt;
    const CurrencyExtra& c = *bill.extra->curr;
    CurrencyValues v;
    v.srcSymbol = c.srcSymbol;
    v.srcValue = c.srcValue;
    v.targetSymbol = c.targetSymbol;
    v.targetValue = c.targetValue;
    v.baseSymbol = c.baseSymbol;
    v.baseValue = c.baseValue;
    // CurrencyExtra has no member for the fee, so it comes from the bill extension next to it.
    v.srcFeeOrCoupon = bill.extra->transfee;
    return v;
}

std::optional<CurrencyValues> CurrencyValues::copy(const CurrencyValues* values)
{
    if (!values)
        return std::nullopt;
    return *values;
}

bool CurrencyValues::onSrcAssetChange(const Asset* account, CurrencyValues* values)
{
    if (!values)
        return false;
    if (!account) {
        // Without an account only the source code is cleared; the amounts and the other codes stay
        // as they are.
        values->srcSymbol.reset();
        return true;
    }
    const QString code = currencyOf(account, UserApiConfigs::getBaseCurrency());
    // An unset source code differs from any code, so choosing an account after having none goes on
    // to the reset below.
    if (values->srcSymbol == code)
        return false;
    values->srcSymbol = code;
    // With both codes unset, onSrcValueChange stops rescaling and getCurrencyExtra leaves out the
    // converted amounts, which belonged to the former source currency.
    values->targetSymbol.reset();
    values->baseSymbol.reset();
    values->targetValue = 0;
    return true;
}

bool CurrencyValues::onSrcValueChange(CurrencyValues* values, double newAmount)
{
    if (!values || newAmount <= 0)
        return false;
    const bool hasConverted = values->targetSymbol || values->baseSymbol;
    // A ratio to a source of 0 has no value; rescaling would write infinities
    // or not-a-number into amounts that are saved with the bill.
    if (hasConverted && values->srcValue == 0)
        return false;
    bool rescaled = false;
    if (values->targetSymbol) {
        // Keeps the old ratio: with source 100 and target 700, a new amount of 50 gives 50 times
        // 7, so 350.
        values->targetValue = Decimal::multiple(newAmount, values->targetValue / values->srcValue);
        rescaled = true;
    }
    if (values->baseSymbol) {
        values->baseValue = Decimal::multiple(newAmount, values->baseValue / values->srcValue);
        rescaled = true;
    }
    // Must come after both rescalings, since each divides by the old source amount. The result
    // tells whether a converted amount was rescaled, so changing the source alone returns false.
    values->srcValue = newAmount;
    return rescaled;
}

bool CurrencyValues::needConvert(int type, const Asset* account, const Asset* toAccount,
                                 const CurrencyValues* values)
{
    const QString base = UserApiConfigs::getBaseCurrency();
    // Looks at the source and target amounts only; the base amount plays no part in the decision.
    const bool bothConverted = values && values->srcValue > 0 && values->targetValue > 0;
    if (!isTransferLike(type)) {
        if (!account) {
            if (!values)
                return false;
            if (values->srcSymbol == base)
                return false;
            // Without an account the target is expected to be the base currency, which is also
            // what currencyOf yields for a null account.
            if (values->targetSymbol != base)
                return true;
            return !bothConverted;
        }
        const QString accountCode = currencyOf(account, base);
        if (!values)
            return accountCode != base;
        if (values->srcSymbol == base && accountCode == base)
            return false;
        // The account may match either side: source USD with target EUR fits an account in USD or
        // in EUR, while one in GBP needs a new conversion. A match still requires both amounts to
        // be above 0.
        if (values->srcSymbol != accountCode && values->targetSymbol != accountCode)
            return true;
        return !bothConverted;
    }
    if (!account || !toAccount)
        return true;
    const QString fromCode = currencyOf(account, base);
    const QString toCode = currencyOf(toAccount, base);
    if (!values)
        return fromCode != base || toCode != base;
    // Transfers are judged by their three codes alone, in order, so swapping two accounts of
    // different currencies asks for a new conversion.
    return !(values->srcSymbol == fromCode && values->targetSymbol == toCode && values->baseSymbol == base);
}

std::optional<CurrencyExtra> CurrencyValues::getCurrencyExtra(int type, const Asset* account,
                                                              const CurrencyValues* values,
                                                              const QString& baseCode)
{
    if (!values)
        return std::nullopt;
    // For a single account, an amount wholly in the base currency needs no extra and gives none.
    // Transfers and repayments skip this test, so they get an extra even when both accounts use
    // the base currency.
    if (!isTransferLike(type)) {
        if (!account) {
            if (!values->srcSymbol || *values->srcSymbol == baseCode)
                return std::nullopt;
        } else {
            const QString accountCode = currencyOf(account, UserApiConfigs::getBaseCurrency());
            if (values->srcSymbol == accountCode && accountCode == baseCode)
                return std::nullopt;
        }
    }
    CurrencyExtra c;
    c.srcSymbol = values->srcSymbol;
    c.srcValue = values->srcValue;
    // A code without an amount above 0 is an unfinished conversion, so the pair is left out
    // together and keeps its defaults of null and 0. The base pair follows the same rule.
    if (values->targetSymbol && values->targetValue > 0) {
        c.targetSymbol = values->targetSymbol;
        c.targetValue = values->targetValue;
    }
    if (values->baseSymbol && values->baseValue > 0) {
        c.baseSymbol = values->baseSymbol;
        c.baseValue = values->baseValue;
    }
    return c;
}

std::optional<CurrencyExtra> CurrencyValues::toCurrencyExtra(const CurrencyValues* values)
{
    if (!values)
        return std::nullopt;
    // Copies the pairs as they stand, without the filtering of getCurrencyExtra, so a code whose
    // amount is still 0 is kept. The fee is not carried over.
    CurrencyExtra c;
    c.srcSymbol = values->srcSymbol;
    c.srcValue = values->srcValue;
    c.targetSymbol = values->targetSymbol;
    c.targetValue = values->targetValue;
    c.baseSymbol = values->baseSymbol;
    c.baseValue = values->baseValue;
    return c;
}

QString CurrencyValues::toString() const
{
    return QStringLiteral("srcSymbol=") + textOf(srcSymbol) + QStringLiteral(";srcValue=") +
           QString::number(srcValue) + QStringLiteral(";srcFeeOrCoupon=") + QString::number(srcFeeOrCoupon) +
           QStringLiteral(";targetSymbol=") + textOf(targetSymbol) + QStringLiteral(";targetValue=") +
           QString::number(targetValue) + QStringLiteral(";baseSymbol=") + textOf(baseSymbol) +
           QStringLiteral(";baseValue=") + QString::number(baseValue);
}

} // namespace zv
