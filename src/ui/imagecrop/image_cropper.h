#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

namespace zv {

/// The two file operations behind the crop page: reading an image file
/// down-sampled towards a preferred size, and cutting an area given in
/// fractions of the image out of it into a new file. The picked file is
/// never changed. Errors come back as text.
class ImageCropper final
{
public:
    ImageCropper() = delete;

    /// The image of the file, scaled down (never up, aspect kept) just far
    /// enough that it still covers the preferred width and height. A null
    /// image with `error` set when the file cannot be read.
    static QImage sample(const QString& path, int preferredWidth, int preferredHeight, QString* error);
    /// The part of the image that the fractional area covers; a null image
    /// with `error` set for an area outside the image or without size.
    static QImage cut(const QImage& image, const QRectF& area, QString* error);
    /// Writes the image as a new JPEG file in a private cache folder; its
    /// path, or none with `error` set.
    static std::optional<QString> writeNewFile(const QImage& image, QString* error);
};

} // namespace zv
