/*
 * Sums amounts per currency code in a list of pairs searched from the front. record() keeps each
 * code unique, so the lookups can stop at the first match.
 */
#include "model/asset_currency_set.h"

#include "core/decimal.h"

namespace zv {

void AssetCurrencySet::record(const QString& code, double amount)
{
    for (auto& [known, sum] : m_entries) {
        if (known == code) {
            sum = Decimal::add(sum, amount);
            return;
        }
    }
    m_entries.append({code, amount});
}

bool AssetCurrencySet::contains(const QString& code) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == code)
            return true;
    }
    return false;
}

double AssetCurrencySet::value(const QString& code) const
{
    for (const auto& [known, sum] : m_entries) {
        if (known == code)
            return sum;
    }
    // A recorded sum can also be 0; contains() tells the two cases apart.
    return 0;
}

double AssetCurrencySet::getMoneyInBase(const CurrencyConvertor::PriceMap* prices) const
{
    return CurrencyConvertor::convertOrderedToBase(prices, m_entries);
}

} // namespace zv
