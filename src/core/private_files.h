#pragma once

#include <QString>

namespace zv {

/// The application's own files are for the user alone: its data folder is
/// readable only by its owner (0700), the files in it by their owner (0600).
/// Every place that creates the folder or one of the files goes through
/// here, and start-up puts right the modes of ones made by older builds.
class PrivateFiles final
{
public:
    PrivateFiles() = delete;

    /// Creates the folder (and its parents) when missing and makes it owner-only.
    static bool makeFolder(const QString& path);
    /// Makes an existing file owner-only (read and write); false when it is
    /// missing or its mode could not be set.
    static bool restrictFile(const QString& path);
    /// Creates an empty owner-only file; false when it exists or cannot be made.
    static bool createFile(const QString& path);
};

} // namespace zv
