#pragma once

#include "net/upload/file_item.h"
#include "net/upload/upload_token_cache.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QTemporaryFile;

namespace zv {

class AbsFileProcessor;
class AbsFileUploader;

/// The process-wide queue that uploads picked images in the background
/// (`imageUploadProcessor()`). Each image is re-encoded into a temporary
/// copy, put into the object storage under a new random key with a server
/// token of kind 1, and on success its bytes go into the network-image cache
/// under the image's full-size address. At most six uploads run at a time;
/// the rest wait in the order they were added.
///
/// Items change in place: `STATUS_UPLOADING` when their task starts (before
/// pre-processing, so overlapping passes never start an item twice), then
/// `STATUS_DONE` with a key or `STATUS_FAILED` without one; `path` is
/// cleared and the temporary copy removed when the task ends, whatever the
/// outcome. Nothing cancels a task. When no token can be had, the pass shows
/// the toast `upload_token_error` and its items keep waiting until the next
/// pass: an item added, a task ended, or `retryWaiting()`.
class FileUploadProcessor final
{
    Q_DISABLE_COPY_MOVE(FileUploadProcessor)

public:
    static constexpr int kMaxUploading = 6;

    /// Called with the item on every progress report and when its task has
    /// ended, in registration order. It must not add or remove callbacks.
    using Callback = std::function<void(const FileItemPtr& item)>;

    FileUploadProcessor();
    ~FileUploadProcessor();

    static FileUploadProcessor& instance();

    /// Queues the items in list order and starts a pass; false, doing
    /// nothing, for an empty list.
    bool addUploadFiles(const QList<FileItemPtr>& items);
    /// Registers a callback and answers its id (0 for an empty callback).
    /// With a context, the callback goes when the context is destroyed.
    int addCallback(Callback callback, const QObject* context = nullptr);
    void removeCallback(int id);
    /// Starts a pass for items left waiting, e.g. by a failed token request.
    void retryWaiting();

    /// One scheduling pass; nobody waits for it.
    QCoro::Task<void> scheduleTask();
    /// Runs one task whose item the pass has marked uploading.
    QCoro::Task<void> runSingleTask(QString token, std::shared_ptr<AbsFileUploader> uploader);
    QCoro::Task<std::optional<QString>> getUploadToken() { return m_tokens.getUploadToken(); }
    QCoro::Task<std::optional<QString>> requestUploadToken() { return m_tokens.requestUploadToken(); }
    std::unique_ptr<AbsFileProcessor> getFileProcessor(const FileItem& item) const;

    /// Items whose task has not ended yet, waiting ones included.
    int queueSize() const { return static_cast<int>(m_queue.size()); }
    int uploadingCount() const;

private:
    struct Registration
    {
        int id = 0;
        Callback callback;
        bool hasContext = false;
        QPointer<const QObject> context;
    };

    void notify(const FileItemPtr& item);
    /// Seeds the image cache after a success, then removes the temporary copy.
    void _onTaskFinished(const FileItemPtr& item, std::unique_ptr<QTemporaryFile> copy);

    QList<std::shared_ptr<AbsFileUploader>> m_queue;
    QList<Registration> m_callbacks;
    int m_nextCallbackId = 1;
    UploadTokenCache m_tokens;
};

/// The image upload queue.
FileUploadProcessor& imageUploadProcessor();

} // namespace zv
