/*
 * Tests how the client fetches its remote configuration document, chooses between addresses, and
 * applies what it reads. Each test puts documents on a local server, seeds stored settings where
 * needed, pulls, and then looks at the result, the request log and the stored values. Storage,
 * deployment settings, host caches and the clock are shared by the whole process, so init() and
 * cleanup() reset them around every test. Stored values have to be seeded before the pull that is
 * meant to see them.
 */
#include "core/deployment_config.h"
#include "core/kv.h"
#include "core/location_host_config.h"
#include "core/server_host_config.h"
#include "net/configkit/config_kit.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_json.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

// Lets a reply be a column of a test table, which QTest stores as a variant.
Q_DECLARE_METATYPE(zv::server::ServerReply)

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// 2026-03-05 08:00:00 UTC.
constexpr qint64 kNowMs = 1772697600000;
constexpr qint64 kMinuteMs = 60 * 1000;

} // namespace

// The helpers come first; the tests then go from when and where to ask, through which addresses
// are accepted, to notices and version offers.
class TestConfigKit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestServer> server;
    // Fixes the current time at kNowMs, so intervals and notice windows can be tested to the exact
    // second.
    std::unique_ptr<FakeClock> clock;

    QString url(const QString& path) const { return server->baseUrl() + path; }
    // The reply is copied into the handler and is given to every request for that path until
    // another one is set. Paths have no leading slash, matching the ones the request log reports.
    void serve(const QString& path, const ServerReply& reply)
    {
        server->setPathHandler(path, [reply](const ServerRequest&) { return reply; });
    }
    void serveDoc(const QString& path, const QJsonObject& doc) { serve(path, ServerReply::json(doc)); }
    // Keeps the order of arrival and any repeats, so comparing the list also proves which address
    // was tried first.
    QStringList requestedPaths() const
    {
        QStringList out;
        for (const auto& r : server->requests())
            out << r.path;
        return out;
    }
    static std::optional<ConfigKitData> pull() { return QCoro::waitFor(ConfigKit::pull()); }
    // A notice whose window began 60 seconds ago and ends at exactly the current second. The
    // document counts in seconds and the clock in milliseconds, hence the division by 1000.
    static QJsonObject noticeDoc(qint64 maxShowCount)
    {
        QJsonObject notice{{"noticeId", "n1"},         {"title", "Hello"},
                           {"content", "Body"},        {"startTime", kNowMs / 1000 - 60},
                           {"endTime", kNowMs / 1000}, {"maxShowCount", maxShowCount}};
        return QJsonObject{{"windows", QJsonObject{{"notice", notice}}}};
    }

private Q_SLOTS:
    // Storage moves to an empty folder before the host caches are dropped, so hosts read later
    // come from this test's storage and not from the previous one. The configuration address is
    // set last because it needs the running server's base address.
    void init()
    {
        DeploymentConfig::reset();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("configkit")));
        ServerHostConfig::clearCaches();
        clock = std::make_unique<FakeClock>(kNowMs);
        server = std::make_unique<TestServer>();
        server->setCheckSignature(false);
        QVERIFY(server->start());
        DeploymentConfig::set(QStringLiteral("configkit_url"), url(QStringLiteral("first/zv.json")));
    }
    // Clears the process-wide settings again, so a host accepted in one test is not still in use
    // for the next.
    void cleanup()
    {
        server.reset();
        clock.reset();
        ServerHostConfig::clearCaches();
        DeploymentConfig::reset();
    }

    // A pull is held back while the last one is younger than the stored interval of 3600000 ms.
    // Ten minutes is 600000, so nothing is sent; 61 minutes is 3660000, so one request goes out.
    // With no interval stored, even a stamp one minute old does not hold it back.
    void intervalGate_data()
    {
        QTest::addColumn<bool>("storeInterval");
        QTest::addColumn<qint64>("stampAgeMs");
        QTest::addColumn<int>("requests");
        QTest::newRow("10 minutes old") << true << 10 * kMinuteMs << 0;
        QTest::newRow("61 minutes old") << true << 61 * kMinuteMs << 1;
        QTest::newRow("no interval stored") << false << 1 * kMinuteMs << 1;
    }
    void intervalGate()
    {
        QFETCH(bool, storeInterval);
        QFETCH(qint64, stampAgeMs);
        QFETCH(int, requests);
        if (storeInterval)
            KV::saveSysInt(QStringLiteral("configkit_request_interval"), 3600000);
        KV::saveSysInt(QStringLiteral("configkit_upgrade_time"), kNowMs - stampAgeMs);
        serveDoc(QStringLiteral("first/zv.json"), QJsonObject{{"upkitInterval", 3600000}});

        const auto result = pull();
        QCOMPARE(server->requestCount(), requests);
        // A pull that was held back returns nothing, the same as one that failed; only the request
        // count tells them apart.
        QCOMPARE(result.has_value(), requests == 1);
        if (requests == 1) {
            const QString ua = QString::fromUtf8(server->lastRequest().header("user-agent"));
            QVERIFY2(ua.endsWith(QStringLiteral(";Zelvik/4.1.1(1260);Platform/windows;")), qPrintable(ua));
            QVERIFY2(ua.startsWith(QStringLiteral("Qt/")), qPrintable(ua));
            // A successful pull moves the stamp to the current time, from which the next interval
            // is measured.
            QCOMPARE(KV::getSysInt(QStringLiteral("configkit_upgrade_time")), kNowMs);
        }
    }

    // The stored stamp is two hours old, so the first pull passes the one-hour limit. Its document
    // names no interval, which is stored as -1 in place of the old value. The second pull
    // therefore goes out at once, though the clock has not moved.
    void missingIntervalRemovesTheLimit()
    {
        KV::saveSysInt(QStringLiteral("configkit_request_interval"), 3600000);
        KV::saveSysInt(QStringLiteral("configkit_upgrade_time"), kNowMs - 2 * 3600000);
        serveDoc(QStringLiteral("first/zv.json"), QJsonObject{{"resHost", "https://res.example.com/"}});
        QVERIFY(pull().has_value());
        QCOMPARE(KV::getSysInt(QStringLiteral("configkit_request_interval")), -1);
        QVERIFY(pull().has_value());
        QCOMPARE(server->requestCount(), 2);
    }

    // When the first address fails, the stored backups are asked in order until one gives a
    // document. Here 500 and 503 both lead on to the next address, and the third answers.
    void backupRing()
    {
        serve(QStringLiteral("first/zv.json"), ServerReply::raw(500, "down"));
        serve(QStringLiteral("a/zv.json"), ServerReply::raw(503, "down"));
        // The interval of -1 keeps the second pull below from being held back, as both happen at
        // the same clock time.
        serveDoc(QStringLiteral("b/zv.json"), QJsonObject{{"upkitInterval", -1}});
        const QJsonArray ring{url(QStringLiteral("a/zv.json")), url(QStringLiteral("b/zv.json"))};
        KV::saveSysString(QStringLiteral("configkit_all_urls"),
                          QString::fromUtf8(QJsonDocument(ring).toJson(QJsonDocument::Compact)));

        QVERIFY(pull().has_value());
        QCOMPARE(requestedPaths(), (QStringList{"first/zv.json", "a/zv.json", "b/zv.json"}));
        // The address that worked is remembered under its own key, apart from the list of backups.
        QCOMPARE(KV::getSysString(QStringLiteral("configkit_cur_url4")), url(QStringLiteral("b/zv.json")));

        // The address that answered is asked first next time.
        server->clearLog();
        QVERIFY(pull().has_value());
        QCOMPARE(requestedPaths(), QStringList{"b/zv.json"});
    }

    // Each row gives the stored backups and the addresses expected to be asked when none of them
    // has a document to give.
    void ringStops_data()
    {
        QTest::addColumn<QStringList>("ring");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("no backups") << QStringList() << QStringList{"first/zv.json"};
        // The only backup is the address that has just failed, so it is not asked a second time.
        QTest::newRow("only the current address")
            << QStringList{"first/zv.json"} << QStringList{"first/zv.json"};
        // The first address counts as one of the three tries, so "c" is never reached.
        QTest::newRow("three tries at most") << QStringList{"a/zv.json", "b/zv.json", "c/zv.json"}
                                             << QStringList{"first/zv.json", "a/zv.json", "b/zv.json"};
        // The search goes on from the current address's place in the list. "first" is the last
        // entry, so the next is "a" at the start and then "first" again, which uses up the third
        // try.
        QTest::newRow("wraps around") << QStringList{"a/zv.json", "first/zv.json"}
                                      << QStringList{"first/zv.json", "a/zv.json", "first/zv.json"};
    }
    void ringStops()
    {
        QFETCH(QStringList, ring);
        QFETCH(QStringList, paths);
        if (!ring.isEmpty()) {
            QJsonArray urls;
            for (const QString& p : ring)
                urls.append(url(p));
            KV::saveSysString(QStringLiteral("configkit_all_urls"),
                              QString::fromUtf8(QJsonDocument(urls).toJson(QJsonDocument::Compact)));
        }
        QVERIFY(!pull().has_value());
        QCOMPARE(requestedPaths(), paths);
        // A pull that fails throughout stores neither a current address nor a time stamp, so the
        // next pull starts from the same place and is not held back.
        QVERIFY(!KV::containsKey(QStringLiteral("configkit_cur_url4")));
        QVERIFY(!KV::containsKey(QStringLiteral("configkit_upgrade_time")));
    }

    // Replies that must count as failures even though the server answered. They include values of
    // the wrong type, an empty document, text that is not a JSON object, and statuses without a
    // usable body.
    void unreadableDocumentTriesTheNext_data()
    {
        QTest::addColumn<ServerReply>("reply");
        QTest::newRow("interval as text") << ServerReply::json(jsonObject("{'upkitInterval':'3600000'}"));
        // The interval has to be a whole number; 1.5 is refused and not rounded.
        QTest::newRow("fractional interval") << ServerReply::json(jsonObject("{'upkitInterval':1.5}"));
        QTest::newRow("host list of numbers") << ServerReply::json(jsonObject("{'apiHost':[1]}"));
        QTest::newRow("windows not an object") << ServerReply::json(jsonObject("{'windows':[]}"));
        QTest::newRow("notice time null")
            << ServerReply::json(jsonObject("{'windows':{'notice':{'noticeId':'n','title':'t','content':'c','"
                                            "startTime':null,'endTime':1}}}"));
        QTest::newRow("version name a number") << ServerReply::json(jsonObject(
            "{'windows':{'version':{'versionName':3,'versionCode':1,'changeLogs':[],'downloadUrl':null}}}"));
        // An object with no keys is refused too, although a document with just one known key is
        // enough elsewhere in these tests.
        QTest::newRow("empty document") << ServerReply::json(QJsonObject());
        QTest::newRow("not JSON") << ServerReply::raw(200, "<html></html>");
        QTest::newRow("JSON list") << ServerReply::raw(200, "[1,2]", "application/json");
        // A status in the success range does not help when there is no document to read.
        QTest::newRow("status 204") << ServerReply::raw(204, "");
        QTest::newRow("status 404") << ServerReply::raw(404, "none");
    }
    // The unreadable reply is at the first address and a good document at the only backup. The
    // interval of 5 appears only in the latter, so finding it proves which document was used.
    void unreadableDocumentTriesTheNext()
    {
        QFETCH(ServerReply, reply);
        serve(QStringLiteral("first/zv.json"), reply);
        serveDoc(QStringLiteral("a/zv.json"), QJsonObject{{"upkitInterval", 5}});
        KV::saveSysString(QStringLiteral("configkit_all_urls"),
                          QStringLiteral("[\"%1\"]").arg(url(QStringLiteral("a/zv.json"))));
        const auto result = pull();
        QVERIFY(result.has_value());
        QCOMPARE(result->upkitInterval, qint64(5));
        QCOMPARE(requestedPaths(), (QStringList{"first/zv.json", "a/zv.json"}));
    }

    // Rows for the rule on which hosts a document may set: https within the product's domain, or
    // http on the loopback address when the deployment setting allows it.
    void hostsApplied_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loopbackSwitch");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https in a product domain") << "https://api9.zelvik.com/" << true << true;
        QTest::newRow("https, the product domain itself") << "https://zelvik.com/" << false << true;
        QTest::newRow("https elsewhere") << "https://evil.example/" << true << false;
        // The text ends in "zelvik.com", but as part of a longer name. A plain comparison of
        // endings would accept it, so the match has to begin at a dot or cover the whole host.
        QTest::newRow("https, a look-alike domain") << "https://evilzelvik.com/" << true << false;
        // The host itself would be accepted; the user part before the @ is what rules the address
        // out.
        QTest::newRow("https with a user part") << "https://a@api9.zelvik.com/" << true << false;
        QTest::newRow("loopback http with the switch") << "http://127.0.0.1:9/" << true << true;
        QTest::newRow("loopback http without it") << "http://127.0.0.1/" << false << false;
        QTest::newRow("plain http in a product domain") << "http://api9.zelvik.com/" << true << false;
        QTest::newRow("other scheme") << "ftp://api9.zelvik.com/" << true << false;
        QTest::newRow("no scheme") << "api9.zelvik.com" << true << false;
    }
    void hostsApplied()
    {
        QFETCH(QString, address);
        QFETCH(bool, loopbackSwitch);
        QFETCH(bool, accepted);
        // The setting is on unless switched off here. Switching it off does not stop the pull
        // itself, although its address is plain loopback http: the configured address is not held
        // to this rule.
        if (!loopbackSwitch)
            DeploymentConfig::set(QStringLiteral("allow_loopback_http"), QStringLiteral("false"));
        // The hosts are read before the pull, so a refused address can be shown to leave each of
        // them as it was.
        const QString oldMain = ServerHostConfig::mainlandConfig().getConfigHost();
        const QString oldOverseas = ServerHostConfig::overseasConfig().getConfigHost();
        const QString oldRes = ServerHostConfig::getResHost();
        serveDoc(QStringLiteral("first/zv.json"),
                 QJsonObject{{"apiHost", QJsonArray{address, "https://second.zelvik.com/"}},
                             {"overseasHost", QJsonArray{address}},
                             {"resHost", address}});
        // Has to be announced before the pull. QTest then also fails the test if the warning never
        // comes, so the refusal must be logged.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ConfigKit: ignoring apiHost"));
        QVERIFY(pull().has_value());
        QCOMPARE(ServerHostConfig::mainlandConfig().getConfigHost(), accepted ? address : oldMain);
        QCOMPARE(ServerHostConfig::overseasConfig().getConfigHost(), accepted ? address : oldOverseas);
        QCOMPARE(ServerHostConfig::getResHost(), accepted ? address : oldRes);
        // Taken hosts survive a restart in the same form.
        ServerHostConfig::clearCaches();
        QCOMPARE(ServerHostConfig::mainlandConfig().getConfigHost(), accepted ? address : oldMain);
    }

    // The expected warning is a complete text and not a pattern: it ends after the host, so
    // neither the path nor the query with its token may reach the log.
    void refusedAddressIsLoggedWithoutItsQuery()
    {
        serveDoc(QStringLiteral("first/zv.json"),
                 QJsonObject{{"resHost", "https://evil.example/res/?utoken=secret-token"}});
        QTest::ignoreMessage(QtWarningMsg,
                             "ConfigKit: ignoring resHost outside the product's https hosts: https://evil.example");
        QVERIFY(pull().has_value());
    }

    // Backup addresses from a document are checked one by one. Two of the three are refused, each
    // with its own warning, and the one that is left is stored.
    void backupListStored()
    {
        serveDoc(QStringLiteral("first/zv.json"),
                 QJsonObject{{"upkitUrls", QJsonArray{"ftp://u0.zelvik.com/zv.json", "https://u1.zelvik.com/zv.json",
                                                       "https://evil.example/zv.json"}}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignoring backup address.*ftp://u0.zelvik.com"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignoring backup address.*https://evil.example"));
        QVERIFY(pull().has_value());
        QCOMPARE(KV::getSysString(QStringLiteral("configkit_all_urls")),
                 QStringLiteral("[\"https://u1.zelvik.com/zv.json\"]"));
        // An empty list, or one with nothing acceptable, leaves the stored ring alone.
        for (const QJsonArray& urls : {QJsonArray(), QJsonArray{"ftp://u2.zelvik.com/zv.json"}}) {
            // The stored list from the first pull is still there. Replacing it with an empty one
            // would leave no backup for the next failure, so both documents must leave it
            // unchanged.
            serveDoc(QStringLiteral("first/zv.json"), QJsonObject{{"upkitUrls", urls}});
            if (!urls.isEmpty())
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignoring backup address"));
            QVERIFY(pull().has_value());
            QCOMPARE(KV::getSysString(QStringLiteral("configkit_all_urls")),
                     QStringLiteral("[\"https://u1.zelvik.com/zv.json\"]"));
        }
    }

    void storedAddressesOutsideTheProductAreSkipped()
    {
        // Stored by an earlier build that did not check them.
        DeploymentConfig::set(QStringLiteral("allow_loopback_http"), QStringLiteral("false"));
        // Nothing is expected to answer at this port, so the pull has to look at the stored
        // addresses next.
        DeploymentConfig::set(QStringLiteral("configkit_url"), QStringLiteral("http://127.0.0.1:1/zv.json"));
        // The first entry points to the running test server and would answer if asked. It is
        // refused because loopback http has just been switched off; the second lies outside the
        // product's domain.
        const QJsonArray ring{url(QStringLiteral("a/zv.json")), "https://evil.example/zv.json"};
        KV::saveSysString(QStringLiteral("configkit_all_urls"),
                          QString::fromUtf8(QJsonDocument(ring).toJson(QJsonDocument::Compact)));
        KV::saveSysString(QStringLiteral("configkit_cur_url4"), url(QStringLiteral("a/zv.json")));
        serveDoc(QStringLiteral("a/zv.json"), QJsonObject{{"upkitInterval", -1}});
        // One warning belongs to the remembered current address, and the two after it to the two
        // backups.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignoring stored address"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignoring backup address"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignoring backup address"));
        // The built-in address (a dead port) is tried, then nothing else is left.
        QVERIFY(!pull().has_value());
        // The server had a good document ready at the stored address, so a count of zero shows
        // that the address was skipped and not merely tried without success.
        QCOMPARE(server->requestCount(), 0);
    }

    // The notice may be shown twice. Pulls one and two return it and raise the count to 2; the
    // third returns a result without it and leaves the count at 2. The document sets no interval,
    // so all three pulls go out.
    void noticeShowCount()
    {
        serveDoc(QStringLiteral("first/zv.json"), noticeDoc(2));
        for (int i = 1; i <= 3; ++i) {
            const auto result = pull();
            QVERIFY(result.has_value());
            QCOMPARE(result->notice.has_value(), i <= 2);
        }
        QCOMPARE(KV::getSysInt(QStringLiteral("configkit_notice_count_n1")), qint64(2));
    }

    // Both ends of the window belong to it. The notice ends at the clock's starting second and
    // began 60 seconds earlier, so shifts of 0 and -60 show it while 1 and -61 do not.
    void noticeWindow_data()
    {
        QTest::addColumn<qint64>("clockShiftSec");
        QTest::addColumn<bool>("shown");
        QTest::newRow("end second") << qint64(0) << true;
        QTest::newRow("start second") << qint64(-60) << true;
        QTest::newRow("after the end") << qint64(1) << false;
        QTest::newRow("before the start") << qint64(-61) << false;
    }
    void noticeWindow()
    {
        QFETCH(qint64, clockShiftSec);
        QFETCH(bool, shown);
        serveDoc(QStringLiteral("first/zv.json"), noticeDoc(1));
        clock->advanceMs(clockShiftSec * 1000);
        const auto result = pull();
        QVERIFY(result.has_value());
        QCOMPARE(result->notice.has_value(), shown);
        // A notice outside its window must not use up one of its showings, so no count is stored
        // for it.
        QCOMPARE(KV::containsKey(QStringLiteral("configkit_notice_count_n1")), shown);
    }

    // A notice without its content is dropped by itself, while the host in the same document is
    // still applied. That differs from a key of the wrong type, which makes the whole document
    // unreadable.
    void incompleteNoticeKeepsTheRest()
    {
        QJsonObject doc = noticeDoc(1);
        // QJsonObject hands out copies, so the changed notice has to be put back into "windows"
        // and that into the document.
        QJsonObject windows = doc.value("windows").toObject();
        QJsonObject notice = windows.value("notice").toObject();
        notice.remove("content");
        windows.insert("notice", notice);
        doc.insert("windows", windows);
        doc.insert("resHost", "https://res2.zelvik.com/");
        serveDoc(QStringLiteral("first/zv.json"), doc);
        const auto result = pull();
        QVERIFY(result.has_value());
        QVERIFY(!result->notice);
        QCOMPARE(ServerHostConfig::getResHost(), QStringLiteral("https://res2.zelvik.com/"));
    }

    // The running build is 1260, as the user agent above shows. An offer needs a higher version
    // code, and the running build must lie within the bounds, which are inclusive. The bounds
    // apply to the running build and not to the offered one.
    void offerRange_data()
    {
        QTest::addColumn<qint64>("versionCode");
        QTest::addColumn<qint64>("minCode");
        QTest::addColumn<qint64>("maxCode");
        QTest::addColumn<bool>("offered");
        QTest::newRow("same build") << qint64(1260) << qint64(-1) << qint64(0) << false;
        QTest::newRow("newer, no bounds") << qint64(1261) << qint64(-1) << qint64(0) << true;
        // A maximum of -1 means no upper limit, just as 0 does in the row before.
        QTest::newRow("min 0 is met") << qint64(1261) << qint64(0) << qint64(-1) << true;
        // The offer is newer, but it is meant for builds from 1261 on, and 1260 is one short.
        QTest::newRow("below the minimum") << qint64(1300) << qint64(1261) << qint64(0) << false;
        QTest::newRow("above the maximum") << qint64(1300) << qint64(-1) << qint64(1259) << false;
        QTest::newRow("maximum is this build") << qint64(1300) << qint64(1260) << qint64(1260) << true;
    }
    void offerRange()
    {
        QFETCH(qint64, versionCode);
        QFETCH(qint64, minCode);
        QFETCH(qint64, maxCode);
        QFETCH(bool, offered);
        const QJsonObject version{{"versionName", "4.2.0"},
                                  {"versionCode", versionCode},
                                  {"changeLogs", QJsonArray{"a", 2, true}},
                                  {"downloadUrl", "https://dl.example.com/x.exe"},
                                  {"minVersionCode", minCode},
                                  {"maxVersionCode", maxCode}};
        serveDoc(QStringLiteral("first/zv.json"),
                 QJsonObject{{"windows", QJsonObject{{"version", version}}}});
        const auto result = pull();
        QVERIFY(result.has_value());
        QCOMPARE(result->version.has_value(), offered);
        if (offered) {
            // Entries that are not text are converted and kept, so the number 2 becomes "2" and
            // true becomes "true".
            QCOMPARE(result->version->changeLogs, (QStringList{"a", "2", "true"}));
            QCOMPARE(result->version->title, std::optional<QString>());
        }
    }

    // Reads documents directly, without a server. What counts is whether the four keys are
    // present, not whether they have values. The first document lacks "downloadUrl" and gives no
    // offer, yet it still reads as valid.
    void offerNeedsItsFourKeys()
    {
        const auto read = ConfigKitData::fromJson(
            jsonObject("{'windows':{'version':{'versionName':null,'versionCode':null,'changeLogs':'x'}}}"));
        QVERIFY(read.ok());
        QVERIFY(!read->version);
        const auto nulls =
            ConfigKitData::fromJson(jsonObject("{'windows':{'version':{'versionName':null,'versionCode':null,"
                                               "'changeLogs':'x','downloadUrl':null}}}"));
        QVERIFY(nulls.ok());
        QVERIFY(nulls->version);
        QCOMPARE(nulls->version->versionName, QString());
        // With all four keys present, null values fall back to defaults: an empty name, the code
        // -1, and an empty list for change logs that are not a list. A code of -1 is below any
        // real build, so pull() would not offer it.
        QCOMPARE(nulls->version->versionCode, qint64(-1));
        QVERIFY(nulls->version->changeLogs.isEmpty());
    }
};

ZV_TEST_MAIN(TestConfigKit)
#include "tst_config_kit.moc"
