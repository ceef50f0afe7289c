#pragma once

class QPainter;
class QRectF;

namespace zv {

/// Paints the default ledger cover of our own drawing into `card`: a deep
/// gradient of the theme's accent with a few faint rings, dark enough for
/// white texts. It stands in for a cover picture until the picture arrives,
/// or when it cannot be had (no network, no resource host).
void paintDefaultBookCover(QPainter& painter, const QRectF& card);

} // namespace zv
