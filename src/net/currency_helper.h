#pragma once

#include <QString>
#include <optional>

namespace zv {

class Bill;

/// Signs of currency codes ("USD" -> "$") and the signs of the user's base
/// currency, of an asset and of a bill. Holds one cached text: the common
/// sign shown with amounts that carry no currency of their own.
///
/// All calls come from the UI thread.
class CurrencyHelper final
{
public:
    /// The sign of a code; an empty code means the base currency. The look-up
    /// is exact (lower-case codes are not known); unknown codes give "¤".
    static QString getCurrencySign(const QString& code = QString());
    /// The base currency's sign when the multi-currency switch is on, else
    /// defValue ("" when none is given).
    static QString getBaseCurrencySign(const std::optional<QString>& defValue = std::nullopt);
    /// The cached common sign; computed and cached on first use.
    static QString getCommonCurrencySign();
    /// Forgets the cached common sign and computes it again.
    static void resetBaseCurrency();
    /// Forgets the cached common sign without computing it (sign-out: the
    /// next use reads the switches of whoever is then signed in).
    static void forgetCommonCurrencySign();

    /// The sign shown with the amounts of an asset whose currency is the
    /// given code (none: the asset uses the base currency): empty when the
    /// multi-currency switch is off and the code is the base currency, else
    /// the code's sign. hasAsset false (no asset) gives "".
    static QString assetSign(bool hasAsset, const std::optional<QString>& currency);
    /// Works for any record with `currency` and `money` members (the asset).
    template <class A> static QString getAssetSign(const A* asset)
    {
        return asset ? assetSign(true, asset->currency) : QString();
    }
    template <class A> static QString getAssetMoneyFormat(const A& asset)
    {
        return formatWithSign(asset.money, getAssetSign(&asset));
    }

    /// The currency code of a bill: the source code of its currency amounts
    /// when it has one, else the base currency code.
    static QString getBillCurrencySymbol(const Bill& bill);
    /// The same, with the base currency given (read once by a caller that
    /// works off the UI thread).
    static QString getBillCurrencySymbol(const Bill& bill, const QString& baseCurrency);

    /// Number of codes in the sign table.
    static int tableSize();

private:
    static QString formatWithSign(double money, const QString& sign);
};

} // namespace zv
