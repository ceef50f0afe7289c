#include "ui/book/default_book_cover.h"

#include "ui/theme/theme_helper.h"

#include <QLinearGradient>
#include <QPainter>

namespace zv {

void paintDefaultBookCover(QPainter& painter, const QRectF& card)
{
    const QColor accent = ThemeHelper::currentTheme().scheme.primary;
    QLinearGradient cover(card.topLeft(), card.bottomRight());
    cover.setColorAt(0, accent.darker(115));
    cover.setColorAt(1, accent.darker(170));
    painter.save();
    painter.fillRect(card, cover);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1.5));
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        // For a card 100 high the radii are 60, 85 and 110, around a centre 20 left of the top
        // right corner.
        const double r = card.height() * (0.35 + 0.25 * i);
        painter.drawEllipse(QPointF(card.right() - card.height() * 0.2, card.top()), r, r);
    }
    painter.restore();
}

} // namespace zv
