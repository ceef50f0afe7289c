#pragma once

namespace zv {

/// Loads the system font configuration on a thread of its own while
/// start-up opens the settings, the account and the database.
///
/// The first text the window measures makes Qt load the font configuration
/// (parsing every configuration file and the font caches: several
/// milliseconds) on the window's thread. Loaded beforehand, Qt finds it
/// ready. The configuration is the process-wide one that Qt would load
/// itself, so nothing the user sees changes.
class FontConfigPreload final
{
public:
    FontConfigPreload() = delete;

    /// Starts the loading; a second call while it runs does nothing.
    static void start();
    /// Waits until the loading has finished; at once when it never started.
    /// Called before the first widget is built, so that Qt never loads the
    /// configuration a second time beside the thread.
    static void wait();
};

} // namespace zv
