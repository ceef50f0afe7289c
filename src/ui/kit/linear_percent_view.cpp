/*
 * Paints a flat bar whose filled width follows a fraction. Both setters store a value and ask for
 * a repaint only when it differs from the current one, while painting reads the track's colour
 * from the theme each time.
 */
#include "ui/kit/linear_percent_view.h"

#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zv {

LinearPercentView::LinearPercentView(double fraction, const QColor& color, QWidget* parent)
    : QWidget(parent), m_color(color)
{
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFraction(fraction);
}

void LinearPercentView::setFraction(double fraction)
{
    // NaN would pass through std::clamp unchanged, so non-finite input, infinity included, becomes
    // 0; a finite 1.7 becomes 1.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (f == m_fraction)
        return;
    m_fraction = f;
    update();
}

void LinearPercentView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void LinearPercentView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(ThemeHelper::currentTheme().hintColor, 0.15));
    p.drawRoundedRect(QRectF(rect()), 2, 2);
    if (m_fraction > 0) {
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 2, 2);
    }
}

} // namespace zv
