#include "ui/kit/input/precision_limit_formatter.h"

#include "core/zv_money_formatter.h"

namespace zv {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/// Only digits and the decimal symbol; the leading minus is already gone.
bool onlyDigitsAndSeparator(QStringView rest, const QString& separator)
{
    for (qsizetype i = 0; i < rest.size();) {
        if (isAsciiDigit(rest.at(i))) {
            ++i;
        } else if (!separator.isEmpty() && rest.mid(i).startsWith(separator)) {
            i += separator.size();
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

PrecisionLimitFormatter::PrecisionLimitFormatter(int decimal, QObject* parent)
    : QValidator(parent), m_decimal(decimal)
{
}

QValidator::State PrecisionLimitFormatter::validate(QString& input, int& pos) const
{
    const QString separator = ZVMoneyFormatter::decimalSep().value_or(QStringLiteral("."));
    if (input == QLatin1String("-"))
        return Acceptable;
    if (input == separator) {
        input = QStringLiteral("0") + separator;
        pos = int(input.size());
        return Acceptable;
    }
    const QStringView rest =
        input.startsWith(QLatin1Char('-')) ? QStringView(input).mid(1) : QStringView(input);
    if (rest.isEmpty())
        return Acceptable;
    if (!ensureSeparator(rest.toString(), separator))
        return Invalid;
    if (rest.startsWith(separator))
        return Invalid;
    if (rest.startsWith(QLatin1String("00")))
        return Invalid;
    if (!onlyDigitsAndSeparator(rest, separator))
        return Invalid;
    return Acceptable;
}

bool PrecisionLimitFormatter::ensureSeparator(const QString& text, const QString& separator) const
{
    const qsizetype first = text.indexOf(separator);
    if (first < 0)
        return true;
    if (first != text.lastIndexOf(separator))
        return false;
    return text.size() - (first + separator.size()) <= m_decimal;
}

} // namespace zv
