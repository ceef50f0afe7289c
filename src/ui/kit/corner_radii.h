#pragma once

#include <QPainterPath>
#include <QRectF>

namespace zv {

/// The radii of a rectangle's four corners, in logical pixels.
struct CornerRadii
{
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;

    static CornerRadii all(double r) { return {r, r, r, r}; }
    static CornerRadii top(double r) { return {r, r, 0, 0}; }
    static CornerRadii bottom(double r) { return {0, 0, r, r}; }
    static CornerRadii left(double r) { return {r, 0, r, 0}; }
    static CornerRadii right(double r) { return {0, r, 0, r}; }

    /// The outline of `rect` with these corners.
    QPainterPath path(const QRectF& rect) const;

    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

} // namespace zv
