/*
 * Fills the rounded shape with antialiasing and leaves the caller's painter state as it was.
 */
#include "ui/kit/card_decoration.h"

#include <QPainter>

namespace zv {

void CardDecoration::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(corners.path(rect), brush());
    painter.restore();
}

} // namespace zv
