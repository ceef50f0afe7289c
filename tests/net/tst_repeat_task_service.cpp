// The service's recurring-bill templates through the client's calls: what it
// refuses, what it keeps on disk for a new service, and the runs it records.
#include "core/clock.h"
#include "model/repeat_task.h"
#include "net/api/repeat_task_api.h"
#include "net/parser/repeat_task_submit_bean.h"
#include "server/repeat_task_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Ann owns the templates and is the user init() signs in. Bo has a token of his own, so a test can
// switch to him and try Ann's ids.
const QString kAnn = QStringLiteral("8301");
const QString kBo = QStringLiteral("8302");

/// A daily spending template from `start`, as the editor sends it.
QJsonObject spending(const QString& start, QJsonValue end = QJsonValue())
{
    // The values agree with the rest of the test: book 6 is the one init() gives Ann, and the time
    // "9:5", without padding, is read as 9:05.
    const QJsonObject data{
        {QStringLiteral("start"), start},
        {QStringLiteral("end"), end},
        {QStringLiteral("repeat"), QJsonObject{{QStringLiteral("type"), QStringLiteral("day")},
                                               {QStringLiteral("value"), QJsonArray()}}},
        {QStringLiteral("bookid"), 6},
        {QStringLiteral("fromid"), -1},
        {QStringLiteral("cateid"), 31},
        {QStringLiteral("money"), 12.5},
        {QStringLiteral("fee"), 0},
        {QStringLiteral("time"), QStringLiteral("9:5")},
        {QStringLiteral("billflag"), 0},
    };
    // The null "id" asks for a new template; a number there means an edit of that template.
    // "userid" stays Ann's even when Bo submits the object.
    return QJsonObject{{QStringLiteral("id"), QJsonValue()},
                       {QStringLiteral("userid"), kAnn},
                       {QStringLiteral("type"), 0},
                       {QStringLiteral("data"), data}};
}

// The nested object comes out as a copy, so it has to be put back into the task after the change.
// The task is taken by value too, which leaves the caller's template as it was.
QJsonObject withData(QJsonObject task, const QString& key, const QJsonValue& value)
{
    QJsonObject data = task.value(QStringLiteral("data")).toObject();
    data.insert(key, value);
    task.insert(QStringLiteral("data"), data);
    return task;
}

} // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so each starts with a
// fresh clock, server and store. A test makes its own RepeatTaskService on the fixture's server,
// calls it through the client's RepeatTaskAPI and then looks at the service directly to see what
// was really kept.
class TestRepeatTaskService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<ServerStore> m_store;

    // Blocks until the client's coroutine has its answer, so the tests can read as plain
    // sequential code.
    APIResult submit(const QString& uid, const QJsonObject& task)
    {
        return QCoro::waitFor(RepeatTaskAPI().submit(uid, task));
    }

private Q_SLOTS:
    void init()
    {
        // Time stands at 3 June 2026, 10:00. A daily template from 1 June at 9:05 has then run on
        // 1, 2 and 3 June, which is where the three bills expected below come from. The clock
        // takes milliseconds, localTime() gives seconds.
        m_clock = std::make_unique<FakeClock>(localTime(2026, 6, 3, 10) * 1000);
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_store = std::make_unique<ServerStore>();
        QVERIFY(m_store->open(TestEnvironment::newFolder(QStringLiteral("repeat-store")) +
                              QStringLiteral("/s.db")));
        // The server gets a plain pointer and m_store keeps the ownership, so the store has to
        // outlive the server.
        m_fixture->server.setStore(m_store.get());
        m_fixture->server.addUser(kBo, QStringLiteral("tok-bo"));
        m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
        // The templates' book, Ann's.
        m_fixture->server.access().putBook(6, kAnn);
    }
    void cleanup()
    {
        // The server goes first because it still points to the store, and the clock goes last.
        m_fixture.reset();
        m_store.reset();
        m_clock.reset();
    }

    void refusesWhatCannotRun_data()
    {
        QTest::addColumn<QJsonObject>("task");
        // This template is accepted as it stands, as the next test shows, so a refused row can be
        // blamed on what the row changes.
        const QJsonObject ok = spending(QStringLiteral("2026-06-01"));
        QJsonObject badType = ok;
        badType.insert(QStringLiteral("type"), 4);
        QTest::newRow("unknown bill type") << badType;
        QTest::newRow("start is no date")
            << withData(ok, QStringLiteral("start"), QStringLiteral("2026-13-01"));
        QTest::newRow("weekly without days")
            << withData(ok, QStringLiteral("repeat"),
                        QJsonObject{{QStringLiteral("type"), QStringLiteral("week")},
                                    {QStringLiteral("value"), QJsonArray()}});
        QTest::newRow("no category") << withData(ok, QStringLiteral("cateid"), QJsonValue());
        QTest::newRow("negative money") << withData(ok, QStringLiteral("money"), -1);
        QTest::newRow("end before the start") << spending(
            QStringLiteral("2026-06-10"), QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-06-09")},
                                                      {QStringLiteral("count"), -1}});
        // "fromid" lies inside the data while the bill type lies at the top of the task, hence the
        // two ways of setting them. Both accounts end up as 3.
        QJsonObject transfer = withData(ok, QStringLiteral("fromid"), 3);
        transfer.insert(QStringLiteral("type"), 2);
        QTest::newRow("transfer into the same account") << withData(transfer, QStringLiteral("targetid"), 3);
        QJsonObject unknown = ok;
        // A number instead of null makes this an edit, and the fresh store holds no template with
        // that id.
        unknown.insert(QStringLiteral("id"), 123);
        QTest::newRow("an id nobody gave out") << unknown;
    }
    void refusesWhatCannotRun()
    {
        QFETCH(QJsonObject, task);
        RepeatTaskService service(m_fixture->server);
        QCOMPARE(submit(kAnn, task).ec, 1001);
        // The error code alone is not enough: a refused template must not have been kept either.
        QVERIFY(service.tasks(kAnn).isEmpty());
    }

    void onlyTheTokensUserIsServed()
    {
        RepeatTaskService service(m_fixture->server);
        // A "uid" that is not the token's user never reaches the service.
        QVERIFY(!submit(kBo, spending(QStringLiteral("2026-06-01"))).isSuccess());
        QVERIFY(service.tasks(kBo).isEmpty());
        // The same template is accepted under Ann's own uid, so the refusal above was about the
        // user and not about the template.
        const APIResult made = submit(kAnn, spending(QStringLiteral("2026-06-01")));
        QCOMPARE(made.ec, 200);
        const qint64 id = *made.dataAs<RepeatTaskSubmitBean>().task->taskId;
        // Bo signs in: Ann's template is not his to edit, pause or delete.
        m_fixture->signIn(kBo, QStringLiteral("tok-bo"));
        QJsonObject edit = spending(QStringLiteral("2026-06-01"));
        edit.insert(QStringLiteral("id"), id);
        QCOMPARE(submit(kBo, edit).ec, 1001);
        QCOMPARE(QCoro::waitFor(RepeatTaskAPI().toggle(kBo, id)).ec, 1001);
        QCOMPARE(QCoro::waitFor(RepeatTaskAPI().deleteTask(kBo, id)).ec, 1001);
        // Status 1 rules out both a pause and a delete: a paused template has 0, and a deleted one
        // gives an empty object, which would also read as 0.
        QCOMPARE(service.task(kAnn, id).value(QStringLiteral("status")).toInt(), 1);
    }

    void keepsTemplatesAndRunsForANewService()
    {
        // Both ids are needed after the first service is gone, so they live outside its block.
        qint64 id = 0;
        qint64 packId = 0;
        {
            RepeatTaskService service(m_fixture->server);
            // From 1 June to 3 June, daily: three runs, each a bill of the pack.
            const APIResult made = submit(kAnn, spending(QStringLiteral("2026-06-01")));
            QCOMPARE(made.ec, 200);
            const RepeatTaskSubmitBean bean = made.dataAs<RepeatTaskSubmitBean>();
            id = *bean.task->taskId;
            packId = *bean.task->packId;
            QCOMPARE(bean.task->count, std::optional<int>(3));
            QCOMPARE(bean.bills->size(), qsizetype(3));
            for (const Bill& bill : *bean.bills) {
                QCOMPARE(bill.packId, packId);
                QCOMPARE(bill.money, 12.5);
                QCOMPARE(bill.cateid, std::optional<qint64>(31));
            }
            // The first bill carries the time of its own run, 1 June at 9:05, and not the moment
            // of the submit on 3 June.
            QCOMPARE(bean.bills->constFirst().time, localTime(2026, 6, 1, 9) + 5 * 60);
            // Paused, nothing more runs.
            const APIResult paused = QCoro::waitFor(RepeatTaskAPI().toggle(kAnn, id));
            QCOMPARE(paused.ec, 200);
            QCOMPARE(paused.dataAs<RepeatTaskSubmitBean>().task->status, std::optional<int>(0));
        }
        // A new service reads what the store kept; a day later, resuming
        // records only the day of the resume.
        m_clock->setNowMs(localTime(2026, 6, 5, 10) * 1000);
        RepeatTaskService again(m_fixture->server);
        QCOMPARE(again.task(kAnn, id).value(QStringLiteral("status")).toInt(), 0);
        // Starting the service on a paused template adds nothing for the days that went by.
        QCOMPARE(again.bills(kAnn).size(), qsizetype(3));
        const APIResult resumed = QCoro::waitFor(RepeatTaskAPI().toggle(kAnn, id));
        QCOMPARE(resumed.ec, 200);
        const RepeatTaskSubmitBean bean = resumed.dataAs<RepeatTaskSubmitBean>();
        QCOMPARE(bean.task->status, std::optional<int>(1));
        QCOMPARE(bean.bills->size(), qsizetype(1));
        QCOMPARE(bean.task->count, std::optional<int>(4));
        // Another template gets ids after the kept ones.
        const APIResult next = submit(kAnn, spending(QStringLiteral("2026-07-01")));
        // The comparison is with the pack's id, so the new id has to lie beyond what was given to
        // packs as well as to templates.
        QVERIFY(*next.dataAs<RepeatTaskSubmitBean>().task->taskId > packId);
        // The start is still ahead of the clock, so nothing has run; the bills are then absent
        // altogether, not an empty list.
        QVERIFY(!next.dataAs<RepeatTaskSubmitBean>().bills);
        // The list gives the caller's templates.
        const APIResult listed = QCoro::waitFor(RepeatTaskAPI().list(kAnn, SortFilter(0, false)));
        QCOMPARE(listed.ec, 200);
        QCOMPARE(listed.dataAs<QList<RepeatTask>>().size(), qsizetype(2));
        // Deleted, it is gone for good.
        QCOMPARE(QCoro::waitFor(RepeatTaskAPI().deleteTask(kAnn, id)).ec, 200);
        // Another service has to read the store again, which shows that the delete reached it and
        // did not just change the memory of the running one. The July template is the one left.
        RepeatTaskService third(m_fixture->server);
        QVERIFY(third.task(kAnn, id).isEmpty());
        QCOMPARE(third.tasks(kAnn).size(), qsizetype(1));
    }

    void anEndByCountFinishesTheTemplate()
    {
        RepeatTaskService service(m_fixture->server);
        // The end is a count with a null date. The runs of 1 and 2 June use up the 2, so the one
        // of 3 June is not recorded although its time has passed, and the template is finished as
        // soon as it is submitted.
        const APIResult made = submit(
            kAnn, spending(QStringLiteral("2026-06-01"), QJsonObject{{QStringLiteral("date"), QJsonValue()},
                                                                     {QStringLiteral("count"), 2}}));
        const RepeatTaskSubmitBean bean = made.dataAs<RepeatTaskSubmitBean>();
        QCOMPARE(bean.bills->size(), qsizetype(2));
        QCOMPARE(bean.task->status, std::optional<int>(RepeatTask::kStatusFinished));
        // Resuming a finished template leaves it finished and records nothing.
        const APIResult toggled = QCoro::waitFor(RepeatTaskAPI().toggle(kAnn, *bean.task->taskId));
        QCOMPARE(toggled.dataAs<RepeatTaskSubmitBean>().task->status,
                 std::optional<int>(RepeatTask::kStatusFinished));
        QVERIFY(!toggled.dataAs<RepeatTaskSubmitBean>().bills);
    }
};

ZV_TEST_MAIN(TestRepeatTaskService)
#include "tst_repeat_task_service.moc"
