/*
 * Paints a card background whose top and bottom corner pairs are rounded separately, so that two
 * cards stacked without a gap can look like one.
 */
#include "ui/statistics/filter/stat_filter_card.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

StatFilterCard::StatFilterCard(bool roundTop, bool roundBottom, QWidget* parent)
    : QWidget(parent), m_top(roundTop), m_bottom(roundBottom)
{
}

void StatFilterCard::setCorners(bool roundTop, bool roundBottom)
{
    m_top = roundTop;
    m_bottom = roundBottom;
    // The flags are read while painting, so the new shape needs a repaint to show.
    update();
}

void StatFilterCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // A radius of 0 gives square corners from the same path: `lineTo` then reaches the corner
    // itself and `quadTo` ends where it began.
    const double tr = m_top ? kRadius : 0;
    const double br = m_bottom ? kRadius : 0;
    QPainterPath path;
    path.moveTo(r.left() + tr, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + tr);
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.right(), r.bottom(), r.right() - br, r.bottom());
    path.lineTo(r.left() + br, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - br);
    path.lineTo(r.left(), r.top() + tr);
    path.quadTo(r.left(), r.top(), r.left() + tr, r.top());
    p.fillPath(path, ThemeHelper::currentTheme().cardColor);
}

} // namespace zv
