#pragma once

#include <QString>

#include <memory>

namespace zv {

/// One image of an image panel with its upload state. The panel, the form
/// that owns the panel and the upload queue share the same item
/// (`FileItemPtr`); the queue changes its fields in place.
struct FileItem
{
    static constexpr int TYPE_IMAGE = 1;

    /// Waiting for upload, or not meant for upload (images of a stored record).
    static constexpr int STATUS_NONE = 1;
    static constexpr int STATUS_UPLOADING = 2;
    static constexpr int STATUS_FAILED = 3;
    static constexpr int STATUS_DONE = 4;

    /// Local file of the image: the picked file, then its temporary upload
    /// copy; cleared when the upload task has ended. Empty for stored images.
    QString path;
    /// Object key in the storage, which is also the image name records keep.
    QString fileKey;
    /// Full address of an image to show without a key.
    QString url;
    int type = TYPE_IMAGE;
    int status = STATUS_NONE;
    /// Last upload progress, 0 to 1.
    double percent = 0;

    /// Whether the image is already stored and needs no upload.
    bool isUrl() const { return !url.isEmpty() || !fileKey.isEmpty(); }
    /// One line for the debug log.
    QString toString() const;
};

using FileItemPtr = std::shared_ptr<FileItem>;

} // namespace zv
