/*
 * Scales an amount to plain, K or M form and leaves the digits to formatMoney.
 */
#include "core/beauty_value.h"

#include "core/format_money.h"

#include <cmath>

namespace zv {

QString beautyValue(double amount)
{
    if (amount == 0)
        return QStringLiteral("0.00");
    MoneyFormatOptions options;
    options.keepInt = true;
    // The unit follows the unrounded magnitude, so 999999 is passed on as 999.999 and gets K, and
    // negative amounts scale alike.
    const double magnitude = std::fabs(amount);
    if (magnitude >= 1000000)
        return formatMoney(amount / 1000000, options) + QLatin1Char('M');
    if (magnitude >= 1000)
        return formatMoney(amount / 1000, options) + QLatin1Char('K');
    return formatMoney(amount, options);
}

} // namespace zv
