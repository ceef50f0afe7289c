/*
 * Formats the absolute value first and puts the sign in front afterwards, so the sign stands
 * before the currency sign.
 */
#include "core/format_money.h"

#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"

#include <cmath>

namespace zv {

namespace {

QString typeSign(int billType)
{
    switch (billType) {
    case 0:
    case 10:
        return QStringLiteral("-");
    case 1:
    case 11:
        return QStringLiteral("+");
    default:
        return {};
    }
}

bool allZeroDigits(const QString& digits)
{
    for (const QChar c : digits) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    }
    return true;
}

} // namespace

QString formatMoney(std::optional<double> value, const MoneyFormatOptions& options)
{
    const double v = value.value_or(0.0);
    const bool thousands =
        options.withThousands ? *options.withThousands : UserApiConfigs::isThousandsEnabled();
    const QString digits =
        ZVMoneyFormatter::format(std::fabs(v), options.keepInt, thousands, options.decimals);
    // The sign is chosen from the rounded digits: -0.001 at two decimals leaves only zeros, so the
    // bill type's sign is used instead of "-". allZeroDigits also answers true for text without
    // digits, hence the separate test that keeps "-" for minus infinity.
    const bool negative = v < 0 && (!std::isfinite(v) || !allZeroDigits(digits));
    return (negative ? QStringLiteral("-") : typeSign(options.billType)) + options.currencySign + digits;
}

} // namespace zv
