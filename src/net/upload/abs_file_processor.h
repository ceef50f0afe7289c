#pragma once

#include "net/upload/file_item.h"

#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace zv {

/// What pre-processing made of an item's file.
struct PreProcessedFile
{
    /// The copy to upload in place of the item's own file; none when the
    /// item's file goes up unchanged. It is removed when this goes.
    std::unique_ptr<QTemporaryFile> file;
    /// Why the file could not be prepared; empty on success.
    QString error;

    bool failed() const { return !error.isEmpty(); }
    static PreProcessedFile failure(const QString& why) { return PreProcessedFile{nullptr, why}; }
};

/// Prepares an item's file for upload. Runs on the UI thread, without yielding.
class AbsFileProcessor
{
public:
    virtual ~AbsFileProcessor() = default;
    virtual PreProcessedFile preProcessFile(const FileItem& item) = 0;
};

} // namespace zv
