/*
 * Reads a local file whole and hands its bytes to the network-image cache, whose answer it
 * returns; a failed open or read is logged and leaves the cache untouched.
 */
#include "net/upload/local_file_cache_manager.h"

#include "net/image/network_image_cache.h"

#include <QDebug>
#include <QFile>

namespace zv {

bool LocalFileCacheManager::cacheImage(const QString& filePath, const QString& url)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "image cache: the uploaded file cannot be read:" << file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // `readAll` gives no sign of failure itself, so this check keeps a cut-off image out of the
    // cache.
    if (file.error() != QFileDevice::NoError) {
        qWarning() << "image cache: the uploaded file cannot be read:" << file.errorString();
        return false;
    }
    return NetworkImageCache::instance().putBytes(url, bytes);
}

} // namespace zv
