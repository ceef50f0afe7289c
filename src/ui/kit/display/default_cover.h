#pragma once

class QPainter;
class QRectF;

namespace zv {

/// The default cover of a book drawn by the program: what a card shows
/// while its cover picture is on its way or when it cannot be had, so a
/// book never shows a blank box. A diagonal wash of the theme's accent
/// colour with three faint arcs; white text stays legible on it.
class DefaultCover final
{
public:
    DefaultCover() = delete;

    /// Fills `box` (the caller clips it to the card's shape).
    static void paint(QPainter& painter, const QRectF& box);
};

} // namespace zv
