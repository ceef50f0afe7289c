#include "core/app_helper.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "net/body_hand_over.h"
#include "net/common_request.h"
#include "net/http_client.h"
#include "net/low_delay_sockets.h"
#include "net/proxy/proxy_connection_test.h"
#include "net/proxy/proxy_http_overrides.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/loopback_proxy.h"
#include "support/test_main.h"
#include "support/unanswered_port.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTcpSocket>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

enum class Stall
{
    Connect,      // the connection never completes
    NoAnswer,     // the request is out, nothing comes back
    AfterHeaders, // the headers came, the body never does
    InBody,       // half the body came
};

// A name that is not loopback; only the test proxy knows where it is.
const QString kOtherHost = QStringLiteral("api.zelvik.test");

// One time-out second of the table's calls, in milliseconds.
constexpr int kTestSecondMs = 500;

} // namespace

Q_DECLARE_METATYPE(Stall)

class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> f;

    /// The network threads of this process's HTTP clients, by the name Qt gives them.
    static int networkThreads()
    {
        int count = 0;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QNetworkAccessM"))
                ++count;
        }
        return count;
    }

    APIResult call(std::optional<int> timeOutInSec = std::nullopt)
    {
        return ApiTestFixture::run(CommonRequest().path("asset", "delete").dataId(qint64(1)), timeOutInSec);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        QVERIFY(f->started);
        f->server.setReply("asset", "delete", ServerReply::ok());
    }
    void cleanup()
    {
        ServerHostConfig::setServerProxy(QString());
        f.reset();
        HttpClient::setMsPerSecondForTests(1000);
    }

    void sharedClientIsReused()
    {
        QVERIFY(!AbsRequest::sharedClient());
        QCOMPARE(call().ec, 200);
        const auto shared = AbsRequest::sharedClient();
        QVERIFY(shared);
        QCOMPARE(shared->timeoutSec(), 25);
        QCOMPARE(shared->baseUrl(), f->server.baseUrl());

        // A call with its own time-out neither creates nor replaces the shared client.
        QCOMPARE(call(60).ec, 200);
        QCOMPARE(AbsRequest::sharedClient(), shared);
        QCOMPARE(AbsRequest::getDio(60)->timeoutSec(), 60);
        QVERIFY(AbsRequest::getDio(60) != shared);
        // A time-out of 0 means the shared client.
        QCOMPARE(AbsRequest::getDio(0), shared);
        QCOMPARE(call(0).ec, 200);
        QCOMPARE(AbsRequest::sharedClient(), shared);
    }

    void endingLetsWaitingCallersFinishWithAFailure()
    {
        // As the application's last event loop ends, a caller still waiting
        // for an answer goes on with a failure instead of waiting forever.
        f->server.setCheckSignature(false);
        f->server.setReply("slow", "call", ServerReply::ok().after(60'000));
        auto client = std::make_shared<HttpClient>(f->server.baseUrl(), 120);
        std::optional<HttpClient::Outcome> outcome;
        auto waiting = [](std::shared_ptr<HttpClient> c, std::optional<HttpClient::Outcome>* out) -> QCoro::Task<> {
            *out = co_await c->get(QStringLiteral("slow/call"));
        };
        const QCoro::Task<> task = waiting(client, &outcome);
        QTRY_COMPARE(f->server.requestCount(), 1);

        HttpClient::endAll();
        QVERIFY(task.isReady());
        QVERIFY(outcome && outcome->failure);
        QCOMPARE(outcome->failure->kind, HttpFailure::Kind::Connection);

        const HttpClient::Outcome later = QCoro::waitFor(client->get(QStringLiteral("slow/call")));
        QVERIFY(later.failure);
        QCOMPARE(f->server.requestCount(), 1);
    }

    void waitingForBodiesEndsWhenTheyLeave_data()
    {
        QTest::addColumn<bool>("connects");
        QTest::newRow("taken by the server, answered much later") << true;
        QTest::newRow("the connection never completes") << false;
    }
    void waitingForBodiesEndsWhenTheyLeave()
    {
        QFETCH(bool, connects);
        f->server.setCheckSignature(false);
        f->server.setReply("slow", "call", ServerReply::ok().after(60'000));
        UnansweredPort unanswered;
        QVERIFY(connects || unanswered.start());
        // A connection that never completes ends after 20 test seconds of
        // 100 ms, long after the short wait below.
        if (!connects)
            HttpClient::setMsPerSecondForTests(100);
        auto client = std::make_shared<HttpClient>(connects ? f->server.baseUrl() : unanswered.baseUrl(),
                                                   connects ? 120 : 20);
        std::optional<HttpClient::Outcome> outcome;
        auto posting = [](std::shared_ptr<HttpClient> c, std::optional<HttpClient::Outcome>* out) -> QCoro::Task<> {
            // More than one piece of Qt's upload.
            const HttpClient::Headers headers;
            const QByteArray body(256 * 1024, 'x');
            *out = co_await c->post(QStringLiteral("slow/call"), headers, body);
        };
        const QCoro::Task<> task = posting(client, &outcome);
        QCOMPARE(BodyHandOver::ofThisThread().waiting(), 1);

        QElapsedTimer waited;
        waited.start();
        if (connects) {
            // Only the body leaving can end this wait: the answer is a minute away.
            QCoro::waitFor(HttpClient::bodiesHanded(60'000));
            QCOMPARE(BodyHandOver::ofThisThread().waiting(), 0);
            QVERIFY2(waited.elapsed() < 30'000, qPrintable(QString::number(waited.elapsed())));
            QVERIFY(!task.isReady());
            QTRY_COMPARE(f->server.requestCount(), 1);
            HttpClient::endAll();
            QVERIFY(task.isReady());
            return;
        }
        // Nothing leaves: the wait ends at its limit and the body still waits.
        QCoro::waitFor(HttpClient::bodiesHanded(300));
        QVERIFY2(waited.elapsed() >= 290, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(BodyHandOver::ofThisThread().waiting(), 1);
        // The reply's end (its time-out) lets a waiting caller go too.
        QCoro::waitFor(HttpClient::bodiesHanded(60'000));
        QCOMPARE(BodyHandOver::ofThisThread().waiting(), 0);
        QVERIFY2(waited.elapsed() < 30'000, qPrintable(QString::number(waited.elapsed())));
        QTRY_VERIFY(task.isReady());
        QVERIFY(outcome && outcome->failure);
        QCOMPARE(outcome->failure->kind, HttpFailure::Kind::ConnectTimeout);
    }

    void closingEndsWaitingExchanges()
    {
        // When the application goes, a request still waiting keeps its
        // client alive in the suspended coroutine. Closing must still stop
        // the client's network thread (left running, it reads freed memory
        // in the static destructors), without resuming the coroutine.
        f->server.setCheckSignature(false);
        f->server.setReply("slow", "call", ServerReply::ok().after(60'000));
        const int threadsBefore = networkThreads();
        auto client = std::make_shared<HttpClient>(f->server.baseUrl(), 120);
        static bool resumed = false;
        auto waiting = [](std::shared_ptr<HttpClient> c) -> QCoro::Task<> {
            co_await c->get(QStringLiteral("slow/call"));
            resumed = true;
        };
        // A coroutine left waiting is never destroyed, as in the application
        // at exit; held from here it stays reachable for the leak checker.
        static auto* const task = new QCoro::Task<>(waiting(client));
        Q_UNUSED(task);
        QTRY_COMPARE(f->server.requestCount(), 1);
        QCOMPARE(networkThreads(), threadsBefore + 1);

        // This client's thread is gone: stopped and joined, it leaves the
        // system's list of the process's threads a moment after the join.
        HttpClient::closeAll();
        QTRY_VERIFY2(networkThreads() <= threadsBefore, qPrintable(QString::number(networkThreads())));
        QTest::qWait(50);
        QVERIFY(!resumed);

        // A client used after closing fails at once instead of touching a manager that is gone.
        const HttpClient::Outcome out = QCoro::waitFor(client->get(QStringLiteral("slow/call")));
        QVERIFY(out.failure);
        QCOMPARE(out.failure->kind, HttpFailure::Kind::Connection);
        QVERIFY(!client->useProxy(QStringLiteral("127.0.0.1:1")));
        QCOMPARE(f->server.requestCount(), 1);
    }

    void connectionsToTheServerGoWithoutDelay()
    {
        // The first request opens the kept-alive connection; the next one
        // finds it and turns Nagle's algorithm off on it.
        QCOMPARE(call().ec, 200);
        QCOMPARE(call().ec, 200);
        const QUrl server(f->server.baseUrl());
        QCOMPARE(LowDelaySockets::apply(server, QNetworkProxy(QNetworkProxy::NoProxy)), 0);

        // Any connection of the process to that address and port, and no other.
        TestServer other;
        QVERIFY(other.start());
        QTcpSocket toServer;
        QTcpSocket toOther;
        toServer.connectToHost(QHostAddress::LocalHost, f->server.port());
        toOther.connectToHost(QHostAddress::LocalHost, other.port());
        QVERIFY(toServer.waitForConnected(5000));
        QVERIFY(toOther.waitForConnected(5000));
        QCOMPARE(toServer.socketOption(QAbstractSocket::LowDelayOption).toInt(), 0);
        QCOMPARE(LowDelaySockets::apply(server, QNetworkProxy(QNetworkProxy::NoProxy)), 1);
        QCOMPARE(toServer.socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
        QCOMPARE(toOther.socketOption(QAbstractSocket::LowDelayOption).toInt(), 0);

        // Through a proxy the connection goes to the proxy.
        const QNetworkProxy viaOther(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), other.port());
        QCOMPARE(LowDelaySockets::apply(server, viaOther), 1);
        QCOMPARE(toOther.socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    }

    void ownTimeOutStartsFromScratchWithoutSharedClient()
    {
        QCOMPARE(call(60).ec, 200);
        QVERIFY(!AbsRequest::sharedClient());
    }

    void routeChoiceDropsTheSharedClient()
    {
        QCOMPARE(call().ec, 200);
        TestServer second;
        second.setKeys(f->keys);
        QVERIFY(second.start());
        second.setReply("asset", "delete", ServerReply::ok());

        ServerHostConfig::updateSelectHost(second.baseUrl());
        QVERIFY(!AbsRequest::sharedClient());
        QCOMPARE(call().ec, 200);
        QCOMPARE(second.requestCount(), 1);
        QCOMPARE(f->server.requestCount(), 1);
    }

    void savedProxySkipsTheLoopbackService()
    {
        // The local service's requests carry the token over plain HTTP: they
        // never go through the proxy, whatever it is.
        LoopbackProxy proxy;
        QVERIFY(proxy.start());
        ServerHostConfig::setServerProxy(proxy.hostPort());
        QVERIFY(!AbsRequest::sharedClient()); // saving the proxy dropped it
        QCOMPARE(call().ec, 200);
        QCOMPARE(call(60).ec, 200);
        QCOMPARE(proxy.requestLines(), QStringList());
        QCOMPARE(proxy.connectionCount(), 0);
        QCOMPARE(f->server.requestCount(), 2);
        QCOMPARE(f->server.lastRequest().rejection, QString());

        // A dead proxy changes nothing for the loopback service either.
        proxy.close();
        ServerHostConfig::setServerProxy(proxy.hostPort());
        QCOMPARE(call().ec, 200);
        QCOMPARE(f->server.requestCount(), 3);
    }

    void savedProxyCarriesOtherHosts()
    {
        // The same server addressed by a name that is not loopback: the
        // proxy resolves it to this machine.
        LoopbackProxy proxy;
        QVERIFY(proxy.start());
        proxy.mapHost(kOtherHost, QStringLiteral("127.0.0.1"));
        f->server.setOpenPath(ProxyConnectionTest::path(),
                              [](const ServerRequest&) { return ServerReply::ok(); });
        const QString base = QStringLiteral("http://%1:%2/").arg(kOtherHost).arg(QUrl(f->server.baseUrl()).port());
        ServerHostConfig::setServerProxy(proxy.hostPort());
        HttpClient client(base, 5);
        QCOMPARE(QCoro::waitFor(client.get(ProxyConnectionTest::path())).httpStatus, 200);
        QCOMPARE(proxy.requestLines(),
                 QStringList{QStringLiteral("GET %1%2 HTTP/1.1").arg(base, ProxyConnectionTest::path())});
        QCOMPARE(f->server.requestCount(), 1);
    }

    void deadProxyFailsWithoutFallingBack()
    {
        LoopbackProxy proxy;
        QVERIFY(proxy.start());
        const QString address = proxy.hostPort();
        proxy.close();
        ServerHostConfig::setServerProxy(address);
        HttpClient client(QStringLiteral("http://%1:%2/").arg(kOtherHost).arg(QUrl(f->server.baseUrl()).port()), 5);
        const HttpClient::Outcome out = QCoro::waitFor(client.get(ProxyConnectionTest::path()));
        QVERIFY(out.failure);
        QCOMPARE(f->server.requestCount(), 0);
    }

    void proxyRuleByHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("direct");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("127.8.9.10") << "127.8.9.10" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("LOCALHOST.") << "LOCALHOST." << true;
        QTest::newRow("sub.localhost") << "api.localhost" << true;
        QTest::newRow("::1") << "[::1]" << true;
        QTest::newRow("mapped v4") << "[::ffff:127.0.0.1]" << true;
        QTest::newRow("private address") << "10.0.0.7" << false;
        QTest::newRow("mapped private") << "[::ffff:10.0.0.7]" << false;
        QTest::newRow("name") << "api.example.org" << false;
        QTest::newRow("localhost as a label") << "localhost.example.org" << false;
        QTest::newRow("128.0.0.1") << "128.0.0.1" << false;
    }

    void proxyRuleByHost()
    {
        QFETCH(QString, host);
        QFETCH(bool, direct);
        ServerHostConfig::setServerProxy(QStringLiteral("proxy.example.org:8080"));
        const std::unique_ptr<QNetworkAccessManager> client(ProxyHttpOverrides::createHttpClient());
        const QNetworkProxy used =
            ProxyHttpOverrides::proxyFor(client.get(), QUrl(QStringLiteral("http://%1:8080/a").arg(host)));
        QCOMPARE(used.type(), direct ? QNetworkProxy::NoProxy : QNetworkProxy::HttpProxy);
        if (!direct)
            QCOMPARE(used.hostName(), QStringLiteral("proxy.example.org"));
    }

    void certificateErrorsAreNeverIgnored()
    {
        TestServer tls;
        tls.setKeys(f->keys);
        QVERIFY(tls.startTls());
        tls.setReply("asset", "delete", ServerReply::ok());
        ServerHostConfig::updateSelectHost(tls.baseUrl());
        const APIResult r = call();
        QCOMPARE(r.ec, -1);
        QCOMPARE(f->toasts.texts(), QStringList{S::network_offline_notice()});
        QCOMPARE(tls.requestCount(), 0);
    }

    void proxySettingsTestRequest()
    {
        // The proxy settings page tests an entered proxy with a client of its
        // own: the proxy handed to it alone, 5 s time-outs, a GET of the
        // currency list. The shared client meanwhile goes straight out.
        LoopbackProxy proxy;
        QVERIFY(proxy.start());
        f->server.setOpenPath(ProxyConnectionTest::path(),
                              [](const ServerRequest&) { return ServerReply::ok(); });
        auto test = ProxyConnectionTest::run(proxy.hostPort(), ServerHostConfig::getCurrentHost());
        QCOMPARE(call().ec, 200);
        QVERIFY(QCoro::waitFor(std::move(test)));
        QCOMPARE(
            proxy.requestLines(),
            QStringList{QStringLiteral("GET %1clientweb/currencylist HTTP/1.1").arg(f->server.baseUrl())});
        QCOMPARE(f->server.lastRequest().method, QString("GET"));
        QCOMPARE(call().ec, 200);
        QCOMPARE(proxy.requestLines().size(), 1);
    }

    void proxyTestOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("302") << 302 << true;
        QTest::newRow("400") << 400 << true;
        QTest::newRow("401") << 401 << false;
        QTest::newRow("502") << 502 << false;
    }

    void proxyTestOutcome()
    {
        QFETCH(int, status);
        QFETCH(bool, ok);
        LoopbackProxy proxy;
        QVERIFY(proxy.start());
        f->server.setOpenPath(ProxyConnectionTest::path(),
                              [status](const ServerRequest&) { return ServerReply::raw(status, "x"); });
        QCOMPARE(
            QCoro::waitFor(ProxyConnectionTest::run(proxy.hostPort(), ServerHostConfig::getCurrentHost())),
            ok);
        QCOMPARE(proxy.requestLines().size(), 1);
    }

    void proxyTestFailsWithoutWorkingProxy_data()
    {
        QTest::addColumn<bool>("malformed");
        QTest::newRow("closed proxy") << false;
        QTest::newRow("malformed proxy") << true;
    }

    void proxyTestFailsWithoutWorkingProxy()
    {
        QFETCH(bool, malformed);
        f->server.setOpenPath(ProxyConnectionTest::path(),
                              [](const ServerRequest&) { return ServerReply::ok(); });
        LoopbackProxy proxy;
        QVERIFY(proxy.start());
        const QString address = malformed ? QStringLiteral("127.0.0.1") : proxy.hostPort();
        proxy.close();
        QVERIFY(!QCoro::waitFor(ProxyConnectionTest::run(address, ServerHostConfig::getCurrentHost())));
        QCOMPARE(f->server.requestCount(), 0);
    }

    void timeOut_data()
    {
        QTest::addColumn<Stall>("stall");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("kind");
        const QString connect = QStringLiteral("connectionTimeout");
        const QString receive = QStringLiteral("receiveTimeout");
        for (const bool post : {true, false}) {
            const char* method = post ? "POST" : "GET";
            QTest::addRow("connect, %s", method) << Stall::Connect << post << connect;
            QTest::addRow("no answer, %s", method) << Stall::NoAnswer << post << receive;
            QTest::addRow("stalled after headers, %s", method) << Stall::AfterHeaders << post << receive;
            QTest::addRow("stalled body, %s", method) << Stall::InBody << post << receive;
        }
    }
    void timeOut()
    {
        // A call that times out ends once, with the time-out failure, and
        // leaves nothing behind that is still running (under a sanitizer or
        // with freed memory scribbled over, a use after free shows here).
        QFETCH(Stall, stall);
        QFETCH(bool, post);
        QFETCH(QString, kind);
        FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(21, 0)).toMSecsSinceEpoch());
        resetNetworkPeakPeriod();
        HttpClient::setMsPerSecondForTests(kTestSecondMs);
        UnansweredPort unanswered;
        if (stall == Stall::Connect) {
            QVERIFY(unanswered.start());
            ServerHostConfig::updateSelectHost(unanswered.baseUrl());
        } else {
            ServerReply reply = ServerReply::ok(QJsonObject{{"text", QString(4000, QLatin1Char('x'))}});
            if (stall == Stall::NoAnswer)
                reply.after(20 * kTestSecondMs);
            else
                reply.stalling(stall == Stall::AfterHeaders ? ServerReply::Stall::AfterHeaders
                                                            : ServerReply::Stall::InBody);
            f->server.setCheckSignature(post);
            f->server.setReply("slow", "call", reply);
        }

        if (post) {
            const APIResult r = ApiTestFixture::run(CommonRequest().path("slow", "call").value(1), 1);
            QCOMPARE(r.ec, -1);
            QCOMPARE(f->toasts.texts(), QStringList{S::network_error_timeout() + "(type=" + kind + ")"});
        } else {
            HttpClient client(ServerHostConfig::getCurrentHost(), 1);
            const HttpClient::Outcome out = QCoro::waitFor(client.get("slow/call"));
            QVERIFY(out.failure);
            QVERIFY(out.failure->isTimeout());
            QCOMPARE(out.failure->timeoutName(), kind);
            QVERIFY(out.body.isEmpty());
        }
        // Whatever the client still had queued runs now, after the call ended.
        QTest::qWait(200);
        resetNetworkPeakPeriod();
        QCOMPARE(f->server.requestCount(), stall == Stall::Connect ? 0 : 1);
        QCOMPARE(f->server.lastRequest().rejection, QString());
    }

    void proxyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("set");
        QTest::newRow("host and port") << "10.0.0.2:8888" << true;
        QTest::newRow("blanks trimmed") << " proxy.local:3128 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no port") << "10.0.0.2" << false;
        QTest::newRow("port not a number") << "10.0.0.2:http" << false;
        QTest::newRow("port out of range") << "10.0.0.2:70000" << false;
    }
    void proxyText()
    {
        QFETCH(QString, text);
        QFETCH(bool, set);
        QNetworkAccessManager client;
        client.setProxy(QNetworkProxy::NoProxy);
        QCOMPARE(ProxyHttpOverrides::setProxy(&client, text), set);
        QCOMPARE(client.proxy().type(), set ? QNetworkProxy::HttpProxy : QNetworkProxy::NoProxy);
    }
};

ZV_TEST_MAIN(TestHttpClient)
#include "tst_http_client.moc"
