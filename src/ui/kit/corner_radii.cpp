/*
 * Traces the outline clockwise from the end of the top-left corner, each edge followed by a
 * quarter arc.
 */
#include "ui/kit/corner_radii.h"

#include <algorithm>

namespace zv {

QPainterPath CornerRadii::path(const QRectF& rect) const
{
    // Half the shorter side, so neighbouring corners cannot overlap: in a 100 by 20 rectangle a
    // radius of 12 becomes 10.
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double tl = std::clamp(topLeft, 0.0, limit);
    const double tr = std::clamp(topRight, 0.0, limit);
    const double bl = std::clamp(bottomLeft, 0.0, limit);
    const double br = std::clamp(bottomRight, 0.0, limit);
    QPainterPath p;
    p.moveTo(rect.left() + tl, rect.top());
    p.lineTo(rect.right() - tr, rect.top());
    // Qt counts angles anticlockwise from the right, so 90 with a sweep of -90 runs from the top
    // to the right.
    p.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(rect.right(), rect.bottom() - br);
    p.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(rect.left() + bl, rect.bottom());
    p.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(rect.left(), rect.top() + tl);
    p.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

} // namespace zv
