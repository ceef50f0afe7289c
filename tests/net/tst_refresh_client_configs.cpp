/*
 * Follows refreshClientConfigs() from the request it sends to the configs, user record, time
 * stamp, install mark and event it leaves behind. Tests script a reply in ClientInitService, run
 * the refresh and read the outcome from KV, ApiConfigs, UserApiConfigs and AccountManager. Those
 * are reached through static calls and shared by the tests, so init() and cleanup() put accounts
 * and listeners back between them. A fake clock fixes the time, which makes stamp ages exact to
 * the millisecond.
 */
#include "core/api_configs.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "net/account_manager.h"
#include "net/refresh_client_configs.h"
#include "support/api_test_fixture.h"
#include "server/client_init_service.h"
#include "support/fake_clock.h"
#include "support/test_json.h"
#include "support/test_main.h"

// Lets a ServerReply be a column type in a test table, whose cells go through Qt's meta-type
// system. The macro has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(zv::server::ServerReply)

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

constexpr qint64 kNowMs = 1'772'697'600'000;
// 4 * 60 * 60 * 1000 ms. A stamp must be older than this, not just as old, before the server is
// asked again.
constexpr qint64 kFourHoursMs = 14'400'000;
const QString kUid = QStringLiteral("500600");
const QString kToken = QStringLiteral("token-500600");

} // namespace

class TestRefreshClientConfigs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> f;
    std::unique_ptr<ClientInitService> service;
    std::unique_ptr<FakeClock> clock;
    QStringList refreshEvents;

    // The server is told about the user and token first, so that it already knows them when the
    // local login begins.
    void signIn(const QString& uid, const QString& token)
    {
        f->server.addUser(uid, token);
        QVERIFY(AccountManager::instance().onPreLogin(User(uid), token));
    }
    static void refresh(bool notify = true) { QCoro::waitFor(refreshClientConfigs(notify)); }
    // The default of -99 stands for "not stored". It differs from the -1 that is sent as the
    // version when none is held, so the two can't be confused in a check.
    static qint64 sysInt(const QString& key) { return KV::getSysInt(key, -99); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        QVERIFY(f->started);
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        // No logout takes place here; the call drops user configs that an earlier test may have
        // stored, since several tests expect them to be off at the start.
        UserApiConfigs::onLogout();
        clock = std::make_unique<FakeClock>(kNowMs);
        service = std::make_unique<ClientInitService>(f->server);
        refreshEvents.clear();
        // The listener captures this test object and is added again for each test. Without the
        // clear() in cleanup() a second copy would stay on the bus, and one refresh would be
        // counted twice.
        EventBus::eventBus().addListener(QStringLiteral("account.refresh"),
                                         [this](const QVariant& v) { refreshEvents << v.toString(); });
    }
    void cleanup()
    {
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        // The service was built on the fixture's server, so it is released before the fixture.
        service.reset();
        clock.reset();
        f.reset();
    }

    void firstRunStoresEverything()
    {
        signIn(kUid, kToken);
        service->script(ClientInitService::reply(jsonObject("{'version':7,'help_url':'https://h.example/'}"),
                                                 jsonObject("{'id':'500600','name':'Ben'}"),
                                                 jsonObject("{'baoxiaoon':1}")));
        refresh();

        QCOMPARE(service->calls().size(), 1);
        QCOMPARE(service->calls()[0].uid, kUid);
        // With no config version stored, "-1" is sent; the install mark "1" goes along because
        // app_has_installed is not yet set.
        QCOMPARE(service->calls()[0].v, QStringLiteral("-1"));
        QCOMPARE(service->calls()[0].newInstall, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(sysInt("client_config_version"), 7);
        QCOMPARE(ApiConfigs::getString("help_url"), QStringLiteral("https://h.example/"));
        QCOMPARE(sysInt("app_has_installed"), 1);
        QCOMPARE(KV::getSysInt(kUid + "_time_refresh_client_configs"), kNowMs);
        QCOMPARE(AccountManager::instance().user()->name, std::optional<QString>("Ben"));
        QCOMPARE(refreshEvents.size(), 1);
        QVERIFY(UserApiConfigs::isBaoXiaoOpen());
        // Server values never land outside their own prefixes.
        QVERIFY(!KV::containsKey("help_url"));
        QVERIFY(!KV::containsKey("baoxiaoon"));

        // The next run sends the held version and no install mark.
        clock->advanceMs(kFourHoursMs + 1);
        refresh();
        QCOMPARE(service->calls().size(), 2);
        QCOMPARE(service->calls()[1].v, QStringLiteral("7"));
        QCOMPARE(service->calls()[1].newInstall, std::nullopt);
    }

    void stampGate_data()
    {
        QTest::addColumn<QString>("stampUser");
        QTest::addColumn<qint64>("stampAgeMs");
        QTest::addColumn<int>("calls");
        // An age of -1 tells the test to write no stamp.
        QTest::newRow("no stamp") << QString() << qint64(-1) << 1;
        QTest::newRow("an hour old") << kUid << qint64(3'600'000) << 0;
        QTest::newRow("exactly four hours") << kUid << kFourHoursMs << 0;
        // The limit is tested from both sides: an age of 14,400,000 ms makes no call and
        // 14,400,001 ms makes one.
        QTest::newRow("just over four hours") << kUid << kFourHoursMs + 1 << 1;
        // The stamp's key begins with the user id, so a stamp one second old for 777 must not hold
        // back 500600.
        QTest::newRow("another user's fresh stamp") << QStringLiteral("777") << qint64(1000) << 1;
    }
    void stampGate()
    {
        QFETCH(QString, stampUser);
        QFETCH(qint64, stampAgeMs);
        QFETCH(int, calls);
        signIn(kUid, kToken);
        if (stampAgeMs >= 0)
            KV::saveSysInt(stampUser + "_time_refresh_client_configs", kNowMs - stampAgeMs);
        // No reply is scripted because only the number of requests matters here.
        refresh();
        QCOMPARE(service->calls().size(), calls);
    }

    // With nobody signed in the request has an empty uid and the stamp's key has no user prefix.
    // The second refresh finds that stamp with an age of 0 and makes no call.
    void signedOutUsesTheBareStamp()
    {
        service->script(ClientInitService::reply(jsonObject("{'version':3}"), jsonObject("{'id':'500600'}")));
        refresh();
        QCOMPARE(service->calls().size(), 1);
        QCOMPARE(service->calls()[0].uid, QString());
        QCOMPARE(KV::getSysInt("time_refresh_client_configs"), kNowMs);
        // A user record while nobody is signed in signs nobody in.
        QVERIFY(!AccountManager::instance().isLogin());
        refresh();
        QCOMPARE(service->calls().size(), 1);
    }

    void refusedReplyStoresOnlyTheInstallMark_data()
    {
        QTest::addColumn<ServerReply>("reply");
        QTest::newRow("server code") << ServerReply::error(500, "busy");
        QTest::newRow("http error") << ServerReply::raw(502, "bad gateway");
        QTest::newRow("expired login") << ServerReply::nested(40001, "no");
    }
    void refusedReplyStoresOnlyTheInstallMark()
    {
        QFETCH(ServerReply, reply);
        signIn(kUid, kToken);
        service->script(reply);
        refresh();
        // The install mark is kept even though the reply was refused, while version, stamp and
        // event are all left out.
        QCOMPARE(sysInt("app_has_installed"), 1);
        QCOMPARE(sysInt("client_config_version"), -99);
        QVERIFY(!KV::containsKey(kUid + "_time_refresh_client_configs"));
        QVERIFY(refreshEvents.isEmpty());

        // No stamp: the next start asks again, now without the install mark.
        refresh();
        QCOMPARE(service->calls().size(), 2);
        QCOMPARE(service->calls()[1].newInstall, std::nullopt);
    }

    // A part that is absent or null leaves the stored state alone, and the refresh still counts as
    // done. User info without an id, or with one other than the signed-in user's, is passed over
    // in the same way, so the name stays "Old".
    void partialReplies_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("baoxiao");
        QTest::newRow("empty data") << "{}" << qint64(-99) << "Old" << false;
        QTest::newRow("only user configs")
            << "{'userconfigs':{'baoxiaoon':1}}" << qint64(-99) << "Old" << true;
        QTest::newRow("only user info")
            << "{'userinfo':{'id':'500600','name':'New'}}" << qint64(-99) << "New" << false;
        QTest::newRow("null parts") << "{'configs':null,'userinfo':null}" << qint64(-99) << "Old" << false;
        QTest::newRow("user info without id")
            << "{'userinfo':{'name':'New'}}" << qint64(-99) << "Old" << false;
        QTest::newRow("another user's info")
            << "{'userinfo':{'id':'1','name':'New'}}" << qint64(-99) << "Old" << false;
    }
    void partialReplies()
    {
        QFETCH(QString, data);
        QFETCH(qint64, version);
        QFETCH(QString, name);
        QFETCH(bool, baoxiao);
        // The user is logged in directly and not through signIn(), because the old name must be in
        // place to show whether the reply replaced it.
        User old(kUid);
        old.name = QStringLiteral("Old");
        f->server.addUser(kUid, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(old, kToken));
        service->script(ServerReply::ok(jsonObject(data)));
        refresh();
        QCOMPARE(sysInt("client_config_version"), version);
        QCOMPARE(AccountManager::instance().user()->name, std::optional<QString>(name));
        QCOMPARE(UserApiConfigs::isBaoXiaoOpen(), baoxiao);
        // Even "{}" writes the stamp and the install mark, so a reply with little in it still
        // stops further requests for four hours.
        QCOMPARE(KV::getSysInt(kUid + "_time_refresh_client_configs"), kNowMs);
        QCOMPARE(sysInt("app_has_installed"), 1);
    }

    // The parts are applied in turn: configs, user info, then user configs. The first one that
    // can't be read stops the rest, but what was stored before it stays. In the last row version 4
    // is kept, the numeric id 5 stops the run, and baoxiaoon is not applied.
    void unreadableReplyAbandonsTheRest_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<qint64>("version");
        QTest::newRow("configs without version")
            << "{'configs':{'a':'b'},'userconfigs':{'baoxiaoon':1}}" << qint64(-99);
        // The version must be a number; the text "7" is not converted.
        QTest::newRow("text version") << "{'configs':{'version':'7'}}" << qint64(-99);
        QTest::newRow("configs not an object") << "{'configs':[1]}" << qint64(-99);
        QTest::newRow("user info of the wrong kind")
            << "{'configs':{'version':4},'userinfo':{'id':5},'userconfigs':{'baoxiaoon':1}}" << qint64(4);
    }
    void unreadableReplyAbandonsTheRest()
    {
        QFETCH(QString, data);
        QFETCH(qint64, version);
        signIn(kUid, kToken);
        service->script(ServerReply::ok(jsonObject(data)));
        refresh();
        QCOMPARE(sysInt("client_config_version"), version);
        QVERIFY(!ApiConfigs::getBool("a"));
        QVERIFY(!UserApiConfigs::isBaoXiaoOpen());
        QVERIFY(!KV::containsKey(kUid + "_time_refresh_client_configs"));
        // Unlike a refused reply, an unreadable one leaves no install mark either. With no stamp
        // written, the next refresh is free to ask again.
        QVERIFY(!KV::containsKey("app_has_installed"));
    }

    void notifyChoosesTheEvent_data()
    {
        QTest::addColumn<bool>("notify");
        QTest::newRow("notify") << true;
        QTest::newRow("quiet") << false;
    }
    void notifyChoosesTheEvent()
    {
        QFETCH(bool, notify);
        signIn(kUid, kToken);
        service->script(ServerReply::ok(jsonObject("{'userinfo':{'id':'500600','name':'Ben'}}")));
        refresh(notify);
        QCOMPARE(AccountManager::instance().user()->name, std::optional<QString>("Ben"));
        // The flag decides only whether the event is sent; the name is stored in both rows.
        QCOMPARE(refreshEvents.size(), notify ? 1 : 0);
    }

    void userChangedDuringTheCall()
    {
        signIn(kUid, kToken);
        f->server.addUser(QStringLiteral("888"), QStringLiteral("token-888"));
        ServerReply r =
            ClientInitService::reply(jsonObject("{'version':9}"), jsonObject("{'id':'500600','name':'Ben'}"),
                                     jsonObject("{'baoxiaoon':1}"));
        // The delay keeps the reply back until the second login below has happened.
        service->script(r.after(100));
        // A QCoro task starts running when it is called, so the request is made for kUid before
        // the user changes. Waiting at this point would finish the refresh too early to test the
        // change.
        QCoro::Task<void> task = refreshClientConfigs(true);
        QVERIFY(
            AccountManager::instance().onPreLogin(User(QStringLiteral("888")), QStringLiteral("token-888")));
        QCoro::waitFor(std::move(task));

        QCOMPARE(service->calls().size(), 1);
        QCOMPARE(service->calls()[0].uid, kUid);
        QCOMPARE(sysInt("client_config_version"), 9); // the device's part still holds
        QCOMPARE(AccountManager::instance().userId(), QStringLiteral("888"));
        QVERIFY(!AccountManager::instance().user()->name);
        QVERIFY(!UserApiConfigs::isBaoXiaoOpen());
        // Neither user gets a stamp: what belongs to a user is dropped when the signed-in user has
        // changed, while the config version and install mark belong to the device and stay. User
        // 888 can therefore still refresh at once.
        QVERIFY(!KV::containsKey(kUid + "_time_refresh_client_configs"));
        QVERIFY(!KV::containsKey("888_time_refresh_client_configs"));
        QCOMPARE(sysInt("app_has_installed"), 1);
    }
};

ZV_TEST_MAIN(TestRefreshClientConfigs)

#include "tst_refresh_client_configs.moc"
