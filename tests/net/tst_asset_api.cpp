/*
 * Checks the asset and asset line calls against a local test server, mostly through one table.
 * Each row of cases() holds a call, the path and form fields it must send, the reply data and a
 * check of the decoded result; actions() runs the rows one by one. The separate tests below cover
 * what the table does not: signed-out calls, replies without usable data, server refusals and a
 * call nobody waits for. Results arrive as an APIResult, with the code in ec and the typed payload
 * behind dataAs().
 */
#include "i18n/s.h"
#include "model/asset.h"
#include "model/asset_delete_check.h"
#include "model/asset_snapshot.h"
#include "model/asset_type_wrapper.h"
#include "model/bank.h"
#include "net/api/asset_api.h"
#include "net/api/asset_line_api.h"
#include "net/api/submit_asset_wrapper.h"
#include "support/api_case.h"
#include "support/api_test_fixture.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

// Serves both as the signed-in user and as the uid argument, so the two agree in every row.
const QString kUser = QStringLiteral("42");

QJsonObject assetJson(qint64 id)
{
    QJsonObject a = jsonObject("{'userid':'42','name':'Cash','icon':'c','money':10.5,'incount':1,'type':1,"
                               "'stype':12}");
    // Added as a qint64 so that a 19-digit id keeps all its digits.
    a.insert("id", id);
    return a;
}

Asset asset(qint64 id)
{
    // Dereferenced unchecked, so assetJson() must keep every member that Asset::fromJson() needs.
    return *Asset::fromJson(assetJson(id));
}

QJsonObject list(const QJsonArray& items)
{
    return QJsonObject{{"list", items}};
}

// Gives the one-line text that JSON form fields are compared with. Only arrays and objects make
// sense here: any other value would come out as "{}".
QString compact(const QJsonValue& v)
{
    return v.isArray() ? QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact))
                       : QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

const QJsonObject kSnapshot =
    jsonObject("{'dataid':'720260131','userid':'42','assetid':7,'time':1769788800,'value':12.5}");

// Called once to name the rows and again for each row that runs. Rows are found by index, so every
// call must build the same list in the same order.
QList<ApiCase> cases()
{
    // The lambdas capture these by value with [=], because they run after this function has
    // returned.
    const AssetAPI api;
    const AssetLineAPI line;
    // Far above 2^53, where a double stops holding every integer: passing through one would turn
    // this id into 1710000000000123392.
    const qint64 bigId = 1710000000000123456LL;
    QList<ApiCase> out;
    // The unreadable entry sits in the middle, so finding bigId at index 1 shows that reading goes
    // on after it.
    out << ApiCase{"asset/list",
                   [=] { return api.list(kUser, 2); },
                   "asset/list",
                   Fields{{"uid", kUser}, {"status", "2"}},
                   list({assetJson(7), QJsonObject{{"id", "x"}}, assetJson(bigId)}),
                   [=](const APIResult& r) {
                       const auto assets = r.dataAs<QList<Asset>>();
                       QCOMPARE(assets.size(), 2); // the unreadable entry is left out
                       QCOMPARE(assets.at(0).assetId, qint64(7));
                       QCOMPARE(assets.at(1).assetId, bigId);
                   }};
    // A status of 0 must still be sent, not dropped as if it were a default.
    out << ApiCase{
        "asset/listloan status 0", [=] { return api.listLoan(kUser, Asset::kSTypeDebt, 0); },
        "asset/listloan",          Fields{{"uid", kUser}, {"t", "51"}, {"status", "0"}},
        list({assetJson(8)}),      [](const APIResult& r) { QCOMPARE(r.dataAs<QList<Asset>>().size(), 1); }};
    // The keys of diffparams appear sorted, as QJsonObject writes them: AssetDiffParams{3, 1,
    // "fix"} has cateid 3 first, but billflag 1 leads the text.
    out << ApiCase{
        "asset/submit with extra and diffparams",
        [=] {
            return api.submit(kUser, asset(7), QJsonObject{{"bookid", 5}}, AssetDiffParams{3, 1, "fix"});
        },
        "asset/submit",
        Fields{{"uid", kUser},
               {"v", compact(asset(7).toJson())},
               {"extra", "{\"bookid\":5}"},
               {"diffparams", "{\"billflag\":1,\"cateid\":3,\"remark\":\"fix\"}"}},
        QJsonObject{{"asset", assetJson(7)},
                    {"bill", jsonObject("{'id':99,'type':0,'status':2,'time':10,'userid':'42',"
                                        "'money':3}")}},
        [](const APIResult& r) {
            const auto w = r.dataAs<SubmitAssetWrapper>();
            QCOMPARE(w.asset.assetId, qint64(7));
            QVERIFY(w.bindBill);
            QCOMPARE(w.bindBill->id, qint64(99));
        }};
    // Neither optional argument is given, so neither field may appear; a reply without a bill
    // leaves bindBill empty.
    out << ApiCase{"asset/submit without extra",
                   [=] { return api.submit(kUser, asset(7)); },
                   "asset/submit",
                   Fields{{"uid", kUser}, {"v", compact(asset(7).toJson())}},
                   QJsonObject{{"asset", assetJson(7)}},
                   [](const APIResult& r) {
                       const auto w = r.dataAs<SubmitAssetWrapper>();
                       QCOMPARE(w.asset.name, QString("Cash"));
                       QVERIFY(!w.bindBill);
                   }};
    // An empty extra map is left out like a missing one, whereas default diffparams are still
    // sent, without a remark. A null bill is accepted and means no bill.
    out << ApiCase{"asset/submit with an empty extra map",
                   [=] { return api.submit(kUser, asset(7), QJsonObject(), AssetDiffParams{}); },
                   "asset/submit",
                   Fields{{"uid", kUser},
                          {"v", compact(asset(7).toJson())},
                          {"diffparams", "{\"billflag\":0,\"cateid\":-1}"}},
                   QJsonObject{{"asset", assetJson(7)}, {"bill", QJsonValue::Null}},
                   [](const APIResult& r) { QVERIFY(!r.dataAs<SubmitAssetWrapper>().bindBill); }};
    // The id must reach the form field digit for digit, and the result carries no data.
    out << ApiCase{"asset/delete with a 19-digit id",
                   [=] { return api.deleteAsset(kUser, bigId); },
                   "asset/delete",
                   Fields{{"uid", kUser}, {"did", "1710000000000123456"}},
                   {},
                   [](const APIResult& r) { QVERIFY(!r.data.isValid()); }};
    // The reply has no repeatcount, which then reads as 0.
    out << ApiCase{"asset/deletecheck",
                   [=] { return api.deleteCheck(kUser, 7); },
                   "asset/deletecheck",
                   Fields{{"uid", kUser}, {"did", "7"}},
                   QJsonObject{{"installcount", 2}},
                   [](const APIResult& r) {
                       const auto c = r.dataAs<AssetDeleteCheck>();
                       QCOMPARE(c.installcount, 2);
                       QCOMPARE(c.repeatcount, 0);
                   }};
    out << ApiCase{"asset/visible",
                   [=] { return api.visible(kUser, 7); },
                   "asset/visible",
                   Fields{{"uid", kUser}, {"did", "7"}},
                   {},
                   [](const APIResult&) {}};
    // The date is written as year-month-day with leading zeros, so 4 March gives "2026-03-04".
    out << ApiCase{"asset/finish with a date",
                   [=] { return api.finish(kUser, 7, QDate(2026, 3, 4)); },
                   "asset/finish",
                   Fields{{"uid", kUser}, {"did", "7"}, {"v", "2026-03-04"}},
                   {},
                   [](const APIResult&) {}};
    // Without a date the v field is absent, not empty.
    out << ApiCase{"asset/finish without a date",
                   [=] { return api.finish(kUser, 7, std::nullopt); },
                   "asset/finish",
                   Fields{{"uid", kUser}, {"did", "7"}},
                   {},
                   [](const APIResult&) {}};
    // The ids go out as JSON numbers in the order given, not sorted, and the long one keeps all
    // its digits.
    out << ApiCase{"asset/reorder",
                   [=] {
                       return api.reorder(kUser, {bigId, 7});
                   },
                   "asset/reorder",
                   Fields{{"uid", kUser}, {"v", "[1710000000000123456,7]"}},
                   {},
                   [](const APIResult&) {}};
    // This call and asset/typelist send no fields at all, not even a uid.
    out << ApiCase{"asset/banklist",
                   [=] { return api.bankList(); },
                   "asset/banklist",
                   Fields{},
                   list({jsonObject("{'name':'ICBC','icon':'i','type':'1'}")}),
                   [](const APIResult& r) {
                       const auto banks = r.dataAs<QList<Bank>>();
                       QCOMPARE(banks.size(), 1);
                       QCOMPARE(banks.at(0).name, QString("ICBC"));
                   }};
    // A null type is what makes the entry a heading.
    out << ApiCase{"asset/typelist",
                   [=] { return api.typeList(); },
                   "asset/typelist",
                   Fields{},
                   list({jsonObject("{'name':'Cash','type':null}")}),
                   [](const APIResult& r) {
                       const auto types = r.dataAs<QList<AssetTypeWrapper>>();
                       QCOMPARE(types.size(), 1);
                       QVERIFY(types.at(0).isHeading());
                   }};
    // A reply without data reads as 0 here, not as a failure.
    out << ApiCase{"assetline/init",
                   [=] { return line.init(kUser); },
                   "assetline/init",
                   Fields{{"uid", kUser}},
                   {},
                   [](const APIResult& r) { QCOMPARE(r.dataAs<qint64>(), qint64(0)); }};
    out << ApiCase{"assetline/list",
                   [=] { return line.list(kUser); },
                   "assetline/list",
                   Fields{{"uid", kUser}},
                   list({kSnapshot}),
                   [](const APIResult& r) {
                       const auto snaps = r.dataAs<QList<AssetSnapshot>>();
                       QCOMPARE(snaps.size(), 1);
                       QCOMPARE(snaps.at(0).dataId, QString("720260131"));
                   }};
    // The expected text is built through the same fromJson() and toJson() as the submitted
    // snapshot, so the row does not depend on how toJson() lays out its members.
    out << ApiCase{
        "assetline/submit",
        [=] { return line.submit(kUser, {*AssetSnapshot::fromJson(kSnapshot)}); },
        "assetline/submit",
        Fields{{"uid", kUser}, {"v", compact(QJsonArray{AssetSnapshot::fromJson(kSnapshot)->toJson()})}},
        list({kSnapshot}),
        [](const APIResult& r) { QCOMPARE(r.dataAs<QList<AssetSnapshot>>().at(0).value, 12.5); }};
    // Snapshot ids are strings and so are quoted, unlike the numbers in asset/reorder.
    out << ApiCase{"assetline/reset",
                   [=] {
                       return line.reset(kUser, {"720260131", "820260228"});
                   },
                   "assetline/reset",
                   Fields{{"uid", kUser}, {"v", "[\"720260131\",\"820260228\"]"}},
                   {},
                   [](const APIResult&) {}};
    return out;
}

} // namespace

class TestAssetApi : public QObject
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
    // Only the index travels through the QTest column; the case itself, with its lambdas, is built
    // again here.
    void actions()
    {
        QFETCH(int, index);
        runApiCase(*m_fixture, cases().at(index));
        // Successful calls must show no message to the user.
        QCOMPARE(m_fixture->toasts.texts(), QStringList());
    }

    // The client does not stop the call by itself: the request goes out and still contains the uid
    // field.
    void signedOutSendsEmptyUid()
    {
        m_fixture->signOut();
        m_fixture->server.setReply("asset", "list", ServerReply::ok());
        const APIResult result = QCoro::waitFor(AssetAPI().list(QString(), 0));
        QCOMPARE(result.ec, std::optional<int>(200));
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(m_fixture->server.lastRequest().fields, (Fields{{"uid", ""}, {"status", "0"}}));
    }

    // In every row the server reports success but the content is unusable. The last one has a good
    // asset, yet its broken bill fails the whole result, while a null bill would pass.
    void submitWithoutSavedAssetFails_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("no asset") << QJsonObject{{"bill", QJsonValue::Null}};
        QTest::newRow("empty asset") << QJsonObject{{"asset", QJsonObject()}};
        QTest::newRow("unreadable asset") << QJsonObject{{"asset", QJsonObject{{"id", "seven"}}}};
        QTest::newRow("unreadable bill")
            << QJsonObject{{"asset", assetJson(7)}, {"bill", QJsonObject{{"id", 1}}}};
    }
    void submitWithoutSavedAssetFails()
    {
        QFETCH(QJsonObject, data);
        m_fixture->server.setReply("asset", "submit", ServerReply::ok(data));
        const APIResult result = QCoro::waitFor(AssetAPI().submit(kUser, asset(7)));
        // The 200 of the server is replaced by the local code -1, and nothing half-read is left in
        // data.
        QCOMPARE(result.ec, std::optional<int>(-1));
        QVERIFY(!result.data.isValid());
        QCOMPARE(m_fixture->toasts.texts().size(), 1);
        // Only the start is compared, which leaves room for details after the common text.
        QVERIFY(m_fixture->toasts.texts().at(0).startsWith(S::network_error_common()));
    }

    void submitWithoutDataFails()
    {
        m_fixture->server.setReply("asset", "submit", ServerReply::okWithoutData());
        QCOMPARE(QCoro::waitFor(AssetAPI().submit(kUser, asset(7))).ec, std::optional<int>(-1));
    }

    // A refusal keeps the server's own code and shows its own message, in contrast to the -1 and
    // the network text of an unreadable reply.
    void refusalPassesTheServerCode()
    {
        m_fixture->server.setReply("asset", "delete", ServerReply::error(4100, "in use"));
        const APIResult result = QCoro::waitFor(AssetAPI().deleteAsset(kUser, 7));
        QCOMPARE(result.ec, std::optional<int>(4100));
        QCOMPARE(m_fixture->toasts.texts(), QStringList{"in use"});
    }

    // Here missing data is still a success, unlike asset/submit, which needs the saved asset back.
    void deleteCheckWithoutDataGivesZeros()
    {
        m_fixture->server.setReply("asset", "deletecheck", ServerReply::okWithoutData());
        const APIResult result = QCoro::waitFor(AssetAPI().deleteCheck(kUser, 7));
        QCOMPARE(result.ec, std::optional<int>(200));
        const auto c = result.dataAs<AssetDeleteCheck>();
        QCOMPARE(c.installcount, 0);
        QCOMPARE(c.repeatcount, 0);
    }

    void visibleNeedNotBeAwaited()
    {
        m_fixture->server.setReply("asset", "visible", ServerReply::ok());
        AssetAPI().visible(kUser, 7); // dropped on purpose: the call still goes out
        // QTRY_COMPARE keeps the event loop running until the request arrives; by then the
        // temporary AssetAPI is gone as well.
        QTRY_COMPARE(m_fixture->server.requestsTo("asset/visible").size(), 1);
    }

    // cateid and billflag are written even at their defaults, -1 and 0; remark appears only when
    // given.
    void diffParams()
    {
        QCOMPARE(AssetDiffParams{}.toJson(), jsonObject("{'cateid':-1,'billflag':0}"));
        QCOMPARE((AssetDiffParams{12, 4, "note"}.toJson()),
                 jsonObject("{'cateid':12,'billflag':4,'remark':'note'}"));
    }

private:
    // Replaced for each test and data row, so no replies, requests or toasts carry over.
    std::unique_ptr<ApiTestFixture> m_fixture;
};

ZV_TEST_MAIN(TestAssetApi)
#include "tst_asset_api.moc"
