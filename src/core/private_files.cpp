#include "core/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {

constexpr QFileDevice::Permissions kFolderMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

bool PrivateFiles::makeFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, kFolderMode);
}

bool PrivateFiles::restrictFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    return QFile::setPermissions(path, kFileMode);
}

bool PrivateFiles::createFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    return file.setPermissions(kFileMode);
}

} // namespace zv
