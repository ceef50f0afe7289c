/*
 * Turns the item's new storage key into an address; without one the file is not read and the step
 * counts as failed.
 */
#include "net/upload/image_file_success_interceptor.h"

#include "model/bill.h"
#include "net/upload/local_file_cache_manager.h"

namespace zv {

bool ImageFileSuccessInterceptor::onUploadSuccess(const FileItem& item)
{
    const auto url = Bill::getImageUrls(item.fileKey, false);
    return url && LocalFileCacheManager::cacheImage(item.path, *url);
}

} // namespace zv
