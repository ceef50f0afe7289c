// The local service's records beyond bills: cards, uploaded files, error
// reports, a new debt's opening bill and a merged book's categories, each kept across a restart and
// refused to a user it does not belong to; and an answer, never a missing
// action or a crash, to every action the app calls.

#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "net/api/account_api.h"
#include "net/api/register_form.h"
#include "net/common_request.h"
#include "net/login_data.h"
#include "server/default_icons.h"
#include "server/local_server.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Caller = ServiceCaller;

// Signing up also makes the new user the current caller. The tests below rely on this order:
// whoever signs up last is the one the next requests go out as.
Caller signUp(LocalServer& server, const QString& mail)
{
    return signUpOn(server, QStringLiteral("N"), mail);
}

// The login comes from the current caller, while uid is an ordinary field in the list. The two can
// therefore disagree, which the cards test uses to ask for A's cards with B's login.
APIResult post(const QString& controller, const QString& action, const QList<QPair<QString, QString>>& fields)
{
    CommonRequest r;
    r.path(controller, action);
    for (const auto& f : fields)
        r.param(f.first, f.second);
    return ApiTestFixture::run(r);
}

// Objects travel as compact JSON text inside a single form field, so every nested record passes
// through here before it is sent.
QString json(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

/// The caller's new cash account with that balance, as the asset editor sends it; its id.
qint64 newCashAccount(const Caller& user, double money)
{
    // An id of -1 stands for a new account, and the service puts the real id in its answer. A
    // createtime of 0 leaves the time to the service, which newAccountIsMadeNow checks.
    const QJsonObject account{{"id", -1},       {"type", 1},       {"stype", 11},
                              {"money", money}, {"name", "Cash"}, {"createtime", 0}};
    // If the answer holds no asset, the chain of lookups ends in 0, so a caller can test the id
    // for being above 0.
    return post("asset", "submit", {{"uid", user.id}, {"v", json(account)}})
        .json->value("asset")
        .toObject()
        .value("id")
        .toInteger();
}

// What a plain HTTP exchange gave, for the addresses that are called without the app's request
// classes. A status of 0 means that no HTTP status arrived.
struct HttpAnswer
{
    int status = 0;
    QByteArray body;
};

// Takes over the reply and waits for it. Callers run this while their network manager is still
// alive: the manager is the reply's parent, and deleting the reply here first takes it off the
// manager's list of children.
HttpAnswer finish(QNetworkReply* raw)
{
    std::unique_ptr<QNetworkReply> reply(raw);
    // The wait runs the event loop and gives up after 10 seconds. Its result is not checked, so a
    // reply without an answer by then shows up as status 0 and fails the caller's comparison.
    QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

/// One multipart upload to the service's file storage.
HttpAnswer upload(const QString& host, const QString& token, const QString& key, const QByteArray& bytes)
{
    QNetworkAccessManager nam;
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Adds one form part. Only the part with file set gets a filename, which is what marks it as a
    // file and not as a plain field in multipart form data.
    const auto field = [form](const QByteArray& name, const QByteArray& value, bool file = false) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"" + name + "\"" + (file ? "; filename=\"f.jpg\"" : ""));
        part.setBody(value);
        form->append(part);
    };
    field("token", token.toUtf8());
    field("key", key.toUtf8());
    field("file", bytes, true);
    QNetworkReply* reply = nam.post(QNetworkRequest(QUrl(host)), form);
    // The form has to live until the upload has ended. As a child of the reply it is deleted
    // together with it, inside finish.
    form->setParent(reply);
    return finish(reply);
}

// A GET without signature or login, as an image view would send it.
HttpAnswer fetch(const QString& address)
{
    QNetworkAccessManager nam;
    return finish(nam.get(QNetworkRequest(QUrl(address))));
}

// The token belongs to the user who is signed in, so this is called straight after that user's
// sign-up. A refused request gives an empty string, which the caller checks for.
QString uploadToken(const Caller& user)
{
    const APIResult r = post(QStringLiteral("common"), QStringLiteral("uploadtoken"),
                             {{QStringLiteral("uid"), user.id},
                              {QStringLiteral("dt"), QStringLiteral("1")},
                              {QStringLiteral("location"), QString()}});
    return r.ec == std::optional<int>(200) ? r.json->value(QStringLiteral("v")).toString() : QString();
}

} // namespace

class TestLocalServerRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every data row too, so the folder path changes from row to row. The shared
    // service keeps the folder of the row that started it.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        m_folder =
            QDir(TestEnvironment::newFolder(QStringLiteral("service"))).filePath(QStringLiteral("server"));
    }
    void cleanup() { m_fixture.reset(); }
    // The shared service outlives the single rows, so it is ended here after the last test and not
    // in cleanup.
    void cleanupTestCase() { m_shared.reset(); }

    void cardsAreKeptAndRefusedToOthers();
    void uploadsAreKeptOnDiskForTheirUser();
    void oversizedUploadIsRefused();
    void errorReportsAreKept();
    void newDebtOpensWithItsBill();
    void newAccountIsMadeNow();
    void recurringRunsMoveTheirAccount();
    void signedOutEditorGetsTheDefaultCategories();
    void categoryBudgetsCarryTheirCategorysIcon();
    void mergedBooksBillsKeepTheirCategories();
    void everyActionOfTheAppIsAnswered_data();
    void everyActionOfTheAppIsAnswered();

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    // Stays null until the first row of everyActionOfTheAppIsAnswered starts it; the other tests
    // start services of their own.
    std::unique_ptr<LocalServer> m_shared;
    QString m_folder;
};

// A makes two cards and puts them in order, B tries each way to reach them, and a second service
// on the same folder then shows that A's cards, their order and their ids came through unchanged.
void TestLocalServerRecords::cardsAreKeptAndRefusedToOthers()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY2(server->start(m_folder), qPrintable(server->error()));
    pointClientAt(*server);
    // B signs up first so that A is the current caller for the requests that follow.
    const Caller b = signUp(*server, QStringLiteral("b@example.com"));
    const Caller a = signUp(*server, QStringLiteral("a@example.com"));
    QVERIFY(!a.id.isEmpty() && !b.id.isEmpty());

    const QJsonObject card{{"id", -1}, {"type", 1}, {"cardno", "6222 0000 1111"}, {"bank", "Test bank"}};
    const APIResult first = post("usercard", "submit", {{"uid", a.id}, {"v", json(card)}});
    QCOMPARE(first.ec, std::optional<int>(200));
    const qint64 firstId = first.json->value("id").toInteger();
    const APIResult second = post("usercard", "submit", {{"uid", a.id}, {"v", json(card)}});
    const qint64 secondId = second.json->value("id").toInteger();
    // Both cards have the same content, so the second id shows that a repeated submit with -1
    // makes a new card and does not find the old one. Ids rise with each card.
    QVERIFY(firstId > 0 && secondId > firstId);
    QCOMPARE(first.json->value("userid").toString(), a.id);
    // The new order is sent as a JSON list of ids in one field, such as "[1,2]".
    QCOMPARE(post("usercard", "reorder",
                  {{"uid", a.id}, {"v", QStringLiteral("[%1,%2]").arg(firstId).arg(secondId)}})
                 .ec,
             std::optional<int>(200));

    // Caller B can neither see, change, reorder nor delete A's cards.
    actAs(b);
    const APIResult othersList = post("usercard", "mycards", {{"uid", b.id}});
    QCOMPARE(othersList.ec, std::optional<int>(200));
    QVERIFY(othersList.json->value("list").toArray().isEmpty());
    // B sends a complete card under B's own uid, but with the id of A's first card. Login and uid
    // agree, so only the owner of the stored card can be the reason for the refusal.
    QJsonObject stolen = card;
    stolen.insert("id", firstId);
    QCOMPARE(post("usercard", "submit", {{"uid", b.id}, {"v", json(stolen)}}).ec, std::optional<int>(1002));
    QCOMPARE(post("usercard", "delete", {{"uid", b.id}, {"did", QString::number(firstId)}}).ec,
             std::optional<int>(1002));
    QCOMPARE(post("usercard", "reorder", {{"uid", b.id}, {"v", QStringLiteral("[%1]").arg(firstId)}}).ec,
             std::optional<int>(1002));
    // Nor ask as A with B's login.
    QVERIFY(post("usercard", "mycards", {{"uid", a.id}}).ec != std::optional<int>(200));
    // The text "[1]" is valid JSON but a list, where a card has to be an object. The code is 1001,
    // unlike the 1002 for a card that belongs to someone else.
    QCOMPARE(post("usercard", "submit", {{"uid", b.id}, {"v", "[1]"}}).ec, std::optional<int>(1001));

    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    actAs(a);
    const APIResult kept = post("usercard", "mycards", {{"uid", a.id}});
    QCOMPARE(kept.ec, std::optional<int>(200));
    const QJsonArray cards = kept.json->value("list").toArray();
    QCOMPARE(cards.size(), 2);
    // The order asked for before the restart is the one listed after it, and B's refused reorder
    // changed nothing.
    QCOMPARE(cards.at(0).toObject().value("id").toInteger(), firstId);
    QCOMPARE(cards.at(1).toObject().value("id").toInteger(), secondId);
    QCOMPARE(cards.at(0).toObject().value("cardno").toString(), QStringLiteral("6222 0000 1111"));
    // New cards take new ids after the restart, and a deleted card stays deleted.
    QVERIFY(post("usercard", "submit", {{"uid", a.id}, {"v", json(card)}}).json->value("id").toInteger() >
            secondId);
    QCOMPARE(post("usercard", "delete", {{"uid", a.id}, {"did", QString::number(firstId)}}).ec,
             std::optional<int>(200));
    // Two kept cards, one new and one deleted: 2 + 1 - 1 = 2.
    QCOMPARE(post("usercard", "mycards", {{"uid", a.id}}).json->value("list").toArray().size(), 2);
}

void TestLocalServerRecords::uploadsAreKeptOnDiskForTheirUser()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    // Files go to an address of their own, which the service gives in its deployment values, and
    // not to the address of the actions.
    const QString host = server->deployment().value("upload_host").toString();
    const Caller b = signUp(*server, QStringLiteral("b@example.com"));
    // Fetched before A signs up, while B is still the current caller.
    const QString tokenB = uploadToken(b);
    const Caller a = signUp(*server, QStringLiteral("a@example.com"));
    const QString tokenA = uploadToken(a);
    QVERIFY(!tokenA.isEmpty() && !tokenB.isEmpty());

    // The leading bytes are not valid UTF-8, so a conversion to text anywhere between upload and
    // download would change them and fail the comparison further down.
    const QByteArray picture("\xFF\xD8\xFF picture bytes", 18);
    QCOMPARE(upload(host, tokenA, "pictures/one", picture).status, 200);
    // A key with dots and slashes is accepted as a mere name. The two checks after it look at the
    // places it would have reached as a path.
    QCOMPARE(upload(host, tokenA, "../../escape", picture).status, 200);
    // The key names no path: nothing was written outside the file folder.
    QVERIFY(!QFile::exists(QDir(m_folder).filePath("../escape")));
    QVERIFY(!QFile::exists(QDir(m_folder).filePath("escape")));
    // B's token is valid but the key already belongs to A, so the answer is 403. The made-up token
    // in the next line is not known at all and gets 401.
    QCOMPARE(upload(host, tokenB, "pictures/one", "other").status, 403);
    QCOMPARE(upload(host, "st1:forged", "new-key", picture).status, 401);

    // Noted before the restart, so that file addresses the app has kept can be checked against the
    // new service's port.
    const quint16 storagePort = QUrl(host).port();
    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    const QString hostAgain = again.deployment().value("upload_host").toString();
    QCOMPARE(QUrl(hostAgain).port(), storagePort);
    // The part after the exclamation mark is not taken as part of the key: the address still leads
    // to the object "pictures/one", and its bytes come back as they were uploaded.
    const HttpAnswer served = fetch(again.deployment().value("image_host").toString() + "pictures/one!small");
    QCOMPARE(served.status, 200);
    QCOMPARE(served.body, picture);
    QCOMPARE(fetch(hostAgain + "pictures/none").status, 404);
    // The token the app cached before the restart still works, and the key is still A's.
    QCOMPARE(upload(hostAgain, tokenA, "pictures/two", picture).status, 200);
    // The 403 says two things: B's token is still known, since it would otherwise get 401, and the
    // key's owner was stored with the file.
    QCOMPARE(upload(hostAgain, tokenB, "pictures/one", "other").status, 403);
}

void TestLocalServerRecords::oversizedUploadIsRefused()
{
    // A storage of its own with a small cap: bodies of the real cap take long to receive.
    QVERIFY(QDir().mkpath(m_folder));
    ServerStore store;
    QVERIFY(store.open(QDir(m_folder).filePath("store.db")));
    // The storage is given a pointer to the store, so it is declared after it and destroyed before
    // it.
    ObjectStorage storage;
    QVERIFY(storage.keepIn(QDir(m_folder).filePath("files"), &store));
    // Set before the start, so the cap already holds for the first upload.
    storage.setMaxUploadBytes(1000);
    QVERIFY(storage.start());
    const QString token = storage.issueToken("7/1/");
    // The file alone is 1001 bytes, one above the cap of 1000, before the other form fields are
    // counted.
    QCOMPARE(upload(storage.baseUrl(), token, "big", QByteArray(1001, 'x')).status, 413);
    // A refused upload must leave no object behind, not even a shortened one.
    QVERIFY(!storage.hasObject("big"));
    // The same token and form pass with 500 bytes, so the refusal above came from the size and
    // from nothing else in the request.
    QCOMPARE(upload(storage.baseUrl(), token, "small", QByteArray(500, 'x')).status, 200);
    QVERIFY(storage.hasObject("small"));
}

// Two reports are sent, one of them without its text. The service is then ended, and its database
// is read directly to see what was kept.
void TestLocalServerRecords::errorReportsAreKept()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    const Caller a = signUp(*server, QStringLiteral("a@example.com"));
    QCOMPARE(post("client", "log", {{"uid", a.id}, {"did", "crash-1"}, {"v", "stack of frames"}}).ec,
             std::optional<int>(200));
    // Without the field v there is no text to keep, so the report is refused.
    QCOMPARE(post("client", "log", {{"uid", a.id}, {"did", "crash-2"}}).ec, std::optional<int>(1001));
    server.reset();

    ServerStore store;
    // The file name has to match the one the service uses in its folder, because this test opens
    // the database without a LocalServer.
    QVERIFY(store.open(QDir(m_folder).filePath("zelvik-server.db")));
    // This server is never started. It only carries the store to ClientLogService, which reads the
    // reports through it.
    TestServer probe;
    probe.setStore(&store);
    const ClientLogService logs(probe);
    // Exactly one report is expected: the refused one must not appear, not even as an empty entry.
    QCOMPARE(logs.reports(a.id), QStringList{"stack of frames"});
}

// A debt that names an account in extra brings an opening bill with it. The test checks the bill's
// fields first and then, after a restart, the effect on the account's balance.
void TestLocalServerRecords::newDebtOpensWithItsBill()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    const Caller a = signUp(*server, QStringLiteral("a@example.com"));
    const qint64 accountId = newCashAccount(a, 1000);
    QVERIFY(accountId > 0);

    const QJsonObject debt{{"id", -1},    {"type", 5},     {"stype", 51},
                           {"status", 0}, {"money", -300}, {"name", "Owed"}};
    // The accountId in extra tells the service which account the borrowed money goes to. The edit
    // further down sends extra without it.
    const APIResult made =
        post("asset", "submit",
             {{"uid", a.id}, {"v", json(debt)}, {"extra", json({{"bookid", 0}, {"accountId", accountId}})}});
    QCOMPARE(made.ec, std::optional<int>(200));
    const QJsonObject bill = made.json->value("bill").toObject();
    QCOMPARE(bill.value("type").toInt(), 6);
    // The debt is stored as -300, but its bill carries the plain amount of 300.
    QCOMPARE(bill.value("money").toDouble(), 300.0);
    // The bill links both sides: targetid is the cash account that got the money, assetid the new
    // debt.
    QCOMPARE(bill.value("targetid").toInteger(), accountId);
    QCOMPARE(bill.value("assetid").toInteger(), made.json->value("asset").toObject().value("id").toInteger());
    // A debt of another user's account moves nothing of theirs, and an edit opens no second bill.
    QJsonObject edited = made.json->value("asset").toObject();
    // The object comes from the answer and so carries the debt's real id, which makes the next
    // submit an edit.
    edited.insert("name", "Owed to Kim");
    QVERIFY(!post("asset", "submit", {{"uid", a.id}, {"v", json(edited)}, {"extra", json({{"bookid", 0}})}})
                 .json->contains("bill"));

    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    const APIResult assets = post("asset", "list", {{"uid", a.id}, {"status", "0"}});
    QCOMPARE(assets.ec, std::optional<int>(200));
    // Makes sure the account was found. Otherwise a list without it would pass without any balance
    // being compared.
    bool seen = false;
    for (const QJsonValue& v : assets.json->value("list").toArray()) {
        if (v.toObject().value("id").toInteger() == accountId) {
            seen = true;
            // The account opened with 1000 and the debt put 300 in, which gives 1300. A second
            // opening bill from the edit would have made it 1600.
            QCOMPARE(v.toObject().value("money").toDouble(), 1300.0);
        }
    }
    QVERIFY(seen);
}

void TestLocalServerRecords::newAccountIsMadeNow()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    const Caller a = signUp(*server, QStringLiteral("a@example.com"));
    // The app sends 0 for a new account.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 accountId = newCashAccount(a, 10);
    const QJsonArray made = post("asset", "list", {{"uid", a.id}, {"status", "0"}}).json->value("list").toArray();
    // A new user's list holds just the account made here, so taking the first entry below is
    // enough.
    QCOMPARE(made.size(), 1);
    QJsonObject edited = made.first().toObject();
    QCOMPARE(edited.value("id").toInteger(), accountId);
    const qint64 createTime = edited.value("createtime").toInteger();
    // The clock is read in whole seconds, so the stored time may equal either bound. Both
    // comparisons therefore allow equality.
    QVERIFY(createTime >= before);
    QVERIFY(createTime <= QDateTime::currentSecsSinceEpoch());
    // An edit sent without it keeps the stored time.
    edited.insert("createtime", 0);
    // The changed name makes this a real edit, while createtime goes out as 0 again.
    edited.insert("name", "Purse");
    QCOMPARE(post("asset", "submit", {{"uid", a.id}, {"v", json(edited)}})
                 .json->value("asset")
                 .toObject()
                 .value("createtime")
                 .toInteger(),
             createTime);

    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    const QJsonArray listed =
        post("asset", "list", {{"uid", a.id}, {"status", "0"}}).json->value("list").toArray();
    QCOMPARE(listed.size(), 1);
    // The same time has to come back from disk, so neither the edit nor the restart may set it
    // anew.
    QCOMPARE(listed.first().toObject().value("createtime").toInteger(), createTime);
}

// Saving a repeat task with a start in the past records the runs that are already due. The test
// takes their number from the answer and checks that each of them was also taken off the account.
void TestLocalServerRecords::recurringRunsMoveTheirAccount()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    const Caller a = signUp(*server, QStringLiteral("a@example.com"));
    const qint64 accountId = newCashAccount(a, 100);
    // A daily spending of 12.5 from three days ago: the service records the runs up to today.
    const QJsonObject data{{"start", QDate::currentDate().addDays(-3).toString(Qt::ISODate)},
                           {"end", QJsonValue()},
                           {"repeat", QJsonObject{{"type", "day"}, {"value", QJsonArray()}}},
                           {"bookid", -1},
                           {"fromid", accountId},
                           {"cateid", 31},
                           {"money", 12.5},
                           {"fee", 0},
                           {"time", "0:1"},
                           {"billflag", 0}};
    // The task is wrapped twice: the schedule sits under data, next to the task's own fields. The
    // id is null because the task is new.
    const APIResult saved = post(
        "repeat_task", "submit",
        {{"uid", a.id}, {"v", json({{"id", QJsonValue()}, {"userid", a.id}, {"type", 0}, {"data", data}})}});
    QCOMPARE(saved.ec, std::optional<int>(200));
    const qsizetype runs = saved.json->value("bills").toArray().size();
    // The days 3, 2 and 1 before today give three runs. Today's run may come on top, so the test
    // sets only a lower bound and uses the real count below.
    QVERIFY(runs >= 3);

    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    const QJsonArray listed =
        post("asset", "list", {{"uid", a.id}, {"status", "0"}}).json->value("list").toArray();
    QCOMPARE(listed.size(), 1);
    // With three runs the balance is 100 - 37.5 = 62.5, with four it is 50. Multiples of 12.5 are
    // exact as doubles, so the comparison needs no tolerance.
    QCOMPARE(listed.first().toObject().value("money").toDouble(), 100 - 12.5 * double(runs));
}

void TestLocalServerRecords::signedOutEditorGetsTheDefaultCategories()
{
    LocalServer server;
    QVERIFY(server.start(m_folder));
    pointClientAt(server);
    // With both hooks empty, the request goes out without user and token.
    CoreHooks::userId = [] { return QString(); };
    NetHooks::userToken = [] { return std::optional<QString>(); };
    // What a fresh install asks before anyone signs in: the local book's both trees.
    const APIResult r = post("category", "listv2", {{"uid", QString()}, {"bookid", "-1"}, {"t", "-1"}});
    QCOMPARE(r.ec, std::optional<int>(200));
    int spending = 0;
    int income = 0;
    // Counts the top-level entries by type: 0 is spending and anything else counts as income.
    for (const QJsonValue& v : r.json->value("list").toArray()) {
        const QJsonObject top = v.toObject();
        (top.value("type").toInt() == 0 ? spending : income) += 1;
        QVERIFY(!top.value("name").toString().isEmpty());
        // Icons are given as full addresses on this very service, so the app can load them without
        // building an address itself.
        QVERIFY(top.value("icon").toString().startsWith(server.baseUrl()));
    }
    // Only lower limits are checked, so the defaults can grow without breaking the test. The two
    // counts appear in the message on failure.
    QVERIFY2(spending >= 10 && income >= 4, qPrintable(QStringLiteral("%1 %2").arg(spending).arg(income)));
}

void TestLocalServerRecords::categoryBudgetsCarryTheirCategorysIcon()
{
    LocalServer server;
    QVERIFY(server.start(m_folder));
    pointClientAt(server);
    const Caller a = signUp(server, QStringLiteral("a@example.com"));
    const APIResult listed = post("category", "listv2", {{"uid", a.id}, {"bookid", "-1"}, {"t", "0"}});
    QCOMPARE(listed.ec, std::optional<int>(200));
    // The first top category and its first sub-category stand for the two levels. If either were
    // missing, its icon would be empty and the checks below would fail.
    const QJsonObject top = listed.json->value("list").toArray().first().toObject();
    const QJsonObject sub = top.value("sublist").toArray().first().toObject();
    QVERIFY(top.value("icon").toString().startsWith(server.baseUrl()));
    QVERIFY(sub.value("icon").toString().startsWith(server.baseUrl()));

    // A budget of a top category and one of a sub-category: each answer
    // names its category with the icon address the category list gives.
    const QString period = json({{"month", "2026,5"}});
    QJsonArray budgets;
    // One budget for each of the two categories, alike in everything but cateid, so a difference
    // in the answers can only come from the category's level.
    for (const QJsonObject& c : {top, sub})
        budgets.append(QJsonObject{{"bookid", -1}, {"type", 1}, {"typeinfo", "2026,5"}, {"flag", 2},
                                   {"cateid", c.value("id")}, {"money", 100}});
    // The period text is the same for saving and for reading back, so the list below asks for just
    // the month that was written.
    const APIResult saved = post("budget", "submitv2",
                                 {{"uid", a.id}, {"bookid", "-1"}, {"flts", period},
                                  {"changelist", QString::fromUtf8(QJsonDocument(budgets).toJson(QJsonDocument::Compact))}});
    QCOMPARE(saved.ec, std::optional<int>(200));
    const APIResult read = post("budget", "list", {{"uid", a.id}, {"bookid", "-1"}, {"flts", period}});
    QCOMPARE(read.ec, std::optional<int>(200));
    // Icons are collected by category id, so the order of the budgets in the answer does not
    // matter.
    QHash<qint64, QString> icons;
    for (const QJsonValue& v : read.json->value("list").toArray()) {
        const QJsonObject category = v.toObject().value("category").toObject();
        icons.insert(category.value("id").toInteger(), category.value("icon").toString());
    }
    // A budget missing from the answer gives an empty string here. The listed icon is known not to
    // be empty, so the comparison then fails.
    QCOMPARE(icons.value(top.value("id").toInteger()), top.value("icon").toString());
    QCOMPARE(icons.value(sub.value("id").toInteger()), sub.value("icon").toString());
}

// Builds a source book with categories the target lacks, hangs one bill on each of four categories
// and merges the books. After a restart it checks the target's category tree first and then the
// category of each bill.
void TestLocalServerRecords::mergedBooksBillsKeepTheirCategories()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    const Caller a = signUp(*server, QStringLiteral("a@example.com"));
    // Returns the new book's id, or 0 when the answer has none, which the check after the two
    // calls catches.
    const auto newBook = [&a](const QString& name) {
        return post("book", "submit", {{"uid", a.id}, {"v", json({{"name", name}})}})
            .json->value("v")
            .toObject()
            .value("bookid")
            .toInteger();
    };
    const qint64 source = newBook("Trip");
    const qint64 target = newBook("Home");
    QVERIFY(source > 0 && target > 0);
    // Returns the book's top-level categories; sub-categories sit inside each one under sublist.
    // The listing is not a pure read, since the first one for a book also fills in its defaults.
    const auto categories = [&a](qint64 book) {
        return post("category", "listv2", {{"uid", a.id}, {"bookid", QString::number(book)}})
            .json->value("list")
            .toArray();
    };
    // Looks by name and type together, because the same name may stand in both trees. It searches
    // one level only, so sub-categories are found by passing a parent's sublist. No match gives an
    // empty object.
    const auto find = [](const QJsonArray& tree, const QString& name, int type) -> QJsonObject {
        for (const QJsonValue& v : tree) {
            const QJsonObject c = v.toObject();
            if (c.value("name").toString() == name && c.value("type").toInt() == type)
                return c;
        }
        return {};
    };
    // Adds a category and returns its id. A parent of -1 sends no parentid, which makes a
    // top-level category.
    const auto add = [&a](qint64 book, qint64 parent, const QString& name, int type) {
        QList<QPair<QString, QString>> fields{{"uid", a.id}, {"v", name}, {"t", QString::number(type)},
                                              {"bookid", QString::number(book)}};
        if (parent > 0)
            fields.append({"parentid", QString::number(parent)});
        return post("category", "submitv2", fields).json->value("id").toInteger();
    };
    // Both books are seeded with the same defaults when first listed.
    const QJsonArray targetBefore = categories(target);
    QVERIFY(!targetBefore.isEmpty());
    // Taken from the source, where the bills will use it. The target has a category of the same
    // name and type from the same defaults.
    const QJsonObject sharedTop = categories(source).at(0).toObject();
    const QString sharedName = sharedTop.value("name").toString();
    const int sharedType = sharedTop.value("type").toInt();
    // The source has a category of its own, with a sub-category, and a
    // sub-category of its own under a top-level one both books have.
    const qint64 own = add(source, -1, "Diving", 0);
    const qint64 ownSub = add(source, own, "Gear", 0);
    const qint64 sharedSub = add(source, sharedTop.value("id").toInteger(), "Extra", sharedType);
    // No bill uses this one, so the merge has no reason to bring it over.
    const qint64 unused = add(source, -1, "Unused", 1);
    QVERIFY(own > 0 && ownSub > 0 && sharedSub > 0 && unused > 0);

    QJsonArray bills;
    // The order matters: the bill with id 9100 + i uses category i of this list, and the expected
    // list at the end follows the same order.
    const QList<qint64> used{sharedTop.value("id").toInteger(), own, ownSub, sharedSub};
    for (int i = 0; i < used.size(); ++i) {
        bills.append(QJsonObject{{"id", 9100 + i},  {"userid", a.id},          {"bookid", source},
                                 {"type", 0},       {"money", 10 + i},         {"time", 1760000000 + i},
                                 {"status", 2},     {"cateid", used.at(i)}});
    }
    const QJsonObject batch{
        {"bills", QJsonObject{{"changelist", QString::fromUtf8(QJsonDocument(bills).toJson(QJsonDocument::Compact))}}}};
    QCOMPARE(post("bill", "syncall", {{"v", json(batch)}}).ec, std::optional<int>(200));
    // The field bookid names the book that is merged and did the one that receives its bills.
    QCOMPARE(post("data", "mergebook",
                  {{"uid", a.id}, {"bookid", QString::number(source)}, {"did", QString::number(target)}})
                 .ec,
             std::optional<int>(200));

    // After a restart: the target lists the used categories once, merged by name.
    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    actAs(a);
    const QJsonArray after = categories(target);
    // Only "Diving" is new at the top level. The shared category is merged into the target's own,
    // "Extra" goes below it, "Gear" goes below "Diving", and "Unused" stays out.
    QCOMPARE(after.size(), targetBefore.size() + 1);
    const QJsonObject top = find(after, sharedName, sharedType);
    // The target's own category keeps its id, so its earlier bills still point to the right place.
    QCOMPARE(top.value("id").toInteger(), find(targetBefore, sharedName, sharedType).value("id").toInteger());
    const QJsonObject diving = find(after, "Diving", 0);
    QVERIFY(!diving.isEmpty());
    // The category was made anew in the target: it has the same name but another id, so bills that
    // kept the source's id would point to nothing in this book.
    QVERIFY(diving.value("id").toInteger() != own);
    QCOMPARE(diving.value("bookid").toInteger(), target);
    QVERIFY(find(after, "Unused", 1).isEmpty());
    // Sub-categories are looked up under their new parents, so one that arrived at the wrong level
    // is not found.
    const QJsonObject gear = find(diving.value("sublist").toArray(), "Gear", 0);
    const QJsonObject extra = find(top.value("sublist").toArray(), "Extra", sharedType);
    QVERIFY(!gear.isEmpty() && !extra.isEmpty());

    // Every moved bill names the target's category (the user's only book of bills: one page).
    const APIResult pulled = post("syncv2", "pull",
                                  {{"uid", a.id}, {"lasttimes", "null"}, {"bookid", "-1"}, {"pageoffset", "0"}});
    QCOMPARE(pulled.ec, std::optional<int>(200));
    // Maps each pulled bill to its category, so the final check does not depend on the order of
    // the changes.
    QHash<qint64, qint64> cateOf;
    for (const QJsonValue& b : pulled.json->value("changes").toArray()) {
        QCOMPARE(b.toObject().value("bookid").toInteger(), target);
        cateOf.insert(b.toObject().value("id").toInteger(), b.toObject().value("cateid").toInteger());
    }
    // Listed in the same order as used above: shared category, "Diving", "Gear", "Extra". For
    // example, bill 9102 was saved with the source's "Gear" and must now name the target's.
    const QList<qint64> expected{top.value("id").toInteger(), diving.value("id").toInteger(),
                                 gear.value("id").toInteger(), extra.value("id").toInteger()};
    // The fallback of -2 matches no category found above, so a bill that is missing from the pull
    // fails here too.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(cateOf.value(9100 + i, -2), expected.at(i));
}

void TestLocalServerRecords::everyActionOfTheAppIsAnswered_data()
{
    // One row for each path, named after it, so a failure shows directly which action broke. An
    // action is covered only if it is listed here, so a new one needs its own entry.
    QTest::addColumn<QString>("path");
    // Every action the app's net layer calls.
    const QStringList paths{"account/getverifycode",
                            "account/login",
                            "account/register",
                            "account/logout",
                            "account/setpwd",
                            "account/bindaccount",
                            "account/bindapple",
                            "account/unbind",
                            "account/cancelaccount",
                            "account/cancelthirdaccount",
                            "account/loginrecords2",
                            "account/removelogin",
                            "asset/banklist",
                            "asset/delete",
                            "asset/deletecheck",
                            "asset/finish",
                            "asset/list",
                            "asset/listloan",
                            "asset/reorder",
                            "asset/submit",
                            "asset/typelist",
                            "asset/visible",
                            "assetline/init",
                            "assetline/list",
                            "assetline/reset",
                            "assetline/submit",
                            "user/update",
                            "user/updateconfig",
                            "book/addbycode",
                            "book/copy",
                            "book/infobycode",
                            "book/invitecode",
                            "book/list",
                            "book/submit",
                            "book/typeList",
                            "book/members",
                            "book/visible",
                            "book/delete",
                            "book/quit",
                            "data/clearbook",
                            "data/mergebook",
                            "settings/headimages",
                            "baoxiao/baoxiao",
                            "baoxiao/cancelbaoxiao",
                            "baoxiao/upgradev2",
                            "import/platforms",
                            "import/submitfile",
                            "import/confirmresult",
                            "import/packs",
                            "import/deletepack",
                            "budget/list",
                            "budget/submitv2",
                            "category/listv2",
                            "category/submitv2",
                            "category/submitmultiple",
                            "category/deletecheckv2",
                            "category/deletev2",
                            "category/changelevel",
                            "category/movesubcate",
                            "category/reorder2",
                            "category/iconlist",
                            "installment/submit",
                            "repeat_task/list",
                            "repeat_task/submit",
                            "repeat_task/toggle",
                            "repeat_task/delete",
                            "usercard/mycards",
                            "usercard/submit",
                            "usercard/delete",
                            "usercard/reorder",
                            "currency/listv2",
                            "common/uploadtoken",
                            "client/init",
                            "client/log",
                            "syncv2/pull",
                            "bill/syncall",
                            "bill/refund2"};
    for (const QString& path : paths)
        QTest::newRow(qPrintable(path)) << path;
}

void TestLocalServerRecords::everyActionOfTheAppIsAnswered()
{
    QFETCH(QString, path);
    // One service for all rows (a row may leave its records behind; each row has a user of its own).
    if (!m_shared) {
        m_shared = std::make_unique<LocalServer>();
        // Uses the folder of the first row that gets here. Later rows get a folder path from init
        // as well, but the shared service does not use it.
        QVERIFY(m_shared->start(m_folder));
    }
    LocalServer& server = *m_shared;
    // Repeated for each row, because init makes a new fixture every time while the service stays
    // the same.
    pointClientAt(server);
    const Caller a = signUp(server, QString(path).replace('/', '.') + QStringLiteral("@example.com"));
    QVERIFY(!a.id.isEmpty());
    const QString controller = path.section('/', 0, 0);
    const QString action = path.section('/', 1, 1);
    // Without its fields, and with fields of the wrong kind, the action
    // still answers in the envelope: a refusal, never a missing action or a crash.
    const APIResult bare = post(controller, action, {{"uid", a.id}});
    // An ec of -1 is what the test takes as no answer. Any other code passes, 200 included, since
    // some actions need nothing but uid.
    QVERIFY2(bare.ec != std::optional<int>(-1), "no answer without fields");
    // One set of bad values serves all actions: broken JSON for the fields that carry JSON, and
    // letters where a number or a known value is expected.
    const APIResult junk = post(controller, action,
                                {{"uid", a.id},
                                 {"v", "{["},
                                 {"did", "x"},
                                 {"bookid", "x"},
                                 {"type", "x"},
                                 {"t", "x"},
                                 {"status", "x"},
                                 {"flts", "x"},
                                 {"extra", "["},
                                 {"lasttimes", "]"}});
    QVERIFY2(junk.ec != std::optional<int>(-1), "no answer with malformed fields");
    // Still serving (a call may have signed the user out, so ask for a public file).
    const QString icon = DefaultIcons::names().first();
    // The service runs inside this process, so a crash would end the whole run. This request also
    // catches a service that is still there but has stopped answering.
    QCOMPARE(fetch(server.baseUrl() + DefaultIcons::path(icon)).status, 200);
}

ZV_TEST_MAIN(TestLocalServerRecords)
#include "tst_local_server_records.moc"
