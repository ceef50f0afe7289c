/*
 * Resets an amount range to no bounds and writes both bounds, set or not, as one text.
 */
#include "model/filter/money_filter.h"

#include "model/number_text.h"

namespace zv {

void MoneyFilter::clear()
{
    min = -1;
    max = -1;
}

QString MoneyFilter::getKey() const
{
    return QStringLiteral("moneyrange");
}

QString MoneyFilter::getValue() const
{
    return shortestDoubleText(min) + QLatin1Char(',') + shortestDoubleText(max);
}

} // namespace zv
