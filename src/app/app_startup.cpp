/*
 * Takes the program from nothing to a shown window and back. main() claims the data folder, opens
 * the settings, sets up the database handlers and the account, calls init() and registerPages(),
 * then builds the window; shutdown() undoes the parts that refer to the window or hold the folder.
 * The window, the instance guard and the upkeep live in file-level pointers, because they outlast
 * main() and are used by hooks that run later. Messages found before the window exists go through
 * AppNotices, which holds them until main() hands it the window.
 */
#include "app/app_startup.h"

#include "app/app_notices.h"
#include "app/database_notices.h"
#include "app/derived_data_upkeep.h"
#include "app/startup_preload.h"
#include "app/init_catcher.h"
#include "app/instance_lock_ahead.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/window_setup.h"
#include "core/app_state.h"
#include "core/configs.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/private_files.h"
#include "core/zv_money_formatter.h"
#include "db/db_provider.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "net/crash/app_center_error_uploader.h"
#include "net/sync/data_syncer_v2.h"
#include "net/sync_hooks.h"
#include "net/proxy/proxy_http_overrides.h"
#include "ui/cycle/installment/submit/installment_submit_page.h"
#include "ui/cycle/repeattask_tab_page.h"
#include "ui/guide/guide_home_page.h"
#include "ui/settings/labs_page.h"
#include "ui/settings/settings_page.h"
#include "ui/profile/account_info_page.h"
#include "ui/account/login_page.h"
#include "ui/calendar/calendar_hub_page.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/sheets/stat_sheets.h"
#include "ui/statistics/single/single_stat_page.h"
#include "ui/baoxiao/baoxiao_manage_page.h"
#include "ui/card/list/card_manage.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/export/export_page.h"
#include "ui/import/import_page.h"
#include "ui/home/weekly/weekly_entry_helper.h"
#include "ui/home/weekly/weekly_entry_widget.h"
#include "ui/home/home_startup_work.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/home_month.h"
#include "ui/home/home_page.h"
#include "ui/home/main_right_side.h"
#include "net/login_token_refresher.h"
#include "model/home/home_state.h"
#include "ui/kit/circle_image_network_loader.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/service_balances.h"
#include "ui/bill/preview/bill_preview_sheet.h"
#include "ui/bill/refund/refund_submit_page.h"
#include "ui/book/book_list_page.h"
#include "ui/book/book_submit_page.h"
#include "ui/book/clear/clear_book_page.h"
#include "ui/book/detail/book_detail_page.h"
#include "ui/book/join/join_book_page.h"
#include "ui/budget/budget_manage_page.h"
#include "ui/asset/asset_editor_screens.h"
#include "ui/asset/detail/asset_detail_screens.h"
#include "ui/assetrecord/assetline/list/asset_line_page.h"
#include "ui/assetrecord/assettrend/asset_trend_page.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/sort/asset_sort_page.h"
#include "ui/asset/debtloan/debt_loan_pages.h"
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/category/manage/cate_sort_page.h"
#include "ui/category/manage/category_delete_check_page.h"
#include "ui/category/manage/category_submit_page.h"
#include "ui/search/search_page.h"
#include "ui/kit/large_device.h"
#include "ui/theme/theme_helper.h"
#include "webview/web_view_pages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLockFile>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <stdexcept>

namespace zv {

namespace {

// Null until main() builds the window and again after shutdown(), so hooks that can run at any
// time test it first.
std::unique_ptr<MainWindow> g_window;
std::unique_ptr<SingleInstance> g_instance;
// Built on the window, so shutdown() resets it before the window.
std::unique_ptr<DerivedDataUpkeep> g_upkeep;

// Runs before there is a window, so the text waits in AppNotices. With nothing recovered it
// returns without posting.
void tellSettingsRecovery()
{
    QString text;
    switch (KV::recovery()) {
    case KV::Recovery::None:
        return;
    case KV::Recovery::Restored:
        text = S::startup_settings_restored();
        break;
    case KV::Recovery::Reset:
        text = S::startup_settings_reset();
        break;
    }
    // The path of the file put aside is added only when there is one, as a paragraph of its own
    // below the message.
    if (!KV::setAsidePath().isEmpty())
        text +=
            QStringLiteral("\n\n") + S::startup_settings_kept_as() + QLatin1Char('\n') + KV::setAsidePath();
    AppNotices::post(text);
}

// Handed to DBProvider as its handler for an unreadable file. The reason goes to the log only; the
// user sees the path and the note that the file was left as it is.
void tellDatabaseUnreadable(const QString& path, const QString& reason)
{
    qWarning().noquote() << "Startup: the database cannot be read:" << path << reason;
    AppNotices::post(S::startup_database_unreadable() + QLatin1Char('\n') + path + QStringLiteral("\n\n") +
                     S::startup_database_untouched());
}

/// Whether a window of that size opens on the desktop home frame, whose
/// bill list shows the home month (signed in only).
bool opensOnDesktopList(const QSize& window)
{
    // Signed-out users are ruled out first; then both the layout and the right-hand frame must be
    // the desktop kind. A tablet layout counts too, as long as its frame is the desktop one.
    if (!AccountManager::instance().isLogin())
        return false;
    const HomePage::Layout layout = HomePage::layoutFor(window, LoginTokenRefresher().needRefresh());
    if (layout != HomePage::Layout::Desktop && layout != HomePage::Layout::Tablet)
        return false;
    return MainRightSide::frameFor(window) == HomeFramePlaceholder::Frame::Desktop;
}

QString savedLanguage()
{
    // A stored value of the wrong kind must not end start-up over a language setting, so the
    // exception stops here and an empty string is returned.
    try {
        return KV::getSysString(QStringLiteral("app_language"));
    } catch (const KvTypeError& e) {
        qWarning() << "Startup: app_language has the wrong kind:" << e.what();
        return QString();
    }
}

} // namespace

QString AppStartup::dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The folder and every file in it are for the user alone; older builds
// left them readable by everyone.
void AppStartup::prepareDataFolder(const QString& folder)
{
    PrivateFiles::makeFolder(folder);
    // Hidden files are listed too, as QDir leaves them out by default. Symbolic links are skipped,
    // so the rights of a file elsewhere are not changed through one. Subfolders are not entered.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : files)
        PrivateFiles::restrictFile(QDir(folder).filePath(name));
}

// Nothing in the body is awaited; the co_return makes it a coroutine, so an exception thrown by a
// step is kept in the returned task and reaches whoever awaits it. Work passed to startTask() is
// not waited for.
QCoro::Task<void> AppStartup::main()
{
    const QString folder = dataFolder();
    // Tried by `main` on a thread while the application object was made;
    // without it (tests), prepared and tried here.
    std::unique_ptr<QLockFile> tried = InstanceLockAhead::take(folder);
    if (!tried)
        prepareDataFolder(folder);
    // Takes over the lock tried earlier, or null when there was none. The folder must exist by
    // now, which the branch above sees to when no lock was handed over.
    g_instance = std::make_unique<SingleInstance>(folder, std::move(tried));
    // The second instance leaves before KV::init(), so it opens neither the settings nor the
    // database that the first one is using.
    if (!g_instance->acquire()) {
        qInfo() << "Zelvik already runs on" << folder << "- showing its window instead";
        // Connected before the request is sent, so the answer cannot be missed. The guard stays in
        // g_instance after the co_return, because the signal that ends the process comes from it.
        QObject::connect(g_instance.get(), &SingleInstance::askFinished, QCoreApplication::instance(),
                         [] { QCoreApplication::exit(0); });
        g_instance->askToRaise();
        co_return;
    }
    // The lock is held from here on, but the window comes much later: a request to raise it in
    // between finds g_window null and does nothing.
    QObject::connect(g_instance.get(), &SingleInstance::raiseRequested, g_instance.get(), [] {
        if (g_window)
            g_window->bringToFront();
    });

    KV::init();
    if (KV::isFirstStart())
        HomePageForPC::markAddTipSeen();
    tellSettingsRecovery();
    // Both handlers are in place before checkFile(), so what that look at the file finds can be
    // told to the user.
    DBProvider::setUnreadableHandler(tellDatabaseUnreadable);
    DatabaseNotices::install();
    // Only a look at the file: the database opens on its first query.
    DBProvider::db().checkFile();
    // The hooks go in before the account is initialised, so that they are there for whatever
    // init() sets off.
    AccountManager::installHooks();
    DataSyncerV2::installHooks();
    SyncHooks::reportPushFailure = [](const QString& text) {
        startTask(AppCenterErrorUploader::onReport(text));
    };
    AccountManager::instance().init();
    // May throw when the SQLite driver is absent; the current book, the pages and the window are
    // then not reached.
    init();
    BookManager::instance().init();

    AppState& state = AppState::instance();
    // Theme and language are put into the state before the window is built from it.
    state.setThemeId(ThemeHelper::getThemeId());
    state.setLanguage(savedLanguage());
    initCatcher();
    HomeStartupWork::setEnabled(true);
    installCircleImageNetworkLoader();
    registerPages();
    // Sized before the home is built: a home built at the default size would
    // be built again for the real width once the window is sized.
    const QSize size = WindowSetup::windowSize();
    // The month the desktop home opens on is read before the home is built,
    // so the home is built with its bills and its first frame shows them
    // rather than an empty list; the holder keeps them until the home reads them.
    QObject holder;
    HomeState& home = HomeState::instance();
    if (opensOnDesktopList(size)) {
        // The month is set first, because loadData() is given home.homeMonth() on the second line
        // below.
        resetMonth(home);
        home.watchHomeData(&holder);
        HomePageDataLoader::loadData(home, home.homeMonth());
    }
    StartupPreload::wait();
    g_window = std::make_unique<MainWindow>(state, nullptr, size);
    // The holder is a local object, so its watch ends here, once the window has been built. The
    // call is made on both paths, also when nothing was loaded above.
    home.unwatchHomeData(&holder);
    WindowSetup::initWindow(g_window.get(), state);
    // From here messages show at once, and those held since the settings were opened appear now,
    // over a window that is already set up.
    AppNotices::setWindow(g_window.get());
    g_upkeep = std::make_unique<DerivedDataUpkeep>(g_window.get());
    g_upkeep->start();
    // Looks the upkeep up on each call instead of capturing it, since shutdown() destroys it; with
    // none left the task ends without work.
    SyncHooks::keepTotals = []() -> QCoro::Task<void> {
        if (g_upkeep)
            co_await g_upkeep->catchUp();
    };
    // The service may have booked bills since the last run (a recurring
    // bill's day, an installment's period): its balances, whichever page opens.
    startTask(ServiceBalances::instance().take());
    co_return;
}

// main() calls this before it builds the window, so pages and hooks are ready when the home first
// needs them. A new page opened by name has to be added here.
void AppStartup::registerPages()
{
    AssetListPage::registerPages();
    AssetSortPage::registerPages();
    AssetHelper::installListActions();
    ServiceBalances::install();
    BillPreviewSheet::installRowAction();
    RefundSubmitPage::registerPages();
    AssetEditorScreens::install();
    AssetDetailScreens::install();
    AssetLinePage::registerPages();
    AssetTrendPage::registerPages();
    DebtLoanPages::registerPages();
    MainBillListForMobile::registerPage();
    SearchPage::registerPages();
    // The home budget cards and the desktop dashboards.
    HomeDashboards::registerPages();
    // The weekly card and the calendar view.
    WeeklyEntryWidget::registerPage();
    WeeklyEntryHelper::installCodeSource();
    CalendarHubPage::registerPages();
    ExportPage::registerPages();
    LoginPage::registerPage();
    BillStatPage::registerPages();
    StatSheets::registerPages();
    SingleStatPage::registerPages();
    BookSubmitPage::install();
    BookListPage::registerPages();
    // The book list opens the join and detail pages through these two function objects, so it
    // depends on them being set here.
    BookListPage::openJoin = [](QWidget* context) { JoinBookPage::open(context); };
    BookListPage::openDetail = [](QWidget* context, const Book& book) {
        BookDetailPage::show(context, book);
    };
    ClearBookPage::registerPages();
    CardManage::registerPages();
    CurrencyManagePage::registerPages();
    BxManagePage::registerPages();
    BudgetManagePage::registerPages();
    LabsPage::registerPages();
    GuideHomePage::registerPages();
    WebViewPages::registerPages();
    ImportPage::registerPages();
    SettingsPage::registerPages();
    AccountInfoPage::registerPage();
    InstallmentSubmitPage::registerPages();
    CategorySubmitPage::registerPages();
    CateSortPage::registerPages();
    CategoryDeleteCheckPage::registerPages();
    RepeatTaskTabPage::registerPages();
}

// Called by main() between the account and the current book. Only the presence of the driver is
// tested, so a damaged database file does not make this throw.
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

// The window stays owned by g_window: callers must not delete the pointer or keep it past
// shutdown(), after which this returns null.
MainWindow* AppStartup::window()
{
    return g_window.get();
}

SingleInstance* AppStartup::instanceGuard()
{
    return g_instance.get();
}

// The order matters. Notices lose the window first, so a late message waits instead of opening a
// box over a window being destroyed. The totals hook and the upkeep go before the window they work
// on. The instance lock is let go last, so another instance cannot take the folder while this one
// is still closing down.
void AppStartup::shutdown()
{
    AppNotices::setWindow(nullptr);
    SyncHooks::keepTotals = nullptr;
    g_upkeep.reset();
    g_window.reset();
    ServiceBalances::uninstall();
    DBProvider::setUnreadableHandler({});
    DatabaseNotices::uninstall();
    g_instance.reset();
}

} // namespace zv
