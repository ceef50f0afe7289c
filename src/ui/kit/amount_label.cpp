/*
 * Draws an amount in the largest font its width and its group allow. The label first fits its text
 * alone, then lowers the size to the group's shared one. Painting and the whole-text check take
 * the same font and flags, so the check judges what is drawn.
 */
#include "ui/kit/amount_label.h"

#include "ui/kit/amount_fit.h"
#include "ui/kit/amount_fit_group.h"

#include <QFontInfo>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace zv {

AmountLabel::AmountLabel(const QString& text, QWidget* parent) : PlainLabel(text, parent)
{
    setWordWrap(false);
    // The screenshot test holds every amount label to showing its text whole.
    setProperty("amount", true);
}

// A 20 px font has a floor of 12 px, a 14 px one of 9 px, as 60 % would be 8.4.
QFont AmountLabel::floorFont() const
{
    return AmountFit::floorOf(font());
}

// The group calls this to find its shared size, so it must not consult the group, or the two would
// recurse.
QFont AmountLabel::ownFittedFont() const
{
    return AmountFit::fitted(font(), text(), contentsRect().width());
}

QFont AmountLabel::shownFont() const
{
    QFont shown = ownFittedFont();
    if (!m_group)
        return shown;
    const int shared = m_group->sharedPixelSize();
    // The shared size can only shrink the font; 0 means no member had to.
    if (shared > 0 && shared < QFontInfo(shown).pixelSize())
        shown.setPixelSize(shared);
    return shown;
}

void AmountLabel::setFitGroup(AmountFitGroup* group)
{
    m_group = group;
    if (group)
        group->add(this);
}

void AmountLabel::resizeEvent(QResizeEvent* event)
{
    PlainLabel::resizeEvent(event);
    // The others may have to follow a new shared size.
    if (m_group)
        m_group->refresh();
}

int AmountLabel::textFlags(const QFont& shown) const
{
    const bool oneLine = QFontMetricsF(shown).horizontalAdvance(text()) <= contentsRect().width();
    return int(alignment()) | (oneLine ? Qt::TextSingleLine : Qt::TextWrapAnywhere);
}

bool AmountLabel::showsWholeText() const
{
    const QFont shown = shownFont();
    const QFontMetricsF metrics(shown);
    const QRectF box = contentsRect();
    const int flags = textFlags(shown);
    if (flags & Qt::TextSingleLine)
        return metrics.horizontalAdvance(text()) <= box.width() + 0.5;
    // Wrapped lines need the height of all of them.
    const QRectF need = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), flags, text());
    // Half a pixel of slack absorbs fractional font metrics.
    return need.height() <= box.height() + 0.5;
}

QSize AmountLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetricsF floor(floorFont());
    // Rounded up, so that a text 81.2 wide gets 82 pixels plus the margins.
    return {int(std::ceil(floor.horizontalAdvance(text()))) + m.left() + m.right(),
            PlainLabel::minimumSizeHint().height()};
}

void AmountLabel::paintEvent(QPaintEvent*)
{
    const QFont shown = shownFont();
    QPainter p(this);
    p.setFont(shown);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), textFlags(shown), text());
}

} // namespace zv
