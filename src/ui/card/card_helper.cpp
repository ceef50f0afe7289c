/*
 * Builds the texts shown or copied for a card from its optional fields, without keeping any state.
 * A missing value and an empty one are treated alike through cardHasText, and an unknown type
 * yields an empty label, so subtitle and the optional lines of copyText leave no stray separators.
 */
#include "ui/card/card_helper.h"

#include "i18n/s.h"

#include <QStringList>

namespace zv {

namespace {

bool cardHasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

QString CardHelper::typeLabel(int type)
{
    switch (type) {
    case 0:
        return S::card_type_savings();
    case 1:
        return S::card_type_credit();
    case 2:
        return S::card_type_bankbook();
    case 3:
        return S::card_type_securities();
    default:
        return QString();
    }
}

QString CardHelper::digitsOnly(const QString& text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        // Compares with ASCII digits on purpose: QChar::isDigit would also accept the digits of
        // other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

QString CardHelper::spacedNumber(const QString& text)
{
    const QString digits = digitsOnly(text);
    QString out;
    out.reserve(digits.size() + digits.size() / 4);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // The space goes before a digit, not after a group, so none is left at the end: 1234567890
        // becomes "1234 5678 90".
        if (i > 0 && i % 4 == 0)
            out.append(QLatin1Char(' '));
        out.append(digits.at(i));
    }
    return out;
}

QString CardHelper::copyText(const Card& card, bool full)
{
    QString number = card.cardno.value_or(QString());
    // Only spaces are removed here, while spacedNumber drops every non-digit. "1234-5678" is
    // copied with its hyphen but displayed as "1234 5678".
    number.remove(QLatin1Char(' '));
    if (!full)
        return number;
    QString text = S::card_no() + QStringLiteral(": ") + number;
    const auto line = [&text](const QString& label, const std::optional<QString>& value) {
        if (cardHasText(value))
            text += QStringLiteral("\r\n") + label + QStringLiteral(": ") + *value;
    };
    line(S::common_bank(), card.bank);
    line(S::card_holder(), card.owner);
    line(S::remark(), card.remark);
    return text;
}

QString CardHelper::subtitle(const Card& card)
{
    QStringList parts;
    const QString label = typeLabel(card.type);
    if (!label.isEmpty())
        parts << label;
    if (cardHasText(card.owner))
        parts << *card.owner;
    if (cardHasText(card.remark))
        parts << *card.remark;
    return parts.join(QLatin1Char(' '));
}

} // namespace zv
