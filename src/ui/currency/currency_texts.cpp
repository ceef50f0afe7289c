/*
 * Turns prices, codes and signs into the strings shown in currency rows, from the arguments alone
 * and without any state.
 */
#include "ui/currency/currency_texts.h"

#include "core/format_money.h"

#include <QLocale>

namespace zv {

QString CurrencyTexts::price6(double price)
{
    MoneyFormatOptions options;
    options.decimals = 6;
    options.withThousands = false;
    return formatMoney(price, options);
}

QString CurrencyTexts::unitLine(const QString& code, const QString& base)
{
    return QStringLiteral("1.0 ") + code + QLatin1Char('/') + base;
}

QString CurrencyTexts::shortestNumber(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // The 'f' format keeps exponents out and the shortest precision drops trailing zeros, so 7.0
    // arrives as "7" and gets its ".0" back.
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString CurrencyTexts::codeWithSign(const QString& code, const QString& sign)
{
    return code + QLatin1Char('(') + sign + QLatin1Char(')');
}

} // namespace zv
