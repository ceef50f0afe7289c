/*
 * Checks ImportAPI from the client's side, with a local server answering from prepared replies. A
 * table built by cases() pairs each call with the path and form fields it must send, a reply, and
 * checks on the parsed result; actions() runs one row of it at a time. The remaining tests cover
 * replies with missing data, an error passed to a callback, and time-outs. A new signed-in fixture
 * serves each row, while the length of a client second is shared static state that cleanup() puts
 * back.
 */
#include "core/app_helper.h"
#include "i18n/s.h"
#include "model/category.h"
#include "model/import_pack.h"
#include "model/import_platform.h"
#include "net/api/import_api.h"
#include "net/http_client.h"
#include "net/parser/import_result.h"
#include "support/api_case.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonArray>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

const QString kUser = QStringLiteral("42");
// Too large for a double, which steps by 256 at this size and would turn it into
// 1710000000000123392. Any detour through floating point in sending or parsing therefore fails the
// exact comparisons below.
const qint64 kPackId = 1710000000000123456LL;
// One time-out second lasts this many milliseconds in the time-out tests.
constexpr int kTestSecondMs = 60;

QJsonObject packJson()
{
    // The id is added as a qint64 instead of being written into the text, so the value compared
    // later is the constant itself.
    QJsonObject p = jsonObject("{'name':'wx.csv','count':2,'billlist':[]}");
    p.insert("id", kPackId);
    return p;
}

QList<ApiCase> cases()
{
    const ImportAPI api;
    // For calls whose reply carries nothing to parse. A failing QVERIFY here leaves only the
    // lambda, not the test function that called it.
    const auto noData = [](const APIResult& r) { QVERIFY(!r.data.isValid()); };
    QList<ApiCase> out;
    // The call lambdas copy api, since they run after cases() has returned and its local object is
    // gone.
    out << ApiCase{"import/platforms",
                   [=] { return api.platforms(kUser); },
                   "import/platforms",
                   Fields{{"uid", kUser}},
                   QJsonObject{{"list", QJsonArray{jsonObject("{'name':'WeChat','id':3}")}}},
                   [](const APIResult& r) {
                       const auto all = r.dataAs<QList<ImportPlatform>>();
                       QCOMPARE(all.size(), 1);
                       QCOMPARE(all.at(0).id, std::optional<qint64>(3));
                       QCOMPARE(all.at(0).name, std::optional<QString>("WeChat"));
                       // A key missing from the reply stays an empty optional; it does not become
                       // an empty string.
                       QCOMPARE(all.at(0).icon, std::optional<QString>());
                   }};
    out << ApiCase{"import/submitfile with account",
                   [=] { return api.submit(kUser, 12, "key/1.csv", "1.csv", 3, 77); },
                   "import/submitfile",
                   Fields{{"uid", kUser},
                          {"bookid", "12"},
                          {"v", "key/1.csv"},
                          {"pt", "3"},
                          {"filename", "1.csv"},
                          {"assetid", "77"}},
                   QJsonObject{{"pack", packJson()}},
                   [](const APIResult& r) {
                       QCOMPARE(r.dataAs<ImportPack>().id, kPackId);
                       QCOMPARE(r.dataAs<ImportPack>().count, qint64(2));
                   }};
    // The two -1 arguments are treated differently: the book is still sent as "-1", while assetid
    // is left out of the form altogether.
    out << ApiCase{"import/submitfile no book, no account",
                   [=] { return api.submit(kUser, -1, "k", "a.xlsx", 3, -1); },
                   "import/submitfile",
                   Fields{{"uid", kUser}, {"bookid", "-1"}, {"v", "k"}, {"pt", "3"}, {"filename", "a.xlsx"}},
                   QJsonObject{{"pack", packJson()}},
                   [](const APIResult& r) { QCOMPARE(r.dataAs<ImportPack>().id, kPackId); }};
    // An empty data object is enough for this call: the result is valid and simply has no
    // categories. confirmationWithoutDataFails() covers a reply with no data at all.
    out << ApiCase{"import/confirmresult cancel",
                   [=] { return api.confirmResult(kUser, kPackId, false); },
                   "import/confirmresult",
                   Fields{{"uid", kUser}, {"v", "false"}, {"did", "1710000000000123456"}},
                   QJsonObject(),
                   [](const APIResult& r) {
                       QVERIFY(r.data.isValid());
                       QVERIFY(r.dataAs<ImportResult>().cates.isEmpty());
                   }};
    // Of the three categories in the reply, the empty one and "x" have no id and are dropped, so
    // only id 9 comes through.
    out << ApiCase{"import/confirmresult confirm",
                   [=] { return api.confirmResult(kUser, kPackId, true); },
                   "import/confirmresult",
                   Fields{{"uid", kUser}, {"v", "true"}, {"did", "1710000000000123456"}},
                   QJsonObject{{"cates", QJsonArray{QJsonObject(), jsonObject("{'name':'x','type':0}"),
                                                    jsonObject("{'id':9,'name':'Tea','type':0}")}}},
                   [](const APIResult& r) {
                       const auto cates = r.dataAs<ImportResult>().cates;
                       QCOMPARE(cates.size(), 1);
                       QCOMPARE(cates.at(0).id, std::optional<qint64>(9));
                   }};
    out << ApiCase{"import/packs",
                   [=] { return api.packs(kUser); },
                   "import/packs",
                   Fields{{"uid", kUser}},
                   QJsonObject{{"list", QJsonArray{packJson()}}},
                   [](const APIResult& r) {
                       const auto packs = r.dataAs<QList<ImportPack>>();
                       QCOMPARE(packs.size(), 1);
                       QCOMPARE(packs.at(0).id, kPackId);
                   }};
    out << ApiCase{"import/deletepack",
                   [=] { return api.deletePack(kUser, kPackId); },
                   "import/deletepack",
                   Fields{{"uid", kUser}, {"did", "1710000000000123456"}},
                   {},
                   noData};
    return out;
}

} // namespace

class TestImportApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Runs before every data row, so replies and toasts of one row cannot reach the next. The
        // server must be up before the sign-in.
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, QStringLiteral("tok-42"));
    }
    void cleanup()
    {
        // The setting is static and outlives the fixture. Restoring it here also covers a
        // timeOuts() row that stopped at a failed check.
        HttpClient::setMsPerSecondForTests(1000);
        m_fixture.reset();
    }

    void actions_data()
    {
        addApiCaseRows(cases());
    }
    void actions()
    {
        QFETCH(int, index);
        // The row holds only an index, so cases() is built again here. That works because it gives
        // the same list in the same order on each call.
        runApiCase(*m_fixture, cases().at(index));
    }

    void parsedPackRequired_data()
    {
        // Tells a reply without any data from one whose data lacks a usable pack; in the first row
        // the data column is not used.
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("no data") << false << QJsonObject();
        QTest::newRow("no pack") << true << jsonObject("{'count':2}");
        QTest::newRow("pack null") << true << jsonObject("{'pack':null}");
    }
    void parsedPackRequired()
    {
        QFETCH(bool, withData);
        QFETCH(QJsonObject, data);
        m_fixture->server.setReply("import", "submitfile",
                                   withData ? ServerReply::ok(data) : ServerReply::okWithoutData());
        const APIResult result = QCoro::waitFor(ImportAPI().submit(kUser, 12, "k", "a.csv", 3, -1));
        // The server answered with success, yet a submission without a pack counts as a failure:
        // no result data, and exactly one toast with the general network message.
        QCOMPARE(result.ec, std::optional<int>(-1));
        QVERIFY(!result.data.isValid());
        QCOMPARE(m_fixture->toasts.texts().size(), 1);
        QVERIFY(m_fixture->toasts.texts().at(0).startsWith(S::network_error_common()));
    }

    void confirmationWithoutDataFails()
    {
        m_fixture->server.setReply("import", "confirmresult", ServerReply::okWithoutData());
        const APIResult result = QCoro::waitFor(ImportAPI().confirmResult(kUser, kPackId, true));
        QCOMPARE(result.ec, std::optional<int>(-1));
    }

    void repeatedFileGoesToTheCallback()
    {
        // The server's own code 8001 is nested in the reply; both the callback and the result see
        // 8888 instead. As the callback returns true, no toast appears, but the caller still gets
        // the failure.
        m_fixture->server.setReply("import", "submitfile", ServerReply::nested(8001, "imported before"));
        std::optional<int> seenCode;
        const auto onError = [&seenCode](std::optional<int> code, const std::optional<QString>&) {
            seenCode = code;
            return true;
        };
        const APIResult result = QCoro::waitFor(ImportAPI().submit(kUser, 12, "k", "a.csv", 3, -1, onError));
        QCOMPARE(seenCode, std::optional<int>(8888));
        QCOMPARE(result.ec, std::optional<int>(8888));
        QCOMPARE(m_fixture->toasts.texts(), QStringList());
    }

    // Time-outs, with one second shortened to kTestSecondMs: the two calls
    // that wait for the server's parsing allow 60 seconds, the others the
    // client's default of 25.
    void timeOuts_data()
    {
        // The delays lie on both sides of each limit. At 60 ms a second, the 60 second limit is
        // 3600 ms, so 50 s (3000 ms) passes and 70 s (4200 ms) does not. The default limit is 1500
        // ms, between 20 s (1200 ms) and 30 s (1800 ms).
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answerAfterSec");
        QTest::addColumn<bool>("answered");
        QTest::newRow("upload answered after 30 s") << "submitfile" << 30 << true;
        QTest::newRow("upload answered after 50 s") << "submitfile" << 50 << true;
        QTest::newRow("upload answered after 70 s") << "submitfile" << 70 << false;
        QTest::newRow("confirmation answered after 50 s") << "confirmresult" << 50 << true;
        QTest::newRow("confirmation answered after 70 s") << "confirmresult" << 70 << false;
        QTest::newRow("default call answered after 20 s") << "packs" << 20 << true;
        QTest::newRow("default call answered after 30 s") << "packs" << 30 << false;
    }
    void timeOuts()
    {
        QFETCH(QString, action);
        QFETCH(int, answerAfterSec);
        QFETCH(bool, answered);
        HttpClient::setMsPerSecondForTests(kTestSecondMs);
        // Outside the network peak period, where time-outs are shown.
        FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)).toMSecsSinceEpoch());
        resetNetworkPeakPeriod();
        // A submission needs a pack in its reply; without one the rows answered in time would fail
        // for that reason. The other two calls accept an empty object.
        const QJsonObject data = action == "submitfile" ? QJsonObject{{"pack", packJson()}} : QJsonObject();
        m_fixture->server.setReply("import", action,
                                   ServerReply::ok(data).after(answerAfterSec * kTestSecondMs));
        const ImportAPI api;
        APIResult result;
        if (action == "submitfile")
            result = QCoro::waitFor(api.submit(kUser, 12, "k", "a.csv", 3, -1));
        else if (action == "confirmresult")
            result = QCoro::waitFor(api.confirmResult(kUser, kPackId, true));
        else
            result = QCoro::waitFor(api.packs(kUser));
        // Done before the checks, because a failed QCOMPARE returns at once and would skip it.
        resetNetworkPeakPeriod();
        // Other failures give -1 too, so the toast text below is what proves that a time-out was
        // the cause.
        QCOMPARE(result.ec, std::optional<int>(answered ? 200 : -1));
        const QStringList expected =
            answered ? QStringList{} : QStringList{S::network_error_timeout() + "(type=receiveTimeout)"};
        QCOMPARE(m_fixture->toasts.texts(), expected);
    }

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
};

ZV_TEST_MAIN(TestImportApi)
#include "tst_import_api.moc"
