// The local service's guards, in this process: what a malformed or oversized
// request gets, the icons it serves without a signature, one service per data
// folder, and the records and sign-ins a restart keeps.

#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "net/api/account_api.h"
#include "net/api/user_api.h"
#include "net/client_api.h"
#include "net/api/register_form.h"
#include "net/common_request.h"
#include "net/login_data.h"
#include "net/http_client.h"
#include "net/proxy/proxy_http_overrides.h"
#include "server/default_icons.h"
#include "server/local_server.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

/// Signs a new user up through the service's account actions and signs the client in.
bool signUp(LocalServer& server)
{
    // The code reaches the test through the service's own hook instead of a mailbox, so onCodeSent
    // has to be set before the code is asked for.
    QString code;
    server.onCodeSent = [&code](const QString&, const QString& sent) { code = sent; };
    if (QCoro::waitFor(AccountAPI().getVerifyCode(QStringLiteral("g@example.com"), AccountAPI::kCodeRegister)).ec !=
        std::optional<int>(200))
        return false;
    // By now the hook must have filled code, because registering sends that text back for the same
    // address.
    const RegisterForm form{QStringLiteral("G"), 1, PasswordDigest::of(QStringLiteral("pw")), code,
                            QStringLiteral("g@example.com"), std::nullopt};
    const APIResult result = QCoro::waitFor(AccountAPI().registerAccount(form));
    if (result.ec != std::optional<int>(200))
        return false;
    // Registering already answers with login data, so no separate login call follows. The user and
    // token are read only after the 200 check above.
    const LoginData login = result.dataAs<LoginData>();
    const QString userId = login.user->id;
    const QString token = *login.token;
    // Both hooks hold copies of the id and token, so they keep working after this function
    // returns. Later requests go out as this user until the hooks are replaced.
    CoreHooks::userId = [userId] { return userId; };
    NetHooks::userToken = [token] { return std::optional<QString>(token); };
    return true;
}

// Builds one request, adds the fields in the given order and runs it through the fixture. It
// judges nothing itself: refusals and successes come back alike, and the caller compares ec.
APIResult post(const QString& controller, const QString& action, const QList<QPair<QString, QString>>& fields)
{
    CommonRequest r;
    r.path(controller, action);
    for (const auto& f : fields)
        r.param(f.first, f.second);
    return ApiTestFixture::run(r);
}

} // namespace

class TestLocalServerGuards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a row asks for its own
    // fixture and folder and does not build on the records of the row before.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        m_folder = QDir(TestEnvironment::newFolder(QStringLiteral("service"))).filePath(QStringLiteral("server"));
    }
    void cleanup() { m_fixture.reset(); }

    void malformedRequestsGetAClearRefusal_data();
    void malformedRequestsGetAClearRefusal();
    void oversizedBodyIsRefused();
    void iconsAreServedWithoutSignature();
    void oneServicePerFolder();
    void userConfigSurvivesARestart();
    void debtsAndRefundsAreKept();

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    // Stays the same within one test: a second LocalServer started on it reads what the first one
    // stored, which is what the restart tests rely on.
    QString m_folder;
};

// Each row sends one field to one action and names the code expected back. The codes keep the
// reasons apart: 1001 for a book id that is no number, 8888 when nobody is signed in, and 400 for
// the other malformed values.
void TestLocalServerGuards::malformedRequestsGetAClearRefusal_data()
{
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("code");
    QTest::newRow("bills not JSON") << "bill" << "syncall" << "v" << "{\"bills\":" << 400;
    // This value is valid JSON as a whole. The changelist is text, as in a real batch, but that
    // text holds an object where a list of bills belongs.
    QTest::newRow("bill list not a list") << "bill" << "syncall" << "v" << "{\"bills\":{\"changelist\":\"{}\"}}" << 400;
    QTest::newRow("pull times not JSON") << "syncv2" << "pull" << "lasttimes" << "[[" << 400;
    QTest::newRow("book id not a number") << "category" << "listv2" << "bookid" << "abc" << 1001;
    // The value "{}" parses, so the refusal has to come from the missing login, which the test
    // function drops for this row by its name.
    QTest::newRow("bills without a login") << "bill" << "syncall" << "v" << "{}" << 8888;
    QTest::newRow("register form not JSON") << "account" << "register" << "v" << "{" << 400;
    QTest::newRow("code kind out of range") << "account" << "getverifycode" << "t" << "9" << 400;
}

// A user is signed up first so that a refusal comes from the field under test and not from a
// missing login.
void TestLocalServerGuards::malformedRequestsGetAClearRefusal()
{
    QFETCH(QString, controller);
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, code);
    LocalServer server;
    QVERIFY2(server.start(m_folder), qPrintable(server.error()));
    pointClientAt(server);
    QVERIFY(signUp(server));
    QList<QPair<QString, QString>> fields{{name, value}};
    // The pull also gets a well-formed book id and page offset, which leaves lasttimes as the one
    // broken field.
    if (controller == QLatin1String("syncv2"))
        fields << QPair<QString, QString>{QStringLiteral("bookid"), QStringLiteral("-1")}
               << QPair<QString, QString>{QStringLiteral("pageoffset"), QStringLiteral("0")};
    // The tag is matched as text with the row's name in the data function. Renaming only one of
    // them would leave the login in place for that row.
    if (QTest::currentDataTag() == QLatin1String("bills without a login")) {
        CoreHooks::userId = [] { return QString(); };
        NetHooks::userToken = [] { return std::optional<QString>(); };
    }
    const APIResult result = post(controller, action, fields);
    QCOMPARE(result.ec, std::optional<int>(code));
    // The service is still there for the next request.
    QCOMPARE(post(QStringLiteral("currency"), QStringLiteral("listv2"), {{QStringLiteral("uid"), QString()}}).ec,
             std::optional<int>(200));
}

void TestLocalServerGuards::oversizedBodyIsRefused()
{
    LocalServer server;
    QVERIFY(server.start(m_folder));
    pointClientAt(server);
    // The value alone is ten characters above the cap, and the rest of the form only adds to that.
    const QString big(int(TestServer::kMaxBodyBytes) + 10, QLatin1Char('x'));
    const APIResult result = post(QStringLiteral("bill"), QStringLiteral("syncall"), {{QStringLiteral("v"), big}});
    // Only success is ruled out, so the test does not depend on how the client reports the
    // refusal. The ordinary request after it shows that the service still answers.
    QVERIFY(result.ec != std::optional<int>(200));
    QCOMPARE(post(QStringLiteral("currency"), QStringLiteral("listv2"), {{QStringLiteral("uid"), QString()}}).ec,
             std::optional<int>(200));
}

void TestLocalServerGuards::iconsAreServedWithoutSignature()
{
    LocalServer server;
    QVERIFY(server.start(m_folder));
    // A bare network manager adds no signature, unlike post, which goes through CommonRequest.
    QNetworkAccessManager nam;
    const QString name = DefaultIcons::names().first();
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(server.baseUrl() + DefaultIcons::path(name)))));
    // QTRY_VERIFY keeps the event loop running while it waits, and the reply needs that loop to
    // finish.
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->readAll(), DefaultIcons::svg(name));
    // Anything else still needs the signature.
    std::unique_ptr<QNetworkReply> action(nam.get(QNetworkRequest(QUrl(server.baseUrl() + "currency/listv2"))));
    QTRY_VERIFY(action->isFinished());
    // The refusal is read from the HTTP status, because this request does not pass through the
    // client's own result handling.
    QCOMPARE(action->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
}

void TestLocalServerGuards::oneServicePerFolder()
{
    // Held by pointer so that this service can be ended in the middle of the test.
    auto first = std::make_unique<LocalServer>();
    QVERIFY(first->start(m_folder));
    const quint16 port = first->port();
    QVERIFY(!LocalServer::folderIsFree(m_folder));
    LocalServer second;
    QVERIFY(!second.start(m_folder));
    QVERIFY(second.error().contains(QStringLiteral("another zelvik-server")));
    // Destroying the running service gives the folder up. The refused second object still exists
    // at this point and must not count as a holder.
    first.reset();
    QVERIFY(LocalServer::folderIsFree(m_folder));
    // The next start takes the port of the last run again, so addresses the app keeps stay good.
    LocalServer again;
    QVERIFY(again.start(m_folder));
    QCOMPARE(again.port(), port);
}

void TestLocalServerGuards::userConfigSurvivesARestart()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    QVERIFY(signUp(*server));
    const QString userId = CoreHooks::userId();
    // The two updates carry one key each and the final comparison expects both, so an update has
    // to add to the stored configuration, not replace it.
    QCOMPARE(QCoro::waitFor(UserAPI().updateConfig(userId, QJsonObject{{QStringLiteral("basecur"), "USD"}})).ec,
             std::optional<int>(200));
    QCOMPARE(QCoro::waitFor(UserAPI().updateConfig(userId, QJsonObject{{QStringLiteral("graceperiod"), false}})).ec,
             std::optional<int>(200));
    // The catalogue's currencies are of the kind the currency lists show.
    const APIResult list = post(QStringLiteral("currency"), QStringLiteral("listv2"), {{QStringLiteral("uid"), userId}});
    QCOMPARE(list.ec, std::optional<int>(200));
    const QJsonArray currencies = list.json->value(QStringLiteral("list")).toArray();
    // An empty list would pass the loop below without checking anything.
    QVERIFY(!currencies.isEmpty());
    for (const QJsonValue& c : currencies)
        QCOMPARE(c.toObject().value(QStringLiteral("type")).toInt(), 1);

    // The first service must be gone before the next one starts, because a folder takes one
    // service at a time.
    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    // Nobody signs in again: the hooks still hold the id and token from before the restart.
    const APIResult init = QCoro::waitFor(ClientAPI::init(userId, -1, false));
    QCOMPARE(init.ec, std::optional<int>(200));
    // Whole objects are compared, so a lost, extra or retyped key fails. For example, graceperiod
    // must come back as the boolean false, not as 0.
    QCOMPARE(init.json->value(QStringLiteral("userconfigs")).toObject(),
             (QJsonObject{{QStringLiteral("basecur"), "USD"}, {QStringLiteral("graceperiod"), false}}));

    // Nobody signed in: nothing is stored for anyone.
    CoreHooks::userId = [] { return QString(); };
    NetHooks::userToken = [] { return std::optional<QString>(); };
    QCOMPARE(QCoro::waitFor(UserAPI().updateConfig(QString(), QJsonObject{{QStringLiteral("basecur"), "EUR"}})).ec,
             std::optional<int>(1001));
}

void TestLocalServerGuards::debtsAndRefundsAreKept()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    QVERIFY(signUp(*server));
    const QString userId = CoreHooks::userId();
    const auto json = [](const QJsonObject& o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };

    // A loan recorded, then finished on a date.
    const QJsonObject loan{{"id", -1},    {"type", 5},    {"stype", 52},
                           {"status", 0}, {"money", 300}, {"name", "Lent"}};
    // The loan's id of -1 stands for a new record. The service answers with the id it gave, and
    // the later calls use that one.
    const APIResult submitted =
        post("asset", "submit", {{"uid", userId}, {"v", json(loan)}, {"extra", json({{"bookid", 0}})}});
    QCOMPARE(submitted.ec, std::optional<int>(200));
    const qint64 loanId = submitted.json->value("asset").toObject().value("id").toInteger();
    QVERIFY(loanId > 0);
    QCOMPARE(
        post("asset", "finish", {{"uid", userId}, {"did", QString::number(loanId)}, {"v", "2026-03-05"}}).ec,
        std::optional<int>(200));

    // A bill synced, then partly refunded.
    const QJsonObject spend{{"id", 4242},  {"userid", userId},   {"bookid", 0}, {"type", 0},
                            {"money", 80}, {"time", 1760000000}, {"status", 2}};
    // The bills are encoded twice: the list becomes text inside changelist, and the object around
    // it becomes the text of v.
    const QJsonObject batch{
        {"bills",
         QJsonObject{{"changelist",
                      QString::fromUtf8(QJsonDocument(QJsonArray{spend}).toJson(QJsonDocument::Compact))}}}};
    QCOMPARE(post("bill", "syncall", {{"v", json(batch)}}).ec, std::optional<int>(200));
    const QJsonObject refund{{"money", 30}, {"time", 1760000100}};
    const APIResult refunded =
        post("bill", "refund2", {{"uid", userId}, {"did", "4242"}, {"v", json(refund)}});
    QCOMPARE(refunded.ec, std::optional<int>(200));
    // The answer lists the source bill first and the refund second, hence index 1 here and index 0
    // for the source further down.
    const qint64 refundId = refunded.json->value("list").toArray().at(1).toObject().value("id").toInteger();
    QVERIFY(refundId > 0);
    // Nobody else's bill, and only a refund of that source, can be changed.
    QCOMPARE(post("bill", "refund2", {{"uid", userId}, {"did", "999"}, {"v", json(refund)}}).ec,
             std::optional<int>(1002));
    QJsonObject wrongEdit = refund;
    // The loan's id exists but is no refund of bill 4242, so an edit that names it gets 1002.
    wrongEdit.insert("billid", loanId);
    QCOMPARE(post("bill", "refund2", {{"uid", userId}, {"did", "4242"}, {"v", json(wrongEdit)}}).ec,
             std::optional<int>(1002));

    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    const APIResult finished = post("asset", "listloan", {{"uid", userId}, {"t", "52"}, {"status", "1"}});
    QCOMPARE(finished.ec, std::optional<int>(200));
    const QJsonArray loans = finished.json->value("list").toArray();
    QCOMPARE(loans.size(), 1);
    QCOMPARE(loans.at(0).toObject().value("id").toInteger(), loanId);
    QVERIFY(loans.at(0).toObject().value("extra").toObject().contains("ftime"));
    // The asset list keeps the finished state too, so a refresh does not reopen it.
    const APIResult assets = post("asset", "list", {{"uid", userId}, {"status", "0"}});
    QCOMPARE(assets.ec, std::optional<int>(200));
    // Without this flag a list that lost the loan would pass, since the comparison inside the loop
    // would never run.
    bool seen = false;
    for (const QJsonValue& a : assets.json->value("list").toArray()) {
        if (a.toObject().value("id").toInteger() == loanId) {
            seen = true;
            QCOMPARE(a.toObject().value("status").toInt(), 1);
        }
    }
    QVERIFY(seen);

    // The refund is a bill of the user, and a new one takes a new id after the restart.
    const APIResult second = post("bill", "refund2", {{"uid", userId}, {"did", "4242"}, {"v", json(refund)}});
    QCOMPARE(second.ec, std::optional<int>(200));
    const QJsonObject source = second.json->value("list").toArray().at(0).toObject();
    const qint64 secondId = second.json->value("list").toArray().at(1).toObject().value("id").toInteger();
    QVERIFY(secondId != refundId);
    // The refund from before the restart and this one make 1 + 1 = 2 entries. The two refused
    // calls in between must have left none.
    QCOMPARE(source.value("extra").toObject().value("rfds").toObject().size(), 2);
}

ZV_TEST_MAIN(TestLocalServerGuards)
#include "tst_local_server_guards.moc"
