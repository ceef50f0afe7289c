/*
 * Draws a chevron button whose look and input are settled at construction by whether a tap action
 * was given. With one, the button's clicks run it and painting adds a rounded surface; without
 * one, the chevron alone is painted.
 */
#include "ui/kit/picker/month_switch_arrow_button.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

MonthSwitchArrowButton::MonthSwitchArrowButton(bool isLeft, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_left(isLeft), m_onTap(std::move(onTap))
{
    setFixedSize(kSize, kSize);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_onTap)
                m_onTap();
        });
    } else {
        // A plain picture: no focus, no clicks.
        setFocusPolicy(Qt::NoFocus);
        // Mouse events pass through to the widget beneath, so a parent can still react to a click
        // on the picture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QColor MonthSwitchArrowButton::arrowColor() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    return isEnabled() ? theme.scheme.onSurface : theme.disabledColor;
}

void MonthSwitchArrowButton::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_onTap) {
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        painter.fillPath(shape, theme.scheme.surface);
        // isDown() holds between press and release, so the shade is a veil over the surface,
        // painted before the chevron.
        if (isDown() && isEnabled()) {
            QColor shade = theme.scheme.onSurface;
            shade.setAlphaF(0.08F);
            painter.fillPath(shape, shade);
        }
    }
    // A rounded chevron, 8 wide and 14 high, in the middle.
    const QPointF c = box.center();
    // The tip lies at minus dx: pointing left, the line runs from 3.5 right of the centre to 3.5
    // left of it and back.
    const double dx = m_left ? 3.5 : -3.5;
    QPainterPath chevron;
    chevron.moveTo(c.x() + dx, c.y() - 7);
    chevron.lineTo(c.x() - dx, c.y());
    chevron.lineTo(c.x() + dx, c.y() + 7);
    painter.setPen(QPen(arrowColor(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
}

} // namespace zv
