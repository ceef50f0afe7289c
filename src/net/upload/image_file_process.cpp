/*
 * Turns the picked file into the bytes to upload and writes them to a private temporary file. The
 * source is read whole into memory, passed through the JPEG conversion, and written to a new file
 * whose ownership goes to the caller. The conversion has no failure result: when it cannot decode
 * or encode, it hands back its input. Only reading the source and making or writing the copy can
 * fail the preparation.
 */
#include "net/upload/image_file_process.h"

#include "core/private_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStandardPaths>

namespace zv {

// A WebP file starts with "RIFF", four bytes of size, then "WEBP" at offset 8, so fewer than 12
// bytes cannot match.
bool ImageFileProcess::isWebP(const QByteArray& bytes)
{
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

QByteArray ImageFileProcess::compress(const QByteArray& bytes)
{
    // Tested before decoding, since a Qt with a WebP plugin would read the image and it would come
    // out as JPEG.
    if (isWebP(bytes))
        return bytes;
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    // The format comes from the content alone.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return bytes;
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: see-through parts become white, not black.
        QImage flat(image.size(), QImage::Format_RGB32);
        // The painter works in logical units: with a ratio of 2 on `image` alone, the drawing
        // would cover only a quarter of `flat`.
        flat.setDevicePixelRatio(image.devicePixelRatio());
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return bytes;
    return out.data();
}

std::optional<QString> ImageFileProcess::tempFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("upload_tmp"));
    // An empty base would make the folder a relative path, and the copies would land under the
    // working directory.
    if (base.isEmpty() || !PrivateFiles::makeFolder(folder))
        return std::nullopt;
    return folder;
}

std::unique_ptr<QTemporaryFile> ImageFileProcess::createTempFile()
{
    const auto folder = tempFolder();
    if (!folder)
        return nullptr;
    // `QTemporaryFile` replaces the X's with random characters and creates the file on opening.
    // The ending is ".jpg" even for bytes that were copied unchanged.
    auto file = std::make_unique<QTemporaryFile>(QDir(*folder).filePath(QStringLiteral("XXXXXX_zvtmp.jpg")));
    if (!file->open())
        return nullptr;
    return file;
}

PreProcessedFile ImageFileProcess::preProcessFile(const FileItem& item)
{
    QFile source(item.path);
    if (item.path.isEmpty() || !source.open(QIODevice::ReadOnly))
        return PreProcessedFile::failure(QStringLiteral("the picked file cannot be read: ") +
                                         source.errorString());
    const QByteArray compressed = compress(source.readAll());
    // `readAll` returns what it got before an error, so only this check keeps a partly read image
    // from being uploaded.
    if (source.error() != QFileDevice::NoError)
        return PreProcessedFile::failure(QStringLiteral("the picked file cannot be read: ") +
                                         source.errorString());

    auto copy = createTempFile();
    if (!copy)
        return PreProcessedFile::failure(QStringLiteral("no temporary file could be made"));
    // Writes are buffered, so a full disk may show only at the flush. On this return `copy` is
    // destroyed, which removes the unfinished file.
    if (copy->write(compressed) != compressed.size() || !copy->flush())
        return PreProcessedFile::failure(QStringLiteral("the temporary file cannot be written: ") +
                                         copy->errorString());
    // Closing keeps the file and its name; it is deleted when the `QTemporaryFile` object goes.
    copy->close();
    return PreProcessedFile{std::move(copy), QString()};
}

} // namespace zv
