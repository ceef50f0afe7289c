// The bills of the local service (the zelvik-server program) as other users
// of it could send them: a member changing the owner's bill in a shared book,
// amounts the app can never enter, a bill the app cannot read, and a request
// head whose body length is told twice; and a device's push of many bills
// while another user holds some of their ids and the user edits others.

#include "core/deployment_config.h"
#include "db/bill_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "model/asset.h"
#include "model/book.h"
#include "net/api/asset_api.h"
#include "net/api/submit_asset_wrapper.h"
#include "net/common_request.h"
#include "net/login_data.h"
#include "net/sync/data_sync_pull_impl.h"
#include "net/sync/data_sync_push_impl.h"
#include "server/default_icons.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/server_process.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

using namespace zv;
using namespace zv::test;

namespace {

// Needed because the service takes nested data as JSON text inside a parameter. A value that is
// neither an array nor an object comes out as {}, since toObject() then gives an empty object.
QString jsonText(const QJsonValue& v)
{
    return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// Acts as the caller and sends that caller's own id as uid, so the two always belong together.
// Each call switches the user, which lets a test alternate between Ann and Bo without further
// steps.
APIResult post(const ServiceCaller& as, const QString& controller, const QString& action,
               const QList<QPair<QString, QString>>& fields)
{
    actAs(as);
    CommonRequest r;
    r.path(controller, action);
    r.param(QStringLiteral("uid"), as.id);
    for (const auto& f : fields)
        r.param(f.first, f.second);
    return ApiTestFixture::run(r);
}

/// One push of bills as they are given, the answer's bill part.
std::optional<QJsonObject> push(const ServiceCaller& as, const QJsonArray& bills)
{
    // The bills are wrapped twice: the array becomes a text under changelist, and the object
    // around it becomes the text of v.
    const QJsonObject v{{"bills", QJsonObject{{"changelist", jsonText(bills)}}}};
    const APIResult r = post(as, "bill", "syncall", {{"v", jsonText(v)}});
    // Nothing comes back when the call itself failed. A successful answer without a bill part
    // gives an empty object instead, and the test then fails where it compares the ids.
    if (r.ec != std::optional<int>(200) || !r.json)
        return std::nullopt;
    return r.json->value("sync_result").toObject().value("bill").toObject();
}

// The id goes in as a 64-bit integer, which QJsonValue keeps to the last digit and toInteger()
// reads back. Accounts are not set here; tests that need them insert them.
QJsonObject bill(const ServiceCaller& as, qint64 id, qint64 bookId, int type, double money)
{
    return QJsonObject{{"id", id},      {"bookid", bookId},   {"type", type},      {"money", money},
                       {"time", 1765000000}, {"userid", as.id}, {"status", 2}};
}

/// Every bill a full pull gives the caller, by id.
QHash<qint64, QJsonObject> pullAll(const ServiceCaller& as)
{
    // Walks the pages: the first request starts at book -1 and offset 0, and the next ones repeat
    // the book, offset and page sign of the answer before. Bills are kept by id, so one that comes
    // twice counts once. A failed call gives an empty result and not the pages read so far.
    QHash<qint64, QJsonObject> bills;
    QList<QPair<QString, QString>> cursor{{"bookid", "-1"}, {"pageoffset", "0"}};
    // Bounds the loop in case hasmore stays 1. Running out of the twenty pages also gives an empty
    // result, so that part of a pull is not taken for all of it.
    for (int page = 0; page < 20; ++page) {
        QList<QPair<QString, QString>> fields{{"lasttimes", "null"}};
        fields << cursor;
        const APIResult r = post(as, "syncv2", "pull", fields);
        if (r.ec != std::optional<int>(200))
            return {};
        for (const QJsonValue& b : r.json->value("changes").toArray())
            bills.insert(b.toObject().value("id").toInteger(), b.toObject());
        if (r.json->value("hasmore").toInt() != 1)
            return bills;
        cursor = {{"bookid", QString::number(r.json->value("bookid").toInteger())},
                  {"pageoffset", QString::number(r.json->value("pageoffset").toInteger())},
                  {"pagesign", r.json->value("pagesign").toString()}};
    }
    return {};
}

// Sorted so that the order in which the service lists the ids does not matter. The expected lists
// must therefore be ascending, as ids taken one after another from m_nextBill are.
QList<qint64> idsIn(const QJsonValue& list)
{
    QList<qint64> ids;
    for (const QJsonValue& v : list.toArray())
        ids << v.toInteger();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// One service runs for the whole class, through all rows of the data tables. The tests stay apart
// because they sign up new users and take new bill ids, both from counters that only go up.
class TestLocalServerBills : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before the first test. The fixture is built first, so that the settings of
        // the service process are applied after it.
        m_api = std::make_unique<ApiTestFixture>();
        m_server = std::make_unique<ServerProcess>(TestEnvironment::newFolder(QStringLiteral("service")));
        QVERIFY(m_server->start());
        m_server->applyToClient();
    }
    void cleanupTestCase()
    {
        m_server.reset();
        m_api.reset();
        DeploymentConfig::reset();
    }

    void memberKeepsTheWritersAccounts_data();
    void memberKeepsTheWritersAccounts();
    void amountsBeyondTheLimitsAreRefused_data();
    void amountsBeyondTheLimitsAreRefused();
    void pullTellsHowManyBillsWereLeftOut();
    void twoBodyLengthsAreRefused_data();
    void twoBodyLengthsAreRefused();
    void pushOverlapsBatchesAndKeepsEachBillOnce();

private:
    /// A new user of the service, signed up by e-mail code.
    ServiceCaller newUser()
    {
        const QString mail = QStringLiteral("user%1@example.com").arg(++m_users);
        const std::optional<LoginData> login = m_server->signUp(mail, QStringLiteral("pw-%1").arg(m_users));
        if (!login || !login->user || !login->token)
            return {};
        return ServiceCaller{login->user->id, *login->token};
    }
    /// A new account of the user's with that balance; its id, 0 on failure.
    qint64 newAccount(const ServiceCaller& as, const QString& name, double money)
    {
        actAs(as);
        Asset asset(as.id);
        asset.name = name;
        asset.money = money;
        const APIResult r = QCoro::waitFor(AssetAPI().submit(as.id, asset));
        return r.ec == std::optional<int>(200) ? r.dataAs<SubmitAssetWrapper>().asset.assetId : 0;
    }
    QHash<qint64, double> balances(const ServiceCaller& as)
    {
        actAs(as);
        QHash<qint64, double> out;
        const APIResult r = QCoro::waitFor(AssetAPI().list(as.id, Asset::kStatusNormal));
        for (const Asset& a : r.dataAs<QList<Asset>>())
            out.insert(a.assetId, a.money);
        return out;
    }

    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<ServerProcess> m_server;
    int m_users = 0;
    // One counter for all users, since the same id from two users is a clash;
    // pushOverlapsBatchesAndKeepsEachBillOnce makes such clashes on purpose.
    qint64 m_nextBill = 1766000000000000001LL;
};

// The columns cash and savings hold the owner's balances expected at the end, and money is the
// amount the member sends. The owner first writes the bill with an amount of 10.
void TestLocalServerBills::memberKeepsTheWritersAccounts_data()
{
    // Accounts by name: "cash" (50) and "savings" (100) are the owner's; for
    // spending the first names "assetid", for a transfer "fromid" and "targetid".
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<double>("money");
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("savings");
    // Cash pays 10 at first and 25 after the change: 50 - 25 = 25. Had the member's account been
    // taken, cash would be back at 50 and savings down to 75.
    QTest::newRow("spending moved to another account")
        << 0 << QStringList{"cash"} << QStringList{"savings"} << 25.0 << 25.0 << 100.0;
    // The bill was written without an account, so even an amount this large moves no balance.
    QTest::newRow("spending given an account it had not")
        << 0 << QStringList{} << QStringList{"savings"} << 99999999.0 << 50.0 << 100.0;
    // The 30 still goes from cash to savings, which gives 20 and 130. Turned around it would give
    // 80 and 70.
    QTest::newRow("transfer turned around")
        << 2 << QStringList{"cash", "savings"} << QStringList{"savings", "cash"} << 30.0 << 20.0 << 130.0;
}

// Ann makes a book, Bo joins it by her invitation code, she writes a bill and he sends it back
// changed. The rule: a member may change the amount and the remark of another's bill, but the
// accounts it moves stay those its writer chose.
void TestLocalServerBills::memberKeepsTheWritersAccounts()
{
    QFETCH(int, type);
    QFETCH(QStringList, written);
    QFETCH(QStringList, changed);
    QFETCH(double, money);
    QFETCH(double, cash);
    QFETCH(double, savings);
    const ServiceCaller ann = newUser();
    const ServiceCaller bo = newUser();
    QVERIFY(!ann.id.isEmpty() && !bo.id.isEmpty());
    const QHash<QString, qint64> accounts{{"cash", newAccount(ann, "Cash", 50)},
                                          {"savings", newAccount(ann, "Savings", 100)}};
    QVERIFY(accounts.value("cash") > 0 && accounts.value("savings") > 0);
    const APIResult made = post(ann, "book", "submit", {{"v", jsonText(QJsonObject{{"name", "Home"}})}});
    QCOMPARE(made.ec, std::optional<int>(200));
    const qint64 book = made.json->value("v").toObject().value("bookid").toVariant().toLongLong();
    const QString code =
        post(ann, "book", "invitecode", {{"bookid", QString::number(book)}}).json->value("v").toString();
    QCOMPARE(post(bo, "book", "addbycode", {{"v", code}}).ec, std::optional<int>(200));

    // Fills the account keys that the type uses; a name left out becomes -1. The transfer row
    // gives fromid cash, targetid savings and the description cash->savings.
    const auto withAccounts = [&](QJsonObject b, const QStringList& names) {
        const QStringList keys = type == 2 ? QStringList{"fromid", "targetid"} : QStringList{"assetid"};
        for (qsizetype i = 0; i < keys.size(); ++i)
            b.insert(keys.at(i), i < names.size() ? accounts.value(names.at(i)) : -1);
        b.insert("descinfo", names.join("->"));
        return b;
    };
    const qint64 id = m_nextBill++;
    const QJsonObject original = withAccounts(bill(ann, id, book, type, 10), written);
    const std::optional<QJsonObject> kept = push(ann, {original});
    QVERIFY(kept);
    QCOMPARE(idsIn(kept->value("new_ids")), QList<qint64>{id});

    // The member sends the owner's bill back with other accounts of the owner's.
    QJsonObject change = withAccounts(bill(ann, id, book, type, money), changed);
    // The bill still carries Ann's userid, while post() sends it under Bo's uid and token.
    change.insert("remark", "changed by Bo");
    const std::optional<QJsonObject> answer = push(bo, {change});
    QVERIFY(answer);
    QCOMPARE(idsIn(answer->value("update_ids")), QList<qint64>{id});

    const QHash<qint64, double> after = balances(ann);
    QCOMPARE(after.value(accounts.value("cash")), cash);
    QCOMPARE(after.value(accounts.value("savings")), savings);
    // The rest of the change is kept; the accounts are the writer's.
    const QJsonObject pulled = pullAll(ann).value(id);
    QCOMPARE(pulled.value("money").toDouble(), money);
    QCOMPARE(pulled.value("remark").toString(), QStringLiteral("changed by Bo"));
    QCOMPARE(pulled.value("userid").toString(), ann.id);
    // A key that the original lacks reads as undefined, so for spending the pull must not bring a
    // fromid or targetid either.
    for (const char* key : {"assetid", "fromid", "targetid", "descinfo"})
        QCOMPARE(pulled.value(QLatin1String(key)), original.value(QLatin1String(key)));
}

// The limit lies between 99999999.99, which is kept, and 100000000, which is refused with either
// sign. The further rows put an amount beyond it, or something that is no number, into the money
// or into one of the amounts inside extra.
void TestLocalServerBills::amountsBeyondTheLimitsAreRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("named"); // what the reason names; empty: the bill is kept
    QTest::newRow("largest amount there is") << "money" << QJsonValue(99999999.99) << "";
    QTest::newRow("largest coupon there is") << "extra" << QJsonValue(QJsonObject{{"transfee", -99999999.99}}) << "";
    QTest::newRow("1e308") << "money" << QJsonValue(1e308) << "money";
    QTest::newRow("10^8") << "money" << QJsonValue(1e8) << "money";
    QTest::newRow("minus 10^8") << "money" << QJsonValue(-1e8) << "money";
    // One more than the largest qint64, so an amount turned into an integer before the comparison
    // would overflow.
    QTest::newRow("2^63") << "money" << QJsonValue(9223372036854775808.0) << "money";
    QTest::newRow("a text") << "money" << QJsonValue("12abc") << "money";
    QTest::newRow("Infinity as text") << "money" << QJsonValue("Infinity") << "money";
    QTest::newRow("null") << "money" << QJsonValue(QJsonValue::Null) << "money";
    QTest::newRow("fee") << "extra" << QJsonValue(QJsonObject{{"transfee", 1e9}}) << "extra.transfee";
    QTest::newRow("fee as a text") << "extra" << QJsonValue(QJsonObject{{"transfee", "12abc"}}) << "transfee";
    // Here extra arrives as a text that itself holds JSON; the limit applies inside it just as in
    // an object.
    QTest::newRow("extension as JSON text") << "extra" << QJsonValue(R"({"transfee":1e9})") << "extra.transfee";
    QTest::newRow("older refund") << "extra" << QJsonValue(QJsonObject{{"refundid", 7}, {"refundv", 1e9}})
                                  << "extra.refundv";
    QTest::newRow("older reimbursement") << "extra" << QJsonValue(QJsonObject{{"baoxiaoed", 1}, {"baoxiaov", 2e8}})
                                         << "extra.baoxiaov";
    QTest::newRow("refunds") << "extra" << QJsonValue(QJsonObject{{"rfds", QJsonObject{{"17", 1e10}}}})
                             << "extra.rfds.17";
    QTest::newRow("reimbursements") << "extra" << QJsonValue(QJsonObject{{"bxs", QJsonObject{{"18", -1e10}}}})
                                    << "extra.bxs.18";
    QTest::newRow("source currency")
        << "extra" << QJsonValue(QJsonObject{{"curr", QJsonObject{{"ss", "USD"}, {"sv", 1e8}}}}) << "extra.curr.sv";
    QTest::newRow("account currency")
        << "extra" << QJsonValue(QJsonObject{{"curr", QJsonObject{{"ts", "JPY"}, {"tv", 1e300}}}}) << "extra.curr.tv";
    QTest::newRow("base currency")
        << "extra" << QJsonValue(QJsonObject{{"curr", QJsonObject{{"bs", "CNY"}, {"bv", "1e9"}}}}) << "extra.curr.bv";
}

// The bill in question goes between two good ones in a single push, so a refusal that stopped the
// bill after it or undid the one before would show. The service's answer, a full pull and the
// wallet's balance then have to tell the same story.
void TestLocalServerBills::amountsBeyondTheLimitsAreRefused()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, named);
    const ServiceCaller ann = newUser();
    QVERIFY(!ann.id.isEmpty());
    const qint64 wallet = newAccount(ann, "Wallet", 100);
    QVERIFY(wallet > 0);
    // Income into the wallet: kept, such an amount would move its balance.
    const qint64 before = m_nextBill++;
    const qint64 tried = m_nextBill++;
    const qint64 after = m_nextBill++;
    QJsonObject candidate = bill(ann, tried, -1, 1, 1);
    candidate.insert("assetid", wallet);
    // With the key "money" this replaces the 1 set by bill(); with "extra" the bill keeps that
    // amount.
    candidate.insert(key, value);
    const std::optional<QJsonObject> answer =
        push(ann, {bill(ann, before, -1, 0, 1), candidate, bill(ann, after, -1, 0, 2)});
    QVERIFY(answer);

    const QHash<qint64, QJsonObject> pulled = pullAll(ann);
    QVERIFY(pulled.contains(before) && pulled.contains(after));
    const double walletNow = balances(ann).value(wallet);
    if (named.isEmpty()) {
        QCOMPARE(idsIn(answer->value("new_ids")), (QList<qint64>{before, tried, after}));
        QVERIFY(!answer->contains("refused"));
        QVERIFY(pulled.contains(tried));
        QCOMPARE(walletNow, 100 + value.toDouble(1));
        return;
    }
    // The others of the push are kept; the bad one is named with its reason.
    QCOMPARE(idsIn(answer->value("new_ids")), (QList<qint64>{before, after}));
    const QJsonArray refused = answer->value("refused").toArray();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().toObject().value("id").toInteger(), tried);
    const QString reason = refused.first().toObject().value("reason").toString();
    QVERIFY2(reason.contains(named), qPrintable(reason));
    QCOMPARE(answer->value("has_failed").toBool(), true);
    QVERIFY(!pulled.contains(tried));
    QCOMPARE(walletNow, 100.0);
}

// One good bill and seven without a time are pushed by hand and then pulled by the app's own code
// into an empty database. The good one must arrive, and the message must tell how many were left
// out.
void TestLocalServerBills::pullTellsHowManyBillsWereLeftOut()
{
    const ServiceCaller ann = newUser();
    QVERIFY(!ann.id.isEmpty());
    // The service keeps what it has no rule against; the app cannot read a bill without its time.
    const qint64 good = m_nextBill++;
    QList<qint64> unreadable;
    QJsonArray bills{bill(ann, good, -1, 0, 1)};
    for (int i = 0; i < 7; ++i) {
        unreadable << m_nextBill++;
        QJsonObject b = bill(ann, unreadable.last(), -1, 0, 1);
        b.remove("time");
        bills << b;
    }
    const std::optional<QJsonObject> kept = push(ann, bills);
    QVERIFY(kept);
    QCOMPARE(idsIn(kept->value("new_ids")).size(), 8);

    const TempDatabase device(QStringLiteral("device"));
    actAs(ann);
    // The fixture is shared by the tests of the class, so earlier messages are dropped before the
    // comparison.
    m_api->toasts.messages.clear();
    DataSyncPullImpl pull;
    // The count takes in the bills that could not be read: 1 + 7 = 8.
    QCOMPARE(QCoro::waitFor(pull.start()).count, 8);
    QVERIFY(BillDao().findById(good).value().has_value());
    // The message names the first five of them in the order they were pushed and sums up the rest:
    // 7 - 5 gives (+2).
    QStringList named;
    for (qint64 id : unreadable.mid(0, 5))
        named << QStringLiteral("bill %1").arg(id);
    QCOMPARE(m_api->toasts.texts(),
             QStringList{S::sync_error_prefix() + S::sync_skipped_prefix() +
                         countedText(7, S::sync_skipped_one(), S::sync_skipped_many()) + S::sync_skipped_suffix() +
                         named.join(", ") + " (+2)"});
}

void TestLocalServerBills::twoBodyLengthsAreRefused_data()
{
    // The body is the five bytes "hello", so 5 is the true length. Saying it twice is accepted;
    // two different lengths are refused in either order, as it would be open where the body ends.
    QTest::addColumn<QByteArray>("lengths");
    QTest::addColumn<int>("status");
    // The request is otherwise one the service answers.
    QTest::newRow("one length") << QByteArray("Content-Length: 5\r\n") << 200;
    QTest::newRow("the same length twice") << QByteArray("Content-Length: 5\r\nContent-Length: 5\r\n") << 200;
    QTest::newRow("nothing, then the body") << QByteArray("Content-Length: 0\r\nContent-Length: 5\r\n") << 400;
    QTest::newRow("the body, then nothing") << QByteArray("Content-Length: 5\r\nContent-Length: 0\r\n") << 400;
    QTest::newRow("the body, then more") << QByteArray("Content-Length: 5\r\nContent-Length: 9\r\n") << 400;
}

// The request is written to a plain socket, so that the length lines go out exactly as the row has
// them.
void TestLocalServerBills::twoBodyLengthsAreRefused()
{
    QFETCH(QByteArray, lengths);
    QFETCH(int, status);
    const QUrl base(m_server->baseUrl());
    QTcpSocket socket;
    socket.connectToHost(base.host(), quint16(base.port()));
    QVERIFY(socket.waitForConnected(5000));
    // An icon of the default set is asked for without a user or token, so the status depends on
    // the length lines alone.
    const QString name = zv::server::DefaultIcons::names().first();
    const QByteArray path = base.path().toUtf8() + zv::server::DefaultIcons::path(name).toUtf8();
    socket.write("GET " + path + " HTTP/1.1\r\nHost: " + base.host().toUtf8() + "\r\n" + lengths +
                 "Connection: close\r\n\r\nhello");
    QByteArray reply;
    while (!reply.contains("\r\n") && socket.waitForReadyRead(5000))
        reply += socket.readAll();
    // From "HTTP/1.1 200 OK" the second part is 200. If no reply came within five seconds there is
    // one empty part, and the size check fails before at(1) is reached.
    const QList<QByteArray> statusLine = reply.left(reply.indexOf("\r\n")).split(' ');
    QVERIFY2(statusLine.size() >= 2, reply.constData());
    QCOMPARE(statusLine.at(1).toInt(), status);
}

// Follows the push from inside through the two callbacks of DataSyncPushImpl::Watch. The next
// batch must leave while the answer to the one before is still unwritten, the two must share no
// bill, moved and edited bills must go out again, and device and service must agree in the end.
void TestLocalServerBills::pushOverlapsBatchesAndKeepsEachBillOnce()
{
    constexpr int kBatch = DataSyncPushImpl::kBatchSize;
    const ServiceCaller ann = newUser();
    const ServiceCaller bo = newUser();
    QVERIFY(!ann.id.isEmpty() && !bo.id.isEmpty());
    // Three full batches and a short one, in this order (the queue goes from the newest bill).
    QList<qint64> ids;
    for (int i = 0; i < 3 * kBatch + 50; ++i)
        ids << m_nextBill++;
    // Bo's bills already hold one id of each of the first three batches: the
    // answer moves Ann's bill to a fresh id, and it goes out again.
    const QList<qint64> taken{ids.at(5), ids.at(kBatch + 7), ids.at(2 * kBatch + 9)};
    QJsonArray bosBills;
    for (qint64 id : taken)
        bosBills << bill(bo, id, -1, 0, 99);
    const std::optional<QJsonObject> bosAnswer = push(bo, bosBills);
    QVERIFY(bosAnswer);
    QCOMPARE(idsIn(bosAnswer->value("new_ids")), taken);

    const TempDatabase device(QStringLiteral("device"));
    actAs(ann);
    QList<Bill> bills;
    for (int i = 0; i < ids.size(); ++i) {
        Bill b;
        b.id = ids.at(i);
        b.userid = ann.id;
        b.bookId = Book::kDefaultBookId;
        b.status = Bill::kStatusChanged;
        // The amounts differ from bill to bill, so bills mixed up with each other show in the
        // final comparison. The time falls as i grows, which makes bill 0 the newest and lets the
        // batches follow the order of ids.
        b.money = 1 + i;
        b.time = 1765000000 - i;
        b.createtime = b.time;
        b.updatetime = b.time;
        b.remark = QStringLiteral("bill %1").arg(i);
        bills << b;
    }
    QVERIFY(BillDao().saveAll(bills).ok());

    // The user edits two bills as the second batch leaves: one of it, and one
    // of the first, whose answer is in but not yet written.
    const QList<qint64> edited{ids.at(3), ids.at(kBatch + 3)};
    QList<QList<qint64>> batches;
    QStringList events;
    QStringList overlaps;
    QSet<qint64> unwritten;
    DataSyncPushImpl pushing;
    DataSyncPushImpl::Watch watch;
    // The lookup comes before the insert: an id that is still in unwritten was sent before and its
    // answer is not yet in the database, so the bill would be on its way twice at once.
    watch.sent = [&](const QList<qint64>& batch) {
        for (qint64 id : batch) {
            if (unwritten.contains(id))
                overlaps << QString::number(id);
            unwritten.insert(id);
        }
        batches << batch;
        events << QStringLiteral("sent %1").arg(batches.size());
        if (batches.size() != 2)
            return;
        // Setting kStatusChanged again makes the bill due for another push. Writing the answer to
        // its earlier version must not mark it as synchronised, or the edit would never reach the
        // service.
        for (qint64 id : edited) {
            Bill b = *BillDao().findById(id).value();
            b.remark = QStringLiteral("edited on its way");
            b.status = Bill::kStatusChanged;
            QVERIFY(BillDao().saveAll({b}).ok());
        }
    };
    watch.written = [&](const QList<qint64>& batch) {
        for (qint64 id : batch)
            unwritten.remove(id);
        // The number is found by comparing the lists of ids, so "written 2" belongs to the batch
        // of "sent 2" whatever the order of the calls.
        events << QStringLiteral("written %1").arg(batches.indexOf(batch) + 1);
    };
    pushing.setWatch(watch);
    const qint64 pushed = QCoro::waitFor(pushing.start());

    // Each of the first batches' answers is written while the next batch is
    // on its way, which never holds a bill of the one being written.
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(", ")));
    QVERIFY2(batches.size() >= 4, qPrintable(events.join(", ")));
    // For k = 1, "sent 2" must come before "written 1". A missing event has the index -1: the
    // check on the number of batches makes sure that "sent 4" exists, and a missing "written"
    // fails the comparison.
    for (int k = 1; k <= 3; ++k) {
        QVERIFY2(events.indexOf(QStringLiteral("sent %1").arg(k + 1)) <
                     events.indexOf(QStringLiteral("written %1").arg(k)),
                 qPrintable(events.join(", ")));
    }
    // Moved and edited bills count twice, which adds 3 and 2 to the 3 * kBatch + 50 bills: 3 *
    // kBatch + 55 in all.
    QCOMPARE(pushed, qint64(ids.size() + taken.size() + edited.size()));

    // Every bill is synchronised on the device and held once by the service,
    // as the device holds it; Bo's bills are untouched.
    const DbResult<QList<Bill>> local = BillDao().listAll({}, {});
    QVERIFY(local.ok());
    QCOMPARE(local.value().size(), ids.size());
    const QHash<qint64, QJsonObject> served = pullAll(ann);
    QCOMPARE(served.size(), ids.size());
    int moved = 0;
    for (const Bill& b : local.value()) {
        QCOMPARE(b.status, Bill::kStatusSynced);
        QVERIFY2(served.contains(b.id), qPrintable(QString::number(b.id)));
        QCOMPARE(served.value(b.id).value("remark").toString(), b.remark.value_or(QString()));
        QCOMPARE(served.value(b.id).value("money").toDouble(), b.money);
        // Counts the bills whose id is none of the original ones. Just the three that clashed with
        // Bo's may have changed theirs; the edited ones keep their ids.
        moved += ids.contains(b.id) ? 0 : 1;
        QVERIFY(!taken.contains(b.id));
    }
    QCOMPARE(moved, taken.size());
    for (qint64 id : edited)
        QCOMPARE(served.value(id).value("remark").toString(), QStringLiteral("edited on its way"));
    const QHash<qint64, QJsonObject> bos = pullAll(bo);
    QCOMPARE(bos.size(), taken.size());
    for (qint64 id : taken)
        QCOMPARE(bos.value(id).value("money").toDouble(), 99.0);
}

ZV_TEST_MAIN(TestLocalServerBills)
#include "tst_local_server_bills.moc"
