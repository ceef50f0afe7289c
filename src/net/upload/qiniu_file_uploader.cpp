/*
 * Sends one item's file through the storage client under a key drawn for this call, and writes
 * that key into the item only after success.
 */
#include "net/upload/qiniu_file_uploader.h"

#include "core/shared_functions.h"
#include "net/storage/object_storage_client.h"

#include <QDebug>

namespace zv {

QCoro::Task<bool> QiniuFileUploader::startUpload(QString token, OnProgress onProgress)
{
    const FileItemPtr target = item();
    const QString key = _generateUploadFileKey();
    ObjectStorageClient::Progress progress;
    // The item's shared pointer is captured by value, so the item lives as long as the callback
    // does.
    if (onProgress)
        progress = [target, onProgress](double fraction) { onProgress(target, fraction); };
    const ObjectPutResult result =
        co_await ObjectStorageClient::instance().putFile(target->path, key, std::move(token), progress);
    if (!result.isSuccess()) {
        qDebug() << "image upload failed:" << result.error;
        co_return false;
    }
    target->fileKey = *result.key;
    co_return true;
}

} // namespace zv
