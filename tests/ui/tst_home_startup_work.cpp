/*
 * Opens real home pages against two local servers, one for the API and one for the configuration
 * document, and checks what the delayed start-up work requests, stores and shows. A case prepares
 * the replies, opens a window through startHome() and then polls dialogs, request counts and KV
 * flags. KV values outlive a window within a case, so a second startHome() plays a restart that
 * sees what the first run left. init() builds the API fixture before the parts that use it, and
 * cleanup() drops it last.
 */
#include "core/deployment_config.h"
#include "core/kv.h"
#include "net/account_manager.h"
#include "net/configkit/config_kit.h"
#include "support/api_test_fixture.h"
#include "server/client_init_service.h"
#include "support/fake_clock.h"
#include "support/recording_home_tile.h"
#include "support/temp_database.h"
#include "support/test_json.h"
#include "support/test_main.h"
#include "ui/configkit/config_kit_notice_dialog.h"
#include "ui/configkit/upgrade_version_dialog.h"
#include "ui/home/home_page.h"
#include "ui/home/home_startup_work.h"
#include "ui/kit/changelog/upgrade_info_dialog.h"

#include <QDialog>
#include <QJsonArray>
#include <QPointer>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("424242");
const QString kToken = QStringLiteral("token-424242");
const QString kDocPath = QStringLiteral("upkit/zv.json");
constexpr qint64 kHourMs = 3'600'000;
// Upper limit for polling. It has to exceed the one-second start delay by a good margin; a
// condition that holds sooner ends the wait at once.
constexpr int kWaitMs = 5000;

} // namespace

class TestHomeStartupWork : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> f;
    std::unique_ptr<TestServer> docHost; // the remote configuration document's host
    std::unique_ptr<ClientInitService> service;
    std::unique_ptr<FakeClock> clock;
    // The desktop home frame reads the home month from the database.
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<RecordingHomeTile> tile;
    // Serialised anew for each request by the handler set in init(), so a case may assign it after
    // the host has started.
    QJsonObject document;

    QJsonObject notice() const
    {
        // Times are in seconds on the fake clock: the notice began a minute ago and runs for
        // another hour, so it is current when the page asks.
        const qint64 now = clock->nowMs() / 1000;
        return QJsonObject{{"noticeId", "n1"},      {"title", "Maintenance"}, {"content", "Tonight"},
                           {"startTime", now - 60}, {"endTime", now + 3600},  {"maxShowCount", 5}};
    }
    static QJsonObject offer()
    {
        return QJsonObject{{"versionName", "4.2.0"},
                           {"versionCode", 1300},
                           {"changeLogs", QJsonArray{"faster"}},
                           {"downloadUrl", "https://dl.example.com/zelvik.exe"}};
    }

    void signIn()
    {
        // Signing in must not itself reach the server: homeGoneWithinASecondDoesNothing() signs in
        // and still expects a request count of 0.
        f->server.addUser(kUid, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
    }

    /// A window of desktop size holding a new home page.
    std::unique_ptr<QWidget> startHome()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto* page = BasePage::create<HomePage>();
        // The window owns the page, so destroying the window also ends the page and its start-up
        // work. Cases use this to close the home.
        page->setParent(window.get());
        page->resize(window->size());
        window->show();
        return window;
    }
    static HomePage* homeOf(QWidget* window) { return window->findChild<HomePage*>(); }
    // Null when the work was switched off while the page was created.
    static HomeStartupWork* workOf(QWidget* window) { return window->findChild<HomeStartupWork*>(); }
    static bool changeLogOpen(QWidget* window) { return window->findChild<UpgradeInfoDialog*>() != nullptr; }
    template <class Content> static bool dialogOpen(QWidget* window)
    {
        // Looks for the content inside a visible dialog, so one that is hidden but not yet deleted
        // doesn't count. changeLogOpen() is looser and accepts a dialog that merely exists.
        for (QDialog* d : window->findChildren<QDialog*>()) {
            if (d->isVisible() && d->findChild<Content*>())
                return true;
        }
        return false;
    }
    int documentFetches() const { return docHost->requestsTo(kDocPath).size(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        QVERIFY(f->started);
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        clock = std::make_unique<FakeClock>(QDateTime::currentMSecsSinceEpoch());
        service = std::make_unique<ClientInitService>(f->server);
        tile = std::make_unique<RecordingHomeTile>();
        docHost = std::make_unique<TestServer>();
        docHost->setCheckSignature(false);
        QVERIFY(docHost->start());
        document = QJsonObject();
        docHost->setPathHandler(kDocPath,
                                [this](const ServerRequest&) { return ServerReply::json(document); });
        // Set once the host is running, because the address comes from baseUrl().
        DeploymentConfig::set(QStringLiteral("configkit_url"), docHost->baseUrl() + kDocPath);
        // Must be on before a page is created; cleanup() turns it off again so that pages made
        // outside a case start no work.
        HomeStartupWork::setEnabled(true);
        db = std::make_unique<TempDatabase>(QStringLiteral("startupdb"));
    }
    void cleanup()
    {
        HomeStartupWork::setEnabled(false);
        AccountManager::instance().resetForTest();
        docHost.reset();
        tile.reset();
        // The service was built on f->server, so it goes before the fixture.
        service.reset();
        clock.reset();
        db.reset();
        f.reset();
    }

    void waitsOneSecond()
    {
        auto window = startHome();
        HomeStartupWork* work = workOf(window.get());
        QVERIFY(work);
        QVERIFY(work->timer().isActive());
        QVERIFY(work->timer().isSingleShot());
        QCOMPARE(work->timer().interval(), 1000);
    }

    void firstRunShowsTheChangeLogAndANotice()
    {
        signIn();
        document = QJsonObject{{"windows", QJsonObject{{"notice", notice()}, {"version", offer()}}}};
        service->script(ClientInitService::reply(jsonObject("{'version':7}")));
        auto window = startHome();

        QTRY_VERIFY_WITH_TIMEOUT(changeLogOpen(window.get()), kWaitMs);
        QVERIFY(workOf(window.get())->changeLogShown());
        // A plain comparison is enough here: the flag is already stored by the time the dialog can
        // be found.
        QCOMPARE(KV::getSysInt("show_upgrade_log_1260"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(service->calls().size(), 1, kWaitMs);
        QCOMPARE(service->calls()[0].uid, kUid);
        // No configuration version is stored yet, so the request carries -1; the reply's version 7
        // is saved afterwards.
        QCOMPARE(service->calls()[0].v, QStringLiteral("-1"));
        // Sent as a new install because app_has_installed is still unset; the flag becomes 1 after
        // this request.
        QCOMPARE(service->calls()[0].newInstall, std::optional<QString>("1"));
        QTRY_COMPARE_WITH_TIMEOUT(KV::getSysInt("client_config_version", -1), 7, kWaitMs);
        QTRY_COMPARE(KV::getSysInt("app_has_installed"), 1);
        QTRY_VERIFY(KV::containsKey(kUid + "_time_refresh_client_configs"));
        // The notice wins over the offer; it opens over the change log.
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen<ConfigKitNoticeDialog>(window.get()), kWaitMs);
        QVERIFY(!dialogOpen<UpgradeVersionDialog>(window.get()));
        QVERIFY(changeLogOpen(window.get()));
    }

    void offerWaitsForTheNextStart()
    {
        signIn();
        document = QJsonObject{{"windows", QJsonObject{{"version", offer()}}}};
        service->script(ClientInitService::reply(jsonObject("{'version':7}")));
        {
            auto window = startHome();
            QTRY_COMPARE_WITH_TIMEOUT(documentFetches(), 1, kWaitMs);
            QTRY_VERIFY(KV::containsKey(kUid + "_time_refresh_client_configs"));
            // Gives a wrongly opened offer time to appear before the check that there is none. The
            // change log shown in this run is what holds the offer back.
            QTest::qWait(100);
            QVERIFY(changeLogOpen(window.get()));
            QVERIFY(!dialogOpen<UpgradeVersionDialog>(window.get()));
        }

        // A restart an hour later: no change log, no configuration request, the offer.
        clock->advanceMs(kHourMs);
        auto window = startHome();
        QTRY_COMPARE_WITH_TIMEOUT(documentFetches(), 2, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen<UpgradeVersionDialog>(window.get()), kWaitMs);
        QVERIFY(!changeLogOpen(window.get()));
        QVERIFY(!workOf(window.get())->changeLogShown());
        // Counts both runs, so 1 means the restart sent no second request, although it did fetch
        // the document again.
        QCOMPARE(service->calls().size(), 1);
    }

    void homeGoneWithinASecondDoesNothing()
    {
        signIn();
        document = QJsonObject{{"windows", QJsonObject{{"notice", notice()}}}};
        {
            auto window = startHome();
            // Closes the home at 300 ms, well before the 1000 ms timer. The 1500 ms wait that
            // follows passes the moment at which it would have fired.
            QTest::qWait(300);
        }
        QTest::qWait(1500);
        QCOMPARE(f->server.requestCount(), 0);
        QCOMPARE(documentFetches(), 0);
        QVERIFY(!KV::containsKey("show_upgrade_log_1260"));
        QVERIFY(!KV::containsKey("refresh_widget_when_launch_v2"));
        QCOMPARE(tile->refreshes, 0);
    }

    void noDialogOnceTheHomeIsGone()
    {
        // Marks the change log as already shown, so that it can't be what keeps the notice away.
        KV::saveSysBool("show_upgrade_log_1260", true);
        document = QJsonObject{{"windows", QJsonObject{{"notice", notice()}}}};
        ServerReply slow = ServerReply::json(document).after(400);
        docHost->setPathHandler(kDocPath, [slow](const ServerRequest&) { return slow; });
        // Released from the unique_ptr so that the case can delete the window at a chosen moment,
        // between request and reply.
        QPointer<QWidget> window(startHome().release());
        // The request has arrived but its answer is held for 400 ms. Deleting the window now
        // leaves the reply without a home, and the 700 ms wait lets it come in.
        QTRY_COMPARE_WITH_TIMEOUT(docHost->requestCount(), 1, kWaitMs);
        delete window.data();
        QTest::qWait(700);
        // The window is gone, so a stray notice could only sit under some other top-level widget.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->findChild<ConfigKitNoticeDialog*>());
    }

    void homeTileOncePerInstall_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("signed in") << true << 1;
        QTest::newRow("signed out") << false << 0;
    }
    void homeTileOncePerInstall()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, refreshes);
        if (signedIn)
            signIn();
        // The second pass is a restart with the same KV store. Signed in, the first pass refreshes
        // the tile and sets the flag, and the second adds nothing, so the total stays 1.
        for (int run = 0; run < 2; ++run) {
            auto window = startHome();
            QTRY_VERIFY_WITH_TIMEOUT(!workOf(window.get())->timer().isActive(), kWaitMs);
            // The fetch total, 1 and then 2, shows that the work really ran in each pass, signed
            // in or not.
            QTRY_COMPARE_WITH_TIMEOUT(documentFetches(), run + 1, kWaitMs);
        }
        QCOMPARE(tile->refreshes, refreshes);
        QCOMPARE(KV::getSysBool("refresh_widget_when_launch_v2"), signedIn);
    }

    void turnedOffBeforeTheDelayEnds()
    {
        auto window = startHome();
        QVERIFY(workOf(window.get()));
        // The work object already exists, so this proves that the switch is read again when the
        // timer fires, not just at creation.
        HomeStartupWork::setEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(!workOf(window.get())->timer().isActive(), kWaitMs);
        QTest::qWait(200);
        QVERIFY(!changeLogOpen(window.get()));
        QCOMPARE(f->server.requestCount(), 0);
        QCOMPARE(documentFetches(), 0);
    }

    void disabledWorkDoesNothing()
    {
        HomeStartupWork::setEnabled(false);
        auto window = startHome();
        // With the switch off at creation there is no work object at all, hence no timer to wait
        // for.
        QVERIFY(!workOf(window.get()));
    }
};

ZV_TEST_MAIN(TestHomeStartupWork)

#include "tst_home_startup_work.moc"
