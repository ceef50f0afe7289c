/*
 * Sends instalment plans through InstallmentAPI to the fixture's server and checks the answer, the
 * bills booked and what InstallmentService then lists. Each test puts a service on the server
 * before its first call, starts from validPlan(), changes what the case needs and sends it with
 * submit(). The clock is fixed at noon on 5 March 2025, and that decides which periods are due.
 * Server, sign-in and clock are made anew by init() for each test and data row. Tests of
 * persistence also hang a ServerStore on the server and take it off before the store goes out of
 * scope.
 */
#include "server/installment_service.h"

#include "core/installment_schedule.h"
#include "model/installment.h"
#include "net/api/installment_api.h"
#include "net/parser/installment_submit_bean.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_main.h"

#include <QJsonDocument>

// Lets the "change" column of refusesWhatIsNoPlan carry a std::function through addColumn and
// QFETCH, which work on metatypes. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(std::function<void(zv::Installment&)>)

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// init() signs Ann in and gives her book 7, so she is the caller unless a test signs in someone
// else.
const QString kAnn = QStringLiteral("501");
// Bo is known to the server from init() on but not signed in; a test must call signIn to act as
// Bo.
const QString kBo = QStringLiteral("502");

// A plan the service accepts at the fixed time: its periods fall on 31 January, 28 February and 31
// March, and the first two are past. Expected values in several tests are worked out from these
// numbers, so a change here has to be carried over there.
Installment validPlan()
{
    Installment p = Installment::newInstance();
    p.name = QStringLiteral("Phone");
    p.assetid = 31;
    // The 31st has no counterpart in February, which makes the monthly step shorten the date; the
    // time of day shows which bills keep it.
    p.startInSec = localDateTime(2025, 1, 31, 9, 30).toSecsSinceEpoch();
    p.totalCount = 3;
    p.count = 2;
    // 200 does not divide by 3 in cents: with the remainder last, the periods are 66.66, 66.66 and
    // 66.68.
    p.totalMoney = 200;
    p.totalFee = 6;
    p.data->lefttype = QStringLiteral("last");
    // All 6 of interest go into the first period, so its bill is 66.66 + 6 = 72.66.
    p.data->feetype = QStringLiteral("first");
    p.data->remark = QStringLiteral("new phone");
    p.data->billflag = 2;
    p.data->images = QStringList{QStringLiteral("img/a.jpg")};
    Category c;
    c.id = 88;
    // Must be the book that init() registers for Ann; the booked bills are expected to carry it.
    c.bookId = 7;
    c.name = QStringLiteral("Digital");
    p.data->category = c;
    p.userid = kAnn;
    return p;
}

} // namespace

// QTest calls init() before and cleanup() after each test function and each data row, so no plan
// or bill carries over from one row to the next.
class TestInstallmentService final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<FakeClock> m_clock;

    // Runs an event loop until the coroutine has finished, then returns its result, so tests can
    // go on as after a plain call. The uid is only what the request names; it does not change who
    // is signed in.
    APIResult submit(const Installment& plan, const QString& uid = kAnn)
    {
        return QCoro::waitFor(InstallmentAPI().submit(uid, plan));
    }

private Q_SLOTS:
    void init()
    {
        // The fake time is set before the server starts, so nothing in the fixture sees the real
        // date.
        m_clock = std::make_unique<FakeClock>(localDateTime(2025, 3, 5, 12).toMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        // A failure here returns from init(), and QTest then skips the test function.
        QVERIFY(m_fixture->started);
        m_fixture->server.addUser(kBo, QStringLiteral("tok-bo"));
        m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
        // The plans' book, Ann's.
        m_fixture->server.access().putBook(7, kAnn);
    }
    void cleanup()
    {
        // The reverse of init(): the server goes while the fake clock still stands.
        m_fixture.reset();
        m_clock.reset();
    }

    // The app counts the periods before today, the service also books the one due today;
    // "executed" and "booked" differ by one in the rows where a period falls on 5 March. A status
    // of 1 means still running, -1 done.
    void periodsDueTodayAreBookedToo_data()
    {
        // Now is 5 March 2025, noon.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("executed"); // as the app counts them: before today
        QTest::addColumn<int>("booked");
        QTest::addColumn<int>("status");
        QTest::newRow("starts today") << localDateTime(2025, 3, 5) << 12 << 0 << 1 << 1;
        // 20:00 is still ahead of the noon clock, yet the period is booked: the date counts, not
        // the time of day.
        QTest::newRow("starts today, later in the day") << localDateTime(2025, 3, 5, 20) << 12 << 0 << 1 << 1;
        QTest::newRow("starts tomorrow") << localDateTime(2025, 3, 6) << 12 << 0 << 0 << 1;
        // Periods on 5 January, 5 February and 5 March: two before today, three booked.
        QTest::newRow("third period falls today") << localDateTime(2025, 1, 5) << 12 << 2 << 3 << 1;
        QTest::newRow("next period next month") << localDateTime(2025, 2, 6) << 12 << 1 << 1 << 1;
        QTest::newRow("one period, today: done") << localDateTime(2025, 3, 5) << 1 << 0 << 1 << -1;
    }
    void periodsDueTodayAreBookedToo()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, periods);
        QFETCH(int, executed);
        QFETCH(int, booked);
        QFETCH(int, status);
        InstallmentService service(m_fixture->server);
        Installment plan = validPlan();
        plan.startInSec = start.toSecsSinceEpoch();
        plan.totalCount = periods;
        plan.count = executed;
        // Divides evenly by 12, so no remainder rule interferes: each period is 100.
        plan.totalMoney = 1200;
        plan.totalFee = 0;
        const APIResult r = submit(plan);
        QCOMPARE(r.ec, std::optional<int>(200));
        const auto bean = r.dataAs<InstallmentSubmitBean>();
        QVERIFY(bean.install);
        QCOMPARE(bean.install->count, std::optional<int>(booked));
        QCOMPARE(int(bean.install->status), status);
        // The principal still open. With 3 of 12 booked it is 1200 - 100 * 3 = 900; with 1 of 1 it
        // is 0.
        QCOMPARE(bean.install->money, 1200.0 - 1200.0 / periods * booked);
        // With nothing booked the answer may leave the bills out, which counts as zero.
        const int bills = bean.bills ? int(bean.bills->size()) : 0;
        QCOMPARE(bills, booked);
        // The guard is needed because constLast() requires a list that is not empty.
        if (booked > 0)
            QVERIFY(QDateTime::fromSecsSinceEpoch(bean.bills->constLast().time).date() <= QDate(2025, 3, 5));
        // What the list answers later says the same.
        QCOMPARE(service.plans(kAnn).constFirst().value(QStringLiteral("count")).toInt(), booked);
    }

    void savesThePlanAndBooksTheExecutedPeriods()
    {
        InstallmentService service(m_fixture->server);
        QList<QJsonObject> synced;
        service.onBill = [&](const QString& uid, const QJsonObject& bill) {
            // Inside the lambda a failed QCOMPARE leaves only the lambda: the failure is recorded,
            // the bill is not added and the test goes on.
            QCOMPARE(uid, kAnn);
            synced << bill;
        };
        const APIResult r = submit(validPlan());
        QCOMPARE(r.ec, std::optional<int>(200));
        // The plan reaches the service with its keys in the client's order.
        QVERIFY(service.calls().value(0).startsWith(QStringLiteral("{\"id\":null,\"name\":\"Phone\",")));
        // One brace closes the plan's data object, the other the plan, so billflag has to be the
        // last key of the data.
        QVERIFY(service.calls().value(0).endsWith(QStringLiteral("\"billflag\":2}}")));

        const auto bean = r.dataAs<InstallmentSubmitBean>();
        QVERIFY(bean.install);
        QVERIFY(bean.install->dataId);
        QVERIFY(bean.install->packId);
        QCOMPARE(bean.install->userid, std::optional<QString>(kAnn));
        QCOMPARE(bean.install->count, std::optional<int>(2));
        QCOMPARE(bean.install->status, Installment::kStatusRunning);
        // 200 over 3 with the remainder last: 66.66 booked twice; all the interest in period 1.
        QCOMPARE(bean.install->money, 66.68);
        // The whole interest of 6 went into the first period, so none is left.
        QCOMPARE(bean.install->fee, 0.0);
        QVERIFY(bean.bills);
        QCOMPARE(bean.bills->size(), 2);
        const Bill& first = bean.bills->at(0);
        QCOMPARE(first.packId, *bean.install->packId);
        QCOMPARE(first.bookId, qint64(7));
        QCOMPARE(first.cateid, std::optional<qint64>(88));
        QCOMPARE(first.assetid, qint64(31));
        QCOMPARE(first.money, 72.66);
        // The first bill keeps the plan's own start, 9:30 included; only the later one is at
        // midnight.
        QCOMPARE(first.time, validPlan().startInSec.value());
        // The text splits the 72.66 into its two parts, each with two decimals.
        QCOMPARE(first.descinfo,
                 std::optional<QString>(QString::fromUtf16(u"\u672c\u91d1 66.66 + \u5229\u606f 6.00")));
        QCOMPARE(first.platform, Bill::kSourceInstallment);
        QVERIFY(first.isNotBudget());
        QCOMPARE(first.images, std::optional<QStringList>(QStringList{QStringLiteral("img/a.jpg")}));
        // 31 January steps to the last day of February, at midnight.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(bean.bills->at(1).time), localDateTime(2025, 2, 28));
        QCOMPARE(bean.bills->at(1).money, 66.66);
        // The callback ran once for each booked bill.
        QCOMPARE(synced.size(), 2);
        QCOMPARE(service.plans(kAnn).size(), 1);
    }

    // Both periods, 31 January and 28 February, are past. 2 of 2 booked leaves no principal and
    // turns the status to done.
    void everyPeriodBookedCompletesThePlan()
    {
        InstallmentService service(m_fixture->server);
        Installment p = validPlan();
        p.totalCount = 2;
        p.count = 2;
        const APIResult r = submit(p);
        QCOMPARE(r.ec, std::optional<int>(200));
        const auto bean = r.dataAs<InstallmentSubmitBean>();
        QCOMPARE(bean.install->status, Installment::kStatusDone);
        QCOMPARE(bean.install->money, 0.0);
    }

    // Each row spoils one thing in an otherwise accepted plan, so the code it gets can come only
    // from that change.
    void refusesWhatIsNoPlan_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<std::function<void(Installment&)>>("change");
        using Change = std::function<void(Installment&)>;
        QTest::newRow("has an id") << 1001 << Change([](Installment& p) { p.dataId = 5; });
        // Three spaces are not an empty string, so a test for emptiness alone would let this name
        // through.
        QTest::newRow("blank name") << 1001 << Change([](Installment& p) { p.name = QStringLiteral("   "); });
        // 21 characters, one more than allowed.
        QTest::newRow("name over 20")
            << 1001 << Change([](Installment& p) { p.name = QString(21, QLatin1Char('x')); });
        QTest::newRow("no account") << 1001 << Change([](Installment& p) { p.assetid.reset(); });
        QTest::newRow("no periods") << 1001 << Change([](Installment& p) { p.totalCount = 0; });
        QTest::newRow("10000 periods") << 1001 << Change([](Installment& p) { p.totalCount = 10000; });
        QTest::newRow("no principal") << 1001 << Change([](Installment& p) { p.totalMoney = 0; });
        QTest::newRow("negative interest") << 1001 << Change([](Installment& p) { p.totalFee = -5; });
        QTest::newRow("no start") << 1001 << Change([](Installment& p) { p.startInSec = 0; });
        QTest::newRow("executed beyond periods") << 1001 << Change([](Installment& p) { p.count = 4; });
        // Period 3 falls on 31 March, after "now" (5 March).
        QTest::newRow("executed period ahead") << 1001 << Change([](Installment& p) { p.count = 3; });
        QTest::newRow("unknown remainder rule")
            << 1001 << Change([](Installment& p) { p.data->lefttype = QStringLiteral("half"); });
        QTest::newRow("unknown interest rule")
            << 1001 << Change([](Installment& p) { p.data->feetype = QStringLiteral("none"); });
        // 4 sets a third bit; the 2 of validPlan() is accepted.
        QTest::newRow("flag beyond the bits") << 1001 << Change([](Installment& p) { p.data->billflag = 4; });
        QTest::newRow("no category") << 1001 << Change([](Installment& p) { p.data->category.reset(); });
        QTest::newRow("no data") << 1001 << Change([](Installment& p) { p.data.reset(); });
        // The form is right here, but the isCreditCard hook below knows only account 31; hence a
        // code of its own.
        QTest::newRow("not a credit card") << 1002 << Change([](Installment& p) { p.assetid = 32; });
    }

    void refusesWhatIsNoPlan()
    {
        QFETCH(int, code);
        QFETCH(std::function<void(Installment&)>, change);
        InstallmentService service(m_fixture->server);
        // Only this test sets the hook. The others leave it unset and their plans are accepted.
        service.isCreditCard = [](const QString& uid, qint64 assetId) {
            return uid == kAnn && assetId == 31;
        };
        int booked = 0;
        // Counts bills, as a refusal has to come before anything is saved or booked.
        service.onBill = [&](const QString&, const QJsonObject&) { ++booked; };
        Installment p = validPlan();
        change(p);
        QCOMPARE(submit(p).ec, std::optional<int>(code));
        QVERIFY(service.plans(kAnn).isEmpty());
        QCOMPARE(booked, 0);
    }

    void needsTheTokensUser()
    {
        InstallmentService service(m_fixture->server);
        // Another user's id is refused by the server's own check.
        QVERIFY(submit(validPlan(), kBo).ec != std::optional<int>(200));
        // Once signed out, the exact code matters: 1001, the same as for a malformed plan.
        m_fixture->signOut();
        QCOMPARE(submit(validPlan(), QString()).ec, std::optional<int>(1001));
        QVERIFY(service.plans(kAnn).isEmpty());
        QVERIFY(service.plans(kBo).isEmpty());
    }

    void plansSurviveARestartWithTheirIds()
    {
        ServerStore store;
        QVERIFY(store.open(TestEnvironment::newFolder(QStringLiteral("plans")) + QStringLiteral("/s.db")));
        // The store is set before a service is built, so that the service finds the saved plans.
        // The server keeps working with this local object, hence the setStore(nullptr) at the end.
        m_fixture->server.setStore(&store);
        qint64 firstId = 0;
        {
            // The inner scope ends the first service before the second one is built on the same
            // server.
            InstallmentService service(m_fixture->server);
            const auto bean = submit(validPlan()).dataAs<InstallmentSubmitBean>();
            QVERIFY(bean.install);
            firstId = bean.install->dataId.value();
        }
        InstallmentService again(m_fixture->server);
        QCOMPARE(again.plans(kAnn).size(), 1);
        const auto bean = submit(validPlan()).dataAs<InstallmentSubmitBean>();
        QVERIFY(bean.install);
        // Numbering goes on after the stored plans; starting over would give two plans the same
        // id.
        QVERIFY(bean.install->dataId.value() > firstId);
        // Bills point to their plan by packId, so a repeated one would mix the bills of two plans.
        QVERIFY(bean.install->packId.value() != again.plans(kAnn).at(0).value("packid").toInteger());
        QCOMPARE(again.plans(kAnn).size(), 2);
        m_fixture->server.setStore(nullptr);
    }

    void listFollowsTheSortFilter_data()
    {
        QTest::addColumn<int>("sortType");
        QTest::addColumn<bool>("asc");
        QTest::addColumn<QList<double>>("principals");
        QTest::newRow("principal ascending") << 2 << true << QList<double>{100, 200, 300};
        QTest::newRow("principal descending") << 2 << false << QList<double>{300, 200, 100};
        // The latest start first: 300 starts last, 100 first.
        QTest::newRow("start descending") << 4 << false << QList<double>{300, 200, 100};
        // The row asks for ascending order and still expects the newest first: for an unknown type
        // the direction is ignored.
        QTest::newRow("unknown type: creation, newest first") << 9 << true << QList<double>{300, 200, 100};
    }
    void listFollowsTheSortFilter()
    {
        QFETCH(int, sortType);
        QFETCH(bool, asc);
        QFETCH(QList<double>, principals);
        InstallmentService service(m_fixture->server);
        for (int i = 1; i <= 3; ++i) {
            // Plans are sent at 13, 14 and 15 o'clock, so their creation times differ and the
            // order by creation is definite.
            m_clock->setNowMs(localDateTime(2025, 3, 5, 12 + i).toMSecsSinceEpoch());
            Installment plan = validPlan();
            plan.totalMoney = 100 * i;
            plan.count = 0;
            plan.startInSec = localDateTime(2025, 1, i, 9, 30).toSecsSinceEpoch();
            QCOMPARE(submit(plan).ec, std::optional<int>(200));
        }
        const APIResult listed = QCoro::waitFor(InstallmentAPI().list(kAnn, SortFilter(sortType, asc)));
        QCOMPARE(listed.ec, std::optional<int>(200));
        QList<double> got;
        for (const Installment& plan : listed.dataAs<QList<Installment>>())
            got << plan.totalMoney;
        QCOMPARE(got, principals);
        // Nobody else sees them.
        m_fixture->signIn(kBo, QStringLiteral("tok-bo"));
        const APIResult other = QCoro::waitFor(InstallmentAPI().list(kBo, SortFilter(0, false)));
        QVERIFY(other.dataAs<QList<Installment>>().isEmpty());
        // Bo's token with Ann's id is refused outright, unlike the empty list Bo gets under Bo's
        // own id.
        QVERIFY(QCoro::waitFor(InstallmentAPI().list(kAnn, SortFilter(0, false))).ec !=
                std::optional<int>(200));
    }

    void deleteRemovesOnlyTheCallersPlan()
    {
        ServerStore store;
        QVERIFY(store.open(TestEnvironment::newFolder(QStringLiteral("plandel")) + QStringLiteral("/s.db")));
        m_fixture->server.setStore(&store);
        {
            InstallmentService service(m_fixture->server);
            const qint64 id = submit(validPlan()).dataAs<InstallmentSubmitBean>().install->dataId.value();
            // Another user cannot delete it, not even naming Ann's id.
            m_fixture->signIn(kBo, QStringLiteral("tok-bo"));
            // Under Bo's own id the plan is not found, as it is Ann's; the next call names Ann and
            // fails on the token instead.
            QCOMPARE(QCoro::waitFor(InstallmentAPI().deletePlan(kBo, id)).ec, std::optional<int>(1002));
            QVERIFY(QCoro::waitFor(InstallmentAPI().deletePlan(kAnn, id)).ec != std::optional<int>(200));
            QCOMPARE(service.plans(kAnn).size(), 1);
            m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
            QCOMPARE(QCoro::waitFor(InstallmentAPI().deletePlan(kAnn, id)).ec, std::optional<int>(200));
            QVERIFY(service.plans(kAnn).isEmpty());
            // A second delete finds nothing and answers 1002, just as for a plan of someone else.
            QCOMPARE(QCoro::waitFor(InstallmentAPI().deletePlan(kAnn, id)).ec, std::optional<int>(1002));
        }
        // The deletion was kept.
        InstallmentService again(m_fixture->server);
        QVERIFY(again.plans(kAnn).isEmpty());
        m_fixture->server.setStore(nullptr);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output is included here, after the class is
// complete.
ZV_TEST_MAIN(TestInstallmentService)
#include "tst_installment_service.moc"
