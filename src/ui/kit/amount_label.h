#pragma once

#include "ui/kit/plain_label.h"

#include <QPointer>

namespace zv {

class AmountFitGroup;

/// A label that shows an amount whole. When the text is wider than the
/// label, the font shrinks (down to a floor of 60 % of its size, 9 px at the
/// least); when even the floor is too wide, the text wraps at any character.
/// It never ends with "…". Its minimum width is the text at the floor size,
/// so a layout that honours minimum sizes never has to wrap it.
class AmountLabel final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AmountLabel)

public:
    explicit AmountLabel(const QString& text = QString(), QWidget* parent = nullptr);

    /// The font the text is drawn with at the current width (and the
    /// group's shared size, when it is in a group).
    QFont shownFont() const;
    /// The font this label alone would draw its text with at its width.
    QFont ownFittedFont() const;
    /// Draws the label in one size with the other members of `group`.
    void setFitGroup(AmountFitGroup* group);
    /// Whether the drawn text lies wholly inside the label.
    bool showsWholeText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont floorFont() const;
    /// The drawing flags: one line when the shown font fits, else wrapping.
    int textFlags(const QFont& shown) const;

    QPointer<AmountFitGroup> m_group;
};

} // namespace zv
