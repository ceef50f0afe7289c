#pragma once

#include <QFont>
#include <QString>

namespace zv {

/// The font an amount is shown in when its room is narrow: the same font
/// shrunk until the text fits, down to a floor of 60 % of its size (9 px at
/// the least). Shared by the amount label and the painted rows that show an
/// amount, so that no amount is ever elided.
class AmountFit final
{
public:
    AmountFit() = delete;

    /// The smallest font an amount of `font` is shown in.
    static QFont floorOf(const QFont& font);
    /// `font` when the text fits `width`, else the largest smaller size that
    /// does, else the floor.
    static QFont fitted(const QFont& font, const QString& text, double width);
};

} // namespace zv
