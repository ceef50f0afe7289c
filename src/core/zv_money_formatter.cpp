/*
 * Turns amounts into text and typed text back into amounts, using one pair of separators shared by
 * the whole program. format() lets FixedPoint do the rounding and works on its digits as text,
 * putting in the separators last; string2Double() goes the other way and swaps the separators for
 * plain ones before it parses. Both read the pair at each call, so a change made by
 * setSeparators() or initFromNative() shows in the next amount.
 */
#include "core/zv_money_formatter.h"

#include "core/fixed_point.h"

#include <QDebug>
#include <QRegularExpression>
#include <cmath>

namespace zv {

namespace {

struct Symbols
{
    // Unset and empty differ: an unset symbol is replaced by its default, an empty one is used as
    // it is.
    std::optional<QString> decimal;
    std::optional<QString> group;
};

Symbols& symbols()
{
    static Symbols s;
    return s;
}

QString decimalOrDefault()
{
    return symbols().decimal.value_or(QStringLiteral("."));
}

QString groupOrDefault()
{
    return symbols().group.value_or(QStringLiteral(","));
}

QString groupThousands(const QString& integerDigits, const QString& separator)
{
    QString out;
    const qsizetype n = integerDigits.size();
    out.reserve(n + n / 3 * separator.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes where the digits left are a multiple of three: "1234567" gets one
        // before index 1 (6 left) and index 4 (3 left), giving "1,234,567". The test for i > 0
        // keeps "123" from starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integerDigits.at(i);
    }
    return out;
}

bool knownLocale(const QString& code, QLocale::Language language, QLocale::Territory territory)
{
    // QLocale falls back to another locale when it does not know the code, so the result is
    // compared with what was asked for.
    const QLocale probe(code);
    if (probe.language() != language)
        return false;
    return territory == QLocale::AnyTerritory || probe.territory() == territory;
}

} // namespace

void ZVMoneyFormatter::initFromNative()
{
    Symbols& s = symbols();
    // When just one symbol is set, both are written again, so that the pair comes from one locale.
    if (s.decimal && s.group)
        return;
    // No interface language is set this early, so the formatting default is en_US.
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const QString decimal = numbers.decimalPoint();
    const QString group = numbers.groupSeparator();
    s.decimal = decimal.isEmpty() ? QStringLiteral(".") : decimal;
    s.group = group.isEmpty() ? QStringLiteral(",") : group;
}

void ZVMoneyFormatter::setSeparators(const std::optional<QString>& decimal,
                                     const std::optional<QString>& group)
{
    symbols().decimal = decimal;
    symbols().group = group;
}

std::optional<QString> ZVMoneyFormatter::decimalSep()
{
    return symbols().decimal;
}

std::optional<QString> ZVMoneyFormatter::groupSep()
{
    return symbols().group;
}

QString ZVMoneyFormatter::format(double value, bool keepInt, bool withThousands, int decimals)
{
    // NaN and the infinities have no digits to group or split, so they skip the steps below.
    if (!std::isfinite(value))
        return FixedPoint::toFixed(value, 0);
    // The value is tested, not its rounded text: with keepInt and two decimals 12.0 gives "12",
    // but 11.999 gives "12.00".
    const int places = (keepInt && std::trunc(value) == value) ? 0 : decimals;
    QString text = FixedPoint::toFixed(value, places);

    // The sign is taken off before grouping because it would count as a digit: "-123" would become
    // "-,123".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString integerDigits = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);

    if (withThousands)
        integerDigits = groupThousands(integerDigits, groupOrDefault());
    QString out = negative ? QStringLiteral("-") : QString();
    out += integerDigits;
    if (!fraction.isEmpty())
        out += decimalOrDefault() + fraction;
    return out;
}

double ZVMoneyFormatter::string2Double(const std::optional<QString>& text, double defValue)
{
    if (!text || text->isEmpty())
        return 0;
    QString plain = *text;
    // Grouping symbols go before the decimal symbol is replaced. With "." for groups and "," for
    // decimals, "1.234,50" becomes "1234,50" and then "1234.50"; in the other order the decimal
    // point would be dropped as well.
    const QString group = groupOrDefault();
    if (!group.isEmpty())
        plain.remove(group);
    const QString decimal = decimalOrDefault();
    if (decimal != QLatin1String("."))
        plain.replace(decimal, QStringLiteral("."));
    plain = plain.trimmed();

    // Only plain decimal numbers: "NaN", "Infinity" and hexadecimal forms are
    // not amounts a person types.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    bool ok = number.match(plain).hasMatch();
    const double value = ok ? plain.toDouble(&ok) : 0;
    // The pattern also lets through numbers too large for a double, such as "1e999"; these end
    // here and give defValue.
    if (!ok || !std::isfinite(value)) {
        qDebug() << "string2Double: not a number:" << *text;
        return defValue;
    }
    return value;
}

QString ZVMoneyFormatter::getEmptyMoneyHint()
{
    return QStringLiteral("0") + decimalOrDefault() + QStringLiteral("00");
}

MoneyInputLimits ZVMoneyFormatter::getInputFormatterForMoney(int decimal, int length)
{
    return MoneyInputLimits{decimal, length};
}

std::optional<QString> ZVMoneyFormatter::getLocalCode(const QLocale& platform)
{
    const QLocale::Language language = platform.language();
    // The C locale and "any language" name no real language, so there is no code to build.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return std::nullopt;
    const QString languageCode = QLocale::languageToCode(language);
    const QLocale::Territory territory = platform.territory();
    if (territory != QLocale::AnyTerritory) {
        const QString joined = languageCode + QLatin1Char('_') + QLocale::territoryToCode(territory);
        if (knownLocale(joined, language, territory))
            return joined;
    }
    if (knownLocale(languageCode, language, QLocale::AnyTerritory))
        return languageCode;
    return std::nullopt;
}

QString ZVMoneyFormatter::debugInfo(const QLocale& platform)
{
    // The five texts go into one arg() call, so a "%1" inside one of them is not replaced in turn.
    return QStringLiteral("DECIMAL_SEP=%1 GROUP_SEP=%2 code=%3 lang=%4 country=%5")
        .arg(symbols().decimal.value_or(QStringLiteral("null")),
             symbols().group.value_or(QStringLiteral("null")),
             getLocalCode(platform).value_or(QStringLiteral("null")),
             QLocale::languageToCode(platform.language()), QLocale::territoryToCode(platform.territory()));
}

} // namespace zv
