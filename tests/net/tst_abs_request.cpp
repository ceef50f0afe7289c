/*
 * Drives requests through the client code against a test server and checks both ends: the headers
 * and fields that arrive, and the result, toasts and sign-outs that follow. Each test gets a fresh
 * ApiTestFixture with the server, the signing keys and the records of toasts and sign-outs.
 * Usually a test sets the reply for a controller and action, runs a CommonRequest and compares. In
 * a result, 200 is success, -1 a call without a usable reply, and other codes come from the
 * server. Some tests replace the fixture to get a port on which nothing listens.
 */
#include "core/app_helper.h"
#include "core/deployment_config.h"
#include "i18n/s.h"
#include "net/api_request_helper.h"
#include "net/common_request.h"
#include "net/parser/int_list_parser.h"
#include "net/parser/int_value_parser.h"
#include "net/parser/json_value_parser.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QThread>

#include <atomic>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

// QtTest runs the private slots only, so the helpers stay outside that section. A slot whose name
// ends in _data supplies the rows for the slot of the same name without it.
class TestAbsRequest : public QObject
{
    Q_OBJECT

private:
    // Recreated by init() for each test. It is a pointer so that a test can also destroy the whole
    // fixture, server included, and build another one halfway through.
    std::unique_ptr<ApiTestFixture> f;

    static QStringList names(const QList<QPair<QByteArray, QByteArray>>& headers)
    {
        QStringList out;
        for (const auto& h : headers)
            out << QString::fromLatin1(h.first);
        return out;
    }

    // Shared by both passes of replies(). An ec of -2 stands for no code at all. A failing check
    // leaves only this function, so the caller has to ask QTest::currentTestFailed() afterwards.
    static void checkReply(const APIResult& r, int ec, const QString& dataKind, const QStringList& got,
                           const QStringList& toasts, int signOutsGot, int signOuts)
    {
        QCOMPARE(r.ec, ec == -2 ? std::nullopt : std::optional<int>(ec));
        if (dataKind == "none") {
            QVERIFY(!r.data.isValid());
            QCOMPARE(r.json, std::nullopt);
        } else if (dataKind == "empty map") {
            QCOMPARE(r.data.typeId(), QMetaType::QVariantMap);
            QVERIFY(r.data.toMap().isEmpty());
            QCOMPARE(r.json, std::nullopt);
        } else {
            QVERIFY(r.json.has_value());
            // The kind "list" also covers data without a list: the parser then gives an empty
            // list, as for the rows that reply with ok({}, "saved").
            const QList<qint64> expected = r.json->contains("list") ? QList<qint64>{1, 2} : QList<qint64>{};
            QCOMPARE(r.data.value<QList<qint64>>(), expected);
        }
        QCOMPARE(got.size(), toasts.size());
        for (int i = 0; i < toasts.size(); ++i) {
            if (toasts[i].endsWith('*'))
                QVERIFY2(got[i].startsWith(toasts[i].chopped(1)), qPrintable(got[i]));
            else
                QCOMPARE(got[i], toasts[i]);
        }
        QCOMPARE(signOutsGot, signOuts);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        QVERIFY(f->started);
    }
    void cleanup() { f.reset(); }

    void signedInCallArrivesAsTheServerExpects()
    {
        f->signIn("u1", "tok-1");
        f->server.setReply("asset", "delete", ServerReply::ok());
        const APIResult r =
            ApiTestFixture::run(CommonRequest().path("asset", "delete").userId("u1").dataId(qint64(42)));
        QCOMPARE(r.ec, 200);

        const ServerRequest got = f->server.lastRequest();
        QCOMPARE(got.rejection, QString()); // Reqidv2, Tok and the user all checked out
        QCOMPARE(got.method, QString("POST"));
        QCOMPARE(got.path, QString("asset/delete"));
        // uid and did come from the call itself; fr is added to the calls of a signed-in user and
        // repeats that user's id.
        QCOMPARE(got.fieldNames(), (QStringList{"uid", "did", "fr"}));
        QCOMPARE(got.field("did"), QString("42"));
        QCOMPARE(got.field("fr"), QString("u1"));
        QCOMPARE(got.userId, QString("u1"));
        QCOMPARE(got.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(got.header("Accept"), QByteArray("application/json"));
        QCOMPARE(got.header("VS"), QByteArray("1260"));
        QCOMPARE(got.header("VSN"), QByteArray("4.1.1"));
        QCOMPARE(got.header("os"), QByteArray("7"));
        QCOMPARE(got.header("Ctrl"), QByteArray("asset"));
        QCOMPARE(got.header("Act"), QByteArray("delete"));
        QCOMPARE(got.header("utoken"), QByteArray("tok-1"));
        QCOMPARE(got.header("Pkg"), f->keys.appId.toUtf8());
        QCOMPARE(got.header("Devbrand"), QByteArray("Windows"));
        QCOMPARE(got.header("Mk"), QByteArray("darode"));
        // The offset is in seconds, 8 * 3600 = 28800, so this expects the client to run in a zone
        // eight hours ahead of UTC.
        QCOMPARE(got.header("timezoneoffset"), QByteArray("28800"));
        QCOMPARE(got.header("devid"), Configs::getDeviceID().toUtf8());
        QVERIFY(!got.header("devid").isEmpty());
        // The token is computed from the request id that arrived together with controller and
        // action, so the expected value can only be built from the received request.
        QCOMPARE(
            got.header("Tok"),
            f->keys.requestToken(QString::fromLatin1(got.header("Reqidv2")), "asset", "delete").toLatin1());
    }

    void headerSetOrder()
    {
        // A token that is present but empty differs from none at all: here the header is sent with
        // no content, and in noTokenNoUtokenHeader() it is left out.
        NetHooks::userToken = [] { return std::optional<QString>(QString()); };
        CommonRequest req;
        req.path("book", "list").header(-5 * 3600);
        const auto headers = req.buildHeader();
        QStringList expected{"Accept",   "VS",      "VSN", "os",   "devid", "osvs",    "Pkg",
                             "Devbrand", "Devname", "Mk",  "Ctrl", "Act",   "Reqidv2", "Tok"};
        QStringList got = names(headers);
        // Clang and CRegion depend on the locale, so they are taken out before the order is
        // compared. The lookup of utoken in the full list adds back the number taken out, which is
        // right as long as both stand before it: with both present, 14 + 2 = 16.
        got.removeAll("Clang");
        got.removeAll("CRegion");
        expected << "utoken"
                 << "timezoneoffset";
        QCOMPARE(got, expected);
        // An empty token still goes out, empty; the call's offset replaces the current one.
        QCOMPARE(headers.at(got.indexOf("utoken") + (names(headers).size() - got.size())).second,
                 QByteArray());
        QCOMPARE(headers.last().second, QByteArray("-18000"));
        QCOMPARE(headers.size(), names(headers).size());
    }

    // The test server is reached over plain HTTP on the loopback address. With the switch off, a
    // call that would carry a user's token is refused before it is sent, while a signed-out call
    // still goes out.
    void identityGoesOnlyOverASecureChannel_data()
    {
        QTest::addColumn<bool>("loopbackSwitch");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("sent");
        QTest::newRow("test deployment, signed in") << true << true << true;
        QTest::newRow("no loopback switch, signed in") << false << true << false;
        QTest::newRow("no loopback switch, signed out") << false << false << true;
    }
    void identityGoesOnlyOverASecureChannel()
    {
        QFETCH(bool, loopbackSwitch);
        QFETCH(bool, signedIn);
        QFETCH(bool, sent);
        DeploymentConfig::set(QStringLiteral("allow_loopback_http"), loopbackSwitch ? "true" : "false");
        if (signedIn)
            f->signIn("u1", "tok-1");
        f->server.setReply("book", "list", ServerReply::ok());
        const APIResult r = ApiTestFixture::run(CommonRequest().path("book", "list"));
        // A refused call counts as a local failure: code -1, no request at the server and one
        // toast that names the reason.
        QCOMPARE(r.ec, sent ? std::optional<int>(200) : std::optional<int>(-1));
        QCOMPARE(f->server.requestCount(), sent ? 1 : 0);
        if (!sent)
            QCOMPARE(f->toasts.texts(), QStringList{S::network_error_common() + ": (insecure connection)"});
        else if (signedIn)
            QCOMPARE(f->server.lastRequest().header("utoken"), QByteArray("tok-1"));
    }

    void noTokenNoUtokenHeader()
    {
        CommonRequest req;
        req.path("book", "list");
        QVERIFY(!names(req.buildHeader()).contains("utoken"));
    }

    // Old language and region codes are replaced by their present ones, such as iw by he and BU by
    // MM. A script part is skipped, and both _ and - separate the parts. The locale C gives
    // neither code.
    void localeCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clang"); // "-" for none
        QTest::addColumn<QString>("region");
        QTest::newRow("zh_CN") << "zh_CN"
                               << "zh"
                               << "CN";
        QTest::newRow("deprecated iw") << "iw_IL"
                                       << "he"
                                       << "IL";
        QTest::newRow("deprecated in") << "in_ID"
                                       << "id"
                                       << "ID";
        QTest::newRow("deprecated ji") << "ji"
                                       << "yi"
                                       << "-";
        QTest::newRow("deprecated mo") << "mo_MD"
                                       << "ro"
                                       << "MD";
        QTest::newRow("no country") << "fr"
                                    << "fr"
                                    << "-";
        QTest::newRow("script and region") << "zh_Hans_CN"
                                           << "zh"
                                           << "CN";
        QTest::newRow("deprecated region BU") << "my_BU"
                                              << "my"
                                              << "MM";
        QTest::newRow("deprecated region ZR") << "fr_ZR"
                                              << "fr"
                                              << "CD";
        QTest::newRow("bcp47 dashes") << "en-US"
                                      << "en"
                                      << "US";
        QTest::newRow("posix C locale") << "C"
                                        << "-"
                                        << "-";
    }
    void localeCodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, clang);
        QFETCH(QString, region);
        const auto codes = AbsRequest::localeCodes(name);
        QCOMPARE(codes.first.value_or("-"), clang);
        QCOMPARE(codes.second.value_or("-"), region);
    }

    void fieldValuesSurviveEncoding()
    {
        // These characters have a meaning in form data: a bare + would arrive as a space, & would
        // end the field, and the literal %20 would be decoded unless its own percent sign is
        // encoded. The field name n+m& is put to the same test.
        const QString tricky = QString::fromUtf8("1+1 & a=b 中文 %20 100%");
        f->server.setReply("asset", "submit", ServerReply::ok());
        const APIResult r =
            ApiTestFixture::run(CommonRequest().path("asset", "submit").value(tricky).param("n+m&", "x"));
        QCOMPARE(r.ec, 200);
        QCOMPARE(f->server.lastRequest().field("v"), tricky);
        QCOMPARE(f->server.lastRequest().field("n+m&"), QString("x"));
    }

    void fieldRules()
    {
        f->server.setReply("a", "b", ServerReply::ok());
        CommonRequest req;
        // The first value for a name stays: value() has filled v with a, so the later param("v",
        // "b") changes nothing.
        req.path("a", "b").value(QString("a")).param("v", "b");
        // An empty name or a missing value drops the field, but an empty text is a value, so uid
        // is sent as an empty field.
        req.param("", "dropped").param("x", std::optional<QString>()).userId("");
        // The long number is above 2^53 and must be written as an integer, since a double would
        // alter its last digits. pageIndex() without an argument sends page 0.
        req.param("n", qint64(1734567890123456789LL))
            .param("flag", true)
            .param("money", 12.5)
            .type(3)
            .pageIndex();
        QCOMPARE(ApiTestFixture::run(req).ec, 200);
        const ServerRequest got = f->server.lastRequest();
        // Fields keep the order in which the calls added them. There is no fr, because nobody is
        // signed in.
        QCOMPARE(got.fieldNames(), (QStringList{"v", "uid", "n", "flag", "money", "t", "page"}));
        QCOMPARE(got.field("v"), QString("a"));
        QCOMPARE(got.field("uid"), QString(""));
        QCOMPARE(got.field("n"), QString("1734567890123456789"));
        QCOMPARE(got.field("flag"), QString("true"));
        QCOMPARE(got.field("money"), QString("12.5"));
        QCOMPARE(got.field("page"), QString("0"));
    }

    void bodyOfCallsWithoutFields()
    {
        f->server.setReply("a", "b", ServerReply::ok());
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("a", "b")).ec, 200);
        QCOMPARE(f->server.lastRequest().body, QByteArray());

        f->signIn("u9", "t9");
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("a", "b")).ec, 200);
        QCOMPARE(f->server.lastRequest().fieldNames(), QStringList{"fr"});
    }

    // Rows pair a server reply with the code, data, toasts and sign-outs the client must derive
    // from it. The data kinds tell how far reading got: none when the reply could not be used, an
    // empty map when it was read but was no success, and a parsed list on success.
    void replies_data()
    {
        QTest::addColumn<ServerReply>("reply");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("ec");             // -2: none
        QTest::addColumn<QString>("dataKind");   // "none", "empty map", "list"
        QTest::addColumn<QStringList>("toasts"); // a trailing "*" matches a prefix
        QTest::addColumn<int>("signOuts");

        const QString retry = S::network_error_retry();
        const QString common = S::network_error_common();
        QTest::newRow("success, no message") << ServerReply::ok(QJsonObject{{"list", QJsonArray{1, 2}}})
                                             << false << 200 << "list" << QStringList{} << 0;
        QTest::newRow("success with message")
            << ServerReply::ok({}, "saved") << false << 200 << "list" << QStringList{"saved"} << 0;
        // silent() holds back the message of a success only; the refusal with a message further
        // down is shown although that call is silent.
        QTest::newRow("silent success")
            << ServerReply::ok({}, "saved") << true << 200 << "list" << QStringList{} << 0;
        // With ec 8888 the em field holds another JSON object with its own code and msg. The
        // result keeps 8888, the toast shows msg, and the inner 40005 signs the user out.
        QTest::newRow("nested 40005 signs out")
            << ServerReply::json(QJsonObject{{"ec", 8888}, {"em", R"({"code":40005,"msg":"x"})"}}) << false
            << 8888 << "empty map" << QStringList{"x"} << 1;
        QTest::newRow("nested other code") << ServerReply::nested(8001, "imported before") << false << 8888
                                           << "empty map" << QStringList{"imported before"} << 0;
        QTest::newRow("nested message not JSON")
            << ServerReply::json(QJsonObject{{"ec", 8888}, {"em", "oops"}}) << false << -1 << "none"
            << QStringList{common + ": *"} << 0;
        QTest::newRow("refusal without message")
            << ServerReply::error(500, "") << false << 500 << "empty map" << QStringList{retry} << 0;
        QTest::newRow("refusal with message, silent")
            << ServerReply::error(40010, "no such book") << true << 40010 << "empty map"
            << QStringList{"no such book"} << 0;
        // The message is shown even though there is no usable code, and the result keeps the code
        // as missing instead of turning it into a number.
        QTest::newRow("reply without ec") << ServerReply::json(QJsonObject{{"em", "odd"}}) << false << -2
                                          << "empty map" << QStringList{"odd"} << 0;
        QTest::newRow("ec far outside the integers")
            << ServerReply::json(QJsonObject{{"ec", 1e300}, {"em", "odd"}}) << false << -2 << "empty map"
            << QStringList{"odd"} << 0;
        // 2147483648 is 2^31, one more than a 32-bit int can hold. Converting such a double
        // straight to int is undefined in C++, so the range has to be checked first and the code
        // counted as missing.
        QTest::newRow("ec one past the largest integer")
            << ServerReply::json(QJsonObject{{"ec", 2147483648.0}, {"em", "odd"}}) << false << -2
            << "empty map" << QStringList{"odd"} << 0;
        QTest::newRow("ec far below the integers")
            << ServerReply::json(QJsonObject{{"ec", -1e300}, {"em", "odd"}}) << false << -2 << "empty map"
            << QStringList{"odd"} << 0;
        QTest::newRow("ec not whole") << ServerReply::json(QJsonObject{{"ec", 200.5}, {"em", "odd"}}) << false
                                      << -2 << "empty map" << QStringList{"odd"} << 0;
        // An inner code outside the range must not be mistaken for 40005: its message is shown,
        // but nobody is signed out.
        QTest::newRow("nested code far outside the integers")
            << ServerReply::json(QJsonObject{{"ec", 8888}, {"em", R"({"code":1e300,"msg":"x"})"}}) << false
            << 8888 << "empty map" << QStringList{"x"} << 0;
        QTest::newRow("HTTP 404") << ServerReply::raw(404, "missing") << false << -1 << "none"
                                  << QStringList{common + ": (type=HTTP 404*"} << 0;
        // The HTTP status outranks the body, so an envelope with ec 200 doesn't turn a status of
        // 500 into a success.
        QTest::newRow("HTTP 500 with envelope")
            << ServerReply::json(QJsonObject{{"ec", 200}}, 500) << false << -1 << "none"
            << QStringList{common + ": (type=HTTP 500*"} << 0;
        QTest::newRow("redirect not followed") << ServerReply::redirect(302, "/other/place") << false << -1
                                               << "none" << QStringList{common + ": (type=HTTP 302*"} << 0;
        QTest::newRow("body not JSON") << ServerReply::raw(200, "<html>hi</html>") << false << -1 << "none"
                                       << QStringList{common + ": *"} << 0;
        QTest::newRow("JSON but not an object")
            << ServerReply::raw(200, "[1,2]") << false << -1 << "none" << QStringList{common + ": *"} << 0;
    }
    void replies()
    {
        QFETCH(ServerReply, reply);
        QFETCH(bool, silent);
        QFETCH(int, ec);
        QFETCH(QString, dataKind);
        QFETCH(QStringList, toasts);
        QFETCH(int, signOuts);

        f->server.setReply("x", "y", reply);
        // The redirect target has a reply ready, so a client that followed the redirect would get
        // a success there and be caught by the check at the end.
        f->server.setReply("other", "place", ServerReply::ok());
        // Read on the window thread, and on a worker for a large reply: the
        // same result, toasts and sign-outs either way.
        for (const bool aside : {false, true}) {
            // Toasts and sign-outs keep adding up over both passes, so only what this pass added
            // is compared: the tail from toastsBefore on, and the difference of the counters.
            const qsizetype toastsBefore = f->toasts.texts().size();
            const int signOutsBefore = f->signOuts;
            CommonRequest req;
            req.path("x", "y").parser = std::make_shared<IntListParser>();
            if (silent)
                req.silent();
            if (aside)
                req.decodeAside();
            const APIResult r = ApiTestFixture::run(req);
            checkReply(r, ec, dataKind, f->toasts.texts().mid(toastsBefore), toasts, f->signOuts - signOutsBefore,
                       signOuts);
            // A failed check inside checkReply() ends only that function. Without this test the
            // loop would go on to the second pass, and the output would not tell which pass
            // failed.
            if (QTest::currentTestFailed()) {
                qWarning() << (aside ? "decoded aside" : "decoded on the window thread");
                return;
            }
        }
        QCOMPARE(f->server.requestsTo("other/place").size(), 0);
    }

    /// A reply decoded aside is read by its parser off the window thread;
    /// any other on it.
    void aReplyDecodedAsideIsParsedOffTheWindowThread()
    {
        /// Keeps the thread it parsed on.
        struct ThreadParser final : AbsParser
        {
            // parseFromJson() is const and may run on another thread, so the place it writes to
            // sits behind a shared pointer and is atomic.
            std::shared_ptr<std::atomic<QThread*>> on = std::make_shared<std::atomic<QThread*>>(nullptr);
            QVariant parseFromJson(const QJsonValue& payload) const override
            {
                on->store(QThread::currentThread());
                return payload.toObject().value("n").toInt();
            }
        };
        f->server.setReply("x", "y", ServerReply::ok(QJsonObject{{"n", 7}}));
        for (const bool aside : {false, true}) {
            CommonRequest req;
            auto parser = std::make_shared<ThreadParser>();
            req.path("x", "y").parser = parser;
            if (aside)
                req.decodeAside();
            const APIResult r = ApiTestFixture::run(req);
            QCOMPARE(r.ec, 200);
            QCOMPARE(r.data.toInt(), 7);
            // A null here would mean the parser never ran, which the comparison below would take
            // for another thread.
            QVERIFY(parser->on->load() != nullptr);
            QCOMPARE(parser->on->load() != QThread::currentThread(), aside);
        }
    }

    void successWithoutDataNeverCrashesAParser()
    {
        // The reply reports success but has no data, and each of the three parsers has to bear
        // that; the result then has no json, yet its code stays 200.
        f->server.setReply("a", "b", ServerReply::okWithoutData());
        for (const std::shared_ptr<AbsParser>& p : QList<std::shared_ptr<AbsParser>>{
                 std::make_shared<IntListParser>(), std::make_shared<IntValueParser>(),
                 std::make_shared<JsonValueParser>()}) {
            CommonRequest req;
            req.path("a", "b").parser = p;
            const APIResult r = ApiTestFixture::run(req);
            QCOMPARE(r.ec, 200);
            QCOMPARE(r.json, std::nullopt);
        }
        CommonRequest req;
        req.path("a", "b");
        QVERIFY(!ApiTestFixture::run(req).data.isValid()); // no parser, no result
    }

    // With a key set, the parser reads that member of the data and falls back to the whole data
    // when the member is missing. The two queued replies are used up in order: the first has user
    // and gives u1, the second lacks it and gives whole.
    void parserKey()
    {
        const QJsonObject withUser{{"user", QJsonObject{{"v", QJsonObject{{"id", "u1"}}}}}, {"extra", 5}};
        f->server.enqueueReply("user", "info", ServerReply::ok(withUser));
        f->server.enqueueReply("user", "info",
                               ServerReply::ok(QJsonObject{{"v", QJsonObject{{"id", "whole"}}}}));
        for (const QString expected : {"u1", "whole"}) {
            CommonRequest req;
            auto parser = std::make_shared<JsonValueParser>();
            parser->key = "user";
            req.path("user", "info").parser = parser;
            const APIResult r = ApiTestFixture::run(req);
            QCOMPARE(r.ec, 200);
            QCOMPARE(r.data.toJsonObject().value("id").toString(), expected);
            if (expected == "u1")
                QCOMPARE(r.json->value("extra").toInt(), 5); // the whole data stays available
        }
    }

    void errorCallbackTakesOver()
    {
        f->server.setReply("import", "submit", ServerReply::nested(8001, "seen before"));
        QString handled;
        CommonRequest req;
        // The handler takes over the message for the inner code 8001, so no toast appears, while
        // the result still carries the outer 8888. handled is captured by reference and must
        // outlive the runs of req.
        req.path("import", "submit").onRequestError = ApiRequestHelper::buildOnRequestErrorWithExtraMsg(
            8001, [&handled](const QString& m) { handled = m; });
        const APIResult r = ApiTestFixture::run(req);
        QCOMPARE(r.ec, 8888);
        QCOMPARE(handled, QString("seen before"));
        QVERIFY(f->toasts.texts().isEmpty());

        // A callback for another code leaves 40005 to the envelope: the user is signed out.
        f->server.setReply("import", "submit", ServerReply::nested(40005, "login again"));
        QCOMPARE(ApiTestFixture::run(req).ec, 8888);
        QCOMPARE(f->signOuts, 1);
        QCOMPARE(f->toasts.texts(), QStringList{"login again"});
    }

    // A handler runs only if the outer code is 8888 and the message is JSON with a registered
    // integer code and a text msg. Otherwise the callback returns false, which leaves the reply to
    // the usual handling.
    void errorCallbackBuilder_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message"); // "<none>" for none
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("handled"); // which handler ran, with what
        QTest::newRow("matching code") << 8888 << R"({"code":8001,"msg":"m"})" << true << "8001:m";
        QTest::newRow("second pair") << 8888 << R"({"code":40006,"msg":"apple"})" << true << "40006:apple";
        QTest::newRow("40005 is left to the envelope")
            << 8888 << R"({"code":40005,"msg":"m"})" << false << "";
        QTest::newRow("not JSON") << 8888 << "plain" << false << "";
        QTest::newRow("no message") << 8888 << "<none>" << false << "";
        QTest::newRow("code not an integer") << 8888 << R"({"code":"8001","msg":"m"})" << false << "";
        QTest::newRow("msg not a text") << 8888 << R"({"code":8001,"msg":5})" << false << "";
        QTest::newRow("no msg") << 8888 << R"({"code":8001})" << false << "";
        QTest::newRow("other code, message not read") << 500 << R"({"code":8001,"msg":"m"})" << false << "";
    }
    void errorCallbackBuilder()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(bool, result);
        QFETCH(QString, handled);
        QString ran;
        // 8001 stands in the list twice, and the first entry has to win; "second 8001" appears in
        // no expected result.
        const auto callback = ApiRequestHelper::buildOnRequestErrorMultiple(
            {{8001, [&ran](const QString& m) { ran = "8001:" + m; }},
             {40006, [&ran](const QString& m) { ran = "40006:" + m; }},
             {8001, [&ran](const QString& m) { ran = "second 8001:" + m; }}});
        QCOMPARE(callback(code, message == "<none>" ? std::nullopt : std::optional(message)), result);
        QCOMPARE(ran, handled);
    }

    void serverChecksTheSignatureAndTheUser()
    {
        f->server.setReply("a", "b", ServerReply::ok());
        // A copy is changed, so f->keys stays what the server checks against. Applying f->keys to
        // the client again afterwards is needed, or the later calls would fail on the signature as
        // well.
        SigningKeys wrong = f->keys;
        wrong.salt = "another salt of 20 c";
        wrong.applyToClient();
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("a", "b")).ec, -1);
        QCOMPARE(f->server.lastRequest().rejection, QString("signature"));

        f->keys.applyToClient();
        f->signIn("u1", "tok-1");
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("a", "b").userId("u2")).ec, -1);
        QCOMPARE(f->server.lastRequest().rejection, QString("uid"));

        // A token the server doesn't accept comes back in the envelope with 8888, not as a local
        // failure, and it signs the user out.
        NetHooks::userToken = [] { return std::optional<QString>("stale"); };
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("a", "b")).ec, 8888);
        QCOMPARE(f->signOuts, 1);
    }

    void timeOut_data()
    {
        QTest::addColumn<bool>("peak");
        QTest::newRow("ordinary evening") << false;
        QTest::newRow("network peak period: no toast") << true;
    }
    void timeOut()
    {
        QFETCH(bool, peak);
        FakeClock clock(QDateTime(QDate(2026, 12, peak ? 11 : 13), QTime(21, 0)).toMSecsSinceEpoch());
        // Reset once the fake clock stands and again after the call, so nothing decided about the
        // peak period in one row is carried into the next.
        resetNetworkPeakPeriod();
        // The reply comes after 3000 ms, later than the limit of 1 given to run(), so the client
        // gives up although the server has accepted the request; the empty rejection below shows
        // that.
        f->server.setReply("slow", "call", ServerReply::ok().after(3000));
        const APIResult r = ApiTestFixture::run(CommonRequest().path("slow", "call").value(1), 1);
        resetNetworkPeakPeriod();
        QCOMPARE(r.ec, -1);
        QCOMPARE(f->server.lastRequest().rejection, QString());
        const QStringList expected =
            peak ? QStringList{} : QStringList{S::network_error_timeout() + "(type=receiveTimeout)"};
        QCOMPARE(f->toasts.texts(), expected);
    }

    void connectionRefused()
    {
        // The port has to be read before the fixture goes. Once that server is gone nothing
        // listens there and a connection is refused, while the new fixture supplies fresh toasts
        // and counters.
        const quint16 closedPort = f->server.port();
        f.reset();
        f = std::make_unique<ApiTestFixture>();
        ServerHostConfig::updateSelectHost(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
        const APIResult r = ApiTestFixture::run(CommonRequest().path("a", "b"));
        QCOMPARE(r.ec, -1);
        QVERIFY(!r.data.isValid());
        QCOMPARE(f->toasts.texts(), QStringList{S::network_offline_notice()});
    }

    // The toast count follows the rule step by step: twelve failures in a row show 1, a refresh
    // asked for by the user makes it 2, tellIfOffline() without a request 3, and the first failure
    // after a success 4.
    void unreachableServiceIsToldOncePerSpell()
    {
        const quint16 closedPort = f->server.port();
        f.reset();
        f = std::make_unique<ApiTestFixture>();
        ServerHostConfig::updateSelectHost(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
        // Twelve page openings, each loading from the service.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(ApiTestFixture::run(CommonRequest().path("book", "list")).ec, -1);
        QCOMPARE(f->toasts.texts(), QStringList{S::network_offline_notice()});
        QVERIFY(OfflineNotice::isOffline());
        // A refresh the user asks for says so again.
        OfflineNotice::userAsked();
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("book", "list")).ec, -1);
        QCOMPARE(f->toasts.texts().size(), 2);
        // A refresh that sends nothing (one runs already) says so too.
        OfflineNotice::userAsked();
        OfflineNotice::tellIfOffline();
        QCOMPARE(f->toasts.texts().size(), 3);

        // The service is back: the spell ends, and the next one is told again.
        auto back = std::make_unique<TestServer>();
        // The replacement server on the old port needs the fixture's keys, or it would refuse the
        // signature and the call would not end with 200.
        back->setKeys(f->keys);
        QVERIFY(back->start(closedPort));
        back->setReply("book", "list", ServerReply::ok());
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("book", "list")).ec, 200);
        QVERIFY(!OfflineNotice::isOffline());
        back.reset();
        // Drops the client once the server is gone, so that the next call doesn't work with
        // connections from the time the server was up.
        AbsRequest::dropSharedClient();
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("book", "list")).ec, -1);
        QCOMPARE(f->toasts.texts().size(), 4);
        QCOMPARE(f->toasts.texts().last(), S::network_offline_notice());
    }

    // A quiet request still reports every failure to its caller and still
    // signs out on an expired sign-in; it only shows nothing.
    void quietRequestShowsNothing_data()
    {
        QTest::addColumn<ServerReply>("reply");
        QTest::addColumn<int>("ec"); // -1: local failure
        QTest::addColumn<int>("signOuts");
        QTest::newRow("success with message") << ServerReply::ok({}, "saved") << 200 << 0;
        QTest::newRow("refusal with message") << ServerReply::error(40010, "no such book") << 40010 << 0;
        QTest::newRow("nested 40005 signs out")
            << ServerReply::json(QJsonObject{{"ec", 8888}, {"em", R"({"code":40005,"msg":"x"})"}}) << 8888
            << 1;
        QTest::newRow("nested message not JSON")
            << ServerReply::json(QJsonObject{{"ec", 8888}, {"em", "oops"}}) << -1 << 0;
        QTest::newRow("HTTP 404") << ServerReply::raw(404, "missing") << -1 << 0;
        QTest::newRow("body not JSON") << ServerReply::raw(200, "<html>hi</html>") << -1 << 0;
    }
    void quietRequestShowsNothing()
    {
        QFETCH(ServerReply, reply);
        QFETCH(int, ec);
        QFETCH(int, signOuts);
        f->server.setReply("x", "y", reply);
        CommonRequest req;
        req.path("x", "y").quiet();
        const APIResult r = ApiTestFixture::run(req);
        QCOMPARE(r.ec, std::optional<int>(ec));
        QCOMPARE(f->toasts.texts(), QStringList{});
        QCOMPARE(f->signOuts, signOuts);
    }

    // quiet() also holds back the offline notice, which connectionRefused() expects for the same
    // call without it.
    void quietRequestShowsNoConnectionFailure()
    {
        const quint16 closedPort = f->server.port();
        f.reset();
        f = std::make_unique<ApiTestFixture>();
        ServerHostConfig::updateSelectHost(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
        const APIResult r = ApiTestFixture::run(CommonRequest().path("a", "b").quiet());
        QCOMPARE(r.ec, -1);
        QCOMPARE(f->toasts.texts(), QStringList{});
    }
};

ZV_TEST_MAIN(TestAbsRequest)
#include "tst_abs_request.moc"
