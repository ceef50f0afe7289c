#pragma once

#include <QString>

namespace zv {

/// The application's own files are for the user alone: its data folder is
/// readable only by its owner (0700 when made here), the files in it by
/// their owner (0600). Every place that creates the folder or one of the
/// files goes through here, and start-up narrows the modes of ones made by
/// older builds.
///
/// Existing modes are only ever narrowed (group and other bits taken away),
/// never widened: a file or folder the user made read-only stays read-only.
class PrivateFiles final
{
public:
    PrivateFiles() = delete;

    /// Creates the folder (and its parents) when missing, owner-only; an
    /// existing folder loses its group and other bits.
    static bool makeFolder(const QString& path);
    /// Takes the group and other bits from an existing file; false when it
    /// is missing or its mode could not be set.
    static bool restrictFile(const QString& path);
    /// Creates an empty owner-only file; false when it exists or cannot be made.
    static bool createFile(const QString& path);
    /// Whether the owner may write to the file or folder by its mode. The
    /// owner's write bit is what counts, so that a file made read-only stays
    /// so even for a user (root) whom the system would let write anyway.
    static bool ownerMayWrite(const QString& path);
    /// A free name beside path to keep an unreadable file aside:
    /// "<path>.unreadable-<time>", with "-2", "-3"... when taken.
    static QString asideName(const QString& path);
};

} // namespace zv
