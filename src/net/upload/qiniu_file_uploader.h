#pragma once

#include "net/upload/abs_file_uploader.h"

namespace zv {

/// Puts the item's file into the object storage under a new random key
/// (32 hexadecimal digits, no prefix). On success the key becomes the item's
/// `fileKey`; on failure the key stays as it was and the error goes to the
/// debug log.
class QiniuFileUploader final : public AbsFileUploader
{
public:
    using AbsFileUploader::AbsFileUploader;

    QCoro::Task<bool> startUpload(QString token, OnProgress onProgress) override;
};

} // namespace zv
