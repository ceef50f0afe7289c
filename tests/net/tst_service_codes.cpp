// Verification codes as the zelvik-server program answers anyone who asks
// for one: nothing of a code comes back, so it can only be guessed, under a
// count of wrong codes kept per account the code was sent to (never per
// client address: every user of this machine is 127.0.0.1), which outlives a
// restart of the program.

#include "core/deployment_config.h"
#include "core/event_bus.h"
#include "net/api/account_api.h"
#include "net/api/password_digest.h"
#include "support/api_test_fixture.h"
#include "support/server_process.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

constexpr int kWrongCode = 4003;
constexpr int kTooManyTries = 4014;

template <class T> T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

/// A reply's code and the service's message.
struct Answer
{
    std::optional<int> ec;
    QString message;
};

Answer resetWith(const QString& account, const QString& code)
{
    auto message = std::make_shared<QString>();
    AbsRequest::ErrorCallback keep = [message](std::optional<int>, const std::optional<QString>& em) {
        *message = em.value_or(QString());
        return true;
    };
    const APIResult r = run(AccountAPI().resetPassword(
        account, PasswordDigest::of(QStringLiteral("taken-over")), code, std::move(keep)));
    return {r.ec, *message};
}

/// Six digits that are not the code.
QString wrongFor(const QString& code)
{
    return code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
}

} // namespace

class TestServiceCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        DeploymentConfig::reset();
        EventBus::eventBus().clear();
        m_server = std::make_unique<ServerProcess>(TestEnvironment::newFolder(QStringLiteral("service")));
        QVERIFY(m_server->start());
        m_fixture = std::make_unique<ApiTestFixture>();
        m_server->applyToClient();
        m_fixture->signOut();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_server.reset();
        EventBus::eventBus().clear();
        DeploymentConfig::reset();
    }

    void aResetCodeCannotBeWorkedOutFromItsReply();
    void wrongCodesOfOneAccountHoldUpNoOther();
    void theCountOfWrongCodesOutlivesARestart();

private:
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<ApiTestFixture> m_fixture;
};

void TestServiceCodes::aResetCodeCannotBeWorkedOutFromItsReply()
{
    const QString victim = QStringLiteral("vic@example.com");
    QVERIFY(m_server->signUp(victim, QStringLiteral("victim-pw")));
    // A stranger who knows only the address asks for a recovery code.
    const APIResult asked = run(AccountAPI().getVerifyCode(victim, AccountAPI::kCodeFindPassword));
    QCOMPARE(asked.ec, std::optional<int>(200));
    const QString code = m_server->waitForCode(victim, 1);
    QVERIFY(!code.isEmpty());
    QCOMPARE(asked.json.value_or(QJsonObject()), QJsonObject());
    // Left to guessing, the stranger gets five tries, and then even the right code waits.
    for (int left = 4; left >= 1; --left) {
        const Answer wrong = resetWith(victim, wrongFor(code));
        QCOMPARE(wrong.ec, std::optional<int>(kWrongCode));
        QCOMPARE(wrong.message, QStringLiteral("wrong code, %1 tries left").arg(left));
    }
    QCOMPARE(resetWith(victim, wrongFor(code)).message, QStringLiteral("wrong code; try again in 30 s"));
    QCOMPARE(resetWith(victim, code).ec, std::optional<int>(kTooManyTries));
    QCOMPARE(run(AccountAPI().login(victim, QStringLiteral("victim-pw"))).ec, std::optional<int>(200));
}

void TestServiceCodes::wrongCodesOfOneAccountHoldUpNoOther()
{
    const QString ann = QStringLiteral("ann@example.com");
    QVERIFY(m_server->signUp(ann, QStringLiteral("ann-pw")));
    QCOMPARE(run(AccountAPI().getVerifyCode(ann, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    const QString code = m_server->waitForCode(ann, 1);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(resetWith(ann, wrongFor(code)).ec, std::optional<int>(kWrongCode));
    // Someone else on the same machine signs up, resets and binds at once.
    const std::optional<LoginData> bob =
        m_server->signUp(QStringLiteral("bob@example.com"), QStringLiteral("bob-pw"));
    QVERIFY(bob);
    QCOMPARE(
        run(AccountAPI().getVerifyCode(QStringLiteral("bob@example.com"), AccountAPI::kCodeFindPassword)).ec,
        std::optional<int>(200));
    QCOMPARE(resetWith(QStringLiteral("bob@example.com"),
                       m_server->waitForCode(QStringLiteral("bob@example.com"), 1))
                 .ec,
             std::optional<int>(200));
    QCOMPARE(resetWith(ann, code).ec, std::optional<int>(kTooManyTries));
}

void TestServiceCodes::theCountOfWrongCodesOutlivesARestart()
{
    const QString ann = QStringLiteral("ann@example.com");
    QVERIFY(m_server->signUp(ann, QStringLiteral("ann-pw")));
    QCOMPARE(run(AccountAPI().getVerifyCode(ann, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    const QString first = m_server->waitForCode(ann, 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(resetWith(ann, wrongFor(first)).ec, std::optional<int>(kWrongCode));
    m_server->stop();
    QVERIFY(m_server->start());
    m_server->applyToClient();
    QCOMPARE(run(AccountAPI().getVerifyCode(ann, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    const QString second = m_server->waitForCode(ann, 0);
    QVERIFY(!second.isEmpty());
    QCOMPARE(resetWith(ann, wrongFor(second)).message, QStringLiteral("wrong code, 1 tries left"));
    // The right code still passes, and clears the count.
    QCOMPARE(resetWith(ann, second).ec, std::optional<int>(200));
    QCOMPARE(run(AccountAPI().login(ann, QStringLiteral("taken-over"))).ec, std::optional<int>(200));
}

ZV_TEST_MAIN(TestServiceCodes)
#include "tst_service_codes.moc"
