#pragma once

#include <QString>

namespace zv {

/// Seeds the network-image cache with a local file, for images the
/// application has just uploaded (bill images, book covers, avatars).
class LocalFileCacheManager final
{
public:
    /// Reads the whole file and stores its bytes as the cached image of the
    /// address; false when the file cannot be read or the cache not written.
    static bool cacheImage(const QString& filePath, const QString& url);
};

} // namespace zv
