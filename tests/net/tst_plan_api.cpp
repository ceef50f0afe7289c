/*
 * Checks the requests sent by the installment and repeat task APIs and the objects built from the
 * replies. cases() holds the table: for each call its path, form fields, reply data and a check on
 * the result. actions_data() makes test rows from it and actions() runs the case picked by a row's
 * index. The remaining tests cover confirmed saves whose reply has no data or no record. Each test
 * gets a new fixture with the same user signed in.
 */
#include "i18n/s.h"
#include "model/bill.h"
#include "model/filter/sort_filter.h"
#include "model/installment.h"
#include "model/repeat_task.h"
#include "net/api/installment_api.h"
#include "net/api/repeat_task_api.h"
#include "net/parser/installment_submit_bean.h"
#include "net/parser/repeat_task_submit_bean.h"
#include "support/api_case.h"
#include "support/api_test_fixture.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonArray>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

const QString kUser = QStringLiteral("42");
// Doubles near this value are 256 apart, so a trip through one would turn it into
// 1710000000000123392. The cases that compare ids or expect them as text would then fail.
const qint64 kBigId = 1710000000000123456LL;

QJsonObject billJson(qint64 id)
{
    QJsonObject b = jsonObject("{'type':0,'status':1,'time':1700000000,'userid':'42','money':12.5}");
    b.insert("id", id);
    return b;
}

QJsonObject planJson()
{
    QJsonObject p = jsonObject("{'name':'Phone','status':1,'totalcount':12,'money':900}");
    p.insert("id", kBigId);
    return p;
}

// Unlike a plan from Installment::newInstance(), this one has an id and no data object, so the
// submitted JSON shows the id as a number and data as null.
Installment phonePlan()
{
    Installment p;
    p.dataId = kBigId;
    p.name = QStringLiteral("Phone");
    p.totalCount = 12;
    p.money = 900;
    return p;
}

QJsonObject taskJson()
{
    QJsonObject t = jsonObject("{'type':0,'status':1,'data':{'repeat':{'type':'month','value':[1]}}}");
    t.insert("id", kBigId);
    return t;
}

// The table is built anew for the rows and again for each run, and only an index links the two.
// The content and order must therefore be the same on each call.
QList<ApiCase> cases()
{
    // The calls run after this function has returned, so the lambdas capture these objects by
    // value; capturing them by reference would leave the references dangling.
    const InstallmentAPI plans;
    const RepeatTaskAPI tasks;
    const auto noData = [](const APIResult& r) { QVERIFY(!r.data.isValid()); };
    // The sort text holds the filter's first argument and then its flag as 1 or 0: SortFilter(2,
    // true) gives "2,1" and SortFilter(0, false) gives "0,0".
    const QString sortText = "{\"sort\":\"2,1\"}";
    QList<ApiCase> out;
    out << ApiCase{"installment/list",
                   [=] { return plans.list(kUser, SortFilter(2, true)); },
                   "installment/list",
                   Fields{{"uid", kUser}, {"flts", sortText}},
                   QJsonObject{{"list", QJsonArray{planJson()}}},
                   [](const APIResult& r) {
                       const auto all = r.dataAs<QList<Installment>>();
                       QCOMPARE(all.size(), 1);
                       QCOMPARE(all.at(0).dataId, std::optional<qint64>(kBigId));
                   }};
    out << ApiCase{
        "installment/submit without bills",
        [=] {
            // A new plan goes out with a null id, and fields nobody set are still written as null
            // or 0, not left out. Its data object is filled with defaults, so changing a default
            // in the model changes this expected text.
            Installment p = Installment::newInstance();
            p.name = QStringLiteral("Phone");
            return plans.submit(kUser, p);
        },
        "installment/submit",
        Fields{{"uid", kUser},
               {"v", "{\"id\":null,\"name\":\"Phone\",\"userid\":null,\"assetid\":null,\"type\":1,"
                     "\"starttime\":0,\"updatetime\":0,\"createtime\":0,\"totalcount\":0,\"count\":0,"
                     "\"totalmoney\":0,\"totalfee\":0,\"money\":0,\"fee\":0,\"status\":1,\"packid\":null,"
                     "\"incount\":1,\"data\":{\"cateid\":null,\"remark\":null,\"images\":null,"
                     "\"feetype\":\"ave\",\"lefttype\":\"first\",\"category\":\"null\",\"asset\":null,"
                     "\"billflag\":0}}"}},
        QJsonObject{{"install", planJson()}},
        [](const APIResult& r) {
            const auto bean = r.dataAs<InstallmentSubmitBean>();
            QVERIFY(bean.install);
            QCOMPARE(bean.install->dataId, std::optional<qint64>(kBigId));
            // The reply has no bills key, so the optional stays unset. The next case sends an
            // empty array and expects a set but empty list; the two must not be merged.
            QVERIFY(!bean.bills);
        }};
    out << ApiCase{"installment/submit with empty bills",
                   [=] { return plans.submit(kUser, phonePlan()); },
                   "installment/submit",
                   Fields{{"uid", kUser},
                          {"v", "{\"id\":1710000000000123456,\"name\":\"Phone\",\"userid\":null,"
                                "\"assetid\":null,\"type\":1,\"starttime\":0,\"updatetime\":0,"
                                "\"createtime\":0,\"totalcount\":12,\"count\":0,\"totalmoney\":0,"
                                "\"totalfee\":0,\"money\":900,\"fee\":0,\"status\":1,\"packid\":null,"
                                "\"incount\":1,\"data\":null}"}},
                   QJsonObject{{"install", planJson()}, {"bills", QJsonArray()}},
                   [](const APIResult& r) {
                       const auto bean = r.dataAs<InstallmentSubmitBean>();
                       QVERIFY(bean.bills);
                       QVERIFY(bean.bills->isEmpty());
                   }};
    // The id travels as decimal text in did, and the result carries no data, which noData checks.
    out << ApiCase{"installment/delete",
                   [=] { return plans.deletePlan(kUser, kBigId); },
                   "installment/delete",
                   Fields{{"uid", kUser}, {"did", "1710000000000123456"}},
                   {},
                   noData};
    // This list call also sends a page field, fixed at "0" here, which the installment list does
    // not have.
    out << ApiCase{"repeat_task/list",
                   [=] { return tasks.list(kUser, SortFilter(2, true)); },
                   "repeat_task/list",
                   Fields{{"uid", kUser}, {"page", "0"}, {"flts", sortText}},
                   QJsonObject{{"list", QJsonArray{taskJson()}}},
                   [](const APIResult& r) {
                       const auto all = r.dataAs<QList<RepeatTask>>();
                       QCOMPARE(all.size(), 1);
                       QCOMPARE(all.at(0).taskId, std::optional<qint64>(kBigId));
                   }};
    // With no tasks in the reply, reading the result as a list must still work and give an empty
    // one.
    out << ApiCase{"repeat_task/list descending",
                   [=] { return tasks.list(kUser, SortFilter(0, false)); },
                   "repeat_task/list",
                   Fields{{"uid", kUser}, {"page", "0"}, {"flts", "{\"sort\":\"0,0\"}"}},
                   {},
                   [](const APIResult& r) { QVERIFY(r.dataAs<QList<RepeatTask>>().isEmpty()); }};
    out << ApiCase{
        "repeat_task/submit",
        [=] { return tasks.submit(kUser, jsonObject("{'type':0}")); },
        "repeat_task/submit",
        Fields{{"uid", kUser}, {"v", "{\"type\":0}"}},
        QJsonObject{{"task", taskJson()}, {"bills", QJsonArray{billJson(5), jsonObject("{'id':'x'}")}}},
        [](const APIResult& r) {
            const auto bean = r.dataAs<RepeatTaskSubmitBean>();
            QVERIFY(bean.task);
            QCOMPARE(bean.task->taskId, std::optional<qint64>(kBigId));
            QVERIFY(bean.bills);
            QCOMPARE(bean.bills->size(), 1);
            QCOMPARE(bean.bills->at(0).id, qint64(5));
        }};
    out << ApiCase{"repeat_task/toggle",
                   [=] { return tasks.toggle(kUser, kBigId); },
                   "repeat_task/toggle",
                   Fields{{"uid", kUser}, {"did", "1710000000000123456"}},
                   QJsonObject{{"task", taskJson()}, {"bills", QJsonArray{billJson(6), billJson(7)}}},
                   [](const APIResult& r) {
                       const auto bean = r.dataAs<RepeatTaskSubmitBean>();
                       QVERIFY(bean.task);
                       // If bills were unset, value_or() would give a size of 0 and a plain
                       // mismatch, where reading the optional directly would be undefined.
                       QCOMPARE(bean.bills.value_or(QList<Bill>()).size(), 2);
                   }};
    out << ApiCase{"repeat_task/delete",
                   [=] { return tasks.deleteTask(kUser, kBigId); },
                   "repeat_task/delete",
                   Fields{{"uid", kUser}, {"did", "1710000000000123456"}},
                   {},
                   noData};
    return out;
}

} // namespace

class TestPlanApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, QStringLiteral("tok-42"));
    }
    void cleanup() { m_fixture.reset(); }

    void actions_data()
    {
        addApiCaseRows(cases());
    }
    void actions()
    {
        QFETCH(int, index);
        // The row holds just the index because a case contains lambdas; the case itself is fetched
        // again here.
        runApiCase(*m_fixture, cases().at(index));
    }

    // A save that the server confirms without saying what it saved leaves the
    // editor nothing to store: it is a failure, not an empty success.
    void saveWithoutDataFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("installment/submit") << "installment/submit";
        QTest::newRow("repeat_task/submit") << "repeat_task/submit";
        QTest::newRow("repeat_task/toggle") << "repeat_task/toggle";
    }
    void saveWithoutDataFails()
    {
        QFETCH(QString, path);
        // setReply() takes the two halves of the path separately, so "installment/submit" becomes
        // "installment" and "submit".
        const QStringList parts = path.split('/');
        m_fixture->server.setReply(parts.at(0), parts.at(1), ServerReply::okWithoutData());
        APIResult result;
        if (path == "installment/submit")
            result = QCoro::waitFor(InstallmentAPI().submit(kUser, phonePlan()));
        else if (path == "repeat_task/submit")
            result = QCoro::waitFor(RepeatTaskAPI().submit(kUser, taskJson()));
        else
            result = QCoro::waitFor(RepeatTaskAPI().toggle(kUser, kBigId));
        // The result has code -1 and not the 200 of a successful save, so callers that look at ec
        // alone also see the failure.
        QCOMPARE(result.ec, std::optional<int>(-1));
        QVERIFY(!result.data.isValid());
    }

    // Here the reply does have data, though neither a task nor bills in it. That still counts as
    // success with code 200, so callers have to check bean.task before they store anything.
    void saveReplyWithoutRecord()
    {
        m_fixture->server.setReply("repeat_task", "submit",
                                   ServerReply::ok(QJsonObject{{"bills", QJsonValue::Null}}));
        const APIResult result = QCoro::waitFor(RepeatTaskAPI().submit(kUser, taskJson()));
        QCOMPARE(result.ec, std::optional<int>(200));
        const auto bean = result.dataAs<RepeatTaskSubmitBean>();
        QVERIFY(!bean.task);
        QVERIFY(!bean.bills);
    }

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
};

ZV_TEST_MAIN(TestPlanApi)
#include "tst_plan_api.moc"
