/*
 * Checks what the reimbursement calls of BaoxiaoAPI send and how their replies are read. cases()
 * is a table in which a row holds a call, the expected path and form fields, the reply data to
 * serve and a check of the parsed result. actions_data() makes a test row per entry and actions()
 * builds the table again and picks the entry by index, so the table must come out in the same
 * order each time. A separate test covers a successful reply that carries no data.
 */
#include "model/asset.h"
#include "model/bill.h"
#include "net/api/baoxiao_api.h"
#include "net/parser/baoxiao_result.h"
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

// The id is inserted as a 64-bit integer after the shared fields, so callers can vary it without
// repeating the JSON text.
QJsonObject billJson(qint64 id)
{
    QJsonObject b = jsonObject("{'type':0,'status':1,'time':1700000000,'userid':'42','money':12.5}");
    b.insert("id", id);
    return b;
}

// 2024-03-01 08:00:00.999 UTC.
QDateTime reimbursedAt()
{
    // The 999 milliseconds are there on purpose: bxtime is expected as 1709280000, so the time is
    // cut to whole seconds. Rounding would give 1709280001.
    return QDateTime::fromMSecsSinceEpoch(1709280000999LL);
}

QList<ApiCase> cases()
{
    const BaoxiaoAPI api;
    const QJsonObject parts =
        jsonObject("{'1710000000000123456':{'money':30.5},'7':{'curr':{'ss':'USD','sv':2}}}");
    // The v field is compared as text. QJsonObject keeps its keys sorted as strings, so the long
    // id comes before "7" and the compact form is predictable.
    const QString partsText =
        "{\"1710000000000123456\":{\"money\":30.5},\"7\":{\"curr\":{\"ss\":\"USD\",\"sv\":2}}}";
    QList<ApiCase> out;
    // A real account id is sent as did. The reply mixes a good bill with one whose id is text, and
    // the check expects the bad one dropped and the other kept.
    out << ApiCase{"baoxiao/baoxiao into an account",
                   [=] { return api.baoxiao(kUser, 42, reimbursedAt(), parts); },
                   "baoxiao/baoxiao",
                   Fields{{"uid", kUser}, {"v", partsText}, {"did", "42"}, {"bxtime", "1709280000"}},
                   QJsonObject{{"asset", jsonObject("{'id':42,'userid':'42','name':'Cash','icon':'c','money':"
                                                    "100,'incount':1,'type':1,'stype':11}")},
                               {"bills", QJsonArray{billJson(5), jsonObject("{'id':'bad'}")}}},
                   [](const APIResult& r) {
                       const auto result = r.dataAs<BaoxiaoResult>();
                       QVERIFY(result.asset);
                       QCOMPARE(result.asset->assetId, qint64(42));
                       QCOMPARE(result.bills.size(), 1);
                       QCOMPARE(result.bills.at(0).id, qint64(5));
                   }};
    // With -1 there is no did field at all. An empty reply object still gives a valid result, with
    // no asset and no bills.
    out << ApiCase{"baoxiao/baoxiao without account",
                   [=] { return api.baoxiao(kUser, -1, reimbursedAt(), parts); },
                   "baoxiao/baoxiao",
                   Fields{{"uid", kUser}, {"v", partsText}, {"bxtime", "1709280000"}},
                   QJsonObject(),
                   [](const APIResult& r) {
                       QVERIFY(r.data.isValid());
                       const auto result = r.dataAs<BaoxiaoResult>();
                       QVERIFY(!result.asset);
                       QVERIFY(result.bills.isEmpty());
                   }};
    // Account 0 counts as no account, just like -1, and empty parts are still sent, as "{}".
    out << ApiCase{"baoxiao/baoxiao account 0",
                   [=] { return api.baoxiao(kUser, 0, reimbursedAt(), {}); },
                   "baoxiao/baoxiao",
                   Fields{{"uid", kUser}, {"v", "{}"}, {"bxtime", "1709280000"}},
                   QJsonObject(),
                   [](const APIResult& r) { QVERIFY(r.data.isValid()); }};
    // The ids travel as ready-made JSON text, passed on unchanged. The reply differs from the
    // request, so the check proves that the result comes from the reply's list.
    out << ApiCase{"baoxiao/cancelbaoxiao",
                   [=] { return api.cancelBaoXiao(kUser, "[5,1710000000000123456]"); },
                   "baoxiao/cancelbaoxiao",
                   Fields{{"uid", kUser}, {"v", "[5,1710000000000123456]"}},
                   QJsonObject{{"list", QJsonArray{5, 6}}},
                   [](const APIResult& r) {
                       QCOMPARE(r.dataAs<QList<qint64>>(), (QList<qint64>{5, 6}));
                   }};
    out << ApiCase{"baoxiao/upgradev2",   [=] { return api.upgradeV2(kUser); },
                   "baoxiao/upgradev2",   Fields{{"uid", kUser}},
                   QJsonObject{{"v", 1}}, [](const APIResult& r) { QCOMPARE(r.data.toLongLong(), 1); }};
    return out;
}

} // namespace

class TestBaoxiaoApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        // A failed QVERIFY in init makes Qt Test skip the test function, so no case runs against a
        // server that didn't start.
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
        runApiCase(*m_fixture, cases().at(index));
    }

    void reimbursementWithoutDataIsNone()
    {
        // Unlike the empty object in the table, this reply has no data part. The call still counts
        // as successful with code 200, but the result's data is invalid, so callers must check it
        // before reading.
        m_fixture->server.setReply("baoxiao", "baoxiao", ServerReply::okWithoutData());
        const APIResult result = QCoro::waitFor(BaoxiaoAPI().baoxiao(kUser, 42, reimbursedAt(), {}));
        QCOMPARE(result.ec, std::optional<int>(200));
        QVERIFY(!result.data.isValid());
    }

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
};

ZV_TEST_MAIN(TestBaoxiaoApi)
#include "tst_baoxiao_api.moc"
