#include "model/currency_convertor.h"

#include "core/decimal.h"
#include "core/user_api_configs.h"

namespace zv {

double CurrencyConvertor::getCurrencyPrice(const PriceMap* prices, const QString& code)
{
    const QString base = UserApiConfigs::getBaseCurrency();
    if (code == base)
        return 1;
    if (!prices)
        return 0;
    const auto it = prices->constFind(code);
    if (it == prices->constEnd() || !(it->baseprice > 0))
        return 0;
    double basePrice = 1;
    const auto baseIt = prices->constFind(base);
    if (baseIt != prices->constEnd()) {
        // Dividing by a missing price would turn every converted total into
        // an infinity; treat it as "no rate" like a missing price of the code.
        if (!(baseIt->baseprice > 0))
            return 0;
        basePrice = baseIt->baseprice;
    }
    return it->baseprice / basePrice;
}

double CurrencyConvertor::convertMoneyToBase(const PriceMap* prices, const QMap<QString, double>& amounts)
{
    QList<QPair<QString, double>> ordered;
    ordered.reserve(amounts.size());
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
    for (auto it = prices->constBegin(); it != prices->constEnd(); ++it) {
        if (it.key() != base && !(it->baseprice > 0))
            return true;
    }
    return false;
}

} // namespace zv
