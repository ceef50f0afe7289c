/*
 * Draws a chevron as a stroked path scaled to the widget's size. A given colour is stored and
 * follows theme changes, while the default is looked up at each paint.
 */
#include "ui/kit/display/arrow_indicator_right_widget.h"

#include "ui/theme/theme_helper.h"
#include "ui/theme/theme_change_watcher.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

ArrowIndicatorRightWidget::ArrowIndicatorRightWidget(int size, std::optional<QColor> color, bool right,
                                                     QWidget* parent)
    : QWidget(parent), m_size(size), m_color(std::move(color)), m_right(right)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    // A colour given from the theme (the caption's) is the new theme's after a change.
    if (m_color) {
        // Without a given colour there is nothing to renew, as color() reads the current theme
        // itself.
        new ThemeChangeWatcher(this, [this] {
            m_color = followedColour(*m_color, true);
            update();
        });
    }
}

QColor ArrowIndicatorRightWidget::color() const
{
    return m_color.value_or(ThemeHelper::currentTheme().hintColor);
}

void ArrowIndicatorRightWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = m_size;
    // The chevron is drawn pointing right and turned for down.
    painter.translate(s / 2, s / 2);
    // The y axis points down, so a positive angle turns clockwise and right becomes down.
    if (!m_right)
        painter.rotate(90);
    QPainterPath path;
    // At size 20 the stroke runs from -2.4, -6 through the tip at 3.6, 0 to -2.4, 6, around the
    // centre.
    path.moveTo(-0.12 * s, -0.3 * s);
    path.lineTo(0.18 * s, 0);
    path.lineTo(-0.12 * s, 0.3 * s);
    // Size 20 gives a width of 1.8; the floor of 1.2 keeps small chevrons visible.
    QPen pen(color(), std::max(1.2, s * 0.09));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(path);
}

ArrowIndicatorRightWidget* buildArrowIndicator(std::optional<QColor> color, QWidget* parent)
{
    return new ArrowIndicatorRightWidget(20, std::move(color), true, parent);
}

} // namespace zv
