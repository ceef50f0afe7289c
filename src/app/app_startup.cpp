#include "app/app_startup.h"

#include "app/init_catcher.h"
#include "app/main_window.h"
#include "app/window_setup.h"
#include "core/app_state.h"
#include "core/configs.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/zv_money_formatter.h"
#include "db/user_log_dao.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "net/crash/app_center_error_uploader.h"
#include "net/sync/data_syncer_v2.h"
#include "net/sync_hooks.h"
#include "net/proxy/proxy_http_overrides.h"
#include "ui/home/home_startup_work.h"
#include "ui/kit/large_device.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QSqlDatabase>
#include <stdexcept>

namespace zv {

namespace {

std::unique_ptr<MainWindow> g_window;

QString savedLanguage()
{
    try {
        return KV::getSysString(QStringLiteral("app_language"));
    } catch (const KvTypeError& e) {
        qWarning() << "Startup: app_language has the wrong kind:" << e.what();
        return QString();
    }
}

} // namespace

QCoro::Task<void> AppStartup::main()
{
    KV::init();
    AccountManager::installHooks();
    DataSyncerV2::installHooks();
    SyncHooks::reportPushFailure = [](const QString& text) { startTask(AppCenterErrorUploader::onReport(text)); };
    AccountManager::instance().init();
    init();
    BookManager::instance().init();

    AppState& state = AppState::instance();
    state.setThemeId(ThemeHelper::getThemeId());
    state.setLanguage(savedLanguage());
    initCatcher();
    HomeStartupWork::setEnabled(true);
    g_window = std::make_unique<MainWindow>(state);
    WindowSetup::initWindow(g_window.get(), state);
    co_return;
}

void AppStartup::init()
{
    Configs::init();
    ZVMoneyFormatter::initFromNative();
    isLargeDevice = false;
    // The database opens on its first query; here only the driver must be there.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw std::runtime_error("the SQLite driver of Qt is not installed");
    ProxyHttpOverrides::install();
    UserLogDao::installLocationLog();
}

MainWindow* AppStartup::window()
{
    return g_window.get();
}

void AppStartup::shutdown()
{
    g_window.reset();
}

} // namespace zv
