#pragma once

#include "net/upload/abs_file_processor.h"

#include <QByteArray>

#include <optional>

namespace zv {

/// Re-encodes a picked image as JPEG at quality 80 into a temporary copy.
/// What the decoder reads comes out as JPEG (turned upright by its
/// orientation tag, transparency on white); WebP images and files it cannot
/// decode (HEIF, HEIC, anything else) are copied unchanged. The kind is told
/// by the content, never by the file name.
///
/// Copies live in a folder only this user may enter, under the cache
/// location, with names no other program can predict.
class ImageFileProcess final : public AbsFileProcessor
{
public:
    static constexpr int kJpegQuality = 80;

    PreProcessedFile preProcessFile(const FileItem& item) override;

    /// The bytes as they are uploaded.
    static QByteArray compress(const QByteArray& bytes);
    static bool isWebP(const QByteArray& bytes);
    /// The folder of the temporary copies, made private; nothing when it cannot be made.
    static std::optional<QString> tempFolder();
    /// A new empty temporary copy, open for writing; nullptr when none could be made.
    static std::unique_ptr<QTemporaryFile> createTempFile();
};

} // namespace zv
