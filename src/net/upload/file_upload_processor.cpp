/*
 * Runs image uploads as coroutines that share one queue. Adding items queues an uploader for each
 * and starts a scheduling pass, which gets a token, marks waiting items as uploading and starts
 * their tasks while the limit allows. A task prepares the file, uploads it, tells the callbacks
 * the outcome, leaves the queue and starts the next pass, which keeps the queue moving. Passes can
 * overlap while they wait for a token; the item's status tells them which entries are taken, so it
 * must change before the task starts.
 */
#include "net/upload/file_upload_processor.h"

#include "core/toast.h"
#include "i18n/s.h"
#include "net/api/common_api.h"
#include "net/catcher/error_catcher.h"
#include "net/catcher/start_task.h"
#include "net/upload/image_file_process.h"
#include "net/upload/image_file_success_interceptor.h"
#include "net/upload/qiniu_file_uploader.h"

#include <QDebug>

namespace zv {

FileUploadProcessor::FileUploadProcessor() : m_tokens(CommonAPI::kUploadBillImage) {}

FileUploadProcessor::~FileUploadProcessor() = default;

FileUploadProcessor& FileUploadProcessor::instance()
{
    static FileUploadProcessor processor;
    return processor;
}

FileUploadProcessor& imageUploadProcessor()
{
    return FileUploadProcessor::instance();
}

bool FileUploadProcessor::addUploadFiles(const QList<FileItemPtr>& items)
{
    if (items.isEmpty())
        return false;
    // The status is left as it came, and a pass starts only `STATUS_NONE` items, so a failed item
    // needs that status again before it is queued once more.
    for (const FileItemPtr& item : items)
        m_queue.append(std::make_shared<QiniuFileUploader>(item));
    startTask(scheduleTask());
    return true;
}

int FileUploadProcessor::addCallback(Callback callback, const QObject* context)
{
    if (!callback)
        return 0;
    const int id = m_nextCallbackId++;
    // The flag remembers that a context was given: a `QPointer` turns null when its object dies,
    // which would otherwise look like a callback registered without one.
    m_callbacks.append(Registration{id, std::move(callback), context != nullptr, context});
    return id;
}

void FileUploadProcessor::removeCallback(int id)
{
    m_callbacks.removeIf([id](const Registration& r) { return r.id == id; });
}

void FileUploadProcessor::retryWaiting()
{
    startTask(scheduleTask());
}

int FileUploadProcessor::uploadingCount() const
{
    int count = 0;
    for (const auto& uploader : m_queue) {
        if (uploader->item()->status == FileItem::STATUS_UPLOADING)
            ++count;
    }
    return count;
}

std::unique_ptr<AbsFileProcessor> FileUploadProcessor::getFileProcessor(const FileItem& item) const
{
    Q_UNUSED(item)
    return std::make_unique<ImageFileProcess>();
}

void FileUploadProcessor::notify(const FileItemPtr& item)
{
    m_callbacks.removeIf([](const Registration& r) { return r.hasContext && !r.context; });
    // The loop walks a copy, so a change to the list during a call cannot upset it. The context is
    // tested again because an earlier callback may have destroyed it.
    const auto callbacks = m_callbacks;
    for (const Registration& r : callbacks) {
        if (!r.hasContext || r.context)
            r.callback(item);
    }
}

QCoro::Task<void> FileUploadProcessor::scheduleTask()
{
    QList<std::shared_ptr<AbsFileUploader>> waiting;
    int uploading = 0;
    for (const auto& uploader : m_queue) {
        const int status = uploader->item()->status;
        // Six running uploads end the search. With five running and three waiting, all three are
        // gathered, and the loop after the token request has room for one.
        if (status == FileItem::STATUS_UPLOADING && ++uploading >= kMaxUploading)
            break;
        if (status == FileItem::STATUS_NONE)
            waiting.append(uploader);
    }
    if (waiting.isEmpty())
        co_return;

    const std::optional<QString> token = co_await getUploadToken();
    if (!token) {
        toast(S::upload_token_error());
        co_return;
    }
    // Other passes ran while this one waited: what they started is skipped,
    // and the limit is counted again before every start.
    for (const auto& uploader : waiting) {
        if (uploader->item()->status != FileItem::STATUS_NONE || !m_queue.contains(uploader))
            continue;
        if (uploadingCount() >= kMaxUploading)
            break;
        uploader->item()->status = FileItem::STATUS_UPLOADING;
        // The task runs at once up to its first suspension and may already leave the queue there,
        // so the loop walks `waiting` and not `m_queue`.
        startTask(runSingleTask(*token, uploader));
    }
}

QCoro::Task<void> FileUploadProcessor::runSingleTask(QString token, std::shared_ptr<AbsFileUploader> uploader)
{
    const FileItemPtr item = uploader->item();
    // `prepared` stays in the coroutine's frame during the upload, because the temporary file is
    // deleted together with its owner.
    PreProcessedFile prepared = getFileProcessor(*item)->preProcessFile(*item);
    bool uploaded = false;
    if (prepared.failed()) {
        qDebug() << "image upload: the file cannot be prepared:" << prepared.error;
    } else {
        if (prepared.file)
            item->path = prepared.file->fileName();
        const auto onProgress = [this](const FileItemPtr& it, double fraction) {
            it->status = FileItem::STATUS_UPLOADING;
            it->percent = fraction;
            notify(it);
        };
        uploaded = co_await uploader->startUpload(std::move(token), onProgress);
    }
    item->status = uploaded ? FileItem::STATUS_DONE : FileItem::STATUS_FAILED;
    notify(item);

    // The final status set above has already freed the slot, so the new pass can fill it before
    // the cache step below runs.
    m_queue.removeOne(uploader);
    startTask(scheduleTask());
    _onTaskFinished(item, std::move(prepared.file));
}

void FileUploadProcessor::_onTaskFinished(const FileItemPtr& item, std::unique_ptr<QTemporaryFile> copy)
{
    // The cache step reads the file through `path`, so it comes before the copy is removed and the
    // path cleared. After a failed preparation `copy` is null and the picked file stays on disk.
    if (item->status == FileItem::STATUS_DONE && !ImageFileSuccessInterceptor().onUploadSuccess(*item)) {
        ErrorCatcher::instance().reportError(
            QStringLiteral("image upload: the uploaded image could not be put into the image cache"),
            ErrorCatcher::captureStack());
    }
    // The copy goes also when the cache step failed: the key is kept, and
    // the image can still be downloaded.
    copy.reset();
    item->path.clear();
}

} // namespace zv
