/*
 * Exercises the user, user log and login record models, and the text form of doubles. The models
 * read state from outside their arguments: the clock, the key-value store, cached settings and the
 * hook that names the current user. So init() gives each test a fresh store and reset hooks, and
 * tests that depend on time put a fake clock in force before they touch a model. JSON reading is
 * checked for what is refused as well as for what survives a round trip.
 */
#include "core/configs.h"
#include "core/core_hooks.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "model/book.h"
#include "model/filter/date_filter.h"
#include "model/json_utils.h"
#include "model/login_record.h"
#include "model/number_text.h"
#include "model/user.h"
#include "model/user_log.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QSet>

using namespace zv;
using zv::test::jsonObject;

namespace {

// Built from a local date and time, so the number itself depends on the machine's time zone; the
// tests only use it relative to itself. It is a whole second, so kNowMs / 1000 loses nothing.
const qint64 kNowMs = QDateTime(QDate(2024, 5, 20), QTime(10, 0)).toMSecsSinceEpoch();

} // namespace

class TestUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The store moves to a new folder before the caches are dropped, so nothing cached from the
    // previous test's store can be read afterwards.
    void init()
    {
        CoreHooks::reset();
        KV::initAt(zv::test::TestEnvironment::newFolder("kv"));
        Configs::resetCaches();
        ImageHostConfig::clearCaches();
    }
    // Hooks are global, so one set by a test, such as the user id in newLogUser(), has to be
    // removed even if that test fails halfway.
    void cleanup() { CoreHooks::reset(); }

    void userReading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hasValue");

        // A missing id is no error but gives no user, while an id that is present must be a text:
        // null and 1 are both refused.
        QTest::newRow("without id") << "{'name':'A'}" << true << false;
        QTest::newRow("id only") << "{'id':'u1'}" << true << true;
        QTest::newRow("all null") << "{'id':'u1','name':null,'time':null,'platform':null,'appleid':null}"
                                  << true << true;
        QTest::newRow("id number") << "{'id':1}" << false << false;
        QTest::newRow("id null") << "{'id':null}" << false << false;
        QTest::newRow("time text") << "{'id':'u1','time':'1700000000'}" << false << false;
        QTest::newRow("platform text") << "{'id':'u1','platform':'2'}" << false << false;
        QTest::newRow("phone number") << "{'id':'u1','phone':138}" << false << false;
    }

    void userReading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(bool, hasValue);
        const auto r = User::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        QCOMPARE(r.hasValue(), hasValue);
    }

    void userRoundTrip()
    {
        const auto u = User::fromJson(
            jsonObject("{'id':'u1','name':'Ann','avatar':'a','phone':'138','email':'e@x','headerimg':'h',"
                       "'time':1700000000,'platform':2,'weixinid':null,'appleid':'ap'}"));
        QVERIFY2(u.ok(), qPrintable(u.error()));
        // Ten keys go in and ten come out; a field without a value is written as an explicit null
        // and keeps its key.
        QCOMPARE(u->toJson().size(), 10);
        QCOMPARE(*User::fromJson(u->toJson()), *u);
        QCOMPARE(u->toJson().value("weixinid"), QJsonValue(QJsonValue::Null));
    }

    // Full days of 24 hours are counted, with 1 as the smallest result: 36 hours give 1, 49 hours
    // give 2, and a time 48 hours ahead still gives 1.
    void dayCount_data()
    {
        QTest::addColumn<qint64>("hoursAgo"); // -1: no registration time
        QTest::addColumn<int>("days");

        QTest::newRow("36 hours") << qint64(36) << 1;
        QTest::newRow("49 hours") << qint64(49) << 2;
        QTest::newRow("just now") << qint64(0) << 1;
        QTest::newRow("in the future") << qint64(-48) << 1;
        QTest::newRow("a year") << qint64(365 * 24) << 365;
    }

    void dayCount()
    {
        QFETCH(qint64, hoursAgo);
        QFETCH(int, days);
        test::FakeClock clock(kNowMs);
        User u("u1");
        // Registration times are in seconds while the clock counts milliseconds.
        u.time = kNowMs / 1000 - hoursAgo * 3600;
        QCOMPARE(u.dayCount(), days);
    }

    // Without a registration time, dayCount() also writes the current second into the user, so the
    // call changes the object. The second call counts from that stored time: 49 hours later it
    // gives 2.
    void dayCountWithoutTime()
    {
        test::FakeClock clock(kNowMs);
        User u("u1");
        QCOMPARE(u.dayCount(), 1);
        QCOMPARE(u.time, std::optional<qint64>(kNowMs / 1000));
        clock.advanceMs(49LL * 3600 * 1000);
        QCOMPARE(u.dayCount(), 2);
    }

    // The platform decides which field is shown. The phone number is set for every row, so a
    // result of "--" also proves that it is not used as a fallback.
    void account_data()
    {
        QTest::addColumn<int>("platform");  // 0: none
        QTest::addColumn<QString>("email"); // "<null>" for none
        QTest::addColumn<QString>("expected");

        QTest::newRow("phone") << 2 << "<null>"
                               << "13800000000";
        QTest::newRow("weibo") << 3 << "<null>" << S::platform_weibo();
        QTest::newRow("qq") << 5 << "<null>"
                            << "QQ";
        QTest::newRow("email") << 6 << "a@b.c"
                               << "a@b.c";
        QTest::newRow("email empty") << 6 << ""
                                     << "--";
        QTest::newRow("email null") << 6 << "<null>"
                                    << "--";
        QTest::newRow("wechat") << 7 << "<null>" << S::platform_wechat();
        QTest::newRow("apple") << 10 << "<null>"
                               << "AppleID";
        QTest::newRow("unknown") << 4 << "a@b.c"
                                 << "--";
        QTest::newRow("none") << 0 << "<null>"
                              << "--";
    }

    void account()
    {
        QFETCH(int, platform);
        QFETCH(QString, email);
        QFETCH(QString, expected);
        User u("u1");
        u.phone = "13800000000";
        // Platform 0 and the email text "<null>" are markers of the table: they leave the field
        // unset, which is a different case from an empty email.
        if (platform)
            u.platform = platform;
        if (email != "<null>")
            u.email = email;
        QCOMPARE(u.getAccount(), expected);
    }

    // An id normally is the time in milliseconds multiplied by 1000000 plus six digits. Time alone
    // can't keep a thousand entries of one millisecond apart and in rising order, so an id also
    // has to depend on the one given out before it.
    void logIdsNeverCollide()
    {
        // The clock stands still: every entry is made in the same millisecond.
        test::FakeClock clock(kNowMs);
        QSet<qint64> ids;
        qint64 previous = 0;
        for (int i = 0; i < 1000; ++i) {
            const UserLog log = UserLog::newLog(QStringLiteral("T"), QStringLiteral("m"));
            QVERIFY(log.logid > previous);
            previous = log.logid;
            ids.insert(log.logid);
            QCOMPARE(log.time, kNowMs);
        }
        QCOMPARE(ids.size(), 1000);

        // Milliseconds followed by six digits.
        clock.advanceMs(1000);
        const UserLog later = UserLog::newLog(std::nullopt, QStringLiteral("m"));
        QCOMPARE(later.logid / 1000000, kNowMs + 1000);
        // The six digits start at 100000, so the remainder keeps its six places, and the division
        // above gives back the exact millisecond.
        QVERIFY(later.logid % 1000000 >= 100000);

        // A clock that steps back still gives a new, larger id.
        clock.setNowMs(kNowMs - 60000);
        QVERIFY(UserLog::newLog(std::nullopt, QStringLiteral("m")).logid > later.logid);
    }

    void newLogUser()
    {
        test::FakeClock clock(kNowMs);
        // With no user hook set, the entry gets an empty user id, not a missing one.
        QCOMPARE(UserLog::newLog(std::nullopt, "m").userid, std::optional<QString>(QString()));
        CoreHooks::userId = [] { return QStringLiteral("u7"); };
        const UserLog log = UserLog::newLog(QStringLiteral("T"), "m");
        QCOMPARE(log.userid, std::optional<QString>("u7"));
        QCOMPARE(log.tag, std::optional<QString>("T"));
        // What the database row form stores must be enough to rebuild an entry with the same JSON.
        const auto back = UserLog::fromJson(json::rowToJson(log.toDbJson()));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->toJson(), log.toJson());
    }

    void logReading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");

        QTest::newRow("full") << "{'logid':1716170400000123456,'userid':'u','time':1,'tag':'T','message':'m'}"
                              << true;
        // User and tag may be null and the message may be empty, but a null message is refused
        // further down.
        QTest::newRow("null user and tag")
            << "{'logid':1,'userid':null,'time':1,'tag':null,'message':''}" << true;
        QTest::newRow("logid missing") << "{'time':1,'message':'m'}" << false;
        QTest::newRow("logid text") << "{'logid':'1','time':1,'message':'m'}" << false;
        QTest::newRow("time fraction") << "{'logid':1,'time':1.5,'message':'m'}" << false;
        QTest::newRow("message null") << "{'logid':1,'time':1,'message':null}" << false;
        QTest::newRow("message missing") << "{'logid':1,'time':1}" << false;
    }

    void logReading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QCOMPARE(UserLog::fromJson(jsonObject(input)).ok(), ok);
    }

    // The kind column only selects which factory logMessages() calls; a new row needs a matching
    // branch there, or the test ends in its "unknown kind" failure.
    void logMessages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("message");

        QTest::newRow("delete asset") << "deleteAsset"
                                      << "AssetDelete"
                                      << "name=Cash;id=ass1710000000000123456;money=12.5";
        // A missing name is written as the word null, and whole amounts keep one decimal, so -100
        // becomes -100.0.
        QTest::newRow("delete asset whole") << "deleteAssetWhole"
                                            << "AssetDelete"
                                            << "name=null;id=ass3;money=-100.0";
        QTest::newRow("asset diff") << "assetDiff"
                                    << "AssetDiff"
                                    << "name=Card;id=ass9;oldValue=0.1;newValue=1000.0;generateDiffBill=true";
        // The parts are joined by a comma here, by semicolons in the asset and book messages and
        // by a line break for avatars, so the messages share no common separator.
        QTest::newRow("clear budget") << "clearBudget"
                                      << "ClearBudget"
                                      << "book=Home,date=2024,5";
        QTest::newRow("clear budget no book") << "clearBudgetNone"
                                              << "ClearBudget"
                                              << "book=null,date=null";
        // Ids carry a prefix, bkk for books and ass for assets. It stays even when there is no
        // book: the next row expects bkknull.
        QTest::newRow("clear book") << "clearBook"
                                    << "ClearBook"
                                    << "book=Home;id=bkk12;start=2024-01-05 00:00:00;end=2024-02-04 23:59:59";
        QTest::newRow("clear book no book")
            << "clearBookNone"
            << "ClearBook"
            << "book=null;id=bkknull;start=2024-01-05 00:00:00;end=2024-02-04 23:59:59";
        // Only the new mark is passed here, so the old one is taken from the stored state, which
        // init() has left without a mark.
        QTest::newRow("switch to overseas") << "switchOverseas"
                                            << "SwitchLocation"
                                            << "old=;new=xp";
        QTest::newRow("switch to mainland") << "switchMainland"
                                            << "SwitchLocation"
                                            << "old=xp;new=Empty";
        QTest::newRow("avatar") << "avatar"
                                << "ChangeAvatar"
                                << "old=a1\r\nb2";
        QTest::newRow("avatar first") << "avatarFirst"
                                      << "ChangeAvatar"
                                      << "old=null\r\nb2";
    }

    void logMessages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tag);
        QFETCH(QString, message);
        test::FakeClock clock(kNowMs);
        Book book(12, "u1");
        book.name = "Home";
        const DateFilter may = DateFilter::create(2024, 5);
        // Start and end are built in local time and go in as seconds; the message shows them as
        // local date and time again.
        const qint64 start = QDateTime(QDate(2024, 1, 5), QTime(0, 0)).toSecsSinceEpoch();
        const qint64 end = QDateTime(QDate(2024, 2, 4), QTime(23, 59, 59)).toSecsSinceEpoch();

        UserLog log;
        if (kind == "deleteAsset")
            log = UserLog::newDeleteAssetLog(QString("Cash"), 1710000000000123456, 12.5);
        else if (kind == "deleteAssetWhole")
            log = UserLog::newDeleteAssetLog(std::nullopt, 3, -100);
        else if (kind == "assetDiff")
            log = UserLog::newAssetDiffLog(QString("Card"), 9, 0.1, 1000, true);
        else if (kind == "clearBudget")
            log = UserLog::newClearBudgetLog(&book, &may);
        else if (kind == "clearBudgetNone")
            log = UserLog::newClearBudgetLog(nullptr, nullptr);
        else if (kind == "clearBook")
            log = UserLog::newClearBookLog(&book, start, end);
        else if (kind == "clearBookNone")
            log = UserLog::newClearBookLog(nullptr, start, end);
        else if (kind == "switchOverseas")
            log = UserLog::newSwitchLocation(QString("xp"));
        else if (kind == "switchMainland")
            log = UserLog::newSwitchLocation(QStringLiteral("xp"), std::nullopt);
        else if (kind == "avatar")
            log = UserLog::newAvatarLog(QString("a1"), QString("b2"));
        else if (kind == "avatarFirst")
            log = UserLog::newAvatarLog(std::nullopt, QString("b2"));
        else
            QFAIL("unknown kind");
        QCOMPARE(log.tag, std::optional<QString>(tag));
        QCOMPARE(log.message, message);
        QCOMPARE(log.time, kNowMs);
    }

    void switchLocationReadsMarkInForce()
    {
        // The mark goes into the store first and the caches are dropped after it, so that the
        // lookup finds xp and not an earlier cached state.
        KV::saveSysString("client_location_mark", "xp");
        ImageHostConfig::clearCaches();
        QCOMPARE(UserLog::newSwitchLocation(std::nullopt).message, QStringLiteral("old=xp;new=Empty"));
    }

    // The text is the shortest one that reads back as the same double, with ".0" added to whole
    // numbers. The sum 0.1 + 0.2 needs all of 0.30000000000000004, because 0.3 is a different
    // double.
    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << 100.0 << "100.0";
        QTest::newRow("negative whole") << -1.0 << "-1.0";
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("binary sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("large") << 123456789012.34 << "123456789012.34";
    }

    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(shortestDoubleText(value), text);
        // QCOMPARE allows a small relative difference between doubles, so the exact digits are
        // held by the text comparison above.
        QCOMPARE(text.toDouble(), value);
    }

    // Two answers are checked. iscurrent is set only by the number 1, so 2, true and '1' leave it
    // off without an error. isCurrentLogin() is also true when the record's device id equals the
    // local one.
    void loginRecord_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("current");

        QTest::newRow("marked current")
            << "{'id':1,'deviceid':'other','iscurrent':1}" << true << true << true;
        QTest::newRow("two is not marked")
            << "{'id':1,'deviceid':'other','iscurrent':2}" << true << false << false;
        QTest::newRow("two but this device")
            << "{'id':1,'deviceid':'dev-1','iscurrent':2}" << true << false << true;
        QTest::newRow("true is not 1") << "{'deviceid':'other','iscurrent':true}" << true << false << false;
        QTest::newRow("text is not 1") << "{'deviceid':'other','iscurrent':'1'}" << true << false << false;
        QTest::newRow("absent") << "{'deviceid':'dev-1'}" << true << false << true;
        QTest::newRow("empty") << "{}" << true << false << false;
        QTest::newRow("id text") << "{'id':'1'}" << false << false << false;
        QTest::newRow("device number") << "{'deviceid':5}" << false << false << false;
    }

    void loginRecord()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(bool, marked);
        QFETCH(bool, current);
        KV::saveSysString("local_device_id", "dev-1");
        const auto r = LoginRecord::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        if (!ok)
            return;
        QCOMPARE(r->iscurrent, marked);
        QCOMPARE(r->isCurrentLogin(), current);
    }
};

ZV_TEST_MAIN(TestUser)
#include "tst_user.moc"
