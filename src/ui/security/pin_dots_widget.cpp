/*
 * Draws how many digits have been typed as a row of circles. The widget knows a count and never
 * the digits, and it repaints when setFilled changes that count.
 */
#include "ui/security/pin_dots_widget.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

PinDotsWidget::PinDotsWidget(int length, QWidget* parent) : QWidget(parent), m_length(length)
{
    setFixedSize(sizeHint());
}

void PinDotsWidget::setFilled(int filled)
{
    // Counts outside the row are pulled to its ends, so paintEvent can rely on 0 to m_length.
    filled = std::clamp(filled, 0, m_length);
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
}

QSize PinDotsWidget::sizeHint() const
{
    // Gaps lie between circles only: four positions need 4 * 20 + 3 * 16 = 128 pixels.
    return {m_length * kDot + (m_length - 1) * kGap, kDot};
}

void PinDotsWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor open = theme.hintColor;
    open.setAlphaF(0.3);
    for (int i = 0; i < m_length; ++i) {
        const QRectF dot(i * (kDot + kGap), 0, kDot, kDot);
        // Reset on each pass, because the tick of the previous circle leaves its own pen behind.
        p.setPen(Qt::NoPen);
        p.setBrush(i < m_filled ? theme.scheme.secondary : open);
        p.drawEllipse(dot);
        if (i >= m_filled)
            continue;
        QPainterPath tick;
        tick.moveTo(dot.left() + kDot * 0.27, dot.top() + kDot * 0.52);
        tick.lineTo(dot.left() + kDot * 0.44, dot.top() + kDot * 0.68);
        tick.lineTo(dot.left() + kDot * 0.74, dot.top() + kDot * 0.36);
        p.setPen(QPen(theme.scheme.onSecondary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

} // namespace zv
