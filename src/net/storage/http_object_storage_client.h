#pragma once

#include "net/storage/object_storage_client.h"

namespace zv {

/// Form upload to the storage's upload host of the current region: one
/// multipart POST with the fields "token", "key" and "file". The storage
/// answers a JSON object naming the stored key; any other answer, an HTTP
/// status outside 200 to 299 included, is a failure. The upload hosts are
/// deployment values ("upload_host", "upload_host_overseas").
class HttpObjectStorageClient final : public ObjectStorageClient
{
public:
    /// Seconds without progress after which a put gives up.
    static constexpr int kStallTimeoutSec = 60;

    /// The upload host of a region, ending in "/".
    static QString uploadHostOf(bool overseas);

    QCoro::Task<ObjectPutResult> putFile(QString filePath, QString key, QString token,
                                         Progress onProgress) override;
};

} // namespace zv
