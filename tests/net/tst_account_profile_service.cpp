/*
 * Runs the real client calls for profile, binding, login records and account removal against an
 * in-process server, then looks at the server's own state to see what changed. Each test gets a
 * new fixture with a server and an AccountService working on it. Most tests add accounts directly
 * in the service and sign in through the client, so the later requests carry a token that the
 * server issued. Refusals are checked twice, by the result code and by the data being unchanged.
 */
#include "core/configs.h"
#include "model/login_record.h"
#include "model/user.h"
#include "net/api/account_api.h"
#include "net/api/user_api.h"
#include "net/login_data.h"
#include "server/account_service.h"
#include "server/server_store.h"
#include "support/api_test_fixture.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QJsonObject>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Copies the code out of a result that is often a temporary, as an optional, so it can be compared
// with std::optional<int> values of the same type.
std::optional<int> code(const APIResult& r)
{
    return r.ec;
}

} // namespace

// The profile actions of the stand-in server against the real client calls:
// who may change what, and that every change sticks.
class TestAccountProfileService : public QObject
{
    Q_OBJECT

private:
    // Owns the server that m_service works on, so it must be created first and destroyed last.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<AccountService> m_service;

    // Signs the account in through the server, so its token and login record are the server's own.
    QString signIn(const QString& account, const QString& password)
    {
        // Ends the previous sign-in first, so that the login request does not go out as the
        // earlier user.
        m_fixture->signOut();
        const APIResult in = QCoro::waitFor(AccountAPI().login(account, password));
        // An empty id never matches the account id a caller compares with, so a failed login shows
        // up at the call.
        if (in.ec != 200)
            return {};
        const LoginData data = in.dataAs<LoginData>();
        // The user and token are used without a check, which relies on a login with code 200
        // carrying both.
        m_fixture->signIn(data.user->id, *data.token);
        return data.user->id;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_service = std::make_unique<AccountService>(m_fixture->server);
    }
    // The service goes first because it was built on the fixture's server.
    void cleanup()
    {
        m_service.reset();
        m_fixture.reset();
    }

    // Two accounts are needed: one that changes itself, and one that must stay as it is when the
    // first one's token is used with its id.
    void updateChangesOnlyTheCallersProfile()
    {
        const QString ann = m_service->addAccount("ann@example.com", "secret1");
        const QString bo = m_service->addAccount("13800000000", "secret2");
        QCOMPARE(signIn("ann@example.com", "secret1"), ann);
        const UserAPI api;
        // The name is sent with spaces around it and stored as "Annie", so the server trims it.
        // This is also why a name of three spaces counts as blank further down.
        QCOMPARE(code(QCoro::waitFor(api.updateInfo(ann, {{"name", " Annie "}}))), std::optional<int>(200));
        QCOMPARE(m_service->user(ann).value("name").toString(), QString("Annie"));
        QCOMPARE(code(QCoro::waitFor(api.updateInfo(ann, {{"avatar", "https://avatar.example/a.png"}}))),
                 std::optional<int>(200));
        QCOMPARE(m_service->user(ann).value("avatar").toString(), QString("https://avatar.example/a.png"));
        // A blank nickname is refused and changes nothing.
        QCOMPARE(code(QCoro::waitFor(api.updateInfo(ann, {{"name", "   "}}))), std::optional<int>(400));
        QCOMPARE(m_service->user(ann).value("name").toString(), QString("Annie"));
        // Another user's id with Ann's token is refused before the action.
        const APIResult other = QCoro::waitFor(api.updateInfo(bo, {{"name", "Mallory"}}));
        QVERIFY(other.ec != 200);
        QVERIFY(m_service->user(bo).value("name").toString() != QString("Mallory"));
    }

    // Walks through the two refusals first, then binds an email address so that a second way in
    // exists, and only then removes it again.
    void unbindKeepsAWayToSignIn()
    {
        const QString ann = m_service->addAccount("13800000000", "secret1");
        QCOMPARE(signIn("13800000000", "secret1"), ann);
        const AccountAPI api;
        // The phone number is the only way in: refused.
        QCOMPARE(code(QCoro::waitFor(api.unbind(ann, User::kPlatformPhone))),
                 std::optional<int>(AccountService::kLastSignIn));
        // Nothing bound: refused.
        QCOMPARE(code(QCoro::waitFor(api.unbind(ann, User::kPlatformEmail))),
                 std::optional<int>(AccountService::kNoSuchAccount));

        // A code must be requested before binding. The test takes it from the service's nextCode,
        // as no message is delivered.
        QCOMPARE(QCoro::waitFor(api.getVerifyCode("ann@example.com", AccountAPI::kCodeBind)).ec,
                 std::optional<int>(200));
        QCOMPARE(QCoro::waitFor(api.bindAccount(ann, "ann@example.com", m_service->nextCode, QString())).ec,
                 std::optional<int>(200));
        const APIResult unbound = QCoro::waitFor(api.unbind(ann, User::kPlatformEmail));
        QCOMPARE(code(unbound), std::optional<int>(200));
        const User user = unbound.dataAs<User>();
        // An unbound address may come back either missing or empty; both mean that none is bound.
        QVERIFY(!user.email || user.email->isEmpty());
        QCOMPARE(user.phone, std::optional<QString>("13800000000"));
        // The reply keeps the caller's login kind and registration time.
        QCOMPARE(user.platform, std::optional<int>(User::kPlatformPhone));
        QVERIFY(user.time.has_value());
        // The address no longer signs in.
        m_fixture->signOut();
        // The password is still right, but the address belongs to no account now. The server
        // answers with the wrong-password code and not with the one for an unknown account.
        QCOMPARE(QCoro::waitFor(api.login("ann@example.com", "secret1")).ec,
                 std::optional<int>(AccountService::kWrongPassword));
    }

    // Gives the caller two records, one added by hand and one created by the sign-in, plus a
    // record of another user that must survive.
    void loginRecordsMarkTheCallerAndRemoveOnlyOwnRecords()
    {
        const QString ann = m_service->addAccount("ann@example.com", "secret1");
        const QString bo = m_service->addAccount("bo@example.com", "secret2");
        const qint64 phone = m_service->addLoginRecord(ann, "tok-phone", "dev-phone", "Pixel", 6, 1700000000);
        const qint64 bos = m_service->addLoginRecord(bo, "tok-bo", "dev-bo", "Laptop", 6, 1700000000);
        // A login record alone doesn't make its token usable in requests, so the tokens are
        // registered with the server as well.
        m_fixture->server.addUser(ann, "tok-phone");
        m_fixture->server.addUser(bo, "tok-bo");
        QCOMPARE(signIn("ann@example.com", "secret1"), ann);

        const AccountAPI api;
        const APIResult listed = QCoro::waitFor(api.getLoginRecords(ann));
        QCOMPARE(code(listed), std::optional<int>(200));
        const auto records = listed.dataAs<QList<LoginRecord>>();
        QCOMPARE(records.size(), 2);
        // The caller's own device comes first and is marked as current. The older phone record
        // follows without the mark.
        QCOMPARE(records.at(0).deviceid, std::optional<QString>(Configs::getDeviceID()));
        QVERIFY(records.at(0).iscurrent);
        QCOMPARE(records.at(1).id, std::optional<qint64>(phone));
        QVERIFY(!records.at(1).iscurrent);

        // Another user's record, or the right id with a wrong device, is not the caller's to remove.
        QCOMPARE(code(QCoro::waitFor(api.removeLoginRecord(ann, bos, "dev-bo"))),
                 std::optional<int>(AccountService::kNoSuchRecord));
        // The id and the device must both match: this id is the caller's own, yet "dev-other" is
        // refused.
        QCOMPARE(code(QCoro::waitFor(api.removeLoginRecord(ann, phone, "dev-other"))),
                 std::optional<int>(AccountService::kNoSuchRecord));
        QCOMPARE(code(QCoro::waitFor(api.removeLoginRecord(ann, phone, "dev-phone"))),
                 std::optional<int>(200));
        QCOMPARE(m_service->loginRecordIds(ann).size(), 1);
        QCOMPARE(m_service->loginRecordIds(bo), QList<qint64>{bos});
        // The removed device's token no longer works.
        NetHooks::userToken = [] { return std::optional<QString>("tok-phone"); };
        QVERIFY(QCoro::waitFor(api.getLoginRecords(ann)).ec != 200);
    }

    // Removal needs the digest of the password, while login takes the password itself. A wrong
    // digest leaves the account in place; the right one removes the user together with the login
    // records.
    void cancelAccountChecksThePasswordDigest()
    {
        const QString ann = m_service->addAccount("ann@example.com", "secret1");
        QCOMPARE(signIn("ann@example.com", "secret1"), ann);
        const AccountAPI api;
        QCOMPARE(code(QCoro::waitFor(api.deleteAccount(ann, PasswordDigest::of("wrong")))),
                 std::optional<int>(AccountService::kWrongPassword));
        QVERIFY(m_service->hasUser(ann));
        QCOMPARE(code(QCoro::waitFor(api.deleteAccount(ann, PasswordDigest::of("secret1")))),
                 std::optional<int>(200));
        QVERIFY(!m_service->hasUser(ann));
        QVERIFY(m_service->loginRecordIds(ann).isEmpty());
        // Every sign-in of the user ends, and the account cannot sign in again.
        QVERIFY(QCoro::waitFor(api.getLoginRecords(ann)).ec != 200);
        m_fixture->signOut();
        QCOMPARE(QCoro::waitFor(api.login("ann@example.com", "secret1")).ec,
                 std::optional<int>(AccountService::kWrongPassword));
    }

    // The account is stored as platform 3, "wb-1", "access-1". The middle rows each change one of
    // the three and get the same refusal, while an empty token is turned down earlier as a bad
    // request with 400.
    void cancelThirdAccountChecksTheToken_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("platformUserId");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("expected");
        QTest::newRow("right") << 3 << "wb-1"
                               << "access-1" << 200;
        QTest::newRow("wrong token") << 3 << "wb-1"
                                     << "access-2" << AccountService::kWrongAuthorization;
        QTest::newRow("other platform") << 5 << "wb-1"
                                        << "access-1" << AccountService::kWrongAuthorization;
        QTest::newRow("unknown user") << 3 << "wb-2"
                                      << "access-1" << AccountService::kWrongAuthorization;
        QTest::newRow("no token") << 3 << "wb-1"
                                  << "" << 400;
    }
    void cancelThirdAccountChecksTheToken()
    {
        QFETCH(int, platform);
        QFETCH(QString, platformUserId);
        QFETCH(QString, token);
        QFETCH(int, expected);
        const QString userId = m_service->addSocialAccount(3, "wb-1", "access-1", "Weibo Ann");
        m_fixture->signIn(userId, "tok-weibo");
        const APIResult result =
            QCoro::waitFor(AccountAPI().deleteThirdAccount(platform, platformUserId, token));
        QCOMPARE(code(result), std::optional<int>(expected));
        // The user is gone exactly when the call succeeded, so one line covers the refused rows
        // and the accepted one.
        QCOMPARE(m_service->hasUser(userId), expected != 200);
    }

    void stateSurvivesARestart()
    {
        // Declared before the server that keeps a pointer to it, so it is destroyed after the
        // server and the services.
        ServerStore store;
        QVERIFY(store.open(TestEnvironment::newFolder("store") + "/server.db"));
        m_service.reset();
        TestServer server;
        server.setStore(&store);
        QString weibo;
        qint64 record = 0;
        {
            // The inner block ends this service before the next one is built, so nothing held in
            // its memory can answer the checks below.
            AccountService service(server);
            weibo = service.addSocialAccount(3, "wb-9", "access-9", "W");
            record = service.addLoginRecord(weibo, "tok-w", "dev-w", "Phone", 3, 1700000000);
        }
        // A new service on the same server has to find the user, the record and the registration
        // time from what was saved.
        AccountService again(server);
        QVERIFY(again.hasUser(weibo));
        QCOMPARE(again.loginRecordIds(weibo), QList<qint64>{record});
        QVERIFY(again.user(weibo).contains("time"));
    }
};

ZV_TEST_MAIN(TestAccountProfileService)
#include "tst_account_profile_service.moc"
