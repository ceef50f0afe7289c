// What keeps one client from holding up a service others share: bodies
// refused by their announced length, half-sent requests and idle
// connections closed, a cap on open connections, junk refused cheaply and
// a client that keeps sending it cooled down; amounts no client can enter
// refused; and an import that lets other users be answered while it runs.

#include "core/clock.h"
#include "core/shared_functions.h"
#include "server/connection_guard.h"
#include "server/import_service.h"
#include "server/object_storage.h"
#include "support/api_test_fixture.h"
#include "support/service_session.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QDir>
#include <QJsonArray>
#include <QTcpSocket>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

/// A raw connection to a loopback port, from the address given.
std::unique_ptr<QTcpSocket> connectTo(quint16 port, const QHostAddress& from = QHostAddress::LocalHost)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(from);
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(5000))
        return nullptr;
    return socket;
}

/// What comes back on the socket within the time, or until it is closed.
QByteArray answerOf(QTcpSocket& socket, int waitMs = 5000)
{
    QByteArray got;
    // Waiting this way keeps the event loop turning, so sockets and servers living on this thread
    // go on working. The result is dropped on purpose: after a timeout the caller gets whatever
    // arrived, perhaps nothing.
    QTest::qWaitFor(
        [&] {
            got += socket.readAll();
            // The blank line ends the answer's head, which is enough for the status. A body may
            // still be on its way at that moment, so callers can't count on having it whole.
            return got.contains("\r\n\r\n") || socket.state() != QAbstractSocket::ConnectedState;
        },
        waitMs);
    return got + socket.readAll();
}

/// A request as the app's envelope signs it, with the keys and clock given.
QByteArray signedRequest(const SigningKeys& keys, const QString& controller, const QString& action,
                         const QByteArray& body = {}, const QByteArray& tok = {})
{
    // The id is made from the clock and the route, and the token from that id, so the three have
    // to agree. A token passed in replaces just the last step: junk then differs from a genuine
    // request in its token alone.
    const QString id = keys.requestId(Clock::instance().nowMs(), controller, action);
    const QString token = tok.isEmpty() ? keys.requestToken(id, controller, action) : QString::fromLatin1(tok);
    return "POST /" + controller.toLatin1() + '/' + action.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nReqidv2: " + id.toLatin1() + "\r\nTok: " +
           token.toLatin1() + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The status follows the nine characters of "HTTP/1.1 ", so "HTTP/1.1 413 ..." gives 413. An empty
// answer gives 0, which makes a silent service fail the comparison.
int statusOf(const QByteArray& answer)
{
    return answer.mid(9, 3).toInt();
}

// Row i takes category and account number i % names, so with at least as many rows as names the
// file holds exactly that many different ones. Row 61 of a file with 1500 names reads minute 01,
// cat61, amount 62, acct61, "row 61"; the note keeps rows apart where the other columns repeat.
QByteArray rowsCsv(int rows, int names)
{
    QByteArray csv = "时间,分类,类型,金额,账户1,备注\n";
    for (int i = 0; i < rows; ++i)
        csv += QStringLiteral("2026-05-01 10:%1:00,cat%2,支出,%3,acct%2,row %4\n")
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % names)
                   .arg(1 + i % 97)
                   .arg(i)
                   .toUtf8();
    return csv;
}

} // namespace

class TestServiceLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so refusals counted against an address in one case
    // can't cool it down in the next.
    void init() { m_fixture = std::make_unique<ApiTestFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void announcedBodiesBeyondTheCapAreRefusedUnread_data();
    void announcedBodiesBeyondTheCapAreRefusedUnread();
    void halfSentRequestsAndIdleConnectionsAreClosed();
    void theLongestWaitingConnectionMakesRoom();
    void junkIsRefusedByTokenFirstAndItsSenderCools();
    void amountsBeyondTheKeypadAreRefused_data();
    void amountsBeyondTheKeypadAreRefused();
    void othersAreAnsweredWhileAnImportRuns();

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
};

void TestServiceLimits::announcedBodiesBeyondTheCapAreRefusedUnread_data()
{
    QTest::addColumn<bool>("storage");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("status");
    // The value has to have the column's exact type. Starting from qint64(256) keeps the product,
    // 268435456, a qint64; a plain int would not match the column.
    QTest::newRow("service, 256 MiB") << false << qint64(256) * 1024 * 1024 << 413;
    QTest::newRow("storage, 128 MiB") << true << qint64(128) * 1024 * 1024 << 413;
}

// Sends a head announcing far more than follows it and expects the status at once, then the close.
// Both rows start the storage, but only the second one talks to it.
void TestServiceLimits::announcedBodiesBeyondTheCapAreRefusedUnread()
{
    QFETCH(bool, storage);
    QFETCH(qint64, length);
    QFETCH(int, status);
    TestServer& router = m_fixture->server;
    ObjectStorage files;
    QVERIFY(files.start());
    auto socket = connectTo(storage ? files.port() : router.port());
    QVERIFY(socket);
    // Only the head is sent: the refusal must not wait for the body.
    socket->write("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\nabc");
    const QByteArray answer = answerOf(*socket);
    QCOMPARE(statusOf(answer), status);
    // Closing has to follow the refusal, since the announced body was not read and the next
    // request on this connection could not be told from it. The check retries because the close
    // may arrive after the answer.
    QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    // A body of unknown length is refused too.
    auto chunked = connectTo(router.port());
    chunked->write("POST /bill/syncall HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
    QCOMPARE(statusOf(answerOf(*chunked)), 411);
}

// Three connections wait in different ways: one with 3 of its 10 announced bytes sent, one that
// says nothing, and one already answered. The first has to go while the answered one is still
// open, and in the end all of them are closed.
void TestServiceLimits::halfSentRequestsAndIdleConnectionsAreClosed()
{
    TestServer router;
    ConnectionGuard::Limits limits;
    // The distance between the two limits carries the test. The half-sent request is due to go
    // after about 300 ms, and the answered connection must still be open when that is noticed;
    // bringing 2000 close to 300 would turn that check into a race.
    limits.requestMs = 300;
    limits.idleMs = 2000;
    router.setConnectionLimits(limits);
    // These requests are written by hand without id or token headers, so with the signature check
    // on they would not reach the handler.
    router.setCheckSignature(false);
    router.setHandler("currency", "listv2", [](const ServerRequest&) { return ServerReply::ok(); });
    QVERIFY(router.start());
    auto half = connectTo(router.port());
    half->write("POST /currency/listv2 HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nabc");
    auto idle = connectTo(router.port());
    auto served = connectTo(router.port());
    served->write("POST /currency/listv2 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(statusOf(answerOf(*served)), 200);
    QTRY_COMPARE_WITH_TIMEOUT(half->state(), QAbstractSocket::UnconnectedState, 3000);
    // The connection that got its answer stays for its next request a while longer.
    QCOMPARE(served->state(), QAbstractSocket::ConnectedState);
    QTRY_COMPARE_WITH_TIMEOUT(idle->state(), QAbstractSocket::UnconnectedState, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(served->state(), QAbstractSocket::UnconnectedState, 3000);
}

void TestServiceLimits::theLongestWaitingConnectionMakesRoom()
{
    TestServer router;
    ConnectionGuard::Limits limits;
    // Has to equal the number of connections the loop below opens. With fewer held than allowed,
    // the fresh connection would fit in and nothing would have to make room.
    limits.maxConnections = 4;
    router.setConnectionLimits(limits);
    router.setCheckSignature(false);
    router.setHandler("currency", "listv2", [](const ServerRequest&) { return ServerReply::ok(); });
    QVERIFY(router.start());
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(connectTo(router.port()));
        // A request line without the blank line that ends a head, so the service has to go on
        // waiting for the rest and the connection stays occupied.
        held.back()->write("POST /currency/listv2 HTTP/1.1\r\n");
        // Far enough apart that the service takes them one by one, even on a loaded machine.
        QTest::qWait(100);
    }
    auto fresh = connectTo(router.port());
    fresh->write("POST /currency/listv2 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(statusOf(answerOf(*fresh)), 200);
    // Just the first, longest waiting connection pays for the newcomer. The loop after it checks
    // that the other three were left alone, which dropping everything at the cap would fail.
    QTRY_COMPARE(held.front()->state(), QAbstractSocket::UnconnectedState);
    for (std::size_t i = 1; i < held.size(); ++i)
        QCOMPARE(held[i]->state(), QAbstractSocket::ConnectedState);
}

// Goes through the order of the checks: an unknown login first, then bad tokens up to the limit,
// then the cooling, and last that neither other addresses nor properly signed requests suffer from
// it.
void TestServiceLimits::junkIsRefusedByTokenFirstAndItsSenderCools()
{
    TestServer& router = m_fixture->server;
    router.setHandler("currency", "listv2", [](const ServerRequest&) { return ServerReply::ok(); });
    const SigningKeys& keys = router.keys();
    // A request with an unknown login is refused as such, before its signature is looked at.
    auto unknown = connectTo(router.port());
    QByteArray request = signedRequest(keys, "currency", "listv2", {}, "junk");
    // Slips one more header in before the length. The body is empty and the name stands in the
    // request once, so nothing else changes. Both the login and the token are now bad, and the
    // 40005 inside a 200 shows which was looked at first, as a bad token alone gets 403 below.
    request.replace("Content-Length", "utoken: nobody\r\nContent-Length");
    unknown->write(request);
    const QByteArray refused = answerOf(*unknown);
    QCOMPARE(statusOf(refused), 200);
    QVERIFY(refused.contains("40005"));

    // A sender of junk from its own address: refused, then cooled down.
    const QHostAddress junkSender(QStringLiteral("127.0.0.2"));
    // The bound is inclusive: one refusal more than the limit is still answered with 403, and the
    // request after that is the first to get 429. Were the limit 3, four requests would be refused
    // and the fifth cooled. A new connection for each makes the count follow the address.
    for (int i = 0; i <= RequestRouter::kMaxRefusals; ++i) {
        auto junk = connectTo(router.port(), junkSender);
        QVERIFY(junk);
        junk->write(signedRequest(keys, "currency", "listv2", {}, "0123456789abcdef0123456789abcdef"));
        QCOMPARE(statusOf(answerOf(*junk)), 403);
    }
    auto cooled = connectTo(router.port(), junkSender);
    cooled->write(signedRequest(keys, "currency", "listv2", {}, "0123456789abcdef0123456789abcdef"));
    QCOMPARE(statusOf(answerOf(*cooled)), 429);
    // Everybody else is answered as before, and so is a fresh signed request of the cooled address.
    auto other = connectTo(router.port());
    other->write(signedRequest(keys, "currency", "listv2"));
    QCOMPARE(statusOf(answerOf(*other)), 200);
    // Comes from the address that just got 429, so cooling must not shut the address out as a
    // whole: a request with a valid token still goes through.
    auto signedAgain = connectTo(router.port(), junkSender);
    signedAgain->write(signedRequest(keys, "currency", "listv2"));
    QCOMPARE(statusOf(answerOf(*signedAgain)), 200);
}

void TestServiceLimits::amountsBeyondTheKeypadAreRefused_data()
{
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("v");
    QTest::addColumn<bool>("accepted");
    // The amount is pasted in as raw JSON text. {card} stays in place for now, because the account
    // it stands for is created by the test itself, after these rows are built.
    const QString plan = QStringLiteral(
        "{\"name\":\"p\",\"assetid\":{card},\"totalcount\":2,\"count\":0,\"totalmoney\":%1,\"totalfee\":0,"
        "\"starttime\":1700000000,\"data\":{\"lefttype\":\"last\",\"feetype\":\"ave\","
        "\"category\":{\"id\":1,\"bookid\":-1}}}");
    const QString budget =
        QStringLiteral("[{\"bookid\":-1,\"type\":1,\"typeinfo\":\"2026,5\",\"flag\":1,\"money\":%1}]");
    const QString balance = QStringLiteral("{\"id\":-1,\"type\":1,\"name\":\"a\",\"money\":%1}");
    // 1e308 is still a finite double, so it parses as a number and has to be refused for its size.
    QTest::newRow("plan of 1e308") << "installment" << "submit" << plan.arg("1e308") << false;
    QTest::newRow("plan at the limit") << "installment" << "submit" << plan.arg("99999999.99") << true;
    QTest::newRow("budget of 1e308") << "budget" << "submitv2" << budget.arg("1e308") << false;
    // One cent above the limit, 100000000.00 against 99999999.99, so this row and the next pin the
    // boundary from both sides.
    QTest::newRow("budget of 10^8") << "budget" << "submitv2" << budget.arg("100000000") << false;
    QTest::newRow("budget at the limit") << "budget" << "submitv2" << budget.arg("99999999.99") << true;
    // Balances may be negative, so the limit has to hold for the size of the amount in both
    // directions.
    QTest::newRow("balance of -1e308") << "asset" << "submit" << balance.arg("-1e308") << false;
    QTest::newRow("balance at the limit") << "asset" << "submit" << balance.arg("-99999999.99") << true;
    QTest::newRow("import of 1e300") << "import" << "submitfile" << "1e300" << false;
    QTest::newRow("import at the limit") << "import" << "submitfile" << "99999999.99" << true;
}

void TestServiceLimits::amountsBeyondTheKeypadAreRefused()
{
    QFETCH(QString, controller);
    QFETCH(QString, action);
    QFETCH(QString, v);
    QFETCH(bool, accepted);
    ServiceSession session(QDir(TestEnvironment::newFolder("service")).filePath("server"));
    QVERIFY(session.start());
    const ServiceUser ann = session.signUp("ann@example.com");
    Fields fields{{"uid", ann.id}};
    if (controller == "installment") {
        const APIResult card = ServiceSession::post(
            "asset", "submit", {{"uid", ann.id}, {"v", "{\"id\":-1,\"type\":2,\"name\":\"card\",\"money\":0}"}});
        v.replace("{card}", QString::number(card.json->value("asset").toObject().value("id").toVariant().toLongLong()));
    }
    if (controller == "import") {
        // The first row is in order and the second carries the amount under test, so a refusal
        // shows that one bad row is enough to turn the whole file down.
        const QByteArray csv = "时间,分类,类型,金额,账户1,备注\n2026-05-01 10:00:00,Food,支出,8,Cash,a\n"
                               "2026-05-01 11:00:00,Food,支出," + v.toUtf8() + ",Cash,b\n";
        const QString key = session.uploadImportFile(ann, csv);
        QVERIFY(!key.isEmpty());
        fields << Fields{{"v", key}, {"pt", "1"}, {"filename", "f.csv"}, {"bookid", "-1"}};
    } else if (controller == "budget") {
        fields << Fields{{"bookid", "-1"}, {"flts", "{\"month\":\"2026,5\"}"}, {"changelist", v}};
    } else {
        fields << Fields{{"v", v}};
    }
    const APIResult r = ServiceSession::post(controller, action, fields);
    if (accepted) {
        QCOMPARE(r.ec, std::optional<int>(200));
        return;
    }
    QVERIFY(r.ec != std::optional<int>(200));
    // A code other than 200 could come from some unrelated failure. The limit appearing in the
    // message shown to the user ties the refusal to the amount.
    const QString told = m_fixture->toasts.texts().join('\n');
    QVERIFY2(told.contains("99,999,999.99"), qPrintable(told));
}

void TestServiceLimits::othersAreAnsweredWhileAnImportRuns()
{
    ServiceSession session(QDir(TestEnvironment::newFolder("service")).filePath("server"));
    QVERIFY(session.start());
    const ServiceUser bob = session.signUp("bob@example.com");
    const ServiceUser ann = session.signUp("ann@example.com");
    // 6000 rows over 1500 names put every name in four rows, so the pack has to fold them into
    // 1500 new accounts.
    const APIResult pack = session.submitImport(ann, rowsCsv(6000, 1500));
    QCOMPARE(pack.ec, std::optional<int>(200));
    QCOMPARE(pack.json->value("pack").toObject().value("new_accounts").toArray().size(), 1500);

    CommonRequest confirm;
    confirm.path("import", "confirmresult");
    confirm.param("uid", ann.id);
    confirm.param("did", QString::number(pack.json->value("pack").toObject().value("id").toVariant().toLongLong()));
    confirm.param("v", "true");
    // The confirmation's steps wait for the test: Bob asks between two of them.
    server::ImportService& imports = session.service().imports();
    // Set before the request is posted; otherwise the confirmation could run through before Bob
    // gets to ask.
    imports.holdSteps(true);
    QCoro::Task<APIResult> confirming = confirm.post();
    // Also ends when the confirmation finishes early, say with an error, so such a run fails at
    // the next check without sitting out the full minute.
    QVERIFY(QTest::qWaitFor([&] { return imports.heldSteps() > 0 || confirming.isReady(); }, 60000));
    QVERIFY(!confirming.isReady());
    // Bob is answered while Ann's import is still being confirmed.
    ServiceSession::actAs(bob);
    const APIResult listed = ServiceSession::post("book", "list", {{"uid", bob.id}, {"t", "-1"}});
    QVERIFY2(listed.ec == std::optional<int>(200), qPrintable(m_fixture->toasts.texts().join(QLatin1Char('\n'))));
    QVERIFY(!confirming.isReady());
    ServiceSession::actAs(ann);
    // The steps have to be released before the wait below, which would otherwise wait for a
    // confirmation that cannot go on.
    imports.holdSteps(false);
    const APIResult confirmed = QCoro::waitFor(std::move(confirming));
    QCOMPARE(confirmed.ec, std::optional<int>(200));
    QCOMPARE(confirmed.json->value("cates").toArray().size(), 1500);
    ServiceSession::actAs(ann);
    const APIResult assets = ServiceSession::post("asset", "list", {{"uid", ann.id}, {"status", "0"}});
    QCOMPARE(assets.json->value("list").toArray().size(), 1500);
}

ZV_TEST_MAIN(TestServiceLimits)
#include "tst_service_limits.moc"
