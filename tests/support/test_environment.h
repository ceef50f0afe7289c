#pragma once

#include <QString>

namespace zv::test {

/// Gives the test process a fresh temporary home before Qt starts, so every
/// standard path (settings, database, documents) points inside it, and
/// removes it at exit. Called by ZV_TEST_MAIN.
class TestEnvironment final
{
public:
    static void prepare();
    /// The temporary home of this process.
    static QString home();
    /// A new empty folder inside the temporary home.
    static QString newFolder(const QString& name);
    /// The folder `name` inside the temporary home, emptied: the same path
    /// on every call, for pictures that show where a file went.
    static QString emptiedFolder(const QString& name);
    /// Points every standard path of this process (home, data, settings,
    /// cache, runtime) into `home`, before Qt starts; `prepare` does it with
    /// the temporary home, a program standing for a device with its own.
    static void useHome(const QString& home);
};

} // namespace zv::test
