/*
 * Converts amounts into the user's base currency. The map version of the sum hands its entries to
 * the ordered version, which asks getCurrencyPrice for a rate per code, while needConvert scans
 * the same kind of map for gaps. The base currency is fetched anew from UserApiConfigs, so rates
 * follow the current setting.
 */
#include "model/currency_convertor.h"

#include "core/decimal.h"
#include "core/user_api_configs.h"

namespace zv {

double CurrencyConvertor::getCurrencyPrice(const PriceMap* prices, const QString& code)
{
    const QString base = UserApiConfigs::getBaseCurrency();
    // Tested before the map is touched, so the base currency has rate 1 even without prices.
    if (code == base)
        return 1;
    if (!prices)
        return 0;
    const std::optional<Currency> record = prices->value(code);
    if (!record || !(record->baseprice > 0))
        return 0;
    double basePrice = 1;
    // The lookup is empty both for a base code the map lacks and for one listed without a record;
    // either way the divisor stays 1.
    if (const std::optional<Currency> baseRecord = prices->value(base)) {
        // Dividing by a missing price would turn every converted total into
        // an infinity; treat it as "no rate" like a missing price of the code.
        if (!(baseRecord->baseprice > 0))
            return 0;
        basePrice = baseRecord->baseprice;
    }
    // With price 8 for the code and 2 for the base currency, the rate is 4.
    return record->baseprice / basePrice;
}

double CurrencyConvertor::convertMoneyToBase(const PriceMap* prices, const QMap<QString, double>& amounts)
{
    QList<QPair<QString, double>> ordered;
    ordered.reserve(amounts.size());
    // QMap iterates in key order, so the stepwise rounding runs by currency code, whatever the
    // order of insertion.
    for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it)
        ordered.append({it.key(), it.value()});
    return convertOrderedToBase(prices, ordered);
}

double CurrencyConvertor::convertOrderedToBase(const PriceMap* prices, const QList<QPair<QString, double>>& amounts)
{
    if (!prices || prices->isEmpty())
        return 0;
    double total = 0;
    for (const auto& [code, amount] : amounts)
        total = Decimal::add(total, Decimal::multiple(amount, getCurrencyPrice(prices, code)));
    return total;
}

bool CurrencyConvertor::needConvert(const PriceMap* prices)
{
    if (!prices)
        return false;
    const QString base = UserApiConfigs::getBaseCurrency();
    for (const std::optional<Currency>& record : *prices) {
        if (!record)
            return true;
        if (record->symbol == base)
            continue;
        if (!(record->baseprice > 0))
            return true;
    }
    return false;
}

} // namespace zv
