/*
 * Plays the account side of the test server in memory. Each account maps to a user id and a
 * password digest, so several accounts can share one user, while profiles are kept per user id. A
 * code must be requested for the same account and purpose before register, setpwd or bindaccount
 * accepts it. Register and login both end in signIn, which issues the token that logout later
 * removes. The handlers capture this object, so it must outlive the calls.
 */
#include "support/fake_account_service.h"

#include "core/deployment_config.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace zv::test {

namespace {

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Exactly 32 lower-case hex digits pass, the form md5 produces, so an ordinary plain-text password
// is refused before it is compared or stored.
bool isDigest(const QString& pwd)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(pwd).hasMatch();
}

ServerReply notADigest()
{
    return ServerReply::error(FakeAccountService::kNotADigest, QStringLiteral("password not digested"));
}

} // namespace

FakeAccountService::FakeAccountService(TestServer& server) : m_server(server)
{
    const QString ctrl = QStringLiteral("account");
    server.setHandler(ctrl, QStringLiteral("getverifycode"), [this](const ServerRequest& r) {
        const QString account = r.field(QStringLiteral("v"));
        // A missing or malformed kind becomes 0, which the range check refuses. Kind 1 is for
        // registering, 2 for setting a password and 3 for binding, as in the takeCode calls.
        const int kind = r.field(QStringLiteral("t")).toInt();
        if (account.isEmpty() || kind < 1 || kind > 3)
            return ServerReply::error(400, QStringLiteral("bad request"));
        if (kind == 1 && m_accounts.contains(account))
            return ServerReply::error(kAccountExists, QStringLiteral("account already registered"));
        if (kind == 2 && !m_accounts.contains(account))
            return ServerReply::error(kNoSuchAccount, QStringLiteral("no such account"));
        // A new request replaces the account's earlier code, whatever its kind.
        m_codes.insert(account, Code{nextCode, kind});
        const QString join = DeploymentConfig::value(QStringLiteral("verify_code_join"));
        // Only a digest is sent, so a client has to join account, joining text and code in this
        // order to check what was typed.
        return ServerReply::ok(QJsonObject{{QStringLiteral("v"), md5(account + join + nextCode)}});
    });
    server.setHandler(ctrl, QStringLiteral("register"), [this](const ServerRequest& r) {
        const QJsonObject form = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8()).object();
        const QString account = form.value(QStringLiteral("account")).toString();
        const QString pwd = form.value(QStringLiteral("pwd")).toString();
        if (!isDigest(pwd))
            return notADigest();
        if (m_accounts.contains(account))
            return ServerReply::error(kAccountExists, QStringLiteral("account already registered"));
        // Checked last because a match uses the code up: a refusal for the digest or a taken
        // account leaves it valid for another try.
        if (!takeCode(account, 1, form.value(QStringLiteral("code")).toString()))
            return ServerReply::error(kWrongCode, QStringLiteral("wrong code"));
        const QString userId = QString::number(m_nextUser++);
        m_accounts.insert(account, Account{userId, pwd});
        Profile& profile = m_profiles[userId];
        profile.name = form.value(QStringLiteral("name")).toString();
        profile.avatar = form.value(QStringLiteral("avatar")).toString();
        addToProfile(userId, account);
        return signIn(account);
    });
    server.setHandler(ctrl, QStringLiteral("login"), [this](const ServerRequest& r) {
        const QString account = r.field(QStringLiteral("v"));
        const QString pwd = r.field(QStringLiteral("pwd"));
        if (!isDigest(pwd))
            return notADigest();
        const auto it = m_accounts.constFind(account);
        if (it == m_accounts.constEnd() || it->pwd != pwd)
            return ServerReply::error(kWrongPassword, QStringLiteral("wrong account or password"));
        return signIn(account);
    });
    server.setHandler(ctrl, QStringLiteral("setpwd"), [this](const ServerRequest& r) {
        const QString account = r.field(QStringLiteral("account"));
        const QString pwd = r.field(QStringLiteral("pwd"));
        if (!isDigest(pwd))
            return notADigest();
        if (!m_accounts.contains(account) || !takeCode(account, 2, r.field(QStringLiteral("code"))))
            return ServerReply::error(kWrongCode, QStringLiteral("wrong code"));
        m_accounts[account].pwd = pwd;
        return ServerReply::ok();
    });
    server.setHandler(ctrl, QStringLiteral("bindaccount"), [this](const ServerRequest& r) {
        if (r.userId.isEmpty())
            return ServerReply::nested(40005, QStringLiteral("not signed in"));
        const QString account = r.field(QStringLiteral("account"));
        const QString pwd = r.field(QStringLiteral("pwd"));
        if (!isDigest(pwd))
            return notADigest();
        const auto owner = m_accounts.constFind(account);
        if (owner != m_accounts.constEnd() && owner->userId != r.userId)
            return ServerReply::error(kAccountExists, QStringLiteral("account bound to another user"));
        if (!takeCode(account, 3, r.field(QStringLiteral("code"))))
            return ServerReply::error(kWrongCode, QStringLiteral("wrong code"));
        QString kept = pwd;
        // The digest of empty text passes isDigest, so it has to be recognised here. If the user
        // holds no account, kept stays empty, and no login can match it until setpwd stores a
        // digest.
        if (pwd == md5(QString())) {
            // No password given: the bound account signs in with the user's existing one.
            kept.clear();
            for (const Account& a : std::as_const(m_accounts)) {
                if (a.userId == r.userId)
                    kept = a.pwd;
            }
        }
        m_accounts.insert(account, Account{r.userId, kept});
        addToProfile(r.userId, account);
        return ServerReply::ok(QJsonObject{{QStringLiteral("user"), userJson(r.userId)}});
    });
    server.setHandler(ctrl, QStringLiteral("logout"), [this](const ServerRequest& r) {
        // The token is read from the request header, not from a form field.
        m_server.removeToken(QString::fromUtf8(r.header("utoken")));
        return ServerReply::ok();
    });
}

// Takes the plain password and needs no code. An account already present is replaced and gets a
// new user id.
QString FakeAccountService::addAccount(const QString& account, const QString& password)
{
    const QString id = QString::number(m_nextUser++);
    m_accounts.insert(account, Account{id, md5(password)});
    addToProfile(id, account);
    return id;
}

// Succeeds once per code: a match removes it, while a wrong code or kind leaves it for another
// try. An empty code never matches, even if nextCode was empty when it was issued.
bool FakeAccountService::takeCode(const QString& account, int kind, const QString& code)
{
    const auto it = m_codes.constFind(account);
    if (it == m_codes.constEnd() || it->kind != kind || it->code != code || code.isEmpty())
        return false;
    m_codes.remove(account);
    return true;
}

// An account with an @ counts as an email, any other as a phone. A later one of the same sort
// replaces the earlier in the profile, but both can still sign in.
void FakeAccountService::addToProfile(const QString& userId, const QString& account)
{
    Profile& profile = m_profiles[userId];
    if (account.contains(QLatin1Char('@')))
        profile.email = account;
    else
        profile.phone = account;
}

// Unset fields are left out rather than sent empty; a user without a name, say id 7, is shown as
// "User 7".
QJsonObject FakeAccountService::userJson(const QString& userId) const
{
    const Profile profile = m_profiles.value(userId);
    QJsonObject user{{QStringLiteral("id"), userId},
                     {QStringLiteral("name"), profile.name.isEmpty() ? QStringLiteral("User ") + userId
                                                                     : profile.name}};
    if (!profile.avatar.isEmpty())
        user.insert(QStringLiteral("avatar"), profile.avatar);
    if (!profile.email.isEmpty())
        user.insert(QStringLiteral("email"), profile.email);
    if (!profile.phone.isEmpty())
        user.insert(QStringLiteral("phone"), profile.phone);
    return user;
}

// The account must already be stored, as a missing one would yield an empty user id.
ServerReply FakeAccountService::signIn(const QString& account)
{
    const QString userId = m_accounts.value(account).userId;
    QJsonObject user = userJson(userId);
    user.insert(QStringLiteral("platform"), account.contains(QLatin1Char('@')) ? 6 : 2);
    // User 7 at a request count of 12 gets "tok-7-12"; a sign-in at another count gets a different
    // token, and earlier ones are not removed here.
    m_lastToken =
        QStringLiteral("tok-") + userId + QLatin1Char('-') + QString::number(m_server.requestCount());
    m_server.addUser(userId, m_lastToken);
    return ServerReply::ok(
        QJsonObject{{QStringLiteral("user"), user},
                    {QStringLiteral("token"), m_lastToken},
                    {QStringLiteral("userconfigs"), QJsonObject{{QStringLiteral("billimageon"), 1}}},
                    {QStringLiteral("books"), loginBooks.value(userId)},
                    {QStringLiteral("is_new"), 0}});
}

} // namespace zv::test
