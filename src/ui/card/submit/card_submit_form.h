#pragma once

#include "model/card.h"

#include <QList>
#include <QString>

namespace zv {

/// The checks and the record of the card editor, apart from its widgets.
class CardSubmitForm final
{
public:
    CardSubmitForm() = delete;

    static constexpr int kBankLimit = 64;
    static constexpr int kNumberDigitLimit = 30;
    static constexpr int kHolderLimit = 32;
    static constexpr int kRemarkLimit = 128;

    enum class Field
    {
        Bank,
        Number,
        Holder,
        Remark,
    };

    /// The field texts as typed.
    struct Values
    {
        QString bank;
        QString number;
        QString holder;
        QString remark;
    };

    struct Failure
    {
        Field field;
        QString message;
    };

    /// Every failing field with its message, in the form's order. The number
    /// counts its digits only.
    static QList<Failure> validate(const Values& values);
    /// The card to send: the edited card's id (-1 for a new one), the user,
    /// the type and the trimmed fields, the number without spaces, no
    /// creation time and sort 0.
    static Card buildCard(const Values& values, int type, qint64 editId, const QString& userId);
};

} // namespace zv
