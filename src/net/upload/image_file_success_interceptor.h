#pragma once

#include "net/upload/abs_file_success_interceptor.h"

namespace zv {

/// Puts the uploaded bytes into the network-image cache under the image's
/// full-size address, so the image shows without being downloaded.
class ImageFileSuccessInterceptor final : public AbsFileSuccessInterceptor
{
public:
    bool onUploadSuccess(const FileItem& item) override;
};

} // namespace zv
