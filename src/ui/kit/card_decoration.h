#pragma once

#include "ui/kit/corner_radii.h"

#include <QBrush>
#include <QColor>
#include <optional>

class QPainter;

namespace zv {

/// The background of a card or option row: its corners and its fill, a
/// gradient when one is given, else a plain colour.
struct CardDecoration
{
    CornerRadii corners{};
    QColor color{};
    std::optional<QBrush> gradient{};

    QBrush brush() const { return gradient ? *gradient : QBrush(color); }
    void paint(QPainter& painter, const QRectF& rect) const;
};

} // namespace zv
