#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace zv {

/// The bitmap pictures of the yearly share card ("assets/share/…png"),
/// drawn by the program itself rather than shipped as files: each path has
/// its own small drawing. A path it does not know gives a null pixmap.
class ShareCardPictures final
{
public:
    ShareCardPictures() = delete;

    /// Whether the path names one of the drawn pictures.
    static bool knows(const QString& assetPath);
    /// The picture in a square of `size` logical pixels at `dpr`.
    static QPixmap pixmap(const QString& assetPath, int size, qreal dpr);
    /// Draws the picture into `box` (a square).
    static bool paint(QPainter& painter, const QString& assetPath, const QRectF& box);
};

} // namespace zv
