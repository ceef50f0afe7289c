/*
 * Checks the raw texts of the card form and turns them into a Card, without touching widgets.
 * CardSubmit calls validate first and buildCard only when the list of failures is empty; buildCard
 * itself checks nothing.
 */
#include "ui/card/submit/card_submit_form.h"

#include "core/validate_input.h"
#include "i18n/s.h"
#include "ui/card/card_helper.h"

namespace zv {

QList<CardSubmitForm::Failure> CardSubmitForm::validate(const Values& values)
{
    QList<Failure> failures;
    const auto check = [&failures](Field field, const std::optional<QString>& message) {
        if (message)
            failures << Failure{field, *message};
    };
    check(Field::Bank, validateInput(values.bank, S::alert_no_name(),
                                     S::alert_name_to_large_x_prefix() + QString::number(kBankLimit) +
                                         S::alert_name_to_large_x_suffix(),
                                     kBankLimit));
    // The limit applies to digits alone, so the group spaces do not count: "1234 5678" is measured
    // as 8.
    check(Field::Number, validateInput(CardHelper::digitsOnly(values.number), S::card_no_empty(),
                                       S::card_no_too_long(), kNumberDigitLimit));
    // Holder and remark supply no message for an empty text, unlike bank and number.
    check(Field::Holder, validateInput(values.holder, std::nullopt, S::card_holder_too_long(), kHolderLimit));
    check(Field::Remark, validateInput(values.remark, std::nullopt, S::card_remark_too_long(), kRemarkLimit));
    return failures;
}

Card CardSubmitForm::buildCard(const Values& values, int type, qint64 editId, const QString& userId)
{
    Card card;
    card.id = editId;
    card.userid = userId;
    card.type = type;
    // Removes the display spaces, so "1234 5678" is stored as "12345678".
    QString number = values.number.trimmed();
    number.remove(QLatin1Char(' '));
    card.cardno = number;
    card.bank = values.bank.trimmed();
    card.owner = values.holder.trimmed();
    card.remark = values.remark.trimmed();
    card.createtime = std::nullopt;
    card.sort = 0;
    return card;
}

} // namespace zv
