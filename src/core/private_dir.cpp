/*
 * Turns a path into a folder only its owner may enter, refusing links and empty paths; the cache
 * variant just builds a path below the cache location and hands it to the same steps.
 */
#include "core/private_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zv {

std::optional<QString> PrivateDir::ensure(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    // A link could lead anywhere, also into a folder another user controls.
    if (info.isSymLink())
        return std::nullopt;
    if (!info.exists() && !QDir().mkpath(path))
        return std::nullopt;
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    // Runs for a folder that already existed too, so one found at 0755 ends as 0700.
    if (!QFile::setPermissions(path,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return std::nullopt;
    return QDir(path).absolutePath();
}

std::optional<QString> PrivateDir::inCache(const QString& name)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return std::nullopt;
    return ensure(QDir(base).filePath(name));
}

} // namespace zv
