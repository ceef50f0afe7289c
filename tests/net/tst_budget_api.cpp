/*
 * Checks the budget list and save calls against a local test server: the path and fields sent, the
 * time zone offset in the header, and the budgets read from the reply. Most requests are rows of
 * one table, which is built once to name the rows and again for each run, with the row's index
 * linking the two. The offset and the refusal have tests of their own, as they need a fixed zone
 * and clock or an error reply.
 */
#include "model/budget/user_budget.h"
#include "model/filter/date_filter.h"
#include "net/api/budget_api.h"
#include "support/api_case.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/test_json.h"
#include "support/test_main.h"
#include "support/zone_guard.h"

#include <QJsonArray>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

const QString kUser = QStringLiteral("42");
// Too large for a double to hold exactly. Neighbouring doubles are 256 apart at this size, so a
// trip through one would turn the ending 123456 into 123392 and the comparisons would fail.
const qint64 kBook = 1710000000000123456LL;

QJsonObject budgetJson(qint64 id, int flag, double money)
{
    QJsonObject b = jsonObject("{'userid':'42','type':1,'typeinfo':'2024,3','createtime':1709251200}");
    b.insert("budgetid", id);
    b.insert("bookid", kBook);
    b.insert("flag", flag);
    b.insert("money", money);
    // Only a category budget names a category; a total budget goes without the field.
    if (flag == UserBudget::kFlagCategory)
        b.insert("cateid", 1710000000000000077LL);
    return b;
}

// The same two budgets as the client holds them. The total has the id 7, while the food budget has
// none, as before its first save.
QList<UserBudget> march()
{
    UserBudget total(kBook, UserBudget::kFlagTotal, 3000, UserBudget::kTypeMonth, "2024,3", kUser);
    total.budgetid = 7;
    UserBudget food(kBook, UserBudget::kFlagCategory, 800.5, UserBudget::kTypeMonth, "2024,3", kUser);
    food.cateid = 1710000000000000077LL;
    return {total, food};
}

// Called again for every row, so it must give the same cases in the same order each time.
QList<ApiCase> cases()
{
    const BudgetAPI api;
    const QString book = QString::number(kBook);
    const QString monthFlts = "{\"month\":\"2024,3\"}";
    // Shared by the cases that use the full reply. It checks the ids exactly and the order of the
    // two budgets.
    const auto twoBudgets = [](const APIResult& r) {
        const auto list = r.dataAs<QList<UserBudget>>();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).budgetid, std::optional<qint64>(7));
        QCOMPARE(list.at(0).bookid, kBook);
        QCOMPARE(list.at(1).cateid, std::optional<qint64>(1710000000000000077LL));
        QCOMPARE(list.at(1).money, 800.5);
    };
    // Four entries, of which the one with only a user id and the empty one must be dropped by the
    // parser, leaving two.
    const QJsonObject reply{{"list", QJsonArray{budgetJson(7, 1, 3000), jsonObject("{'userid':'42'}"),
                                                QJsonObject(), budgetJson(8, 2, 800.5)}}};

    QJsonArray sent;
    for (const UserBudget& b : march())
        sent.append(b.toJson());
    // Built with toJson() from the same budgets that are submitted, so the case checks that the
    // list is sent whole, in order and as compact JSON.
    const QString changelist = QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact));

    QList<ApiCase> out;
    out << ApiCase{"budget/list with range",
                   [=] { return api.list(kUser, kBook, DateFilter::create(2024, 3), QStringLiteral("m5")); },
                   "budget/list",
                   Fields{{"uid", kUser}, {"bookid", book}, {"flts", monthFlts}, {"range", "m5"}},
                   reply,
                   twoBudgets};
    // The list sends an empty range as an empty field and leaves the field out only for nullopt,
    // as in the next case. The save below leaves out an empty one too.
    out << ApiCase{"budget/list empty range still sent",
                   [=] { return api.list(kUser, kBook, DateFilter::create(2024, 3), QString()); },
                   "budget/list",
                   Fields{{"uid", kUser}, {"bookid", book}, {"flts", monthFlts}, {"range", ""}},
                   reply,
                   twoBudgets};
    // An empty user and book -1 are still sent as fields, and a reply without a list reads as an
    // empty list.
    out << ApiCase{"budget/list without range",
                   [=] { return api.list(QString(), -1, DateFilter::create(2024, 3), std::nullopt); },
                   "budget/list",
                   Fields{{"uid", ""}, {"bookid", "-1"}, {"flts", monthFlts}},
                   QJsonObject(),
                   [](const APIResult& r) { QVERIFY(r.dataAs<QList<UserBudget>>().isEmpty()); }};
    out << ApiCase{
        "budget/submitv2 with range",
        [=] { return api.submit(kUser, kBook, DateFilter::create(2024, 3), QStringLiteral("m5"), march()); },
        "budget/submitv2",
        Fields{{"uid", kUser},
               {"bookid", book},
               {"flts", monthFlts},
               {"changelist", changelist},
               {"range", "m5"}},
        reply,
        twoBudgets};
    // Month -1 stands for the whole year, so the filter becomes a year filter. Saving no budgets
    // still sends the field, as an empty array.
    out << ApiCase{
        "budget/submitv2 no budgets, empty range not sent",
        [=] { return api.submit(kUser, kBook, DateFilter::create(2024, -1), QString(), {}); },
        "budget/submitv2",
        Fields{{"uid", kUser}, {"bookid", book}, {"flts", "{\"year\":\"2024\"}"}, {"changelist", "[]"}},
        QJsonObject{{"list", QJsonArray()}},
        [](const APIResult& r) {
            // An empty list in the reply is still data: the result holds a list with nothing in it
            // rather than no value at all.
            QVERIFY(r.data.isValid());
            QVERIFY(r.dataAs<QList<UserBudget>>().isEmpty());
        }};
    return out;
}

} // namespace

class TestBudgetApi : public QObject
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

    void actions_data() { addApiCaseRows(cases()); }
    void actions()
    {
        QFETCH(int, index);
        // The index comes from the rows added by actions_data(), which numbered this same table.
        runApiCase(*m_fixture, cases().at(index));
    }

    /// The list asks with the offset of the period's first local midnight,
    /// which differs from today's while daylight-saving time is in force;
    /// the save sends today's.
    void offsetOfThePeriod_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("flts");
        QTest::addColumn<QByteArray>("offset");
        // The year begins on 1 January, in winter time: 5 hours behind UTC, or -18000 seconds.
        // August begins in summer time, 4 hours behind, or -14400.
        QTest::newRow("year") << 2024 << -1 << "{\"year\":\"2024\"}" << QByteArray("-18000");
        QTest::newRow("winter month") << 2024 << 2 << "{\"month\":\"2024,2\"}" << QByteArray("-18000");
        QTest::newRow("summer month") << 2024 << 8 << "{\"month\":\"2024,8\"}" << QByteArray("-14400");
        // 10 March 2024 changes at 02:00: its first midnight is still winter.
        QTest::newRow("month of the change") << 2024 << 3 << "{\"month\":\"2024,3\"}" << QByteArray("-18000");
    }
    void offsetOfThePeriod()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, flts);
        QFETCH(QByteArray, offset);
        // Set before the clock, because the noon given there is local time and has to be read in
        // this zone.
        ZoneGuard zone("America/New_York");
        FakeClock clock;
        // A day in July makes today's offset -14400, so the winter rows can tell the period's
        // offset from today's.
        clock.setNow(QDateTime(QDate(2024, 7, 15), QTime(12, 0)));

        const DateFilter filter = DateFilter::create(year, month);
        m_fixture->server.setReply("budget", "list", ServerReply::ok());
        QCOMPARE(QCoro::waitFor(BudgetAPI().list(kUser, kBook, filter, std::nullopt)).ec,
                 std::optional<int>(200));
        ServerRequest sent = m_fixture->server.lastRequest();
        // An empty rejection means that the server accepted the request itself, so the fields and
        // the header below are worth comparing.
        QCOMPARE(sent.rejection, QString());
        QCOMPARE(sent.field("flts"), flts);
        QCOMPARE(sent.header("timezoneoffset"), offset);

        m_fixture->server.setReply("budget", "submitv2", ServerReply::ok());
        QCOMPARE(QCoro::waitFor(BudgetAPI().submit(kUser, kBook, filter, std::nullopt, {})).ec,
                 std::optional<int>(200));
        sent = m_fixture->server.lastRequest();
        QCOMPARE(sent.rejection, QString());
        // The same value in every row, including the winter ones, because saving uses the offset
        // of 15 July.
        QCOMPARE(sent.header("timezoneoffset"), QByteArray("-14400"));
    }

    void refusalReachesCaller()
    {
        // The server's own code must reach the caller unchanged, with no budgets in the result
        // although two were submitted.
        m_fixture->server.setReply("budget", "submitv2", ServerReply::error(3001, "Closed period"));
        const APIResult result = QCoro::waitFor(
            BudgetAPI().submit(kUser, kBook, DateFilter::create(2024, 3), std::nullopt, march()));
        QCOMPARE(result.ec, std::optional<int>(3001));
        QVERIFY(result.dataAs<QList<UserBudget>>().isEmpty());
    }

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
};

ZV_TEST_MAIN(TestBudgetApi)
#include "tst_budget_api.moc"
