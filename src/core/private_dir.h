#pragma once

#include <QString>

#include <optional>

namespace zv {

/// Folders only this user may enter (0700), for files that must not be
/// readable or replaceable by other users of the machine: cached images and
/// the temporary copies of uploads.
class PrivateDir final
{
public:
    /// Creates the folder with its missing parents and narrows its
    /// permissions to the owner; the folder's path, or nothing when it could
    /// not be created or is not a folder.
    static std::optional<QString> ensure(const QString& path);
    /// A private folder of that name inside the application's cache location.
    static std::optional<QString> inCache(const QString& name);
};

} // namespace zv
