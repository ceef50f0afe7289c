#pragma once

#include "model/currency.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

namespace zv {

/// Conversion of amounts between currencies through the catalogue's prices
/// (`Currency::baseprice`, the price of one unit against a common reference).
class CurrencyConvertor final
{
public:
    /// Currency code -> its stored record, or none when the code is in use
    /// but no record of it is known.
    using PriceMap = QMap<QString, std::optional<Currency>>;

    /// The rate of a currency against the user's base currency: 1 for the
    /// base currency itself; 0 without a map, for a code the map lacks or
    /// whose price is not above 0. Otherwise the code's price divided by the
    /// base currency's price (by 1 when the map holds no base record).
    /// A base currency listed with a price not above 0 gives 0 as well: no
    /// rate can be computed from it.
    static double getCurrencyPrice(const PriceMap* prices, const QString& code);

    /// The sum, in the base currency, of amounts given per currency code:
    /// each amount times its rate rounded with Decimal::multiple, added with
    /// Decimal::add; 0 without prices. Never fails.
    static double convertMoneyToBase(const PriceMap* prices, const QMap<QString, double>& amounts);
    /// The same for amounts in the order given (the sum is rounded step by
    /// step, so the order can move the last cent).
    static double convertOrderedToBase(const PriceMap* prices, const QList<QPair<QString, double>>& amounts);

    /// Whether the prices cannot convert yet: false without a map; true when
    /// a currency has no record (the base currency too: without its record
    /// nothing refreshes the rates), or when a currency other than the base
    /// currency has no price above 0.
    static bool needConvert(const PriceMap* prices);
};

} // namespace zv
