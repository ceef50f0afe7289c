#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

namespace zv {

/// Tries the instance lock (`SingleInstance`) on a thread started first
/// thing in `main`, while the application object is made.
///
/// Taking the lock writes the lock file and waits for it to reach the disk
/// (QLockFile syncs it), a millisecond or two that the window's thread need
/// not spend. Start-up then hands the tried lock to `SingleInstance`, which
/// decides on that outcome exactly as on its own try: nothing of the
/// settings or the database is touched before it has.
class InstanceLockAhead final
{
public:
    InstanceLockAhead() = delete;

    /// Runs `prepare` (making the folder ready for the lock file), then tries
    /// the folder's lock, on a thread. Once per process; later calls do nothing.
    static void start(const QString& dataFolder, std::function<void(const QString&)> prepare);
    /// Waits for the try and hands over its lock; null when none was started
    /// for that folder (start-up then prepares and tries itself). Once.
    static std::unique_ptr<QLockFile> take(const QString& dataFolder);
};

} // namespace zv
