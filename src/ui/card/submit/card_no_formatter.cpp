#include "ui/card/submit/card_no_formatter.h"

#include "ui/card/card_helper.h"

namespace zv {

CardNoFormatter::CardNoFormatter(int maxDigits, QObject* parent) : QValidator(parent), m_maxDigits(maxDigits) {}

QValidator::State CardNoFormatter::validate(QString& input, int& pos) const
{
    const QString digits = CardHelper::digitsOnly(input);
    if (digits.size() > m_maxDigits)
        return Invalid;
    const int digitsBefore = int(CardHelper::digitsOnly(input.left(qBound(0, pos, int(input.size())))).size());
    input = CardHelper::spacedNumber(digits);
    // Behind the same digit: each full group before it adds one space.
    int at = digitsBefore + (digitsBefore > 0 ? (digitsBefore - 1) / 4 : 0);
    // A cursor right after a group's last digit moves past the space only
    // when more digits follow, so typing on goes into the next group.
    if (digitsBefore > 0 && digitsBefore % 4 == 0 && digitsBefore < digits.size())
        ++at;
    pos = qBound(0, at, int(input.size()));
    return Acceptable;
}

void CardNoFormatter::fixup(QString& input) const
{
    input = CardHelper::spacedNumber(CardHelper::digitsOnly(input).left(m_maxDigits));
}

} // namespace zv
