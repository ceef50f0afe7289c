#pragma once

#include "net/upload/file_item.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zv {

/// Uploads the file of one item. The upload queue keeps uploaders, not items.
class AbsFileUploader
{
public:
    /// A progress report: the item and the share sent, 0 to 1.
    using OnProgress = std::function<void(const FileItemPtr& item, double fraction)>;

    explicit AbsFileUploader(FileItemPtr item) : m_item(std::move(item)) {}
    virtual ~AbsFileUploader() = default;
    Q_DISABLE_COPY_MOVE(AbsFileUploader)

    const FileItemPtr& item() const { return m_item; }

    /// Uploads the file at the item's path with the token; true on success.
    /// Never throws.
    virtual QCoro::Task<bool> startUpload(QString token, OnProgress onProgress) = 0;

private:
    FileItemPtr m_item;
};

} // namespace zv
