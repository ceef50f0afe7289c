#pragma once

#include "server/attempt_guard.h"
#include "server/request_router.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace zv::server {

/// The account actions of the service with the state a real server
/// keeps: accounts with their password digests, the users' profiles,
/// verification codes sent per account and kind (each usable once), and
/// login tokens, which it registers with the server so later calls are
/// accepted.
///
/// Handles "account/getverifycode", "register", "login", "setpwd",
/// "bindaccount" and "logout", and the profile actions of a signed-in user
/// (account_service_profile.cpp): "user/update", "account/unbind",
/// "loginrecords2", "removelogin", "cancelaccount" and "cancelthirdaccount". A "pwd" that is not a 32-digit
/// lower-case hexadecimal digest is refused (code 4009): passwords never come in clear.
///
/// Guessing is slowed down (`AttemptGuard`): after five wrong passwords for
/// an account, or twenty from one client address, sign-ins of that account
/// or client must wait (code `kTooManyTries`, the wait in the message), twice
/// as long after each further failure, even with the right password; a
/// successful sign-in clears the count of its account and of its client.
/// Every local user shares the address 127.0.0.1 and a client may use any
/// 127.x.y.z, so the bound on guessing is the per-account count. Wrong codes
/// count per account the code was sent to (never per client address), across
/// every code sent, the same way from the fifth on (first wait 30 s). The
/// counts and waits are kept in the store and outlive a restart.
///
/// A code never leaves the service except to its account's owner (the
/// program's console and log): the getverifycode reply carries nothing of it,
/// and the request that follows ("register", "setpwd", "bindaccount") sends
/// the typed code, which the service checks. Its refusals (code `kWrongCode`)
/// say "wrong code, N tries left", or "wrong code; try again in N s" when
/// that try started a wait, or that no code waits for the account; while the
/// account waits every try gets `kTooManyTries` "too many wrong tries; try
/// again in N s". The app reads the numbers from these messages. A code that
/// was given wrong five times is dropped; a code lives ten minutes, and
/// while one is less than a minute old no other replaces it
/// (`kCodeTooSoon`). Setting a new password, by "setpwd" or by binding an
/// account with one, ends every other sign-in of the user.
/// A registration code (kind 1) is refused for an account that exists (4010),
/// a recovery code (kind 2) for one that does not (4005), a binding code
/// (kind 3) for an account of another user (4010).
///
/// Registration needs a nickname and keeps it with the avatar. A user has
/// one password: setting it through one of the user's accounts sets it for
/// all of them. Binding needs the caller's own "uid" (the server checks it
/// against the token) and adds the account to the user, with the password
/// sent or, for the digest of the empty text, the user's existing one.
///
/// User ids come from the router's id sequence "user", so no id is given
/// twice. Deleting an account (`cancelaccount`, `cancelthirdaccount`)
/// removes, in the request's one transaction, everything of the user that
/// any service keeps (`AccessRule::removeUser`).
///
/// With the server's store, accounts, profiles and their user ids are kept
/// there; tokens are random and the server keeps them (as digests).
class AccountService final
{
public:
    static constexpr int kWrongPassword = 4001;
    static constexpr int kWrongCode = 4003;
    static constexpr int kNoSuchAccount = 4005;
    static constexpr int kNotADigest = 4009;
    static constexpr int kAccountTaken = 4010;
    /// Unbinding the user's last way to sign in.
    static constexpr int kLastSignIn = 4011;
    /// A platform authorisation that names no account or carries a wrong token.
    static constexpr int kWrongAuthorization = 4012;
    static constexpr int kNoSuchRecord = 4013;
    /// Too many wrong tries lately: the message says how long to wait.
    static constexpr int kTooManyTries = 4014;
    /// A code was sent less than a minute ago.
    static constexpr int kCodeTooSoon = 4015;
    static constexpr qint64 kCodeLifeMs = 10 * 60 * 1000;
    static constexpr qint64 kResendAfterMs = 60 * 1000;

    static constexpr int kPlatformPhone = 2;
    static constexpr int kPlatformEmail = 6;

    explicit AccountService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(AccountService)

    /// Adds an account with its password (stored as the digest); its user id.
    QString addAccount(const QString& account, const QString& password);
    /// The "books" of a user's sign-in and registration replies (empty when none is set).
    QHash<QString, QJsonArray> loginBooks;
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
    /// The user id the account signs in as; empty when there is no such account.
    QString userIdOf(const QString& account) const { return m_accounts.value(account).userId; }
    /// The user's record as the server sends it.
    QJsonObject user(const QString& userId) const { return userJson(userId); }
    /// Whether the user exists (has an account, a platform binding or a profile).
    bool hasUser(const QString& userId) const { return m_profiles.contains(userId); }
    /// The user's nickname; empty for a user without one.
    QString nameOf(const QString& userId) const { return m_profiles.value(userId).name; }

    /// Adds a user who signs in through Weibo (3) or QQ (5): the platform's
    /// user id and the access token its authorisation hands out (kept as a
    /// digest). The user's id.
    QString addSocialAccount(int platform, const QString& platformUserId, const QString& accessToken,
                             const QString& name);
    /// Records a sign-in of the user with the token from a device; its record id.
    /// Sign-ins through "login" and "register" record themselves.
    qint64 addLoginRecord(const QString& userId, const QString& token, const QString& deviceId,
                          const QString& deviceName, int platform, qint64 timeSec = 0);
    /// The ids of the user's login records, oldest first.
    QList<qint64> loginRecordIds(const QString& userId) const;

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
        qint64 sentMs = 0;
    };
    struct Profile
    {
        QString name;
        QString avatar;
        QString email;
        QString phone;
        qint64 time = 0; // registration, epoch seconds
    };
    struct Social
    {
        QString userId;
        QString tokenDigest;
    };
    struct Login
    {
        qint64 id = 0;
        QString userId;
        qint64 time = 0;
        QString deviceId;
        QString name;
        QString tokenDigest;
        int platform = 0;
    };

    ServerReply getVerifyCode(const ServerRequest& r);
    ServerReply registerAccount(const ServerRequest& r);
    ServerReply setPassword(const ServerRequest& r);
    ServerReply bindAccount(const ServerRequest& r);
    ServerReply signIn(const QString& account, const ServerRequest& r);
    void registerProfileActions();
    ServerReply updateUser(const ServerRequest& r);
    ServerReply unbind(const ServerRequest& r);
    ServerReply listLogins(const ServerRequest& r);
    ServerReply removeLogin(const ServerRequest& r);
    ServerReply cancelAccount(const ServerRequest& r);
    ServerReply cancelThirdAccount(const ServerRequest& r);
    /// The user as the caller sees it: with the login kind of the caller's sign-in.
    QJsonObject callerJson(const ServerRequest& r) const;
    /// Removes the user's accounts, bindings, profile, login records and tokens.
    void deleteUser(const QString& userId);
    void keepLogin(const Login& login);
    /// Forgets the login record of the token (its sign-out).
    void dropLogin(const QString& tokenDigest);
    void loadProfileState();
    /// Takes the pending code of the account; the refusal when it is wrong,
    /// gone or the account must wait.
    std::optional<ServerReply> takeCode(const QString& account, int kind, const QString& code);
    /// The refusal of a code request for an account no code waits for.
    static ServerReply noCode();
    /// Signs out every sign-in of the user but the caller's own: the password changed.
    void endOtherSignIns(const QString& userId, const ServerRequest& r);
    /// The refusal while one of the keys must wait after wrong tries.
    static std::optional<ServerReply> mustWait(const AttemptGuard& guard, const QStringList& keys);
    ServerReply signInWithPassword(const ServerRequest& r);
    qint64 nextLoginId();
    QJsonObject userJson(const QString& userId) const;
    void keepAccount(const QString& account, const Account& entry);
    /// Sets the password of every account of the user.
    void keepPassword(const QString& userId, const QString& pwd);
    /// Records the account as the user's e-mail address or phone number.
    void addToProfile(const QString& userId, const QString& account);
    void keepProfile(const QString& userId, const Profile& profile);

    RequestRouter& m_server;
    QHash<QString, Account> m_accounts;
    QHash<QString, Code> m_codes;
    QHash<QString, Profile> m_profiles; // user id -> profile
    QHash<QString, Social> m_social;    // "<platform>:<platform user id>" -> binding
    QList<Login> m_logins;
    QString m_lastToken;
    ServerStore* m_store = nullptr;
    // Per account (and per user for a deletion's password), then per client address.
    AttemptGuard m_passwordTries{5, 2000, 15 * 60 * 1000};
    AttemptGuard m_clientTries{20, 2000, 15 * 60 * 1000};
    AttemptGuard m_codeTries{5, 30'000, 60 * 60 * 1000};
};

} // namespace zv::server
