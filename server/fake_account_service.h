#pragma once

#include "server/test_server.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace zv::test {

/// The account actions of the test server with the state a real server
/// keeps: accounts with their password digests, verification codes sent per
/// account and kind (each usable once), and login tokens, which it registers
/// with the server so later calls are accepted.
///
/// Handles "account/getverifycode", "register", "login", "setpwd",
/// "bindaccount" and "logout". A "pwd" that is not a 32-digit lower-case
/// hexadecimal digest is refused (code 4009): passwords never come in clear.
///
/// A code that was given wrong five times is dropped: a new one must be asked for.
///
/// With the server's store, accounts and their user ids are kept there;
/// tokens are random and the server keeps them (as digests).
class FakeAccountService final
{
public:
    static constexpr int kWrongPassword = 4001;
    static constexpr int kWrongCode = 4003;
    static constexpr int kNotADigest = 4009;
    static constexpr int kAccountTaken = 4010;

    explicit FakeAccountService(TestServer& server);
    Q_DISABLE_COPY_MOVE(FakeAccountService)

    /// Adds an account with its password (stored as the digest); its user id.
    QString addAccount(const QString& account, const QString& password);
    /// The code the next getverifycode sends.
    QString nextCode = QStringLiteral("135790");
    /// When set, makes each code instead of `nextCode` (the program's random codes).
    std::function<QString()> makeCode;
    /// Hears of every code "sent" (the program writes it to its console and log).
    std::function<void(const QString& account, const QString& code)> onCodeSent;
    /// The code last sent to the account, empty when none is pending.
    QString pendingCode(const QString& account) const { return m_codes.value(account).code; }
    /// The digest stored for the account; empty when there is no such account.
    QString passwordDigest(const QString& account) const { return m_accounts.value(account).pwd; }
    /// The token of the last sign-in or registration.
    QString lastToken() const { return m_lastToken; }

private:
    struct Account
    {
        QString userId;
        QString pwd;
    };
    struct Code
    {
        QString code;
        int kind = 0;
        int wrongTries = 0;
    };

    ServerReply signIn(const QString& account);
    bool takeCode(const QString& account, int kind, const QString& code);
    QJsonObject userJson(const QString& userId, const QString& account) const;
    void keepAccount(const QString& account, const Account& entry);

    TestServer& m_server;
    QHash<QString, Account> m_accounts;
    QHash<QString, Code> m_codes;
    QString m_lastToken;
    int m_nextUser = 1001;
    ServerStore* m_store = nullptr;
};

} // namespace zv::test
