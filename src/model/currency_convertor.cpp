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
    if (!prices || prices->isEmpty())
        return 0;
    double total = 0;
    for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it)
        total = Decimal::add(total, Decimal::multiple(it.value(), getCurrencyPrice(prices, it.key())));
    return total;
}

} // namespace zv
