/*
 * Redirects the process's home and XDG folders by setting environment variables, then hands out
 * folders below that home. The chosen home lives in one of two statics, a QTemporaryDir owned here
 * or a fixed path from ZV_TEST_HOME, and either one being set marks the setup as done. Asking for
 * the home or for a folder in it runs the setup first, so callers need no order among themselves.
 */
#include "support/test_environment.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace zv::test {

namespace {
QTemporaryDir* g_home = nullptr;
QString g_fixedHome;
} // namespace

void TestEnvironment::prepare()
{
    if (g_home || !g_fixedHome.isEmpty())
        return;
    // A test whose output shows paths (the screenshots) names its home, so
    // two runs draw the same text; it is emptied first, never shared.
    g_fixedHome = qEnvironmentVariable("ZV_TEST_HOME");
    if (!g_fixedHome.isEmpty()) {
        QDir(g_fixedHome).removeRecursively();
        QDir().mkpath(g_fixedHome);
    } else {
        g_home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/zelvik-test-XXXXXX"));
    }
    useHome(g_home ? g_home->path() : g_fixedHome);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Deleting the QTemporaryDir removes its folder from disk; a home named by ZV_TEST_HOME stays
    // there after the run.
    std::atexit([] {
        delete g_home;
        g_home = nullptr;
    });
}

void TestEnvironment::useHome(const QString& folder)
{
    const QByteArray home = QDir(folder).absolutePath().toUtf8();
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_RUNTIME_DIR", home + "/.runtime");
    QDir().mkpath(QString::fromUtf8(home + "/.runtime"));
    QFile::setPermissions(QString::fromUtf8(home + "/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString TestEnvironment::home()
{
    prepare();
    return g_home ? g_home->path() : g_fixedHome;
}

QString TestEnvironment::newFolder(const QString& name)
{
    QDir dir(home());
    static int counter = 0;
    // The counter is shared by all names, so asking for "a" and then "b" gives a-1 and b-2.
    const QString folder = dir.filePath(QStringLiteral("%1-%2").arg(name).arg(++counter));
    QDir().mkpath(folder);
    return folder;
}

QString TestEnvironment::emptiedFolder(const QString& name)
{
    QDir folder(QDir(home()).filePath(name));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return folder.path();
}

} // namespace zv::test
