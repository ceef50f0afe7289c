#include "ui/kit/display/default_cover.h"

#include "ui/theme/theme_helper.h"

#include <QLinearGradient>
#include <QPainter>

namespace zv {

void DefaultCover::paint(QPainter& painter, const QRectF& box)
{
    const QColor accent = ThemeHelper::currentTheme().scheme.secondary;
    QLinearGradient wash(box.topLeft(), box.bottomRight());
    wash.setColorAt(0, accent.darker(105));
    wash.setColorAt(1, accent.darker(150));
    painter.save();
    painter.fillRect(box, wash);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1.5));
    const double reach = std::min(box.height(), box.width());
    for (int i = 1; i <= 3; ++i) {
        // The radii are 0.6, 0.85 and 1.1 of the shorter side: 60, 85 and 110 for a box 100 wide
        // and 150 high. The centre lies on the top edge, so only the lower part of each circle
        // falls inside the box.
        const double r = reach * (0.35 + 0.25 * i);
        painter.drawEllipse(QPointF(box.right() - reach * 0.2, box.top()), r, r);
    }
    painter.restore();
}

} // namespace zv
