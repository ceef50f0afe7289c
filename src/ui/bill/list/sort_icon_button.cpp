/*
 * Paints a sort icon as a plain clickable button. The direction and size are set at construction
 * and do not change on a click, so an owner that flips the order has to supply a new button. All
 * shapes are fractions of the size, so the icon scales as a whole.
 */
#include "ui/bill/list/sort_icon_button.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

SortIconButton::SortIconButton(Direction direction, int size, QWidget* parent)
    : QAbstractButton(parent), m_direction(direction), m_size(size)
{
    setObjectName(QStringLiteral("sort_icon"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

QSize SortIconButton::sizeHint() const
{
    return {m_size, m_size};
}

void SortIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = ThemeHelper::currentTheme().bodyMedium.color;
    const qreal s = m_size;
    // The line width grows with the icon but stays at 1.5 or more: size 20 gives about 1.67, size
    // 12 gives 1.5.
    QPen pen(color, qMax<qreal>(1.5, s / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Three bars, longest where the order starts.
    const qreal left = s * 0.12;
    const qreal arrowX = s * 0.8;
    const qreal top = s * 0.22;
    const qreal bottom = s * 0.78;
    const qreal lengths[3] = {s * 0.5, s * 0.36, s * 0.22};
    for (int i = 0; i < 3; ++i) {
        const qreal y = top + (bottom - top) * i / 2.0;
        // At size 20 the bars are 10, 7.2 and 4.4 long from top to bottom for `Down`; `Up` reads
        // the same lengths backwards.
        const qreal len = m_direction == Direction::Down ? lengths[i] : lengths[2 - i];
        p.drawLine(QPointF(left, y), QPointF(left + len, y));
    }
    p.drawLine(QPointF(arrowX, top), QPointF(arrowX, bottom));
    const qreal head = s * 0.14;
    QPainterPath arrow;
    if (m_direction == Direction::Down) {
        arrow.moveTo(arrowX - head, bottom - head);
        arrow.lineTo(arrowX, bottom);
        arrow.lineTo(arrowX + head, bottom - head);
    } else {
        arrow.moveTo(arrowX - head, top + head);
        arrow.lineTo(arrowX, top);
        arrow.lineTo(arrowX + head, top + head);
    }
    p.drawPath(arrow);
}

} // namespace zv
