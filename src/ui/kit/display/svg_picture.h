#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <optional>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace zv {

/// The application's vector pictures: an "assets/<path>" address names the
/// resource ":/assets/<path>". Rendered pixmaps are kept in QPixmapCache.
class SvgPicture final
{
public:
    SvgPicture() = delete;

    /// ":/assets/…" for an "assets/…" address; any other path unchanged.
    static QString resourcePath(const QString& path);

    /// The picture drawn into `size` logical pixels at `dpr` (stretched to the
    /// box), every drawn pixel in `tint` when given (its alpha kept). A null
    /// pixmap when the picture cannot be read.
    static QPixmap render(const QString& path, const QSize& size, qreal dpr,
                          const std::optional<QColor>& tint = std::nullopt);

    /// Draws the picture so that it covers `box` (scaled up to the larger
    /// ratio, centred, cut at the box).
    static void paintCover(QPainter& painter, QSvgRenderer& renderer, const QRectF& box);
};

} // namespace zv
