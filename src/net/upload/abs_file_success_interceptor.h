#pragma once

#include "net/upload/file_item.h"

namespace zv {

/// The step after a successful upload, while the uploaded file still exists.
class AbsFileSuccessInterceptor
{
public:
    virtual ~AbsFileSuccessInterceptor() = default;
    /// False when the step failed; the upload itself stays a success.
    virtual bool onUploadSuccess(const FileItem& item) = 0;
};

} // namespace zv
