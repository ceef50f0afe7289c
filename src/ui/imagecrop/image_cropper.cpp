/*
 * Provides the steps the crop page runs in order: decode a file at a reduced size, copy a
 * fractional area out of it, and store the copy under a fresh name. No state is kept between them;
 * each hands its image on and signals failure by a null image or an empty optional.
 */
#include "ui/imagecrop/image_cropper.h"

#include "core/private_files.h"
#include "net/upload/image_file_process.h"

#include <QDir>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <cmath>

namespace zv {

QImage ImageCropper::sample(const QString& path, int preferredWidth, int preferredHeight, QString* error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && preferredWidth > 0 && preferredHeight > 0) {
        // The larger ratio keeps both sides at or above the preferred size, up to rounding. For
        // 1000 by 500 and a preferred 300 by 300 the ratios are 0.3 and 0.6, so 0.6 gives 600 by
        // 300. If the format cannot tell its size beforehand, the picture is decoded in full.
        const double factor = std::max(double(preferredWidth) / full.width(), double(preferredHeight) / full.height());
        // Decoding at the smaller size saves the memory of the full picture.
        if (factor < 1.0)
            reader.setScaledSize(QSize(std::max(1, int(std::lround(full.width() * factor))),
                                       std::max(1, int(std::lround(full.height() * factor)))));
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

QImage ImageCropper::cut(const QImage& image, const QRectF& area, QString* error)
{
    const QRectF unit(0, 0, 1, 1);
    // The small tolerance accepts fractions that floating-point division left just past 0 or 1.
    if (image.isNull() || area.isEmpty() || !unit.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(area)) {
        if (error)
            *error = QStringLiteral("crop area outside the image");
        return QImage();
    }
    const QRect pixels(int(std::lround(area.x() * image.width())), int(std::lround(area.y() * image.height())),
                       int(std::lround(area.width() * image.width())),
                       int(std::lround(area.height() * image.height())));
    // Position and size are rounded separately and may overrun by a pixel: at width 5, an area
    // from 0.5 with width 0.5 becomes x 3, width 3. `QImage::copy` would fill the excess with
    // blank pixels, so it is trimmed to width 2.
    const QRect inside = pixels.intersected(image.rect());
    if (inside.isEmpty()) {
        if (error)
            *error = QStringLiteral("crop area has no pixels");
        return QImage();
    }
    return image.copy(inside);
}

std::optional<QString> ImageCropper::writeNewFile(const QImage& image, QString* error)
{
    // A private folder: the picture is the user's own photo.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("crop_tmp"));
    if (base.isEmpty() || !PrivateFiles::makeFolder(folder)) {
        if (error)
            *error = QStringLiteral("no private folder for the cropped image");
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("zv_crop_") + QUuid::createUuid().toString(QUuid::Id128) +
                                               QStringLiteral(".jpg"));
    // The data goes to a temporary file that takes the final name only on commit. If opening or
    // encoding fails, the commit is not reached and no partial picture appears under `path`.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPEG", ImageFileProcess::kJpegQuality) ||
        !file.commit()) {
        if (error)
            *error = file.errorString().isEmpty() ? QStringLiteral("the cropped image could not be written")
                                                  : file.errorString();
        return std::nullopt;
    }
    PrivateFiles::restrictFile(path);
    return path;
}

} // namespace zv
