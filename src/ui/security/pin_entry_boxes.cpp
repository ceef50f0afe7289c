/*
 * Draws the progress of an entry as a row of markers, from a count that setFilled clamps to the
 * row and repaints on change.
 */
#include "ui/security/pin_entry_boxes.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

PinEntryBoxes::PinEntryBoxes(int length, QWidget* parent) : QWidget(parent), m_length(length)
{
    setFixedSize(sizeHint());
}

void PinEntryBoxes::setFilled(int filled)
{
    filled = std::clamp(filled, 0, m_length);
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
}

QSize PinEntryBoxes::sizeHint() const
{
    // Four boxes with three gaps between them take 4 * 24 + 3 * 20 = 156 pixels.
    return {m_length * kBox + (m_length - 1) * kGap, kBox};
}

void PinEntryBoxes::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_length; ++i) {
        const QRectF box(i * (kBox + kGap), 0, kBox, kBox);
        if (i < m_filled) {
            p.setBrush(theme.bodyLarge.color);
            // Two pixels off each side leave a circle of 20, larger than the open dot.
            p.drawEllipse(box.adjusted(2, 2, -2, -2));
        } else {
            QColor dot = theme.hintColor;
            dot.setAlphaF(0.45);
            p.setBrush(dot);
            // Centres the dot in its box: (24 - 16) / 2 = 4 pixels on each side.
            const double inset = (kBox - kDot) / 2.0;
            p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
    }
}

} // namespace zv
