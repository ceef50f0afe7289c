#pragma once

#include "model/card.h"

#include <QString>

namespace zv {

/// What the card screens show of a card: the type's label, the number in
/// groups of four, the text a copy puts on the clipboard. Card numbers are
/// private: none of this is ever written to a log.
class CardHelper final
{
public:
    CardHelper() = delete;

    /// The card types the editor offers, in the chooser's order.
    static constexpr int kTypeCount = 4;
    /// 0 savings card, 1 credit card, 2 bankbook, 3 securities account;
    /// the empty text for any other type.
    static QString typeLabel(int type);
    /// The digits of the text, everything else left out.
    static QString digitsOnly(const QString& text);
    /// The digits of the text in groups of four, one space between groups.
    static QString spacedNumber(const QString& text);
    /// The card's number without spaces; with `full` the "Card Number: "
    /// line followed by a "\r\n" line each for the bank, the holder and the
    /// remark that are not empty.
    static QString copyText(const Card& card, bool full);
    /// The type's label, the holder and the remark that are not empty,
    /// joined by single spaces.
    static QString subtitle(const Card& card);
};

} // namespace zv
