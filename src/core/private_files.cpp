/*
 * Creates the application's files and folders with owner-only modes and narrows those that exist.
 * Folder and file requests for existing paths share one helper that only removes bits, while new
 * ones get a fixed mode. Failures come back as false, without a message.
 */
#include "core/private_files.h"

#include "core/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {

constexpr QFileDevice::Permissions kFolderMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

/// Takes the group and other bits away; the owner's bits stay as they are.
bool narrowToOwner(const QString& path)
{
    const QFileDevice::Permissions mode = QFile::permissions(path);
    if (!(mode & kOthers))
        return true;
    // QFile's user bits mirror the owner's for the owner; only owner bits are written.
    constexpr QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Masking with the owner's bits means 0644 becomes 0600 and a read-only 0444 becomes 0400, not
    // 0600.
    return QFile::setPermissions(path, mode & owner);
}

} // namespace

bool PrivateFiles::makeFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    // An existing folder must not reach the fixed mode below: 0555 has to become 0500, whereas
    // 0700 would give the write bit back.
    if (QFileInfo(path).isDir())
        return narrowToOwner(path);
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, kFolderMode);
}

bool PrivateFiles::restrictFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    return narrowToOwner(path);
}

bool PrivateFiles::createFile(const QString& path)
{
    QFile file(path);
    // NewOnly makes the open fail when the file exists, so existing content is never truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    return file.setPermissions(kFileMode);
}

bool PrivateFiles::ownerMayWrite(const QString& path)
{
    return QFile::permissions(path).testFlag(QFileDevice::WriteOwner);
}

QString PrivateFiles::asideName(const QString& path)
{
    const QString base =
        path + QStringLiteral(".unreadable-") + Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // Counting starts at 2 because the plain name is the first; two files set aside in one second
    // differ by "-2".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace zv
