/*
 * Draws vector pictures either into cached pixmaps of a fixed size or straight onto a painter so
 * that they cover a box.
 */
#include "ui/kit/display/svg_picture.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace zv {

QString SvgPicture::resourcePath(const QString& path)
{
    if (path.startsWith(QLatin1String("assets/")))
        return QStringLiteral(":/") + path;
    return path;
}

QPixmap SvgPicture::render(const QString& path, const QSize& size, qreal dpr,
                           const std::optional<QColor>& tint)
{
    if (size.isEmpty())
        return {};
    // Everything that changes the pixels is part of the key, so one picture in two tints or at two
    // pixel ratios takes two entries.
    const QString key = QStringLiteral("zvsvg:%1:%2x%3@%4:%5")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr)
                            .arg(tint ? tint->name(QColor::HexArgb) : QString());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    QSvgRenderer renderer(resourcePath(path));
    // A failed load is not cached, so the next call tries again.
    if (!renderer.isValid())
        return {};
    // The image is in device pixels: 24 x 24 at a ratio of 1.5 gives 36 x 36.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        if (tint) {
            // SourceIn keeps the alpha already drawn and replaces the colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), *tint);
        }
    }
    image.setDevicePixelRatio(dpr);
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void SvgPicture::paintCover(QPainter& painter, QSvgRenderer& renderer, const QRectF& box)
{
    const QSizeF natural = renderer.defaultSize().isEmpty() ? box.size() : QSizeF(renderer.defaultSize());
    // A 100 x 50 picture in a 60 x 60 box grows to 120 x 60, and 30 are cut off on each side.
    const QSizeF covered = natural.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center() - QPointF(covered.width() / 2, covered.height() / 2), covered);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    renderer.render(&painter, target);
    painter.restore();
}

} // namespace zv
