/*
 * Runs the application's start-up inside the test process and checks what the user sees and what
 * is left on disk. Most tests write an earlier run's files with signedInEarlier(), alter them,
 * call start(), then look at the window, its notices and the file bytes. Settings, database
 * provider and managers are shared by the process, so they are closed or reset between runs to
 * make each start read from disk. Two tests launch the real application as a second process, and
 * one launches this executable again to hold a database lock.
 */
#include "app/app_startup.h"
#include "app/database_notices.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "core/app_state.h"
#include "core/configs.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/db_provider.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/error_catcher.h"
#include "net/net_hooks.h"
#include "net/sync_hooks.h"
#include "model/billlist/home_page_data_list.h"
#include "support/bill_builder.h"
#include "support/damaged_page.h"
#include "support/fake_clock.h"
#include "support/file_bytes.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/home_page.h"
#include "ui/home/home_startup_work.h"
#include "ui/home/mainbilllist/main_bill_list_empty_widget.h"
#include "ui/home/mainbilllist/main_bill_list_for_pc.h"
#include "ui/root/main_app.h"
#include "ui/root/main_app_widget.h"
#include "ui/security/local_auth_page.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <tuple>

using namespace zv;
using namespace zv::test;

namespace {

// Also the prefix of the user's own settings: the current book is stored under
// "u1_key_current_bookid".
const QString kUid = QStringLiteral("u1");

// Stands in for the end of a process: sign-in, hooks, event listeners and cached lock settings
// live in singletons, and would otherwise carry over from one simulated run to the next.
void resetServices()
{
    AccountManager::instance().resetForTest();
    BookManager::instance().init();
    CoreHooks::reset();
    NetHooks::reset();
    SyncHooks::reset();
    EventBus::eventBus().clear();
    LocalAuthKit::resetCache();
    ErrorCatcher::instance().setHandler(nullptr);
}

/// Bills of March 2026 in the signed-in user's current book, 25 each; with
/// `padding`, each remark fills that much of a page (`pageMarkRemark`).
void saveMarchBills(int count, int padding)
{
    // Needs a signed-in user with open settings, so it is called from the callback of
    // signedInEarlier().
    const qint64 book = BookManager::instance().getCurrentBookId();
    QList<Bill> bills;
    for (int id = 1; id <= count; ++id) {
        // 1 + id % 4 keeps the days between 1 and 4: id 1 falls on 2 March, id 4 on 1 March. All
        // lie before the 5 March to which the calling tests set the clock.
        Bill b = makeBill(id, Bill::kSpend, 25.0, localTime(2026, 3, 1 + id % 4));
        b.userid = kUid;
        b.bookId = book;
        if (padding > 0)
            b.remark = pageMarkRemark(id, padding);
        bills << b;
    }
    QVERIFY(BillDao().saveAll(bills).ok());
}

} // namespace

/// Starts the application in this process on its real data folder (inside
/// the test's temporary home) after preparing the files there as an earlier
/// run, a crash or a damaged disk would leave them.
class TestAppStartup : public QObject
{
    Q_OBJECT

private:
    // Set once in initTestCase; init() empties this folder before each test.
    QString m_folder;
    // Owns the provider that DBProvider's global instance points at, so that pointer must be moved
    // on or cleared before this one is reset.
    std::unique_ptr<DBProvider> m_db;

    QString settingsFile() const { return QDir(m_folder).filePath(QStringLiteral("settings.json")); }
    QString databaseFile() const { return QDir(m_folder).filePath(QStringLiteral("zelvikapp.db")); }

    void useFreshProvider()
    {
        auto next =
            std::make_unique<DBProvider>(m_folder, TestEnvironment::newFolder(QStringLiteral("docs")));
        // The new provider is registered before the move below destroys the old one, so the global
        // pointer never refers to a deleted object.
        DBProvider::setInstance(next.get());
        m_db = std::move(next);
    }

    /// An earlier run in which the user signed in, with more settings made by `more`.
    void signedInEarlier(const std::function<void()>& more = {})
    {
        // Leaves on disk what a finished run would. `more` runs after the sign-in and before the
        // flush, so it can use the current book and the user's own keys, and its settings reach
        // the file too.
        KV::initAt(m_folder);
        AccountManager::installHooks();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok-1")));
        QVERIFY(AccountManager::instance().afterLogin());
        if (more)
            more();
        // Checked because the tests go on to damage or compare the file; closing then makes the
        // next start read it from disk again.
        QVERIFY(KV::flush());
        KV::close();
        resetServices();
    }

    // Starts the application as a new process would: settings are closed so they are read again,
    // and a fresh provider carries over no busy, damaged or read-only state. AppStartup::main is a
    // coroutine, so it is waited for here. On return the window is exposed, but the home's own
    // load may still be to come.
    void start()
    {
        KV::close();
        useFreshProvider();
        QCoro::waitFor(AppStartup::main());
        // The home page's start-up work would ask the real servers.
        HomeStartupWork::setEnabled(false);
        QVERIFY(AppStartup::window());
        QVERIFY(QTest::qWaitForWindowExposed(AppStartup::window()));
    }

    static MainAppWidget* root() { return AppStartup::window()->mainApp()->rootState(); }

    // Collects the text of each notice box under the main window. Comparing the whole list
    // therefore checks the wording and also that no further notice was posted.
    static QStringList notices()
    {
        QStringList texts;
        for (const QMessageBox* box :
             AppStartup::window()->findChildren<QMessageBox*>(QStringLiteral("AppNotice")))
            texts << box->text();
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The application's own folder, as a second process sees it; the
        // temporary home holds it, so no real file is touched.
        QStandardPaths::setTestModeEnabled(false);
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // init() deletes this folder with all its content, so it must lie inside the temporary
        // home. When initTestCase fails, Qt Test runs none of the test functions, and nothing gets
        // deleted.
        QVERIFY2(m_folder.startsWith(TestEnvironment::home() + QLatin1Char('/')), qPrintable(m_folder));
    }
    void init()
    {
        QVERIFY(QDir(m_folder).removeRecursively());
        QVERIFY(QDir().mkpath(m_folder));
        resetServices();
        useFreshProvider();
    }
    void cleanup()
    {
        // The window goes first, while settings and database are still there for it; the global
        // provider pointer is cleared before the provider is destroyed. Tests that have already
        // shut down pass through the same steps again.
        AppStartup::shutdown();
        KV::close();
        DBProvider::setInstance(nullptr);
        m_db.reset();
        resetServices();
    }

    void settingOfAnotherKindIsTheDefault_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("current book as a text") << "book text";
        QTest::newRow("current book with a fraction") << "book fraction";
        QTest::newRow("every setting read at start of another kind") << "all";
    }
    void settingOfAnotherKindIsTheDefault()
    {
        QFETCH(QString, which);
        // The "book" rows spoil a single key; "all" spoils the current book as text and then goes
        // on to the other settings.
        signedInEarlier([which] {
            const QString user = kUid + QLatin1Char('_');
            if (which == "book fraction") {
                KV::saveSysDouble(user + "key_current_bookid", 1.5);
                return;
            }
            KV::saveSysString(user + "key_current_bookid", QStringLiteral("abc"));
            if (which != "all")
                return;
            for (const char* key :
                 {"window_last_w", "window_last_h", "enable_fps", "api_host", "client_location_mark"})
                KV::saveSysString(QString::fromLatin1(key), QStringLiteral("abc"));
            // These keys get a number where text belongs; theme_id, for one, is stored as a string
            // such as "dblack" in the tests below. The loop above does the reverse.
            KV::saveSysInt(QStringLiteral("theme_id"), 3);
            KV::saveSysInt(QStringLiteral("app_language"), 3);
            KV::saveSysInt(QStringLiteral("local_device_id"), 3);
            KV::saveSysInt(QStringLiteral("server_proxy"), 3);
            for (const char* key : {"securityProtect", "isBioAuthOpen", "isQuickOpen", "isVibrateOpen"})
                KV::saveSysString(user + QString::fromLatin1(key), QStringLiteral("abc"));
            KV::saveSysInt(user + QStringLiteral("securityPinCode"), 3);
        });
        start();
        QVERIFY(AccountManager::instance().isLogin());
        // -1 is the default book. A stored 1.5 must lead here too, and not be cut to book 1.
        QCOMPARE(BookManager::instance().getCurrentBookId(), qint64(-1));
        QCOMPARE(BookManager::instance().currentBook().userid, kUid);
        QVERIFY(root()->homePage());
        QVERIFY(root()->homePage()->isVisible());
        // The unusable lock settings count as no lock, so the user isn't shut out by a code that
        // can't be read.
        QVERIFY(!root()->isLocked());
        QCOMPARE(notices(), QStringList());
    }

    void oldVersionTipOnlyForAnEarlierInstall_data()
    {
        QTest::addColumn<bool>("earlierRun");
        QTest::addColumn<qint64>("tipSeen");
        // 1 marks the tip as already seen, so a new install won't show it; 0 leaves it still to be
        // shown.
        QTest::newRow("new install: never shown") << false << qint64(1);
        QTest::newRow("earlier install: shown once") << true << qint64(0);
    }
    void oldVersionTipOnlyForAnEarlierInstall()
    {
        QFETCH(bool, earlierRun);
        QFETCH(qint64, tipSeen);
        // The files of this run are the only difference between the two rows, as init() leaves an
        // empty folder.
        if (earlierRun)
            signedInEarlier();
        start();
        QCOMPARE(KV::getSysInt(QString::fromLatin1(HomePageForPC::kAddTipKey)), tipSeen);
    }

    void desktopHomeShowsItsMonthFromTheFirstFrame()
    {
        // The clock takes milliseconds and localTime gives seconds. It stays at 5 March 2026 until
        // the test returns, so the home opens on month 3.
        FakeClock clock(localTime(2026, 3, 5) * 1000);
        signedInEarlier([] {
            const qint64 book = BookManager::instance().getCurrentBookId();
            QList<Bill> bills;
            // March adds up to 20 + 30 = 50. The February bill of 999 would push the total to 1049
            // if the month filter let it in.
            for (const auto& [id, money, time] :
                 {std::tuple{1, 20.0, localTime(2026, 3, 2)}, std::tuple{2, 30.0, localTime(2026, 3, 4)},
                  std::tuple{3, 999.0, localTime(2026, 2, 3)}}) {
                Bill b = makeBill(id, Bill::kSpend, money, time);
                b.userid = kUid;
                b.bookId = book;
                bills << b;
            }
            QVERIFY(BillDao().saveAll(bills).ok());
        });
        // The steps of start() without its wait for the window, since that wait would let the
        // first frame pass before the checks below.
        KV::close();
        useFreshProvider();
        QCoro::waitFor(AppStartup::main());
        HomeStartupWork::setEnabled(false);

        // Before the window has drawn anything, its list already holds the
        // month the home opens on: the first frame shows those bills.
        auto* frame = AppStartup::window()->findChild<HomePageForPC*>();
        QVERIFY(frame);
        // Zero loads shows that the bills found below did not come from the frame's own loading.
        QCOMPARE(frame->loads(), 0);
        auto* list = frame->findChild<MainBillListForPC*>();
        QVERIFY(list);
        QVERIFY(list->data());
        QCOMPARE(list->data()->filter.month, 3);
        QCOMPARE(list->data()->totalSpend(), 50.0);
        QVERIFY(!list->emptyView());
        QVERIFY(AppStartup::window()->findChildren<MainBillListEmptyWidget*>().isEmpty());

        // The frame's own first load still follows its first frame, with the same month.
        QVERIFY(QTest::qWaitForWindowExposed(AppStartup::window()));
        QTRY_COMPARE(frame->loads(), 1);
        // Still 50 and not 100: the second reading replaces the first instead of adding to it.
        QCOMPARE(list->data()->totalSpend(), 50.0);
    }

    void damagedSettingsComeBackFromTheLastGoodCopy()
    {
        signedInEarlier([] {
            QVERIFY(
                LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_CODE, QStringLiteral("1234")));
            KV::saveSysString(QStringLiteral("theme_id"), QStringLiteral("dblack"));
        });
        QByteArray damaged = fileBytes(settingsFile());
        // One stray byte after the end is enough for the file to be refused, although everything
        // before it is intact.
        damaged.append('x');
        QVERIFY(writeBytes(settingsFile(), damaged));

        start();
        // Signed in, with the code lock still on and the theme kept.
        QVERIFY(AccountManager::instance().isLogin());
        QVERIFY(root()->isLocked());
        QVERIFY(root()->lockPage()->codePanel());
        QCOMPARE(AppState::instance().themeId(), QStringLiteral("dblack"));
        // The damaged file is kept aside as it was.
        const QStringList aside = QDir(m_folder).entryList({QStringLiteral("settings.json.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QDir(m_folder).filePath(aside.first());
        QCOMPARE(fileBytes(asidePath), damaged);
        // Told once.
        const QStringList told = notices();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(S::startup_settings_restored()), qPrintable(told.first()));
        // Looked for as one unbroken run, so the path must get no line break from the box at this
        // window's width.
        QVERIFY2(told.first().contains(asidePath), qPrintable(told.first()));

        // The second start works from what the first one left on disk. No notice, still signed in
        // and still locked means that the restored settings were kept, not just used for one run.
        AppStartup::shutdown();
        resetServices();
        start();
        QCOMPARE(notices(), QStringList());
        QVERIFY(AccountManager::instance().isLogin());
        QVERIFY(root()->isLocked());
    }

    void unreadableDatabaseIsShownAndLeftAsItIs()
    {
        signedInEarlier();
        const QByteArray junk = seededBytes(16384, 99);
        // The bytes are kept in `junk` so that the file can be compared with them at the end.
        QVERIFY(writeBytes(databaseFile(), junk));

        start();
        const QStringList told = notices();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(S::startup_database_unreadable()), qPrintable(told.first()));
        QVERIFY2(told.first().contains(databaseFile()), qPrintable(told.first()));
        QVERIFY2(told.first().contains(S::startup_database_untouched()), qPrintable(told.first()));

        // The rest works: signed in, on the default book, settings are saved.
        QVERIFY(AccountManager::instance().isLogin());
        QCOMPARE(BookManager::instance().getCurrentBookId(), qint64(-1));
        KV::saveSysString(QStringLiteral("theme_id"), QStringLiteral("white"));
        QVERIFY(KV::flush());
        // Later reads fail without telling again.
        QVERIFY(!BookDao().findByUserAndId(1, kUid).ok());
        QCOMPARE(notices().size(), 1);

        // The provider is destroyed before the file is read, so anything written while closing the
        // database would show up in the comparison.
        AppStartup::shutdown();
        KV::close();
        DBProvider::setInstance(nullptr);
        m_db.reset();
        QCOMPARE(fileBytes(databaseFile()), junk);
        QVERIFY(!QFileInfo::exists(databaseFile() + QStringLiteral("-journal")));
    }

    void secondStartRaisesTheFirstAndEnds()
    {
        // The earlier run spoke to the server, so it left its device id.
        signedInEarlier([] { QVERIFY(!Configs::getDeviceID().isEmpty()); });
        // Modes an older build left.
        QVERIFY(QFile::setPermissions(m_folder, QFileInfo(m_folder).permissions() | kNotOwnerPermissions));
        // Folder, settings and database are each opened up to other users, so that the start has
        // to narrow all three by itself.
        QVERIFY(QFile::setPermissions(settingsFile(),
                                      QFileInfo(settingsFile()).permissions() | kNotOwnerPermissions));
        QVERIFY(QFile::setPermissions(databaseFile(),
                                      QFileInfo(databaseFile()).permissions() | kNotOwnerPermissions));

        start();
        // An empty Permissions() means that no right beyond the owner's is left.
        QCOMPARE(QFileInfo(m_folder).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(settingsFile()).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(databaseFile()).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());

        MainWindow* window = AppStartup::window();
        // The first instance's own start ends with the home's first load
        // after its first frame (and the sync it asks for); that is not the
        // second start's doing.
        auto* home = window->findChild<HomePageForPC*>();
        QVERIFY(home);
        QTRY_VERIFY(home->loads() > 0);
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        // Taken only once the first instance has finished its first load, so that a later
        // difference can be laid to the second start.
        const QByteArray settings = fileBytes(settingsFile());
        // Connected before the second process is launched, so its request can't arrive unheard.
        QSignalSpy raised(AppStartup::instanceGuard(), &SingleInstance::raiseRequested);

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(ZV_APP_BINARY));
        QVERIFY(second.waitForStarted());
        // The event loop runs meanwhile, so this instance hears the second one.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 60000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // The second process ends by itself with 0: handing over to the running instance counts as
        // success, not as an error.
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(raised.count(), 1);
        QVERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
        // The second start wrote nothing.
        QCOMPARE(fileBytes(settingsFile()), settings);
    }

    void unusableKeyFileAsksToSignInAgain()
    {
        signedInEarlier();
        // A crash on the first start left the key file empty.
        const QString keyFile = QDir(m_folder).filePath(QStringLiteral("settings.key"));
        // The stored sign-in can't be opened with an empty key. The start is expected to set this
        // file aside, make a new key and ask the user to sign in again.
        QVERIFY(writeBytes(keyFile, QByteArray()));

        start();
        QVERIFY(!AccountManager::instance().isLogin());
        const QStringList told = notices();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(S::storage_key_replaced()), qPrintable(told.first()));
        const QStringList aside = QDir(m_folder).entryList({QStringLiteral("settings.key.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY2(told.first().contains(aside.first()), qPrintable(told.first()));

        // A new sign-in is sealed under the new key and survives the next start, untold.
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok-2")));
        QVERIFY(AccountManager::instance().afterLogin());
        QVERIFY(KV::flush());
        AppStartup::shutdown();
        resetServices();
        start();
        QCOMPARE(notices(), QStringList());
        QVERIFY(AccountManager::instance().isLogin());
    }

    void readOnlyDatabaseOpensWithANotice()
    {
        signedInEarlier();
        {
            // Creates the database file; the scope ends the provider, and with it the connection,
            // before the file is made read-only.
            DBProvider maker(m_folder, TestEnvironment::newFolder(QStringLiteral("docs")));
            QVERIFY(maker.database().ok());
        }
        QVERIFY(QFile::setPermissions(databaseFile(), QFileDevice::ReadOwner));
        const QByteArray before = fileBytes(databaseFile());

        start();
        QVERIFY(BookDao().findByUserAndId(1, kUid).ok());
        QTRY_COMPARE(notices(), QStringList{S::storage_database_read_only()});
        // A start narrows file permissions, as secondStartRaisesTheFirstAndEnds shows, but it must
        // not give back a write permission the user took away.
        QVERIFY(!(QFileInfo(databaseFile()).permissions() & QFileDevice::WriteOwner));
        AppStartup::shutdown();
        DBProvider::setInstance(nullptr);
        m_db.reset();
        QCOMPARE(fileBytes(databaseFile()), before);
    }

    void readOnlyFolderOpensWithANotice()
    {
        FakeClock clock(localTime(2026, 3, 5) * 1000);
        signedInEarlier([] { saveMarchBills(2, 0); });
        const QByteArray before = fileBytes(databaseFile());
        // Read and search rights only: existing files can still be opened, but no new one can be
        // created, and SQLite needs to create a journal beside the database in order to write.
        QVERIFY(QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Runs on a failed check as well; without the write right, the next init() could not empty
        // the folder.
        const auto writable = qScopeGuard([this] {
            QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });

        start();
        // Everything in the file is shown, and the user is told why nothing can be saved.
        auto* frame = AppStartup::window()->findChild<HomePageForPC*>();
        QVERIFY(frame);
        auto* list = frame->findChild<MainBillListForPC*>();
        QVERIFY(list && list->data());
        // Two bills of 25 each, both dated before the clock's 5 March.
        QCOMPARE(list->data()->totalSpend(), 50.0);
        QTRY_COMPARE(notices(), QStringList{S::storage_data_folder_read_only() + QLatin1Char('\n') + m_folder});
        QVERIFY(DBProvider::db().isReadOnly());
        Bill refused = makeBill(9, Bill::kSpend, 1.0, localTime(2026, 3, 5));
        refused.userid = kUid;
        // A refused save fails to its caller, and the count below shows that it posts no second
        // notice.
        QVERIFY(!BillDao().saveAll({refused}).ok());
        QCOMPARE(notices().size(), 1);
        AppStartup::shutdown();
        DBProvider::setInstance(nullptr);
        m_db.reset();
        QCOMPARE(fileBytes(databaseFile()), before);
    }

    void damagedPageIsToldOnceAndNothingIsWritten()
    {
        FakeClock clock(localTime(2026, 3, 5) * 1000);
        // Bills of the month the home opens on, each filling most of a page.
        signedInEarlier([] { saveMarchBills(120, 3000); });
        // A result above 0 confirms that a page was really damaged; without that, the test would
        // prove nothing. The bytes to compare with are read only afterwards.
        QVERIFY(damageBillPage(databaseFile()) > 0);
        const QByteArray before = fileBytes(databaseFile());
        // The journal the earlier run's commits kept beside the file, holding none.
        const QString journal = databaseFile() + QStringLiteral("-journal");
        // Whether a journal is there depends on the earlier run, so its presence and its bytes are
        // noted now and must be the same at the end.
        const bool journalBefore = QFileInfo::exists(journal);
        const QByteArray journalBytes = fileBytes(journal);

        // The home's first reading of its month meets the page.
        start();
        QTRY_COMPARE(notices().size(), 1);
        const QString told = notices().first();
        QVERIFY2(told.startsWith(S::startup_database_unreadable()), qPrintable(told));
        QVERIFY2(told.contains(databaseFile()), qPrintable(told));
        QVERIFY2(told.contains(S::startup_database_untouched()), qPrintable(told));
        QVERIFY(DBProvider::db().isDamaged());

        // Nothing is written over it, and later failures tell nobody again.
        Bill refused = makeBill(900, Bill::kSpend, 1.0, localTime(2026, 3, 5));
        refused.userid = kUid;
        QVERIFY(!BillDao().saveAll({refused}).ok());
        // Asks for another local refresh of the bills; the short wait runs the event loop, so that
        // a wrongly repeated notice would have time to appear before the count.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
        QTest::qWait(50);
        QCOMPARE(notices().size(), 1);
        AppStartup::shutdown();
        DBProvider::setInstance(nullptr);
        m_db.reset();
        QCOMPARE(fileBytes(databaseFile()), before);
        QCOMPARE(QFileInfo::exists(journal), journalBefore);
        QCOMPARE(fileBytes(journal), journalBytes);
    }

    void lockedDatabaseIsToldAndRecovers()
    {
        signedInEarlier();
        {
            // The file must exist before the holder can lock it, and this provider must be gone
            // before the holder asks for the whole file.
            DBProvider maker(m_folder, TestEnvironment::newFolder(QStringLiteral("docs")));
            QVERIFY(maker.database().ok());
        }
        // Another program holds the whole file.
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Hands over the file and also switches holdLock on: without this variable that function
        // skips itself.
        env.insert(QStringLiteral("ZV_LOCK_HOLDER_FILE"), databaseFile());
        holder.setProcessEnvironment(env);
        // Only the error output is forwarded; standard output stays readable here, as it carries
        // the "locked" message.
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("tst_app_startup"), QStringLiteral("holdLock")});
        QVERIFY(holder.waitForStarted());
        QByteArray said;
        // Output may come in pieces, so it is gathered until the word is complete. The loop also
        // ends when the holder exits or stays silent for 30 seconds, and the check below then
        // shows what it said.
        while (!said.contains("locked") && holder.waitForReadyRead(30000))
            said += holder.readAllStandardOutput();
        QVERIFY2(said.contains("locked"), said.constData());

        start();
        QTRY_COMPARE(notices(), QStringList{S::storage_database_busy()});
        QVERIFY(DBProvider::db().isBusy());
        QVERIFY(!BookDao().findByUserAndId(1, kUid).ok());
        // The probe timer exists only while the database is busy; its disappearance is the sign of
        // recovery awaited below.
        QVERIFY(DatabaseNotices::probeTimer());

        // The line releases the holder from its getline; it then rolls back and exits.
        holder.write("go\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
        // Found free by the probe, without any call of the user's.
        QTRY_VERIFY_WITH_TIMEOUT(!DatabaseNotices::probeTimer(), 3 * DatabaseNotices::kProbeMs);
        QVERIFY(!DBProvider::db().isBusy());
        QCOMPARE(notices().size(), 1);
        QVERIFY(BookDao().findByUserAndId(1, kUid).ok());
    }

    void debugOutputOnlyWhenAskedFor_data()
    {
        QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES of the run; empty: none
        QTest::addColumn<bool>("shown");
        QTest::newRow("a plain start") << QString() << false;
        QTest::newRow("asked for") << QStringLiteral("zv.db.debug=true") << true;
    }
    void debugOutputOnlyWhenAskedFor()
    {
        QFETCH(QString, rules);
        QFETCH(bool, shown);
        // The application as ./run.sh starts it, on a signed-in data folder of
        // its own, so that its home reads the database at once.
        const QString home = TestEnvironment::newFolder(QStringLiteral("debug_home"));
        // XDG_DATA_HOME is set to "data" below, and Qt adds the organisation and application names
        // to it, both "Zelvik". The child process therefore finds the sign-in written here.
        const QString folder = QDir(home).filePath(QStringLiteral("data/Zelvik/Zelvik"));
        QVERIFY(QDir().mkpath(folder));
        KV::initAt(folder);
        AccountManager::installHooks();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok-1")));
        QVERIFY(AccountManager::instance().afterLogin());
        QVERIFY(KV::flush());
        KV::close();
        resetServices();

        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral("cache")));
        // Rules from the environment of whoever runs the tests would otherwise reach the child and
        // spoil the plain row.
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!rules.isEmpty())
            env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        app.setProcessEnvironment(env);
        // Both streams are merged so that log lines are caught whichever of the two they go to.
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(ZV_APP_BINARY));
        QVERIFY(app.waitForStarted());
        const QString database = QDir(folder).filePath(QStringLiteral("zelvikapp.db"));
        // Also stops waiting when the application ends early; the check for the file then fails
        // and prints its output.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(database) || app.state() != QProcess::Running, 60000);
        // Its first reads are done a moment after the file is made.
        QTest::qWait(2000);
        app.kill();
        app.waitForFinished();
        const QString said = QString::fromUtf8(app.readAll());
        QVERIFY2(QFileInfo::exists(database), qPrintable(said));
        // Needed in both rows: the line must be there when asked for and absent otherwise, so a
        // build that logs nothing fails as well.
        QCOMPARE(said.contains(QStringLiteral("opening database")), shown);
        if (!shown)
            QVERIFY2(!said.contains(QStringLiteral("=======SQL")), qPrintable(said.left(2000)));
    }

    /// Run only as the lock holder of lockedDatabaseIsToldAndRecovers.
    void holdLock()
    {
        const QString file = qEnvironmentVariable("ZV_LOCK_HOLDER_FILE");
        if (file.isEmpty())
            QSKIP("run only as the holder of a lock");
        {
            // The inner scope destroys the query and the connection object before removeDatabase,
            // which Qt requires to be called with neither still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // An exclusive transaction keeps other connections from reading as well as writing, so
            // the application can't even load its bills.
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            std::fputs("locked\n", stdout);
            // Output to a pipe is buffered; without the flush the waiting test would not see the
            // word while the lock is held.
            std::fflush(stdout);
            std::string line;
            // Keeps the lock until the test writes a line or closes the channel, so the holder
            // also ends if the test goes away.
            std::getline(std::cin, line);
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }

    void newDatabaseIsOwnerOnly()
    {
        // Nobody is signed in and the folder is empty, so the start has no need to query the
        // database.
        start();
        QVERIFY(!QFileInfo::exists(databaseFile())); // opened on the first query only
        QVERIFY(BookDao().findByUserAndId(1, kUid).ok());
        QCOMPARE(QFileInfo(m_folder).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(databaseFile()).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());
    }
};

ZV_TEST_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
