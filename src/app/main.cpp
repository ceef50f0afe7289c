#include "app/app_startup.h"
#include "app/first_paint_report.h"
#include "app/instance_lock_ahead.h"
#include "app/startup_preload.h"
#include "app/zv_application.h"
#include "core/debug_output.h"
#include "net/catcher/error_catcher.h"
#include "ui/kit/kit_style.h"

#include <QDebug>
#include <QTimer>

namespace {

QCoro::Task<void> startUp()
{
    try {
        co_await zv::AppStartup::main();
    } catch (...) {
        const auto error = std::current_exception();
        qCritical().noquote() << "Start-up failed:" << zv::ErrorCatcher::describe(error);
        zv::ErrorCatcher::instance().reportException(error);
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Debug lines (a database statement each) would bury what the terminal must show.
    zv::DebugOutput::quietUnlessAsked();
    // Overlaps the loading of OpenSSL and the font configuration with the steps before the window.
    zv::StartupPreload::start();
    // Named before the application object, so that the data folder is known
    // to the instance lock tried meanwhile on a thread of its own.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvik"));
    zv::InstanceLockAhead::start(zv::AppStartup::dataFolder(), zv::AppStartup::prepareDataFolder);
    zv::ZvApplication app(argc, argv);
    QApplication::setStyle(new zv::KitStyle);
    zv::FirstPaintReport::installFromEnvironment();
    // Start once the event loop runs, so a failing step can end it.
    QTimer::singleShot(0, &app, [] { startUp(); });
    const int code = app.exec();
    zv::StartupPreload::wait();
    zv::AppStartup::shutdown();
    return code;
}
