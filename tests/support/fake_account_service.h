#pragma once

#include "support/test_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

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
/// Per account: a registration code (kind 1) is refused for an account that
/// exists (4004), a recovery code (kind 2) for one that does not (4005). The
/// code reply's "v" is MD5(account + the deployment's "verify_code_join" +
/// code), as the real server makes it. Registration keeps the form's name and
/// avatar; binding needs the caller's own "uid" (the server checks it against
/// the token), refuses an account of another user (4004) and adds the
/// account to the user, with the new password or, for the digest of the
/// empty text, the user's existing one.
class FakeAccountService final
{
public:
    static constexpr int kWrongPassword = 4001;
    static constexpr int kWrongCode = 4003;
    static constexpr int kAccountExists = 4004;
    static constexpr int kNoSuchAccount = 4005;
    static constexpr int kNotADigest = 4009;

    explicit FakeAccountService(TestServer& server);
    Q_DISABLE_COPY_MOVE(FakeAccountService)

    /// Adds an account with its password (stored as the digest); its user id.
    QString addAccount(const QString& account, const QString& password);
    /// The "books" of a user's sign-in and registration replies (empty when none is set).
    QHash<QString, QJsonArray> loginBooks;
    /// The code the next getverifycode sends.
    QString nextCode = QStringLiteral("135790");
    /// The code last sent to the account, empty when none is pending.
    QString pendingCode(const QString& account) const { return m_codes.value(account).code; }
    /// The digest stored for the account; empty when there is no such account.
    QString passwordDigest(const QString& account) const { return m_accounts.value(account).pwd; }
    /// The token of the last sign-in or registration.
    QString lastToken() const { return m_lastToken; }
    /// The user id the account signs in as; empty when there is no such account.
    QString userIdOf(const QString& account) const { return m_accounts.value(account).userId; }
    /// The user's record as the server sends it.
    QJsonObject user(const QString& userId) const { return userJson(userId); }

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
    };
    struct Profile
    {
        QString name;
        QString avatar;
        QString email;
        QString phone;
    };

    ServerReply signIn(const QString& account);
    bool takeCode(const QString& account, int kind, const QString& code);
    QJsonObject userJson(const QString& userId) const;
    void addToProfile(const QString& userId, const QString& account);

    TestServer& m_server;
    QHash<QString, Account> m_accounts;
    QHash<QString, Code> m_codes;
    QHash<QString, Profile> m_profiles; // user id -> profile
    QString m_lastToken;
    int m_nextUser = 1001;
};

} // namespace zv::test
