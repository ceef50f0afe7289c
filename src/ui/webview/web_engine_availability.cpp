/*
 * Decides whether the web engine can run and remembers, for the whole process, that it failed or
 * that the user was told. A recorded failure outranks the check, which otherwise runs afresh on
 * each call, so its answer can change with the environment.
 */
#include "ui/webview/web_engine_availability.h"

#include "core/toast.h"
#include "i18n/s.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibraryInfo>

#include <unistd.h>

namespace zv {

namespace {

bool g_noticed = false;
QString g_broken;
std::function<QString()> g_check;

/// The user chose to run the engine without its sandbox.
bool sandboxTurnedOff()
{
    // The variable counts as soon as it is set, whatever its value; the flags are searched for the
    // switch.
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox"));
}

QString helperProgram()
{
    // A path set in the environment replaces the default one and is then tested in the same way.
    const QString chosen = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!chosen.isEmpty())
        return chosen;
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
}

QString systemObstacle()
{
    if (geteuid() == 0 && !sandboxTurnedOff())
        return QStringLiteral("running as root, where the web engine needs its sandbox turned off");
    const QFileInfo helper(helperProgram());
    if (!helper.isFile() || !helper.isExecutable())
        return QStringLiteral("the web engine's helper program is missing: ") + helper.filePath();
    return {};
}

} // namespace

QString WebEngineAvailability::obstacle()
{
    if (!g_broken.isEmpty())
        return g_broken;
    return g_check ? g_check() : systemObstacle();
}

void WebEngineAvailability::markBroken(const QString& why)
{
    qWarning().noquote() << "web view: the web engine failed, web pages open in the browser:" << why;
    // An empty text would mean that the engine can run, so a failure without a reason gets a
    // general one.
    g_broken = why.isEmpty() ? QStringLiteral("the web engine failed") : why;
}

void WebEngineAvailability::noticeFallbackOnce()
{
    if (g_noticed)
        return;
    g_noticed = true;
    qInfo().noquote() << "web view: not available here:" << obstacle();
    toast(S::webview_opens_in_browser());
}

void WebEngineAvailability::setObstacleForTests(std::function<QString()> check)
{
    g_check = std::move(check);
    g_noticed = false;
    g_broken.clear();
}

} // namespace zv
