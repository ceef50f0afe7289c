/*
 * Checks the error uploader end to end against a local HTTP server: what one report puts on the
 * wire, which replies count as success, and when nothing is sent. Before each test the server's
 * address and the app secret go into DeploymentConfig, the settings store moves to a new folder
 * and the uploader is reset. A test then runs onReport() or _doUpload() to its end and inspects
 * the requests the server recorded. Tests that change the configuration later reset the uploader
 * again before they send.
 */
#include "core/configs.h"
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/kv.h"
#include "net/crash/app_center_error_uploader.h"
#include "net/crash/app_center_upload_http.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_json.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

// Lets successRule() carry a ServerReply in a QTest column; the macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(zv::server::ServerReply)

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kSecret = QStringLiteral("0d1c2b3a-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
// 2024-03-05 08:09:10.123 in Shanghai, 00:09:10.123 UTC.
constexpr qint64 kNowMs = 1709597350123;

} // namespace

class TestAppCenterUploader : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test, so requestCount() starts from zero.
    std::unique_ptr<TestServer> server;
    // Holds the time at kNowMs, which lets the tests compare timestamps exactly.
    std::unique_ptr<FakeClock> clock;

    // A new folder means no stored install id. reset() alone is not enough for that:
    // installIdIsStable() shows that the id outlives it.
    void freshInstall()
    {
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("appcenter")));
        AppCenterErrorUploader::reset();
    }
    // The reply is captured by value because the handler runs long after a temporary argument is
    // gone.
    void answer(const ServerReply& reply)
    {
        server->setPathHandler(QStringLiteral("logs"), [reply](const ServerRequest&) { return reply; });
    }
    // Gives the single log of a request. A body that is not JSON, or that holds no log or several,
    // gives an empty object, so the member checks of the caller fail.
    static QJsonObject record(const ServerRequest& r)
    {
        const QJsonArray logs = QJsonDocument::fromJson(r.body).object().value("logs").toArray();
        return logs.size() == 1 ? logs.first().toObject() : QJsonObject();
    }

private Q_SLOTS:
    void init()
    {
        CoreHooks::reset();
        DeploymentConfig::reset();
        clock = std::make_unique<FakeClock>(kNowMs);
        server = std::make_unique<TestServer>();
        server->setCheckSignature(false);
        QVERIFY(server->start());
        DeploymentConfig::set(QStringLiteral("appcenter_ingestion_url"), server->baseUrl());
        DeploymentConfig::set(QStringLiteral("appcenter_app_secret"), kSecret);
        // Comes after both settings, so the uploader is reset with the final configuration in
        // place.
        freshInstall();
        answer(ServerReply::json(QJsonObject{{"status", "Success"}}));
    }
    // The uploader is reset while the server and the clock still exist.
    void cleanup()
    {
        AppCenterErrorUploader::reset();
        server.reset();
        clock.reset();
        CoreHooks::reset();
        DeploymentConfig::reset();
    }

    void failedPushPostsOneRecord()
    {
        // init() takes the launch time from the fake clock, which is why appLaunchTimestamp equals
        // timestamp below. After resetCaches() alone it would be null.
        Configs::resetCaches();
        Configs::init();
        // waitFor() returns only when the upload has finished, so the request can be inspected at
        // once.
        QCoro::waitFor(AppCenterErrorUploader::onReport(QStringLiteral("PushUnSyncBill:boom")));
        QCOMPARE(server->requestCount(), 1);
        const ServerRequest r = server->lastRequest();
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.path, QStringLiteral("logs"));
        QCOMPARE(r.query, QStringLiteral("Api-Version=1.0.0"));
        QCOMPARE(r.header("app-secret"), kSecret.toUtf8());
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        const QString installId = KV::getSysString(QStringLiteral("appcenter_install_id"));
        // 36 is the length of a UUID without braces: 32 hex digits and 4 hyphens.
        QCOMPARE(installId.size(), 36);
        QCOMPARE(r.header("install-id"), installId.toUtf8());

        const QJsonObject log = record(r);
        QCOMPARE(log.value("type").toString(), QStringLiteral("managedError"));
        QCOMPARE(log.value("timestamp").toString(), QStringLiteral("2024-03-05 00:09:10.123Z"));
        QCOMPARE(log.value("appLaunchTimestamp").toString(), QStringLiteral("2024-03-05 00:09:10.123Z"));
        QCOMPARE(log.value("id").toString().size(), 36);
        // Sent as text: toString() on a JSON number would give an empty string and fail here.
        QCOMPARE(log.value("processId").toString(), QString::number(QCoreApplication::applicationPid()));
        QCOMPARE(log.value("processName").toString(), QStringLiteral("com.zelvik.app"));
        QCOMPARE(log.value("userId").toString(), QString());
        // toString() is also empty for a null or missing member, so the type needs its own check.
        QVERIFY(log.value("userId").isString());
        QCOMPARE(log.value("fatal"), QJsonValue(true));
        // The report text becomes the type of the exception; comparing whole objects also rules
        // out further members.
        QCOMPARE(log.value("exception").toObject(), QJsonObject({{"type", "PushUnSyncBill:boom"}}));

        const QJsonObject device = log.value("device").toObject();
        QCOMPARE(device.value("appVersion").toString(), QStringLiteral("4.1.1"));
        QCOMPARE(device.value("appBuild").toString(), QStringLiteral("1260"));
        QCOMPARE(device.value("sdkName").toString(), QStringLiteral("appcenter.custom"));
        QCOMPARE(device.value("sdkVersion").toString(), QStringLiteral("1.0.1"));
        QCOMPARE(device.value("appNamespace").toString(), QStringLiteral("com.zelvik.app"));
        // These must be sent as null, not left out: a missing member reads as Undefined, for which
        // isNull() is false.
        for (const char* key : {"osName", "osVersion", "osApiLevel", "model", "deviceId"}) {
            QVERIFY2(device.contains(QLatin1String(key)), key);
            QVERIFY2(device.value(QLatin1String(key)).isNull(), key);
        }
        // Minutes as text: UTC+8 is 8 * 60 = 480.
        QCOMPARE(device.value("timeZoneOffset").toString(), QStringLiteral("480"));
        QCOMPARE(device.value("timeZone").toString(), QStringLiteral("Asia/Shanghai"));
        // The size depends on the machine, so only its form is checked, such as 1920x1080.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+x\\d+$"))
                    .match(device.value("screenSize").toString())
                    .hasMatch());
    }

    // Searches the raw text, because a parsed QJsonObject sorts its keys and would hide the order.
    void recordMembersInOrder()
    {
        AppCenterLog log = AppCenterErrorUploader::newLog();
        log.exception = AppCenterLogException{QStringLiteral("x")};
        const QString text = log.toJsonText();
        QStringList keys = {
            "type",  "timestamp", "appLaunchTimestamp", "id", "processId", "processName", "userId",
            "fatal", "device",    "exception"};
        qsizetype at = -1;
        for (const QString& key : keys) {
            const qsizetype next = text.indexOf(QLatin1Char('"') + key + QStringLiteral("\":"));
            // A missing key gives -1, which is never above the previous position, so absence fails
            // as well as wrong order.
            QVERIFY2(next > at, qPrintable(key));
            at = next;
        }
        // Without a launch time the member is still there, as null.
        Configs::resetCaches();
        const QJsonObject read =
            QJsonDocument::fromJson(AppCenterErrorUploader::newLog().toJsonText().toUtf8()).object();
        QVERIFY(read.contains("appLaunchTimestamp"));
        QVERIFY(read.value("appLaunchTimestamp").isNull());
        // Unlike the launch time, an unset exception is left out altogether.
        QVERIFY(!read.contains("exception"));
    }

    void signedInUserIsNamed()
    {
        CoreHooks::userId = [] { return QStringLiteral("u42"); };
        QCoro::waitFor(AppCenterErrorUploader::onReport(QStringLiteral("PushUnSyncBill:x")));
        QCOMPARE(record(server->lastRequest()).value("userId").toString(), QStringLiteral("u42"));
    }

    void installIdIsStable()
    {
        QCoro::waitFor(AppCenterErrorUploader::onReport(QStringLiteral("a")));
        QCoro::waitFor(AppCenterErrorUploader::onReport(QStringLiteral("b")));
        QCOMPARE(server->requestCount(), 2);
        const QByteArray first = server->requests().at(0).header("install-id");
        QCOMPARE(server->requests().at(1).header("install-id"), first);
        // The install id is shared by both requests, but each log has an id of its own.
        QVERIFY(record(server->requests().at(0)).value("id") != record(server->requests().at(1)).value("id"));

        // The id survives a restart of the process (same settings store)...
        AppCenterErrorUploader::reset();
        QCoro::waitFor(AppCenterErrorUploader::onReport(QStringLiteral("c")));
        QCOMPARE(server->lastRequest().header("install-id"), first);
        // ...and a fresh installation makes a new one.
        freshInstall();
        QCoro::waitFor(AppCenterErrorUploader::onReport(QStringLiteral("d")));
        QVERIFY(server->lastRequest().header("install-id") != first);
    }

    // Only HTTP 200 with a JSON body whose status is exactly "Success" counts. The 202 row has the
    // right body and still fails.
    void successRule_data()
    {
        QTest::addColumn<ServerReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("Success") << ServerReply::json(QJsonObject{{"status", "Success"}}) << true;
        QTest::newRow("no status") << ServerReply::json(QJsonObject{{"x", 1}}) << false;
        QTest::newRow("other status") << ServerReply::json(QJsonObject{{"status", "Failed"}}) << false;
        QTest::newRow("lower case") << ServerReply::json(QJsonObject{{"status", "success"}}) << false;
        QTest::newRow("not JSON") << ServerReply::raw(200, "Success") << false;
        QTest::newRow("status 202") << ServerReply::json(QJsonObject{{"status", "Success"}}, 202) << false;
        QTest::newRow("status 500") << ServerReply::json(QJsonObject{{"status", "Success"}}, 500) << false;
    }
    void successRule()
    {
        QFETCH(ServerReply, reply);
        QFETCH(bool, ok);
        answer(reply);
        QCOMPARE(QCoro::waitFor(AppCenterErrorUploader::_doUpload(AppCenterErrorUploader::newLog())), ok);
        // One request in the failing rows too: a refused upload is not repeated.
        QCOMPARE(server->requestCount(), 1);
    }

    void unreachableServiceIsFalse()
    {
        // The address is copied out before the server is destroyed, so the upload goes to a port
        // where that server no longer listens.
        const QString dead = server->baseUrl();
        server.reset();
        DeploymentConfig::set(QStringLiteral("appcenter_ingestion_url"), dead);
        AppCenterErrorUploader::reset();
        QCOMPARE(QCoro::waitFor(AppCenterErrorUploader::_doUpload(AppCenterErrorUploader::newLog())), false);
    }

    void noSecretSendsNothing()
    {
        DeploymentConfig::set(QStringLiteral("appcenter_app_secret"), QString());
        AppCenterErrorUploader::reset();
        QCOMPARE(QCoro::waitFor(AppCenterErrorUploader::_doUpload(AppCenterErrorUploader::newLog())), false);
        // The server is still up and would answer Success, so a count of zero shows that the
        // upload stopped before the network.
        QCOMPARE(server->requestCount(), 0);
    }
};

ZV_TEST_MAIN(TestAppCenterUploader)
#include "tst_app_center_uploader.moc"
