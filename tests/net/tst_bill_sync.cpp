/*
 * Runs the device's bill sync against an in-process server and compares what both sides hold
 * afterwards. A push sends waiting rows from the local database to bill/syncall in batches, and a
 * pull asks syncv2/pull for pages and stores their bills together with the times reached.
 * DataSyncerV2 joins the two, and the end of a sync or push is announced on the event bus, where
 * m_events collects the counts. Time comes from a fake clock that must be set before the peak
 * period is reset. Tests replace server handlers to change data, fail or stall at an exact point
 * of a request.
 */
#include "core/app_helper.h"
#include "core/app_state.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/bill_dao.h"
#include "model/home/home_state.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_sync_pull_impl.h"
#include "net/sync/data_sync_push_impl.h"
#include "net/sync/data_syncer_v2.h"
#include "net/sync_hooks.h"
#include "support/api_test_fixture.h"
#include "server/bill_sync_server.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u1");

// Makes a row as the device would hold it. The time follows from the id, e.g. 1718000000000000101
// % 100000 = 101 gives 1700000101, so within a run of ids a higher id is also a newer bill.
Bill localBill(qint64 id, int status, qint64 bookId = 5, double money = 10)
{
    Bill b;
    b.id = id;
    b.userid = kUser;
    b.bookId = bookId;
    b.status = status;
    b.money = money;
    b.time = 1700000000 + id % 100000;
    b.createtime = b.time;
    b.updatetime = b.time;
    b.remark = QStringLiteral("bill %1").arg(id);
    return b;
}

// Goes through Bill::toJson so that the server's copy has the same fields as one sent by a device.
// Tests of bad input then break single fields of it.
QJsonObject serverBill(qint64 id, qint64 bookId, double money)
{
    Bill b = localBill(id, 1, bookId, money);
    return b.toJson();
}

// A missing row and a failed read both give a default Bill. Tests that need to know a bill is
// absent ask findById themselves.
Bill stored(qint64 id)
{
    const auto found = BillDao().findById(id);
    return found.ok() && found.value() ? *found.value() : Bill();
}

// Dereferences the parse result of every row without a check, so it is meant for tables whose rows
// can all be read. The corrupt row test uses plain SQL instead.
QList<Bill> allLocal()
{
    QList<Bill> out;
    for (const QVariantMap& row : BillDao().listAllRaw({}, {}).value())
        out << *BillDao().parseFromDB(row).value();
    return out;
}

// The form field holds JSON as text, so it has to be parsed before its members can be checked.
// Text that isn't a JSON object gives an empty object.
QJsonObject field(const ServerRequest& r, const QString& name)
{
    return QJsonDocument::fromJson(r.field(name).toUtf8()).object();
}

// Blocks the test until the task is done while an event loop keeps running, so network replies and
// timers are still handled.
template <class T> T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

/// Keeps the answer of a task started without waiting for it.
QCoro::Task<void> collect(QCoro::Task<bool> task, QList<bool>* into)
{
    // The task is a by-value parameter and so lives in the coroutine's frame while it is awaited.
    // The list is only pointed to and must outlive the task.
    into->append(co_await std::move(task));
}

// The stored times are JSON text that maps a book id to the time reached, with "-1" as the entry
// across all books. The text is empty until a pull has stored something.
QString storedTimes()
{
    return KV::getUserString(QString::fromLatin1(DataSyncPullImpl::kTimesKey));
}

} // namespace

// Every test starts with an empty local database, an empty server store and a signed-in user,
// because init builds all of them anew. Most tests have a _data function whose rows vary one
// condition of the same scenario.
class TestBillSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        m_db = std::make_unique<TempDatabase>();
        // A June noon: outside the network peak period.
        m_clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 6, 1), QTime(12, 0)).toMSecsSinceEpoch());
        // Comes after the fake clock is in place, so the peak period is not left over from a test
        // that ran at another date.
        resetNetworkPeakPeriod();
        m_store = std::make_unique<BillSyncServer>(m_api->server);
        m_state = std::make_unique<AppState>();
        m_home = std::make_unique<HomeState>();
        // The syncer gets plain pointers to the app and home state, which is why those two are
        // created before it and released after it.
        m_syncer = std::make_unique<DataSyncerV2>(m_state.get(), m_home.get());
        m_api->signIn(kUser, QStringLiteral("tok1"));
        // Listeners and counts from before this point are dropped, so that the events a test sees
        // come from its own syncs.
        EventBus::eventBus().clear();
        m_events.clear();
        // The event carries a list whose first value is the number of bills moved. That value is
        // what m_events keeps, one entry per finished sync or push.
        EventBus::eventBus().addListener(QStringLiteral("bill.on_sync_success"),
                                         [this](const QVariant& v) { m_events << v.toList().value(0).toLongLong(); });
    }
    void cleanup()
    {
        // The listeners go first because they capture this test object or locals of a test that
        // has already returned.
        EventBus::eventBus().clear();
        m_syncer.reset();
        m_home.reset();
        m_state.reset();
        m_store.reset();
        m_clock.reset();
        m_db.reset();
        m_api.reset();
        // Done once the fake clock is gone, so no peak period worked out from it reaches the next
        // test.
        resetNetworkPeakPeriod();
    }

    void syncThatMovedBillsReloadsTheHomeCards_data();
    void syncThatMovedBillsReloadsTheHomeCards();
    void pushSendsBatchesOf200();
    void pushThatOnlyMarkedBillsNamesThem_data();
    void pushThatOnlyMarkedBillsNamesThem();
    void onlyDeletedBillsSendDellist();
    void conflictMovesToFreshIdAndGoesOutAgain();
    void billEditedDuringPushIsPushedAgain();
    void unreadableRowStaysAndTheOthersGoOut_data();
    void unreadableRowStaysAndTheOthersGoOut();
    void firstPullSendsEmptyTimes();
    void firstPullWaitsOnlyForASlowServer_data();
    void firstPullWaitsOnlyForASlowServer();
    void unreadableBillIsLeftOutAndThePullGoesOn_data();
    void unreadableBillIsLeftOutAndThePullGoesOn();
    void unreadableCategoryIsLeftOut();
    void pulledTimesMergeWithStoredOnes();
    void pullGoesOnUntilTheServerHasNoMore();
    void pullStopsWhenTheServerRepeatsItsCursor();
    void pullEndsAfterPagesThatBringNothingNew_data();
    void pullEndsAfterPagesThatBringNothingNew();
    void refusedBillStaysOnTheDeviceAndTheUserIsTold();
    void billChangedDuringAPullLeavesNoOtherBehind();
    void syncNowRunsAfterARecentOrRunningSync_data();
    void syncNowRunsAfterARecentOrRunningSync();
    void failedPageWriteStoresNoTimes();
    void syncWhileArrivingServesASyncNowUnlessItsLastPullFails_data();
    void syncWhileArrivingServesASyncNowUnlessItsLastPullFails();
    void startSyncKeepsItsGap_data();
    void startSyncKeepsItsGap();
    void randomizedSyncConverges_data();
    void randomizedSyncConverges();

private:
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<BillSyncServer> m_store;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<HomeState> m_home;
    std::unique_ptr<DataSyncerV2> m_syncer;
    // Counts in order of arrival. Its size tells how many syncs or pushes finished, its values how
    // many bills each one moved.
    QList<qint64> m_events;
};

// Three moved bills still cause one reload, not three, and a sync that moved nothing causes none.
void TestBillSync::syncThatMovedBillsReloadsTheHomeCards_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("reloads");
    QTest::newRow("3 bills moved") << 3 << 1;
    QTest::newRow("nothing moved") << 0 << 0;
}

void TestBillSync::syncThatMovedBillsReloadsTheHomeCards()
{
    QFETCH(int, changed);
    QFETCH(int, reloads);
    QList<Bill> bills;
    for (int i = 1; i <= changed; ++i)
        bills << localBill(1718000000000000000LL + i, Bill::kStatusChanged);
    QVERIFY(BillDao().saveAll(bills).ok());
    // The counters are read before the sync because the check is on the increase, whatever value
    // they start with.
    const qint64 counter = m_home->homeBudgetRefresh();
    const int version = m_home->weeklyParams().version;
    QSignalSpy budget(m_home.get(), &HomeState::homeBudgetRefreshChanged);
    QSignalSpy weekly(m_home.get(), &HomeState::weeklyParamsChanged);

    QVERIFY(run(m_syncer->startSync()));
    // The event is sent even when nothing moved, with a count of 0. Listeners must not take the
    // event alone as a sign of new bills.
    QCOMPARE(m_events, QList<qint64>{changed});
    QCOMPARE(budget.size(), reloads);
    QCOMPARE(m_home->homeBudgetRefresh(), counter + reloads);
    QCOMPARE(weekly.size(), reloads);
    QCOMPARE(m_home->weeklyParams().version, version + reloads);
}

// 450 waiting bills have to go out as 200 + 200 + 50, in one push and with a single event for the
// total.
void TestBillSync::pushSendsBatchesOf200()
{
    QList<Bill> bills;
    for (int i = 1; i <= 450; ++i)
        bills << localBill(1718000000000000000LL + i, Bill::kStatusChanged);
    QVERIFY(BillDao().saveAll(bills).ok());

    QVERIFY(run(m_syncer->startPush()));
    const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("bill/syncall"));
    QCOMPARE(sent.size(), 3);
    QList<int> sizes;
    for (const ServerRequest& r : sent) {
        // The changed bills are sent as a string that itself holds a JSON array, so the text is
        // parsed a second time to count them.
        const QJsonValue list = field(r, QStringLiteral("v")).value(QStringLiteral("bills")).toObject().value(
            QStringLiteral("changelist"));
        QVERIFY(list.isString());
        const QJsonDocument doc = QJsonDocument::fromJson(list.toString().toUtf8());
        QVERIFY(doc.isArray());
        sizes << doc.array().size();
    }
    QCOMPARE(sizes, (QList<int>{200, 200, 50}));
    QCOMPARE(m_events, QList<qint64>{450});
    for (const Bill& b : allLocal())
        QCOMPARE(b.status, Bill::kStatusSynced);
    QCOMPARE(m_store->bills(kUser).size(), 450);
    // A finished push puts the sync state back to its default, so no progress stays on display.
    QCOMPARE(m_state->syncState(), SyncState{});
}

void TestBillSync::onlyDeletedBillsSendDellist()
{
    m_store->putBill(kUser, serverBill(11, 5, 3));
    // The server knows bill 11 but has never seen bill 12. Both deletions are sent and both rows
    // leave the device, so a deletion unknown to the server doesn't wait for ever.
    QVERIFY(BillDao().saveAll({localBill(11, Bill::kStatusDeleted), localBill(12, Bill::kStatusDeleted)}).ok());
    QVERIFY(run(m_syncer->startPush()));
    const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("bill/syncall"));
    QCOMPARE(sent.size(), 1);
    const QJsonObject bills = field(sent.first(), QStringLiteral("v")).value(QStringLiteral("bills")).toObject();
    // With nothing changed there is no changelist key at all, not an empty one. Unlike changelist,
    // dellist is a real JSON array.
    QCOMPARE(bills.keys(), QStringList{QStringLiteral("dellist")});
    QCOMPARE(bills.value(QStringLiteral("dellist")).toArray().size(), 2);
    QVERIFY(allLocal().isEmpty());
    QVERIFY(m_store->bills(kUser).isEmpty());
}

void TestBillSync::pushThatOnlyMarkedBillsNamesThem_data()
{
    QTest::addColumn<bool>("conflict");
    QTest::newRow("every bill taken as it is") << false;
    QTest::newRow("a bill moved to a fresh id") << true;
}

// A push that only marks rows as synchronised changes nothing the views show, so the event names
// the ids and the home cards stay as they are. A conflict gives a bill another id, and then the
// views have to read again.
void TestBillSync::pushThatOnlyMarkedBillsNamesThem()
{
    QFETCH(bool, conflict);
    const QList<qint64> ids{1718000000000000101LL, 1718000000000000102LL};
    // The server treats this id as taken by another user, which makes the device move its bill to
    // a fresh id.
    if (conflict)
        m_store->claimForOtherUser(ids.last());
    QVERIFY(BillDao().saveAll({localBill(ids.first(), Bill::kStatusChanged), localBill(ids.last(), Bill::kStatusChanged)})
                .ok());
    QList<QVariantList> told;
    // A second listener beside the one from init. This one keeps the whole list, since the ids
    // after the count are what the test is about.
    EventBus::eventBus().addListener(QStringLiteral("bill.on_sync_success"),
                                     [&told](const QVariant& v) { told << v.toList(); });
    QSignalSpy budget(m_home.get(), &HomeState::homeBudgetRefreshChanged);
    QSignalSpy weekly(m_home.get(), &HomeState::weeklyParamsChanged);

    QVERIFY(run(m_syncer->startPush()));
    QCOMPARE(told.size(), 1);
    if (conflict) {
        // The moved bill goes out again under its new id: the views read their bills again.
        QCOMPARE(told.first(), QVariantList{qint64(3)});
        // The count of 3 is two bills sent in the first round plus the moved one sent again. There
        // are no ids in the event, and both cards reload once.
        QCOMPARE(budget.size(), 1);
        QCOMPARE(weekly.size(), 1);
        return;
    }
    QCOMPARE(told.first().size(), 2);
    QCOMPARE(told.first().first().toLongLong(), 2);
    // Sorted before the comparison because the order of the ids in the event is not part of what
    // is promised.
    QList<qint64> marked = told.first().last().value<QList<qint64>>();
    std::sort(marked.begin(), marked.end());
    QCOMPARE(marked, ids);
    QCOMPARE(budget.size(), 0);
    QCOMPARE(weekly.size(), 0);
}

// A bill whose id is taken must survive under a new id, still waiting, and go out again within the
// same push. The old row must be gone, or the device would show the bill twice.
void TestBillSync::conflictMovesToFreshIdAndGoesOutAgain()
{
    const qint64 id = 1718000000000123456LL;
    m_store->claimForOtherUser(id);
    QVERIFY(BillDao().saveAll({localBill(id, Bill::kStatusChanged)}).ok());
    // The second round fails, so the moved bill is seen as it waits.
    int calls = 0;
    // The first call is answered by the real store, which reports the conflict. Later calls fail,
    // so the moved bill stays in its waiting state for the checks.
    m_api->server.setHandler(QStringLiteral("bill"), QStringLiteral("syncall"), [&](const ServerRequest& r) {
        if (++calls > 1)
            return ServerReply::error(500, QStringLiteral("busy"));
        return m_store->syncAll(r);
    });
    // The push returns true although its second round failed: the answer says that the push ran,
    // not that each bill arrived.
    QVERIFY(run(m_syncer->startPush()));
    QVERIFY(!BillDao().findById(id).value().has_value());
    const QList<Bill> local = allLocal();
    QCOMPARE(local.size(), 1);
    const QString newId = QString::number(local.first().id);
    // The fresh id has the same 19-digit form as the old one.
    QCOMPARE(newId.size(), 19);
    QVERIFY(local.first().id != id);
    QCOMPARE(local.first().status, Bill::kStatusChanged);
    const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("bill/syncall"));
    QCOMPARE(sent.size(), 2);
    // The second request already carries the new id, which shows that the retry needs no further
    // push.
    QVERIFY(field(sent.at(1), QStringLiteral("v")).value(QStringLiteral("bills")).toObject().value(
                QStringLiteral("changelist")).toString().contains(newId));

    // The earlier handler would go on failing because its counter is past 1. With the store
    // answering again, the next push delivers the bill.
    m_api->server.setHandler(QStringLiteral("bill"), QStringLiteral("syncall"),
                             [this](const ServerRequest& r) { return m_store->syncAll(r); });
    QVERIFY(run(m_syncer->startPush()));
    QCOMPARE(stored(local.first().id).status, Bill::kStatusSynced);
    QVERIFY(m_store->bills(kUser).contains(local.first().id));
}

// An answer may confirm only what was sent. If the row has changed since, marking it as
// synchronised would lose the edit.
void TestBillSync::billEditedDuringPushIsPushedAgain()
{
    QVERIFY(BillDao().saveAll({localBill(21, Bill::kStatusChanged, 5, 10)}).ok());
    int calls = 0;
    bool edited = false;
    m_api->server.setHandler(QStringLiteral("bill"), QStringLiteral("syncall"), [&](const ServerRequest& r) {
        if (++calls == 1) {
            // The user edits the bill while the batch is on its way, in the
            // same second (same update time and status).
            Bill bill = stored(21);
            bill.money = 99;
            // The outcome is kept in a flag and checked after the push, since a QVERIFY inside the
            // handler would return from the lambda and not from the test.
            edited = BillDao().insertOrReplace(bill).ok();
        }
        // The server stores the amount of 10 from this first request. The push then finds the row
        // different from what it sent, so a second call brings the 99.
        return m_store->syncAll(r);
    });
    QVERIFY(run(m_syncer->startPush()));
    QVERIFY(edited);
    QCOMPARE(calls, 2);
    QCOMPARE(stored(21).status, Bill::kStatusSynced);
    QCOMPARE(m_store->bills(kUser).value(21).value(QStringLiteral("money")).toDouble(), 99.0);
}

// The value column is SQL text put into the UPDATE as it stands, and shown is how the column reads
// back as a string. A number too large for a double, such as 9e999, becomes infinity in SQLite.
void TestBillSync::unreadableRowStaysAndTheOthersGoOut_data()
{
    QTest::addColumn<int>("waiting");
    QTest::addColumn<int>("corrupt");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one corrupt row among a few") << 5 << 1 << "'abc'" << "abc";
    // More unreadable rows than one batch holds never starve the rest.
    QTest::newRow("a full batch of corrupt rows") << 260 << 210 << "'abc'" << "abc";
    // An infinite amount (no keypad makes one) has no JSON form: it waits too.
    QTest::newRow("infinite amounts") << 9 << 5 << "9e999" << "inf";
    QTest::newRow("negative infinite amounts") << 9 << 5 << "-9e999" << "-inf";
}
void TestBillSync::unreadableRowStaysAndTheOthersGoOut()
{
    QFETCH(int, waiting);
    QFETCH(int, corrupt);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // A quoted value is text, an unquoted one an infinite number. The difference matters for
    // deletions, which stay sendable in the infinite case.
    const bool infinite = !value.startsWith(QLatin1Char('\''));
    QStringList reports;
    SyncHooks::reportPushFailure = [&reports](const QString& text) { reports << text; };
    QList<Bill> bills;
    QList<qint64> corruptIds;
    // Odd ids are changed bills and even ones deletions. With 9 waiting and 5 corrupt, rows 5 to 9
    // get picked, but for infinite amounts 6 and 8 are deletions that go out, so 5, 7 and 9 remain
    // as corrupt.
    for (int i = 1; i <= waiting; ++i) {
        bills << localBill(1718000000000000000LL + i, i % 2 ? Bill::kStatusChanged : Bill::kStatusDeleted);
        // The newest rows are the corrupt ones: they come first in every batch.
        // A deletion sends only its id, whatever its amount says.
        if (i > waiting - corrupt && (!infinite || bills.last().status == Bill::kStatusChanged))
            corruptIds << bills.last().id;
    }
    QVERIFY(BillDao().saveAll(bills).ok());
    QSqlQuery q(TableAccess::connection().value());
    for (const qint64 id : corruptIds) {
        // The damage is done by SQL after saving, directly in the column, so the row doesn't have
        // to pass through a Bill with such an amount.
        QVERIFY(q.prepare(QStringLiteral("UPDATE user_bill SET money=%1 WHERE id=?").arg(value)));
        q.addBindValue(id);
        QVERIFY(q.exec());
    }

    // The second round finds the same unreadable rows still waiting and must neither report them
    // again nor fail because of them.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(run(m_syncer->startPush()));
        // Reported once per row, not once per push.
        QCOMPARE(reports.size(), corruptIds.size());
        QVERIFY2(reports.first().startsWith("PushUnSyncBill:bill "), qPrintable(reports.first()));
    }
    // Counts the readable changed bills, which is what the server should hold. With 260 waiting
    // and 210 corrupt, rows 1 to 50 are readable and 25 of them odd.
    int changed = 0;
    for (const Bill& b : bills)
        changed += !corruptIds.contains(b.id) && b.status == Bill::kStatusChanged;
    QCOMPARE(m_store->bills(kUser).size(), changed);
    // The corrupt rows are still there, untouched and still waiting; the
    // others went out (deletions confirmed, the rest synchronised).
    QVERIFY(q.exec(QStringLiteral("SELECT id, money, status FROM user_bill")));
    QList<qint64> corruptLeft;
    int synced = 0;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // A readable deletion has left the table by now, so any readable row still here has to be
        // a synchronised one.
        if (!corruptIds.contains(id)) {
            QCOMPARE(q.value(2).toInt(), Bill::kStatusSynced);
            ++synced;
            continue;
        }
        corruptLeft << id;
        QCOMPARE(q.value(1).toString(), shown);
        // The status is worked out from the id again: odd was changed, even was deleted. It shows
        // that the failed rows kept their place in the queue.
        QCOMPARE(q.value(2).toInt(), id % 2 ? Bill::kStatusChanged : Bill::kStatusDeleted);
    }
    std::sort(corruptLeft.begin(), corruptLeft.end());
    QCOMPARE(corruptLeft, corruptIds);
    QCOMPARE(synced, changed);
    // The hook captures a local list by reference, so it has to be taken away before the list goes
    // out of scope.
    SyncHooks::reset();
}

// A device without stored times asks for everything. With pages of 2, the three bills take two
// requests.
void TestBillSync::firstPullSendsEmptyTimes()
{
    m_store->pageSize = 2;
    for (int i = 1; i <= 3; ++i)
        m_store->putBill(kUser, serverBill(100 + i, 5, i));
    const PullResult result = run(DataSyncPullImpl().start());
    QCOMPARE(result.count, 3);
    const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("syncv2/pull"));
    QCOMPARE(sent.size(), 2);
    const ServerRequest& first = sent.first();
    QCOMPARE(first.field(QStringLiteral("uid")), kUser);
    QCOMPARE(first.field(QStringLiteral("bookid")), QStringLiteral("-1"));
    QCOMPARE(first.field(QStringLiteral("lasttimes")), QStringLiteral("{}"));
    QCOMPARE(first.field(QStringLiteral("pageoffset")), QStringLiteral("0"));
    // The first request has no page sign because the server hasn't handed one out yet. Later
    // requests send back the one from the page before.
    QVERIFY(!first.hasField(QStringLiteral("pagesign")));
    // The second page is still asked for with empty times, so the question stays the same
    // throughout the first pull.
    QCOMPARE(sent.at(1).field(QStringLiteral("lasttimes")), QStringLiteral("{}"));
    QCOMPARE(allLocal().size(), 3);
    QCOMPARE(stored(102).money, 2.0);
    QCOMPARE(stored(102).status, Bill::kStatusSynced);
    const QJsonObject times = QJsonDocument::fromJson(storedTimes().toUtf8()).object();
    // Both the overall entry and the one for book 5 end at the server's current tick, ready for
    // the next pull to start there.
    QCOMPARE(times.value(QStringLiteral("-1")).toInteger(), m_store->tick());
    QCOMPARE(times.value(QStringLiteral("5")).toInteger(), m_store->tick());
}

// The slow row uses the pull's own limit for a slow answer, so it keeps testing that limit if the
// constant changes. It has fewer pages since each one costs real time.
void TestBillSync::firstPullWaitsOnlyForASlowServer_data()
{
    QTest::addColumn<int>("answerMs");
    QTest::addColumn<int>("pages");
    QTest::newRow("answers at once") << 0 << 11;
    QTest::newRow("slow server") << int(DataSyncPullImpl::kSlowAnswerMs) << 3;
}

void TestBillSync::firstPullWaitsOnlyForASlowServer()
{
    QFETCH(int, answerMs);
    QFETCH(int, pages);
    m_store->pageSize = 1;
    for (int i = 1; i <= pages; ++i)
        m_store->putBill(kUser, serverBill(100 + i, 5, i));
    // The store notes the arrival inside pull(), before the sleep. A gap between arrivals
    // therefore holds the answer time plus whatever the device waits before it asks again.
    m_api->server.setHandler(QStringLiteral("syncv2"), QStringLiteral("pull"), [&](const ServerRequest& r) {
        const ServerReply reply = m_store->pull(r);
        QThread::msleep(static_cast<unsigned long>(answerMs));
        return reply;
    });
    DataSyncPullImpl pull;
    QCOMPARE(run(pull.start()).count, pages);
    QCOMPARE(allLocal().size(), pages);
    const QList<qint64> arrivals = m_store->pullArrivals();
    QCOMPARE(arrivals.size(), pages);
    // For a slow server the lower bound is firm: the sleep plus a wait of at least 100 ms. A busy
    // machine can only make the gaps longer, so no baseline is needed.
    if (answerMs != 0) {
        for (int i = 1; i < pages; ++i)
            QVERIFY(arrivals.at(i) - arrivals.at(i - 1) >= answerMs + 100);
        return;
    }
    // Each wait would add at least 100 ms to a gap between two requests. A
    // loaded machine (sanitizers, other builds) makes every gap slow by
    // itself, so the first pull's gaps are held against those of a later
    // pull of as many pages, which never waits, timed on the same machine
    // right after.
    for (int i = 1; i <= pages; ++i)
        m_store->putBill(kUser, serverBill(200 + i, 5, i));
    QCOMPARE(run(pull.start()).count, pages);
    // The arrivals of both pulls are in one list. Skipping the first 11 leaves those of the second
    // pull.
    const QList<qint64> later = m_store->pullArrivals().mid(pages);
    QCOMPARE(later.size(), pages);
    // 11 arrivals give 10 gaps, and the one at index 5 after sorting is taken. A few stalls
    // therefore don't move the result as they would move an average.
    const auto medianGap = [](const QList<qint64>& at) {
        QList<qint64> gaps;
        for (qsizetype i = 1; i < at.size(); ++i)
            gaps << at.at(i) - at.at(i - 1);
        std::sort(gaps.begin(), gaps.end());
        return gaps.at(gaps.size() / 2);
    };
    const qint64 first = medianGap(arrivals);
    const qint64 baseline = medianGap(later);
    // The margin of 75 ms is below the 100 ms that a wait would add, so a wait is noticed while
    // ordinary noise is tolerated.
    QVERIFY2(first < baseline + 75, qPrintable(QStringLiteral("%1 ms against %2 ms").arg(first).arg(baseline)));
}

// An undefined value stands for a key that is missing altogether, which is different from one sent
// as null.
void TestBillSync::unreadableBillIsLeftOutAndThePullGoesOn_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("amount sent as null") << "money" << QJsonValue(QJsonValue::Null);
    QTest::newRow("amount as a word") << "money" << QJsonValue(QStringLiteral("ten"));
    QTest::newRow("time missing") << "time" << QJsonValue(QJsonValue::Undefined);
}

void TestBillSync::unreadableBillIsLeftOutAndThePullGoesOn()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Pages of 2 put the bad bill 303 on the second page together with 304, with 305 on a third.
    // This covers both the rest of its page and the pages after it.
    m_store->pageSize = 2;
    for (int i = 1; i <= 5; ++i) {
        QJsonObject bill = serverBill(300 + i, 5, i);
        if (i == 3) {
            if (value.isUndefined())
                bill.remove(key);
            else
                bill.insert(key, value);
        }
        m_store->putBill(kUser, bill);
    }
    DataSyncPullImpl pull;
    // The count of 5 includes the bill that was left out, although four rows are stored: it tells
    // what the server sent, not what was kept.
    QCOMPARE(run(pull.start()).count, 5);
    // The rest of the bad row's page and the pages after it are stored.
    QCOMPARE(allLocal().size(), 4);
    QVERIFY(!BillDao().findById(303).value().has_value());
    QCOMPARE(stored(304).money, 4.0);
    QCOMPARE(stored(305).money, 5.0);
    const QStringList toasts = m_api->toasts.texts();
    QCOMPARE(toasts.size(), 1);
    // One message tells how many entries were skipped and names them. The next pull, which skips
    // nothing, adds no second one.
    QCOMPARE(toasts.first(), S::sync_error_prefix() + S::sync_skipped_prefix() +
                                 countedText(1, S::sync_skipped_one(), S::sync_skipped_many()) +
                                 S::sync_skipped_suffix() + QStringLiteral("bill 303"));
    // The time moves past the bad bill. Holding it back would make the same page come again with
    // every pull, and the bill would be skipped again each time.
    QCOMPARE(pull.getLastSyncTimeInSec(), m_store->tick());

    // The next pull goes on from there instead of asking for the bad page again.
    m_store->putBill(kUser, serverBill(306, 5, 6));
    m_api->server.clearLog();
    QCOMPARE(run(pull.start()).count, 1);
    const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("syncv2/pull"));
    QCOMPARE(sent.size(), 1);
    // Stored times instead of "{}" show that the device continues from where it was and doesn't
    // start over.
    QVERIFY(sent.first().field(QStringLiteral("lasttimes")) != QStringLiteral("{}"));
    QCOMPARE(stored(306).money, 6.0);
    QCOMPARE(m_api->toasts.texts().size(), 1);
}

// Gives the pull a single page with one good and one bad entry of each kind. A bad entry must cost
// neither its neighbours nor the other list on the page.
void TestBillSync::unreadableCategoryIsLeftOut()
{
    const QJsonObject good{{QStringLiteral("id"), 41}, {QStringLiteral("name"), QStringLiteral("Tea")},
                           {QStringLiteral("bookid"), 5}, {QStringLiteral("type"), 0}};
    QJsonObject bad = good;
    bad.insert(QStringLiteral("id"), 42);
    // The type is a word where a number belongs, so category 42 can't be read although the rest of
    // it is fine.
    bad.insert(QStringLiteral("type"), QStringLiteral("spending"));
    m_api->server.enqueueReply(
        QStringLiteral("syncv2"), QStringLiteral("pull"),
        ServerReply::ok(QJsonObject{{QStringLiteral("deletes"), QJsonArray()},
                                    {QStringLiteral("changes"), QJsonArray{serverBill(51, 5, 1), 7}},
                                    {QStringLiteral("categories"), QJsonArray{bad, good}},
                                    {QStringLiteral("bookid"), 5},
                                    {QStringLiteral("pageoffset"), 0},
                                    {QStringLiteral("hasmore"), 0},
                                    {QStringLiteral("count"), 4},
                                    {QStringLiteral("lasttimes"), QJsonObject{{QStringLiteral("-1"), 70}}}}));
    DataSyncPullImpl pull;
    // The count is the 4 the server reports: two entries under changes and two categories.
    QCOMPARE(run(pull.start()).count, 4);
    QCOMPARE(stored(51).money, 1.0);
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec(QStringLiteral("SELECT id FROM category ORDER BY id")));
    QList<qint64> categories;
    while (q.next())
        categories << q.value(0).toLongLong();
    QCOMPARE(categories, QList<qint64>{41});
    // An entry with a readable id is named by that id, like category 42. The plain number 7 has
    // none, so it is named by its position in the list, bill #2.
    QCOMPARE(m_api->toasts.texts(),
             QStringList{S::sync_error_prefix() + S::sync_skipped_prefix() +
                         countedText(2, S::sync_skipped_one(), S::sync_skipped_many()) + S::sync_skipped_suffix() +
                         QStringLiteral("bill #2, category 42")});
    QCOMPARE(pull.getLastSyncTimeInSec(), 70);
}

void TestBillSync::pulledTimesMergeWithStoredOnes()
{
    // The stored times cover book 3, which no page mentions, to show that a merge keeps entries
    // the server is silent about.
    KV::saveUserString(QString::fromLatin1(DataSyncPullImpl::kTimesKey), QStringLiteral(R"({"3":1,"5":2,"-1":3})"));
    // The pages carry a count but no changes, so the total of 4 + 5 = 9 below can come from
    // nothing but the server's count field.
    const auto page = [](int more, const QJsonObject& times, qint64 count) {
        return ServerReply::ok(QJsonObject{{QStringLiteral("deletes"), QJsonArray()},
                                           {QStringLiteral("bookid"), 5},
                                           {QStringLiteral("pageoffset"), 0},
                                           {QStringLiteral("hasmore"), more},
                                           {QStringLiteral("pagesign"), QStringLiteral("x")},
                                           {QStringLiteral("count"), count},
                                           {QStringLiteral("lasttimes"), times}});
    };
    m_api->server.enqueueReply(QStringLiteral("syncv2"), QStringLiteral("pull"),
                               page(1, QJsonObject{{QStringLiteral("5"), 111}}, 4));
    m_api->server.enqueueReply(QStringLiteral("syncv2"), QStringLiteral("pull"),
                               page(0, QJsonObject{{QStringLiteral("-1"), 222}}, 5));
    DataSyncPullImpl pull;
    // The last sync time is the "-1" entry of the stored times: 3 now, 222 after the pull.
    QCOMPARE(pull.getLastSyncTimeInSec(), 3);
    QCOMPARE(run(pull.start()).count, 9);
    const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("syncv2/pull"));
    // The same entries as stored above, but in key order, because the text is written anew from a
    // JSON object: "-1" sorts before "3" and "5".
    QCOMPARE(sent.at(0).field(QStringLiteral("lasttimes")), QStringLiteral(R"({"-1":3,"3":1,"5":2})"));
    // Page sign and book id of the first answer are sent back with the second request and tell the
    // server where to go on.
    QCOMPARE(sent.at(1).field(QStringLiteral("pagesign")), QStringLiteral("x"));
    QCOMPARE(sent.at(1).field(QStringLiteral("bookid")), QStringLiteral("5"));
    QCOMPARE(QJsonDocument::fromJson(storedTimes().toUtf8()).object(),
             (QJsonObject{{QStringLiteral("3"), 1}, {QStringLiteral("5"), 111}, {QStringLiteral("-1"), 222}}));
    QCOMPARE(pull.getLastSyncTimeInSec(), 222);
}

void TestBillSync::pullGoesOnUntilTheServerHasNoMore()
{
    // More pages than the 200 requests a pull used to stop at.
    m_store->pageSize = 1;
    // One bill per page makes 230 requests. The pull has to end because the server says it has no
    // more, without a message about a limit.
    constexpr int kPages = 230;
    for (int i = 1; i <= kPages; ++i)
        m_store->putBill(kUser, serverBill(1000 + i, 5, i));
    DataSyncPullImpl pull;
    QCOMPARE(run(pull.start()).count, kPages);
    QCOMPARE(m_api->server.requestsTo(QStringLiteral("syncv2/pull")).size(), kPages);
    QCOMPARE(allLocal().size(), kPages);
    QCOMPARE(m_api->toasts.texts(), QStringList());
    QCOMPARE(pull.getLastSyncTimeInSec(), m_store->tick());
}

// A server that keeps saying "more" while its cursor stands still would hold the pull for ever.
// The pull has to notice, stop and tell the user.
void TestBillSync::pullStopsWhenTheServerRepeatsItsCursor()
{
    KV::saveUserString(QString::fromLatin1(DataSyncPullImpl::kTimesKey), QStringLiteral(R"({"-1":3})"));
    const auto page = [](qint64 offset, qint64 billId, qint64 time) {
        return ServerReply::ok(QJsonObject{{QStringLiteral("deletes"), QJsonArray()},
                                           {QStringLiteral("changes"), QJsonArray{serverBill(billId, 1, 1)}},
                                           {QStringLiteral("bookid"), 1},
                                           {QStringLiteral("pageoffset"), offset},
                                           {QStringLiteral("hasmore"), 1},
                                           {QStringLiteral("count"), 2},
                                           {QStringLiteral("lasttimes"), QJsonObject{{QStringLiteral("-1"), time}}}});
    };
    // The queued reply serves the first request and the handler below serves those after it.
    m_api->server.enqueueReply(QStringLiteral("syncv2"), QStringLiteral("pull"), page(1, 61, 9));
    // Asked for offset 1, it answers offset 1 again, and would for ever.
    m_api->server.setHandler(QStringLiteral("syncv2"), QStringLiteral("pull"),
                             [&page](const ServerRequest&) { return page(1, 62, 10); });
    // Both answers claim a count of 2, yet the total is 2 and not 4: the page that repeats the
    // cursor isn't counted.
    QCOMPARE(run(DataSyncPullImpl().start()).count, 2);
    QCOMPARE(m_api->server.requestsTo(QStringLiteral("syncv2/pull")).size(), 2);
    QCOMPARE(m_api->toasts.texts(), QStringList{S::sync_error_request_limit()});
    QVERIFY(BillDao().findById(61).value().has_value());
    // The time of the first page, 9, is kept. The 10 of the repeated page is not stored, so the
    // next pull asks for that page's contents again.
    QCOMPARE(QJsonDocument::fromJson(storedTimes().toUtf8()).object().value(QStringLiteral("-1")).toInteger(), 9);
}

// newsAt is the number of the request answered with a further bill, or -1 for none. At 150, pages
// 2 to 149 are empty, so the row needs an idle limit above 148 or the pull would end before the
// bill.
void TestBillSync::pullEndsAfterPagesThatBringNothingNew_data()
{
    QTest::addColumn<bool>("sameTimes");
    QTest::addColumn<int>("newsAt");
    QTest::newRow("empty pages") << false << -1;
    QTest::newRow("the same times again") << true << -1;
    // A page with a bill in between starts the count again.
    QTest::newRow("a bill in between") << false << 150;
}

void TestBillSync::pullEndsAfterPagesThatBringNothingNew()
{
    QFETCH(bool, sameTimes);
    QFETCH(int, newsAt);
    KV::saveUserString(QString::fromLatin1(DataSyncPullImpl::kTimesKey), QStringLiteral(R"({"-1":3})"));
    const QJsonObject bookTime{{QStringLiteral("5"), 111}};
    // The offset and page sign change with every request, so the check for a repeated cursor
    // doesn't apply and only the limit on idle pages can end the pull.
    const auto page = [](int offset, const QJsonArray& changes, const QJsonValue& times, int more) {
        return ServerReply::ok(QJsonObject{{QStringLiteral("deletes"), QJsonArray()},
                                           {QStringLiteral("changes"), changes},
                                           {QStringLiteral("bookid"), 5},
                                           {QStringLiteral("pageoffset"), offset},
                                           {QStringLiteral("hasmore"), more},
                                           {QStringLiteral("pagesign"), QStringLiteral("p%1").arg(offset)},
                                           {QStringLiteral("count"), changes.size()},
                                           {QStringLiteral("lasttimes"), times}});
    };
    // A bill and the book's time, then "more" for ever with an ever new
    // cursor; past 1000 pages it gives up, so a pull that does not end
    // fails here instead of hanging.
    int asked = 0;
    m_api->server.setHandler(QStringLiteral("syncv2"), QStringLiteral("pull"), [&](const ServerRequest&) {
        ++asked;
        if (asked == 1)
            return page(asked, QJsonArray{serverBill(71, 5, 1)}, bookTime, 1);
        if (asked == newsAt)
            return page(asked, QJsonArray{serverBill(72, 5, 2)}, QJsonValue::Null, 1);
        // Times that the device already has are no news either, so a page repeating 111 for book 5
        // counts as idle just like one with null.
        return page(asked, QJsonArray(), sameTimes ? QJsonValue(bookTime) : QJsonValue(QJsonValue::Null),
                    asked < 1000 ? 1 : 0);
    });
    DataSyncPullImpl pull;
    run(pull.start());
    // The first page brings a bill, so the count of idle pages begins after request 1, or after
    // request 150 when a second bill arrives there. In both cases the pull stops exactly one limit
    // later.
    QCOMPARE(asked, std::max(newsAt, 1) + DataSyncPullImpl::kIdlePageLimit);
    QCOMPARE(m_api->toasts.texts(), QStringList{S::sync_error_request_limit()});
    QVERIFY(BillDao().findById(71).value().has_value());
    // Bill 72 is sent only in the row with news at 150, and its presence shows that the pull was
    // still running then.
    QCOMPARE(BillDao().findById(72).value().has_value(), newsAt > 0);
    // The times of the pages before are kept for the next pull.
    QCOMPARE(QJsonDocument::fromJson(storedTimes().toUtf8()).object(),
             (QJsonObject{{QStringLiteral("-1"), 3}, {QStringLiteral("5"), 111}}));
}

// A bill the server refuses must not be lost, block its neighbours or bother the user at every
// push. It waits on the device until its content changes.
void TestBillSync::refusedBillStaysOnTheDeviceAndTheUserIsTold()
{
    QStringList reports;
    SyncHooks::reportPushFailure = [&reports](const QString& text) { reports << text; };
    const qint64 first = 1718000000000000030LL;
    const qint64 refused = first + 1;
    // No keypad makes an amount of 10^8; an older device or a repaired file might.
    QVERIFY(BillDao()
                .saveAll({localBill(first, Bill::kStatusChanged), localBill(refused, Bill::kStatusChanged, 5, 1e8),
                          localBill(first + 2, Bill::kStatusChanged)})
                .ok());
    // The refused bill sits between two good ones in the same batch. Both must be marked as
    // synchronised although their neighbour wasn't taken.
    QVERIFY(run(m_syncer->startPush()));
    QCOMPARE(stored(first).status, Bill::kStatusSynced);
    QCOMPARE(stored(first + 2).status, Bill::kStatusSynced);
    QCOMPARE(stored(refused).status, Bill::kStatusChanged);
    QCOMPARE(stored(refused).money, 1e8);
    QVERIFY(!m_store->bills(kUser).contains(refused));
    // The message to the user and the report both name the bill by its id, so they share this
    // text.
    const QString named = QStringLiteral("bill %1").arg(refused);
    const QStringList told{S::sync_error_prefix() + S::sync_refused_prefix() +
                           countedText(1, S::sync_refused_one(), S::sync_refused_many()) + S::sync_refused_suffix() +
                           named};
    QCOMPARE(m_api->toasts.texts(), told);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().startsWith(QStringLiteral("PushUnSyncBill:") + named + QStringLiteral(": refused")),
             qPrintable(reports.first()));

    // Unchanged, it does not go out again and tells nothing new; other bills still go.
    m_api->server.clearLog();
    // A new bill is needed here because the refused one alone gives the push nothing to send. With
    // it there is exactly one request, and its list can be searched for the refused id.
    QVERIFY(BillDao().saveAll({localBill(first + 3, Bill::kStatusChanged)}).ok());
    QVERIFY(run(m_syncer->startPush()));
    const QList<ServerRequest> sent = m_api->server.requestsTo(QStringLiteral("bill/syncall"));
    QCOMPARE(sent.size(), 1);
    const QString list = field(sent.first(), QStringLiteral("v"))
                             .value(QStringLiteral("bills"))
                             .toObject()
                             .value(QStringLiteral("changelist"))
                             .toString();
    QVERIFY(list.contains(QString::number(first + 3)));
    QVERIFY(!list.contains(QString::number(refused)));
    QCOMPARE(stored(first + 3).status, Bill::kStatusSynced);
    // Still the one message and the one report from the first push: waiting alone is not a new
    // refusal.
    QCOMPARE(m_api->toasts.texts(), told);
    QCOMPARE(reports.size(), 1);

    // Corrected on the device, it goes out and is kept.
    Bill fixed = stored(refused);
    // Just below the refused amount of 10^8. The row's status was "changed" all along, so it is
    // the new content that lets the bill out again.
    fixed.money = 99999999.99;
    QVERIFY(BillDao().insertOrReplace(fixed).ok());
    QVERIFY(run(m_syncer->startPush()));
    QCOMPARE(stored(refused).status, Bill::kStatusSynced);
    QCOMPARE(m_store->bills(kUser).value(refused).value(QStringLiteral("money")).toDouble(), 99999999.99);
    SyncHooks::reset();
}

// A bill changed between two pages may move within the server's list. The pull must then deliver
// the new amount without another bill slipping through the gap between the pages.
void TestBillSync::billChangedDuringAPullLeavesNoOtherBehind()
{
    m_store->pageSize = 2;
    for (int i = 1; i <= 6; ++i)
        m_store->putBill(kUser, serverBill(300 + i, 5, i));
    // Once the first page is out, another device changes a bill of it.
    bool changed = false;
    // Runs after the answer is complete, so the first page carries bill 302 with its old amount of
    // 2. The flag keeps it to one change, or each page would bring a new one and the pull would
    // have no fixed end.
    m_api->server.onAnswered = [this, &changed](const ServerRequest& r, const ServerReply&) {
        if (changed || r.action != QStringLiteral("pull"))
            return;
        changed = true;
        m_store->putBill(kUser, serverBill(302, 5, 99));
    };
    DataSyncPullImpl pull;
    run(pull.start());
    // Removed before the local flag it refers to goes out of scope.
    m_api->server.onAnswered = {};
    QVERIFY(changed);
    QList<qint64> ids;
    for (const Bill& b : allLocal())
        ids << b.id;
    std::sort(ids.begin(), ids.end());
    // All six bills have to be there once, and 302 with the 99 of the later change rather than the
    // amount from page one.
    QCOMPARE(ids, (QList<qint64>{301, 302, 303, 304, 305, 306}));
    QCOMPARE(stored(302).money, 99.0);
}

// Times may be stored only if the bills they stand for were written. Otherwise the next pull would
// start behind bills the device never got.
void TestBillSync::failedPageWriteStoresNoTimes()
{
    m_store->pageSize = 2;
    for (int i = 1; i <= 4; ++i)
        m_store->putBill(kUser, serverBill(200 + i, 5, i));
    QSqlQuery q(m_db->db());
    // The trigger makes SQLite refuse bill 203, which is on the second page of two. The first
    // page, 201 and 202, could be written without trouble.
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON user_bill WHEN NEW.id = 203 "
                                  "BEGIN SELECT RAISE(ABORT, 'disk says no'); END")));
    DataSyncPullImpl pull;
    // The failed pull counts 0 although the first page had arrived, and no time is stored for that
    // page either.
    QCOMPARE(run(pull.start()).count, 0);
    QVERIFY(m_api->toasts.texts().last().startsWith(S::sync_error_prefix()));
    QVERIFY(storedTimes().isEmpty());
    QCOMPARE(pull.getLastSyncTimeInSec(), 0);
    QVERIFY(!BillDao().findById(203).value().has_value());

    QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refuse")));
    m_api->server.clearLog();
    QCOMPARE(run(pull.start()).count, 4);
    // With no stored times the device asks from the start again, so the bills that failed are
    // offered once more.
    QCOMPARE(m_api->server.requestsTo(QStringLiteral("syncv2/pull")).first().field(QStringLiteral("lasttimes")),
             QStringLiteral("{}"));
    QCOMPARE(stored(203).money, 3.0);
    // Four rows, not more: bills that come a second time replace their row instead of adding one.
    QCOMPARE(allLocal().size(), 4);
    QCOMPARE(pull.getLastSyncTimeInSec(), m_store->tick());
}

void TestBillSync::syncNowRunsAfterARecentOrRunningSync_data()
{
    QTest::addColumn<bool>("whileRunning");
    QTest::newRow("right after a sync") << false;
    QTest::newRow("while a sync runs") << true;
}

// startSyncNow has to lead to a complete sync even when an ordinary one would be refused for its
// gap or is already under way. Bill 71 is placed so that the first sync can't have brought it.
void TestBillSync::syncNowRunsAfterARecentOrRunningSync()
{
    QFETCH(bool, whileRunning);
    m_store->putBill(kUser, serverBill(70, 5, 1));
    bool asked = false;
    QList<bool> accepted;
    m_api->server.setHandler(QStringLiteral("syncv2"), QStringLiteral("pull"), [&](const ServerRequest& r) {
        // The answer is worked out before bill 71 is added, so the running pull really has missed
        // it, whatever happens afterwards.
        const ServerReply reply = m_store->pull(r);
        if (whileRunning && !asked) {
            // Confirmed while this pull has already passed it.
            asked = true;
            m_store->putBill(kUser, serverBill(71, 5, 7));
            // Started without waiting, because this handler belongs to the very sync that has to
            // finish first. Waiting here would block both.
            startTask(collect(m_syncer->startSyncNow(), &accepted));
        }
        return reply;
    });
    QVERIFY(run(m_syncer->startSync()));
    QVERIFY(BillDao().findById(70).value().has_value());
    if (!whileRunning) {
        m_store->putBill(kUser, serverBill(71, 5, 7));
        // An ordinary sync keeps its gap ...
        QVERIFY(!run(m_syncer->startSync()));
        // ... this one runs.
        accepted << run(m_syncer->startSyncNow());
    }
    QCOMPARE(accepted, QList<bool>{true});
    // In the running case the second sync may still be going on when the first returns, so the
    // test waits for the second event instead of checking at once.
    QTRY_COMPARE(m_events.size(), 2);
    QCOMPARE(stored(71).money, 7.0);
    QVERIFY(!m_syncer->isRunning());
}

// The expected counts tell the two courses apart: one event for 2 bills if the last pull brought
// bill 71, or two events for 1 bill each if a further sync had to fetch it.
void TestBillSync::syncWhileArrivingServesASyncNowUnlessItsLastPullFails_data()
{
    QTest::addColumn<bool>("lastFails");
    QTest::addColumn<QList<qint64>>("syncs");
    QTest::newRow("last pull answers: one sync") << false << QList<qint64>{2};
    QTest::newRow("last pull fails: the asked sync runs after") << true << QList<qint64>{1, 1};
}

// startSyncWhile goes on pulling while its condition holds and once more after it ends. A sync
// asked for meanwhile is served by that last pull, which began after the request, but only if the
// pull succeeds.
void TestBillSync::syncWhileArrivingServesASyncNowUnlessItsLastPullFails()
{
    QFETCH(bool, lastFails);
    QFETCH(QList<qint64>, syncs);
    m_store->putBill(kUser, serverBill(70, 5, 1));
    bool arriving = true;
    QList<bool> accepted;
    m_api->server.setHandler(QStringLiteral("syncv2"), QStringLiteral("pull"), [&](const ServerRequest& r) {
        const ServerReply reply = m_store->pull(r);
        if (arriving) {
            // The rest arrives and is answered after this pull passed it.
            arriving = false;
            m_store->putBill(kUser, serverBill(71, 5, 7));
            startTask(collect(m_syncer->startSyncNow(), &accepted));
            if (lastFails)
                m_store->queuePullFault(BillSyncServer::Fault::ServerError);
        }
        return reply;
    });
    QVERIFY(run(m_syncer->startSyncWhile([&arriving] { return arriving; })));
    QCOMPARE(accepted, QList<bool>{true});
    QTRY_VERIFY(!m_syncer->isRunning());
    QTRY_COMPARE(m_events, syncs);
    QCOMPARE(stored(71).money, 7.0);
    // Gives a surplus sync time to show itself. Without this wait, one that came late would go
    // unnoticed and the comparison after it would prove nothing.
    QTest::qWait(2 * DataSyncerV2::kArrivingWaitMs);
    QCOMPARE(m_events, syncs);
}

// The gap between ordinary syncs lies above 5 and at most at 10 seconds, and at peak time above 25
// and at most at 30. The rows test both sides of each limit.
void TestBillSync::startSyncKeepsItsGap_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("refusedAfter");
    QTest::addColumn<int>("runsAfter");
    QTest::newRow("ordinary day") << QDateTime(QDate(2026, 6, 1), QTime(12, 0)) << 5 << 10;
    QTest::newRow("peak evening") << QDateTime(QDate(2026, 12, 10), QTime(20, 30)) << 25 << 30;
}

void TestBillSync::startSyncKeepsItsGap()
{
    QFETCH(QDateTime, start);
    QFETCH(int, refusedAfter);
    QFETCH(int, runsAfter);
    m_clock->setNow(start);
    // The clock is moved first, as in init, so that a peak period belonging to the June date isn't
    // applied to the December row.
    resetNetworkPeakPeriod();
    QVERIFY(run(m_syncer->startSync()));
    QCOMPARE(m_events, QList<qint64>{0});
    m_clock->advanceMs(refusedAfter * 1000LL);
    QVERIFY(!run(m_syncer->startSync()));
    QCOMPARE(m_events.size(), 1);
    // A push alone keeps no gap.
    QVERIFY(run(m_syncer->startPush()));
    // Set from the start and not from the refused attempt, so neither that refusal nor the push in
    // between may have begun a new gap.
    m_clock->setNow(start.addSecs(runsAfter));
    QVERIFY(run(m_syncer->startSync()));
    // The three events are the first sync, the push and the second sync. The refused sync sent
    // none.
    QCOMPARE(m_events.size(), 3);

    // Signed out: refused, nothing sent.
    m_api->signOut();
    // A full minute is past either gap, so the refusals that follow can only be due to signing
    // out.
    m_clock->advanceMs(60000);
    QVERIFY(!run(m_syncer->startSync()));
    QVERIFY(!run(m_syncer->startPush()));
    QCOMPARE(m_events.size(), 3);
}

// Fixed seeds make each row repeat the same choices, so a failure can be run again. Adding or
// reordering calls to the generator changes the sequence for all of them.
void TestBillSync::randomizedSyncConverges_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 7") << 7u;
    QTest::newRow("seed 2026") << 2026u;
}

// Mixes edits on the device, edits from elsewhere, conflicts and server faults for 40 steps, then
// lets the faults stop. Whatever happened, both sides must end with the same bills and amounts.
void TestBillSync::randomizedSyncConverges()
{
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    // A small page size makes pulls span several pages, so faults can also hit in the middle of
    // one.
    m_store->pageSize = 7;
    using Fault = BillSyncServer::Fault;
    // Fault::None is in the list as well, so a queued entry may let a request through and put the
    // failure on a later one.
    const QList<Fault> faults{Fault::None,     Fault::ServerError, Fault::Http500,
                              Fault::Truncated, Fault::LostReply,   Fault::PartialFailure};
    qint64 nextId = 1718000000000000000LL;
    for (int step = 0; step < 40; ++step) {
        const QList<Bill> local = allLocal();
        // 0 creates bills, 1 edits, 2 deletes, 3 acts as another device, 4 pushes, and 5 and 6 run
        // a full sync. An empty device creates bills whatever was drawn, since there is nothing to
        // pick from.
        const int action = rng.bounded(7);
        if (action == 0 || local.isEmpty()) {
            const int n = 1 + rng.bounded(5);
            QList<Bill> fresh;
            for (int i = 0; i < n; ++i)
                fresh << localBill(++nextId, Bill::kStatusChanged, rng.bounded(3), rng.bounded(1000));
            QVERIFY(BillDao().saveAll(fresh).ok());
            // In one of four cases the first new id belongs to someone else, which sends that bill
            // through the move to a fresh id.
            if (rng.bounded(4) == 0)
                m_store->claimForOtherUser(fresh.first().id);
        } else if (action == 1) {
            Bill b = local.at(rng.bounded(local.size()));
            b.money = rng.bounded(1000);
            // The picked row may be waiting as a deletion, in which case this edit turns it back
            // into a changed bill.
            b.status = Bill::kStatusChanged;
            QVERIFY(BillDao().insertOrReplace(b).ok());
        } else if (action == 2) {
            Bill b = local.at(rng.bounded(local.size()));
            // A deletion is just a status on the device. The row stays until a push has been
            // confirmed.
            b.status = Bill::kStatusDeleted;
            QVERIFY(BillDao().insertOrReplace(b).ok());
        } else if (action == 3) {
            // Another device edits, adds or deletes.
            const QMap<qint64, QJsonObject> remote = m_store->bills(kUser);
            if (!remote.isEmpty() && rng.bounded(2) == 0) {
                // Picks from the server's current bills, so the change can hit one the device has
                // edited or deleted and not yet sent.
                const qint64 id = remote.keys().at(rng.bounded(remote.size()));
                if (rng.bounded(2) == 0) {
                    m_store->deleteBill(kUser, id);
                } else {
                    QJsonObject b = remote.value(id);
                    b.insert(QStringLiteral("money"), double(rng.bounded(1000)));
                    m_store->putBill(kUser, b);
                }
            } else {
                // Takes its id from the same counter as the device's new bills, so the two sides
                // never create the same id by accident.
                m_store->putBill(kUser, serverBill(++nextId, rng.bounded(3), rng.bounded(1000)));
            }
        } else {
            // Queues up to two entries for pushes and as many for pulls. Entries not used up stay
            // for later steps.
            for (int i = rng.bounded(3); i > 0; --i) {
                m_store->queueSyncFault(faults.at(rng.bounded(faults.size())));
                m_store->queuePullFault(faults.at(rng.bounded(faults.size())));
            }
            // 11 seconds is past the ordinary gap of 10, so the sync is not refused and a false
            // result would be a real failure of the test.
            m_clock->advanceMs(11000);
            if (action == 4)
                QVERIFY(run(m_syncer->startPush()));
            else
                QVERIFY(run(m_syncer->startSync(rng.bounded(5) == 0)));
        }
    }
    // Entries left in the queues would otherwise fail the closing syncs too, and the two sides
    // might never meet.
    m_store->clearFaults();
    // Several rounds, because one sync may leave work for the next. After the third, nothing may
    // be waiting any more.
    for (int i = 0; i < 3; ++i) {
        m_clock->advanceMs(11000);
        QVERIFY(run(m_syncer->startSync()));
    }

    QMap<qint64, double> localMoney;
    for (const Bill& b : allLocal()) {
        // Any other status would mean a change that never reached the server or a deletion it
        // never confirmed.
        QCOMPARE(b.status, Bill::kStatusSynced);
        localMoney.insert(b.id, b.money);
    }
    QMap<qint64, double> remoteMoney;
    const QMap<qint64, QJsonObject> remote = m_store->bills(kUser);
    for (auto it = remote.begin(); it != remote.end(); ++it)
        remoteMoney.insert(it.key(), it.value().value(QStringLiteral("money")).toDouble());
    // Comparing the maps checks ids and amounts at once: a lost bill, a deleted one that came
    // back, or an outdated amount makes them differ.
    QCOMPARE(localMoney, remoteMoney);
    // Two empty maps would be equal as well, so this makes sure that the comparison had something
    // to compare.
    QVERIFY(!localMoney.isEmpty());
}

ZV_TEST_MAIN(TestBillSync)
#include "tst_bill_sync.moc"
