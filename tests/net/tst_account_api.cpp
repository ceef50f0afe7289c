/*
 * Exercises the account, user, client and common API classes against a test server and checks both
 * ends of a call: the form fields that go out and the APIResult that comes back. A table built by
 * cases() drives one data-driven test for plain request and reply checks. The other tests either
 * script a single reply with setReply or put an AccountService on the server, which keeps
 * accounts, passwords and codes across several calls. All of them share one fixture that starts
 * out signed in as kUser, so a test that needs a signed-out client must call signOut itself before
 * its request.
 */
#include "core/deployment_config.h"
#include "core/image_host_config.h"
#include "i18n/s.h"
#include "model/login_record.h"
#include "model/user.h"
#include "net/api/account_api.h"
#include "net/api/common_api.h"
#include "net/api/password_channel.h"
#include "net/api/social_sign_in_kit.h"
#include "net/api/user_api.h"
#include "net/client_api.h"
#include "net/login_data.h"
#include "support/api_case.h"
#include "support/api_test_fixture.h"
#include "server/account_service.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

// The uid that init() signs in with. It equals the id in userJson(), and it turns up in the
// client/log row although uploadLog is not given a uid there.
const QString kUser = QStringLiteral("42");
// The pwd value expected when bindAccount gets an empty password: the field is still sent with a
// digest in it, not left out or sent blank.
const QString kEmptyDigest = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");

// The id must stay a string: the userRequired rows show that a reply whose id is the number 42 is
// refused. The name is what the isAnn check in cases() looks for.
QJsonObject userJson()
{
    return jsonObject("{'id':'42','name':'Ann','platform':6,'email':'ann@example.com'}");
}

// A kit that hands out fixed fake credentials, as a platform kit would.
class FakeSignInKit final : public SocialSignInKit
{
public:
    // Registers the object for as long as it is in scope, so code that goes through
    // SocialSignInKit::instance() reaches the fake. Declare it before the first such call.
    FakeSignInKit() { setInstance(this); }
    // Clears the registration so that no pointer to a dead local stays behind. Keep one fake alive
    // at a time, because the first to be destroyed clears the registration whichever fake made it.
    ~FakeSignInKit() override { setInstance(nullptr); }
    bool isAvailable(int) const override { return true; }
    QCoro::Task<Authorization> authorize(int) override
    {
        // The platform argument is ignored. thirdAccountDeletionWithFakeKit expects these two
        // strings again as ptuid and access_token, so change them together.
        co_return Authorization{Status::Authorized, "wb-777", "fake-access-token", {}};
    }
    QCoro::Task<AppleAuthorization> authorizeAppleId() override
    {
        co_return AppleAuthorization{
            Status::Authorized, AppleIdCredential{"apple-user", "fake-code", "fake-identity", "Ann"}, {}};
    }
};

// Builds the table for actions(). A row holds a label, the call to make, the endpoint, the fields
// expected on the server, the data to reply with and a check on the result. The calls capture by
// value because they run after this function has returned and its API objects are gone. The
// function runs again for each row and is indexed by position, so it must give the same rows in
// the same order every time.
QList<ApiCase> cases()
{
    const AccountAPI account;
    const UserAPI user;
    const CommonAPI common;
    // For replies that carry nothing typed. A failing QVERIFY or QCOMPARE in these lambdas by
    // default returns from the lambda only, not from the test function that called it.
    const auto noData = [](const APIResult& r) { QVERIFY(!r.data.isValid()); };
    // Used for both reply shapes: a user under the "user" key, as in account/bindaccount, and the
    // user object as the data itself, as in account/unbind.
    const auto isAnn = [](const APIResult& r) {
        QCOMPARE(r.dataAs<User>().name, std::optional<QString>("Ann"));
    };
    // With givenName unset, the account/bindapple row shows that the key is still sent, with the
    // value null.
    const AppleIdCredential apple{"apple-user", "fake-code", "fake-identity", std::nullopt};
    QList<ApiCase> out;
    // login takes the password as typed and sends only its digest in pwd. is_new is checked
    // through r.json, the reply's raw JSON, next to the typed LoginData.
    out << ApiCase{"account/login",
                   [=] { return account.login("ann@example.com", "123456"); },
                   "account/login",
                   Fields{{"v", "ann@example.com"}, {"pwd", "e10adc3949ba59abbe56e057f20f883e"}},
                   QJsonObject{{"user", userJson()}, {"token", "tok-new"}, {"is_new", 0}},
                   [](const APIResult& r) {
                       const auto login = r.dataAs<LoginData>();
                       QCOMPARE(login.user->id, QString("42"));
                       QCOMPARE(login.token, std::optional<QString>("tok-new"));
                       QCOMPARE(r.json->value("is_new").toInt(), 0);
                   }};
    // The whole form travels as one JSON text in v. Gender 1 becomes the string "1" and the
    // missing avatar becomes null. The keys are not in alphabetical order, so building this text
    // from a QJsonObject, which sorts its keys, would no longer match.
    out << ApiCase{
        "account/register",
        [=] {
            return account.registerAccount(RegisterForm{"Ann", 1, PasswordDigest::of("123456"), "1357",
                                                        "ann@example.com", std::nullopt});
        },
        "account/register",
        Fields{{"v", "{\"name\":\"Ann\",\"gender\":\"1\",\"pwd\":\"e10adc3949ba59abbe56e057f20f883e\","
                     "\"code\":\"1357\",\"account\":\"ann@example.com\",\"avatar\":null}"}},
        QJsonObject{{"user", userJson()}, {"token", "tok-new"}},
        [](const APIResult& r) { QCOMPARE(r.dataAs<LoginData>().token, std::optional<QString>("tok-new")); }};
    out << ApiCase{"account/logout",
                   [=] { return account.logout(kUser); },
                   "account/logout",
                   Fields{{"uid", kUser}},
                   {},
                   noData};
    out << ApiCase{
        "account/getverifycode",   [=] { return account.getVerifyCode("ann@example.com", 2); },
        "account/getverifycode",   Fields{{"v", "ann@example.com"}, {"t", "2"}},
        {},                        noData};
    out << ApiCase{
        "account/setpwd",
        [=] { return account.resetPassword("ann@example.com", PasswordDigest::of("123456"), "1357"); },
        "account/setpwd",
        Fields{{"account", "ann@example.com"}, {"code", "1357"}, {"pwd", "e10adc3949ba59abbe56e057f20f883e"}},
        {},
        noData};
    // An empty password does not stop the binding; the expected pwd is kEmptyDigest.
    out << ApiCase{
        "account/bindaccount without a password",
        [=] { return account.bindAccount(kUser, "13800000000", "1357", QString()); },
        "account/bindaccount",
        Fields{{"uid", kUser}, {"account", "13800000000"}, {"code", "1357"}, {"pwd", kEmptyDigest}},
        QJsonObject{{"user", userJson()}},
        isAnn};
    // Here, unlike in account/register, the keys inside v are in alphabetical order, and the
    // credential's unset name appears as null.
    out << ApiCase{"account/bindapple",
                   [=] { return account.bindApple(kUser, apple); },
                   "account/bindapple",
                   Fields{{"uid", kUser},
                          {"v", "{\"authorizationCode\":\"fake-code\",\"givenName\":null,\"identityToken\":"
                                "\"fake-identity\",\"userIdentifier\":\"apple-user\"}"}},
                   QJsonObject{{"user", userJson()}},
                   isAnn};
    out << ApiCase{"account/unbind, user as the data itself",
                   [=] { return account.unbind(kUser, 10); },
                   "account/unbind",
                   Fields{{"uid", kUser}, {"pt", "10"}},
                   userJson(),
                   isAnn};
    out << ApiCase{"account/cancelaccount",
                   [=] { return account.deleteAccount(kUser, PasswordDigest::of("pw")); },
                   "account/cancelaccount",
                   Fields{{"uid", kUser}, {"pwd", "8fe4c11451281c094a6578e6ddbf5eed"}},
                   {},
                   noData};
    out << ApiCase{"account/cancelthirdaccount",
                   [=] { return account.deleteThirdAccount(3, "wb-777", "fake-access-token"); },
                   "account/cancelthirdaccount",
                   Fields{{"pt", "3"}, {"ptuid", "wb-777"}, {"access_token", "fake-access-token"}},
                   {},
                   noData};
    // The reply lists two records, but the one whose id is 'bad' is dropped without failing the
    // call, so one record is left. The number 1 in iscurrent is read as true.
    out << ApiCase{"account/loginrecords2",
                   [=] { return account.getLoginRecords(kUser); },
                   "account/loginrecords2",
                   Fields{{"uid", kUser}},
                   QJsonObject{{"list", QJsonArray{jsonObject("{'id':5,'time':1700000000,'deviceid':'d-1',"
                                                              "'iscurrent':1,'name':'Desk'}"),
                                                   jsonObject("{'id':'bad'}")}}},
                   [](const APIResult& r) {
                       const auto records = r.dataAs<QList<LoginRecord>>();
                       QCOMPARE(records.size(), 1);
                       QCOMPARE(records.at(0).deviceid, std::optional<QString>("d-1"));
                       QVERIFY(records.at(0).iscurrent);
                   }};
    // did carries the record's numeric id, here 5, while the device id "d-1" goes in v.
    out << ApiCase{"account/removelogin",
                   [=] { return account.removeLoginRecord(kUser, 5, "d-1"); },
                   "account/removelogin",
                   Fields{{"uid", kUser}, {"did", "5"}, {"v", "d-1"}},
                   {},
                   noData};
    out << ApiCase{"user/update",
                   [=] {
                       return user.updateInfo(kUser, QJsonObject{{"name", "Bo"}});
                   },
                   "user/update",
                   Fields{{"uid", kUser}, {"v", "{\"name\":\"Bo\"}"}},
                   {},
                   noData};
    out << ApiCase{
        "user/updateconfig",
        [=] {
            return user.updateConfig(kUser, QJsonObject{{"billflag", false}, {"weekstart", "mon"}});
        },
        "user/updateconfig",
        Fields{{"uid", kUser}, {"v", "{\"billflag\":false,\"weekstart\":\"mon\"}"}},
        {},
        noData};
    // newinstall is sent as "1" when the flag is true; the next row shows that it is left out when
    // the flag is false. The configs object produces no typed data and has to be read from r.json.
    out << ApiCase{"client/init new install",
                   [=] { return ClientAPI::init(kUser, -1, true); },
                   "client/init",
                   Fields{{"uid", kUser}, {"v", "-1"}, {"newinstall", "1"}},
                   QJsonObject{{"configs", QJsonObject{{"version", 9}}}},
                   [](const APIResult& r) {
                       QVERIFY(!r.data.isValid());
                       QCOMPARE(r.json->value("configs").toObject().value("version").toInt(), 9);
                   }};
    out << ApiCase{"client/init",
                   [=] { return ClientAPI::init(kUser, 8, false); },
                   "client/init",
                   Fields{{"uid", kUser}, {"v", "8"}},
                   {},
                   noData};
    // uploadLog gets only an id and a text. The uid field comes from the signed-in session, and
    // uploadLogFields covers the signed-out case.
    out << ApiCase{"client/log",
                   [=] { return ClientAPI::uploadLog("log-1", "boom"); },
                   "client/log",
                   Fields{{"did", "log-1"}, {"v", "boom"}, {"uid", kUser}},
                   QJsonObject{{"enable", 0}},
                   [](const APIResult& r) { QCOMPARE(r.json->value("enable").toInt(), 0); }};
    // The location field is sent even when it is empty. uploadTokenSendsRegionMark covers the case
    // where it has a value.
    out << ApiCase{"common/uploadtoken",
                   [=] { return common.getUploadToken(kUser, CommonAPI::kUploadImportFile); },
                   "common/uploadtoken",
                   Fields{{"uid", kUser}, {"dt", "3"}, {"location", ""}},
                   QJsonObject{{"v", "upload-token"}},
                   [](const APIResult& r) { QCOMPARE(r.dataAs<QString>(), QString("upload-token")); }};
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, not once per class. The _data functions
// run before init(), so they must not touch m_fixture.
class TestAccountApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh fixture for each row keeps scripted replies, recorded requests and toasts from
    // leaking into the next one. If QVERIFY fails here, Qt Test does not run the test body, so the
    // tests can rely on a started server.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, QStringLiteral("tok-42"));
    }
    // Runs after a failed test as well, so the next init() starts from an empty pointer.
    void cleanup() { m_fixture.reset(); }

    void actions_data()
    {
        addApiCaseRows(cases());
    }
    void actions()
    {
        // The index column is added by addApiCaseRows, not here, so its name and type must agree
        // with that helper.
        QFETCH(int, index);
        runApiCase(*m_fixture, cases().at(index));
        // A successful call must not show the user any message.
        QCOMPARE(m_fixture->toasts.texts(), QStringList());
    }

    // Replies in which no usable user can be found: the key is missing, its value is null, the
    // user has no id, or the id is a number where a string is needed.
    void userRequired_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("no user") << QJsonObject{{"other", 1}};
        QTest::newRow("user without id") << QJsonObject{{"user", QJsonObject{{"name", "Ann"}}}};
        QTest::newRow("user null") << QJsonObject{{"user", QJsonValue::Null}};
        QTest::newRow("id of the wrong kind") << QJsonObject{{"id", 42}};
    }
    void userRequired()
    {
        QFETCH(QJsonObject, data);
        m_fixture->server.setReply("account", "unbind", ServerReply::ok(data));
        const APIResult result = QCoro::waitFor(AccountAPI().unbind(kUser, 2));
        // The server answered ok, so this -1 is made on the client when the user cannot be read
        // from the data. The caller gets no half-filled user, and one toast tells the user about
        // the failure.
        QCOMPARE(result.ec, std::optional<int>(-1));
        QVERIFY(!result.data.isValid());
        QCOMPARE(m_fixture->toasts.texts().size(), 1);
        QVERIFY(m_fixture->toasts.texts().at(0).startsWith(S::network_error_common()));
    }

    // Each row leaves out one part that a login needs: the token, the user, the user's id, or
    // everything. A user without an id counts as no user, even with a token beside it.
    void loginNeedsUserAndToken_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("no token") << QJsonObject{{"user", userJson()}};
        QTest::newRow("no user") << QJsonObject{{"token", "t"}};
        QTest::newRow("user without id")
            << QJsonObject{{"user", QJsonObject{{"name", "Ann"}}}, {"token", "t"}};
        QTest::newRow("no data at all") << QJsonObject();
    }
    void loginNeedsUserAndToken()
    {
        QFETCH(QJsonObject, data);
        // Signing out first makes the login start from the state a real one would, not from the
        // session init() set up.
        m_fixture->signOut();
        m_fixture->server.setReply("account", "login", ServerReply::ok(data));
        const APIResult result = QCoro::waitFor(AccountAPI().login("ann@example.com", "123456"));
        QCOMPARE(result.ec, std::optional<int>(-1));
        QVERIFY(!result.data.isValid());
        QCOMPARE(m_fixture->toasts.texts().size(), 1);
        QVERIFY(m_fixture->toasts.texts().at(0).startsWith(S::network_error_common()));
    }

    void signInAndRegisterAgainstServer()
    {
        // From here the service answers the account calls on this server, so results depend on
        // earlier steps and the order of the calls below matters.
        AccountService service(m_fixture->server);
        service.addAccount("ann@example.com", "123456");
        m_fixture->signOut();
        const AccountAPI api;
        QCOMPARE(QCoro::waitFor(api.login("ann@example.com", "654321")).ec,
                 std::optional<int>(AccountService::kWrongPassword));
        const APIResult in = QCoro::waitFor(api.login("ann@example.com", "123456"));
        QCOMPARE(in.ec, std::optional<int>(200));
        QCOMPARE(in.dataAs<LoginData>().token, std::optional<QString>(service.lastToken()));

        // Registration needs the code the server sent for registering that account.
        RegisterForm form{"Bo",        2, PasswordDigest::of("pass1"), service.nextCode, "bo@example.com",
                          std::nullopt};
        // The form already holds the code the service would send next, yet it is refused, because
        // no code has been requested for this address.
        QCOMPARE(QCoro::waitFor(api.registerAccount(form)).ec,
                 std::optional<int>(AccountService::kWrongCode));
        QCOMPARE(QCoro::waitFor(api.getVerifyCode("bo@example.com", AccountAPI::kCodeRegister)).ec,
                 std::optional<int>(200));
        form.code = "999999";
        // A wrong guess does not use up the code that was sent: the same code is accepted further
        // down.
        QCOMPARE(QCoro::waitFor(api.registerAccount(form)).ec,
                 std::optional<int>(AccountService::kWrongCode));
        // A code less than a minute old is not replaced, so the one being typed still works.
        QCOMPARE(QCoro::waitFor(api.getVerifyCode("bo@example.com", AccountAPI::kCodeRegister)).ec,
                 std::optional<int>(AccountService::kCodeTooSoon));
        form.code = service.nextCode;
        const APIResult registered = QCoro::waitFor(api.registerAccount(form));
        QCOMPARE(registered.ec, std::optional<int>(200));
        QCOMPARE(registered.dataAs<LoginData>().user->email, std::optional<QString>("bo@example.com"));
        // Registration was given a digest and login the plain text "pass1". The login succeeds
        // only if both lead to the same digest on the server.
        QCOMPARE(QCoro::waitFor(api.login("bo@example.com", "pass1")).ec, std::optional<int>(200));
    }

    // A callback that returns true takes over the reporting: no toast appears, but the result
    // still carries the server's code 4001.
    void loginErrorCallbackSeesRefusalFirst()
    {
        m_fixture->signOut();
        m_fixture->server.setReply("account", "login", ServerReply::error(4001, "wrong password"));
        std::optional<int> seen;
        const APIResult result = QCoro::waitFor(AccountAPI().login(
            "ann@example.com", "x", [&seen](std::optional<int> code, const std::optional<QString>&) {
                seen = code;
                return true;
            }));
        QCOMPARE(result.ec, std::optional<int>(4001));
        QCOMPARE(seen, std::optional<int>(4001));
        QCOMPARE(m_fixture->toasts.texts(), QStringList());
    }

    void bindAppleErrorCallback()
    {
        // The refusal is nested inside the reply, unlike the plain error in
        // loginErrorCallbackSeesRefusalFirst.
        m_fixture->server.setReply("account", "bindapple", ServerReply::nested(40006, "bound elsewhere"));
        std::optional<int> seen;
        const auto onError = [&seen](std::optional<int> code, const std::optional<QString>&) {
            seen = code;
            return true;
        };
        // Must exist before instance() is called on the next line, and it stays registered until
        // the test ends.
        FakeSignInKit kit;
        const auto auth = QCoro::waitFor(SocialSignInKit::instance().authorizeAppleId());
        // Guards the dereference of auth.credential in the call below.
        QVERIFY(auth.credential);
        const APIResult result = QCoro::waitFor(AccountAPI().bindApple(kUser, *auth.credential, onError));
        // The reply says 40006, but the callback and the result both see 8888. A handler for this
        // call therefore has to compare with 8888, not with the server's number.
        QCOMPARE(seen, std::optional<int>(8888));
        QCOMPARE(result.ec, std::optional<int>(8888));
        QCOMPARE(m_fixture->toasts.texts(), QStringList());
    }

    // No fake is registered here, so instance() gives the default kit. Asking it to authorize
    // anyway must finish with the status Unavailable and no credentials, so callers can await it
    // without checking isAvailable first.
    void desktopKitIsUnavailable()
    {
        SocialSignInKit& kit = SocialSignInKit::instance();
        QVERIFY(!kit.isAvailable(SocialSignInKit::kPlatformWeibo));
        QVERIFY(!kit.isAvailable(SocialSignInKit::kPlatformAppleId));
        const auto weibo = QCoro::waitFor(kit.authorize(SocialSignInKit::kPlatformWeibo));
        QCOMPARE(weibo.status, SocialSignInKit::Status::Unavailable);
        QVERIFY(weibo.accessToken.isEmpty());
        const auto apple = QCoro::waitFor(kit.authorizeAppleId());
        QCOMPARE(apple.status, SocialSignInKit::Status::Unavailable);
        QVERIFY(!apple.credential);
    }

    void thirdAccountDeletionWithFakeKit()
    {
        FakeSignInKit kit;
        const auto auth =
            QCoro::waitFor(SocialSignInKit::instance().authorize(SocialSignInKit::kPlatformWeibo));
        QCOMPARE(auth.status, SocialSignInKit::Status::Authorized);
        // The deletion runs signed out: the account is identified by the platform's user id and
        // access token, and no uid is among the expected fields.
        m_fixture->signOut();
        m_fixture->server.setReply("account", "cancelthirdaccount", ServerReply::ok());
        const APIResult result = QCoro::waitFor(AccountAPI().deleteThirdAccount(
            SocialSignInKit::kPlatformWeibo, auth.platformUserId, auth.accessToken));
        QCOMPARE(result.ec, std::optional<int>(200));
        QCOMPARE(m_fixture->server.lastRequest().fields,
                 (Fields{{"pt", "3"}, {"ptuid", "wb-777"}, {"access_token", "fake-access-token"}}));
    }

    // The rows show two independent rules: v is sent only when the text is not empty, and uid only
    // when someone is signed in. did is always there.
    void uploadLogFields_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Fields>("expected");
        QTest::newRow("signed out, empty text") << false << QString() << Fields{{"did", "log-9"}};
        QTest::newRow("signed out, text")
            << false << QString("trace") << Fields{{"did", "log-9"}, {"v", "trace"}};
        QTest::newRow("signed in, empty text")
            << true << QString() << Fields{{"did", "log-9"}, {"uid", kUser}};
    }
    void uploadLogFields()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, text);
        QFETCH(Fields, expected);
        if (!signedIn)
            m_fixture->signOut();
        m_fixture->server.setReply("client", "log", ServerReply::ok());
        QCOMPARE(QCoro::waitFor(ClientAPI::uploadLog("log-9", text)).ec, std::optional<int>(200));
        QCOMPARE(callFields(m_fixture->server.lastRequest().fields), expected);
    }

    void uploadTokenSendsRegionMark()
    {
        // Has to come before the host is set below, because it changes the selected host itself.
        ImageHostConfig::updateLocation(true);
        // Switching the region points the client at that region's server; back to the test server.
        AbsRequest::dropSharedClient();
        ServerHostConfig::updateSelectHost(m_fixture->server.baseUrl());
        m_fixture->server.setReply("common", "uploadtoken", ServerReply::ok());
        QCOMPARE(QCoro::waitFor(CommonAPI().getUploadToken(kUser, 1)).ec, std::optional<int>(200));
        QCOMPARE(m_fixture->server.lastRequest().field("location"), ImageHostConfig::getLocationConfig());
        // Without this, the comparison above would also pass if both sides were empty, as location
        // is in the common/uploadtoken row.
        QVERIFY(!ImageHostConfig::getLocationConfig().isEmpty());
    }

    void verificationCodesCheckedByServer()
    {
        AccountService service(m_fixture->server);
        const AccountAPI api;
        // Binding: the server sends a code; only that code binds.
        const APIResult code = QCoro::waitFor(api.getVerifyCode("bo@example.com", AccountAPI::kCodeBind));
        QCOMPARE(code.ec, std::optional<int>(200));
        // Nothing of the code comes back.
        QVERIFY(!code.data.isValid());
        // Accepts either no JSON at all or an empty object; any key in the reply fails the test.
        QCOMPARE(code.json.value_or(QJsonObject()), QJsonObject());
        // The refused attempt leaves the code valid, since the next call binds with the one that
        // was sent.
        QCOMPARE(QCoro::waitFor(api.bindAccount(kUser, "bo@example.com", "000000", "pw")).ec,
                 std::optional<int>(AccountService::kWrongCode));
        const APIResult bound =
            QCoro::waitFor(api.bindAccount(kUser, "bo@example.com", service.nextCode, "pw"));
        QCOMPARE(bound.ec, std::optional<int>(200));
        QCOMPARE(bound.dataAs<User>().email, std::optional<QString>("bo@example.com"));
        // Binding also sets the password: the service now holds the digest of "pw" for the new
        // address.
        QCOMPARE(service.passwordDigest("bo@example.com"), PasswordDigest::of("pw").hex());
        // A code is good once.
        QCOMPARE(QCoro::waitFor(api.bindAccount(kUser, "bo@example.com", service.nextCode, "pw")).ec,
                 std::optional<int>(AccountService::kWrongCode));
    }

    // Runs signed out, as someone who forgot a password would be, so the account is named by its
    // address and proven by the code.
    void resetPasswordWithCode()
    {
        AccountService service(m_fixture->server);
        service.addAccount("ann@example.com", "old");
        m_fixture->signOut();
        const AccountAPI api;
        QCOMPARE(QCoro::waitFor(api.getVerifyCode("ann@example.com", AccountAPI::kCodeFindPassword)).ec,
                 std::optional<int>(200));
        // A code asked for another purpose does not reset the password.
        QCOMPARE(QCoro::waitFor(api.resetPassword("ann@example.com", PasswordDigest::of("new"), "wrong")).ec,
                 std::optional<int>(AccountService::kWrongCode));
        QCOMPARE(
            QCoro::waitFor(api.resetPassword("ann@example.com", PasswordDigest::of("new"), service.nextCode))
                .ec,
            std::optional<int>(200));
        // Checks the stored digest directly, so an ok reply that left "old" in place would not
        // pass.
        QCOMPARE(service.passwordDigest("ann@example.com"), PasswordDigest::of("new").hex());
    }

    // The rules behind the rows: https needs a host and ignores the switch; plain http passes only
    // with the switch on and a loopback host; any other scheme fails. Rows that must fail for
    // another reason have the switch on, so that it cannot be the cause.
    void passwordChannel_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loopbackSwitch");
        QTest::addColumn<bool>("secure");
        QTest::newRow("https") << "https://api.zelvik.com/" << false << true;
        QTest::newRow("https without host") << "https:///x" << true << false;
        QTest::newRow("http to a remote host") << "http://api.zelvik.com/" << true << false;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/" << true << true;
        QTest::newRow("http to 127.0.0.1, no switch") << "http://127.0.0.1:8080/" << false << false;
        // QUrl::host() gives an IPv6 address without its brackets, so the loopback check has to
        // recognise the bare form.
        QTest::newRow("http to ::1") << "http://[::1]:8080/" << true << true;
        QTest::newRow("http to localhost") << "http://localhost/" << true << true;
        QTest::newRow("http to localhost, no switch") << "http://localhost/" << false << false;
        QTest::newRow("http to a LAN address") << "http://192.168.1.2/" << true << false;
        // Guards against a prefix test: the host begins with the loopback address but is a
        // different, remote name.
        QTest::newRow("http to a name that starts like loopback") << "http://127.0.0.1.example.com/" << true << false;
        QTest::newRow("ftp") << "ftp://api.zelvik.com/" << true << false;
    }
    void passwordChannel()
    {
        QFETCH(QString, url);
        QFETCH(bool, loopbackSwitch);
        QFETCH(bool, secure);
        // Set on every row, for false too, so that the value left by the previous row cannot
        // decide the result.
        DeploymentConfig::set(QStringLiteral("allow_loopback_http"), loopbackSwitch ? "true" : "false");
        QCOMPARE(PasswordChannel::isSecure(QUrl(url)), secure);
    }

    void passwordNotSentOverPlainHttp()
    {
        // Point the client at a plain-http address that is not this machine.
        AbsRequest::dropSharedClient();
        ServerHostConfig::updateSelectHost(QStringLiteral("http://192.0.2.1/"));
        // Compared with the count after the call, so requests the fixture received earlier do not
        // matter.
        const int before = m_fixture->server.requestCount();
        const APIResult result =
            QCoro::waitFor(AccountAPI().deleteAccount(kUser, PasswordDigest::of("secret")));
        // The refusal reaches the caller as an ordinary failed result with code -1 and one toast,
        // the same form as an unreadable reply in userRequired.
        QCOMPARE(result.ec, std::optional<int>(-1));
        QCOMPARE(m_fixture->server.requestCount(), before);
        QCOMPARE(m_fixture->toasts.texts().size(), 1);
        QVERIFY(m_fixture->toasts.texts().at(0).startsWith(S::network_error_common()));
    }

private:
    // Set only between init() and cleanup().
    std::unique_ptr<ApiTestFixture> m_fixture;
};

// Q_OBJECT is used in a .cpp file, so the generated .moc must be included here, after the full
// class definition.
ZV_TEST_MAIN(TestAccountApi)
#include "tst_account_api.moc"
