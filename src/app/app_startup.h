#pragma once

#include <QCoroTask>
#include <memory>

namespace zv {

class MainWindow;
class SingleInstance;

/// Brings the application up in its fixed order and shows the main window.
class AppStartup final
{
public:
    AppStartup() = delete;

    /// The start-up steps, each awaited before the next: the data folder
    /// (owner-only) and its instance lock, the settings store, the signed-in
    /// account, the initialisation steps, the current book, the root inside
    /// the error catcher, and the window. An error ends start-up with that
    /// error; the steps after it do not run.
    ///
    /// When another instance already runs on the data folder, start-up asks
    /// it to raise its window and ends the process with code 0 instead.
    /// Settings that had to be restored or reset, and a database file that
    /// cannot be read, are told to the user once the window shows.
    static QCoro::Task<void> main();
    /// The application's data folder (settings, database, instance lock).
    static QString dataFolder();
    /// Makes the folder, owner-only, and narrows every file in it to the
    /// owner: the first thing before its lock, settings or database are used.
    static void prepareDataFolder(const QString& folder);
    /// Launch time, money input symbols, the large-device flag, the SQLite
    /// driver and the process-wide HTTP override.
    static void init();
    /// Registers the pages opened by name and the screens' hooks into each
    /// other; the window shows its real pages only after this.
    static void registerPages();
    /// The main window once start-up built it.
    static MainWindow* window();
    /// The instance lock of this run; null before start-up and after shutdown.
    static SingleInstance* instanceGuard();
    /// Closes the window and lets go of the instance lock (process exit).
    static void shutdown();
};

} // namespace zv
