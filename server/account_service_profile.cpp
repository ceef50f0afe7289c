/*
 * Keeps a user's profile, platform bindings and login records in memory and, when a store is set,
 * mirrors each change there, so that `loadProfileState` can rebuild bindings and logins at start.
 * Handlers for a signed-in user first check `r.userId`; `cancelThirdAccount` instead finds the
 * user through the platform binding. Tokens are kept and compared as digests, and the digest ties
 * a request to its login record. `registerProfileActions` loads the saved rows before it sets the
 * handlers. Both ways of deleting a user end in `deleteUser`.
 */
#include "server/account_service.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>

namespace zv::server {

namespace {

// Counted in UTF-16 units after trimming: 32 pass and 33 are refused, and a character outside the
// basic plane, such as most emoji, uses two.
constexpr int kMaxNameLength = 32;
constexpr int kPlatformWeibo = 3;
constexpr int kPlatformQQ = 5;

// Row kinds in the store. Changing one leaves the rows already written under the old name unread
// at the next start and untouched by a deletion.
const QString kSocialKind = QStringLiteral("social");
const QString kLoginKind = QStringLiteral("login");
const QString kAccountKind = QStringLiteral("account");
const QString kProfileKind = QStringLiteral("profile");

// Platform 3 with user id "42" gives "3:42". The same text is the key in `m_social` and of the
// store row, so the format must stay as it is for saved bindings to be found again.
QString socialKey(int platform, const QString& platformUserId)
{
    return QString::number(platform) + QLatin1Char(':') + platformUserId;
}

// Tests the form only, not whether the password is right. The expression is static, so it is built
// once and reused.
bool isDigest(const QString& pwd)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(pwd).hasMatch();
}

ServerReply badRequest(const QString& why)
{
    return ServerReply::error(400, QStringLiteral("bad request: ") + why);
}

ServerReply notSignedIn()
{
    return ServerReply::nested(40005, QStringLiteral("not signed in"));
}

} // namespace

// Without a store there is nothing to read and the state starts empty. The field names read here
// must match those written by `addSocialAccount` and `keepLogin`; a field that is absent becomes
// an empty string or 0 rather than an error.
void AccountService::loadProfileState()
{
    if (!m_store)
        return;
    for (const ServerStore::Row& row : m_store->rows(kSocialKind)) {
        m_social.insert(row.key, Social{row.owner, row.body.value(QStringLiteral("token")).toString()});
        // Moves the id sequence beyond every loaded owner: with a binding of user 1007, a later
        // sign-up must not be given 1007 and so inherit that binding.
        m_server.ids().passed(QStringLiteral("user"), row.owner.toLongLong());
    }
    qint64 highestLogin = 0;
    for (const ServerStore::Row& row : m_store->rows(kLoginKind)) {
        Login login;
        login.id = row.key.toLongLong();
        login.userId = row.owner;
        login.time = row.body.value(QStringLiteral("time")).toInteger();
        login.deviceId = row.body.value(QStringLiteral("deviceid")).toString();
        login.name = row.body.value(QStringLiteral("name")).toString();
        login.tokenDigest = row.body.value(QStringLiteral("token")).toString();
        login.platform = row.body.value(QStringLiteral("pt")).toInt();
        m_logins.append(login);
        highestLogin = std::max(highestLogin, login.id);
    }
    // One call with the highest id is enough: ids 3, 9 and 5 report 9. With no rows the sequence
    // is left alone.
    if (highestLogin > 0)
        m_server.ids().passed(QStringLiteral("login"), highestLogin);
}

void AccountService::registerProfileActions()
{
    loadProfileState();
    const QString ctrl = QStringLiteral("account");
    m_server.setHandler(QStringLiteral("user"), QStringLiteral("update"),
                        [this](const ServerRequest& r) { return updateUser(r); });
    m_server.setHandler(ctrl, QStringLiteral("unbind"), [this](const ServerRequest& r) { return unbind(r); });
    m_server.setHandler(ctrl, QStringLiteral("loginrecords2"),
                        [this](const ServerRequest& r) { return listLogins(r); });
    m_server.setHandler(ctrl, QStringLiteral("removelogin"),
                        [this](const ServerRequest& r) { return removeLogin(r); });
    m_server.setHandler(ctrl, QStringLiteral("cancelaccount"),
                        [this](const ServerRequest& r) { return cancelAccount(r); });
    m_server.setHandler(ctrl, QStringLiteral("cancelthirdaccount"),
                        [this](const ServerRequest& r) { return cancelThirdAccount(r); });
}

// Creates no entry in `m_accounts`, so such a user has no password for `cancelAccount` to match
// until an account is bound; `cancelThirdAccount` takes the platform's token instead.
QString AccountService::addSocialAccount(int platform, const QString& platformUserId,
                                             const QString& accessToken, const QString& name)
{
    const QString userId = QString::number(m_server.ids().next(QStringLiteral("user"), 1001));
    const Social social{userId, RequestRouter::digestOf(accessToken)};
    const QString key = socialKey(platform, platformUserId);
    m_social.insert(key, social);
    if (m_store)
        m_store->put(kSocialKind, userId, key, QJsonObject{{QStringLiteral("token"), social.tokenDigest}});
    Profile profile;
    profile.name = name;
    profile.time = Clock::instance().nowSec();
    // The profile is what makes `hasUser` true for the new user.
    keepProfile(userId, profile);
    return userId;
}

qint64 AccountService::addLoginRecord(const QString& userId, const QString& token,
                                          const QString& deviceId, const QString& deviceName, int platform,
                                          qint64 timeSec)
{
    Login login;
    login.id = nextLoginId();
    login.userId = userId;
    // Zero or a negative time stands for "now", in epoch seconds.
    login.time = timeSec > 0 ? timeSec : Clock::instance().nowSec();
    login.deviceId = deviceId;
    login.name = deviceName;
    login.tokenDigest = RequestRouter::digestOf(token);
    login.platform = platform;
    keepLogin(login);
    return login.id;
}

qint64 AccountService::nextLoginId()
{
    return m_server.ids().next(QStringLiteral("login"), 1);
}

QList<qint64> AccountService::loginRecordIds(const QString& userId) const
{
    QList<qint64> ids;
    for (const Login& login : m_logins) {
        if (login.userId == userId)
            ids.append(login.id);
    }
    return ids;
}

// Expects the id to be set already, since it becomes the row's key; `addLoginRecord` draws it from
// `nextLoginId` first.
void AccountService::keepLogin(const Login& login)
{
    m_logins.append(login);
    if (m_store)
        m_store->put(kLoginKind, login.userId, QString::number(login.id),
                     QJsonObject{{QStringLiteral("time"), login.time},
                                 {QStringLiteral("deviceid"), login.deviceId},
                                 {QStringLiteral("name"), login.name},
                                 {QStringLiteral("token"), login.tokenDigest},
                                 {QStringLiteral("pt"), login.platform}});
}

void AccountService::dropLogin(const QString& tokenDigest)
{
    // Goes backwards so that a removal shifts only entries already visited: with matches at 1 and
    // 3, removing 3 leaves 1 in place. Every record with the digest goes, not just the first.
    for (qsizetype i = m_logins.size() - 1; i >= 0; --i) {
        if (m_logins[i].tokenDigest != tokenDigest)
            continue;
        // The store row is removed first because its owner and id are read from the entry that
        // `removeAt` destroys.
        if (m_store)
            m_store->remove(kLoginKind, m_logins[i].userId, QString::number(m_logins[i].id));
        m_logins.removeAt(i);
    }
}

QJsonObject AccountService::callerJson(const ServerRequest& r) const
{
    QJsonObject user = userJson(r.userId);
    const QString digest = RequestRouter::digestOf(QString::fromUtf8(r.header("utoken")));
    for (const Login& login : m_logins) {
        // A record with platform 0 leaves the value from `userJson` unchanged, as does a token
        // without a record.
        if (login.tokenDigest == digest && login.platform > 0)
            user.insert(QStringLiteral("platform"), login.platform);
    }
    return user;
}

ServerReply AccountService::updateUser(const ServerRequest& r)
{
    if (r.userId.isEmpty())
        return notSignedIn();
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (!doc.isObject())
        return badRequest(QStringLiteral("\"v\" is not a JSON object"));
    const QJsonObject fields = doc.object();
    // Works on a copy that is saved only after both fields have passed, so a bad avatar also
    // discards a good new name. A field not sent keeps its old value.
    Profile profile = m_profiles.value(r.userId);
    if (fields.contains(QStringLiteral("name"))) {
        // A value that is not a string turns into empty text and is refused, as is a name of
        // blanks only.
        const QString name = fields.value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty() || name.size() > kMaxNameLength)
            return badRequest(QStringLiteral("the nickname is empty or too long"));
        profile.name = name;
    }
    if (fields.contains(QStringLiteral("avatar"))) {
        const QString avatar = fields.value(QStringLiteral("avatar")).toString();
        // The comparison is case-sensitive, and an empty avatar is refused too, so this action
        // cannot clear one.
        if (!avatar.startsWith(QStringLiteral("https://")) && !avatar.startsWith(QStringLiteral("http://")))
            return badRequest(QStringLiteral("the avatar is no web address"));
        profile.avatar = avatar;
    }
    keepProfile(r.userId, profile);
    return ServerReply::ok();
}

ServerReply AccountService::unbind(const ServerRequest& r)
{
    if (r.userId.isEmpty())
        return notSignedIn();
    // A missing or non-numeric "pt" becomes 0 and is refused below.
    const int platform = r.field(QStringLiteral("pt")).toInt();
    if (platform != kPlatformPhone && platform != kPlatformEmail)
        return badRequest(QStringLiteral("only a phone number or an e-mail address is unbound here"));
    Profile profile = m_profiles.value(r.userId);
    // A reference into the local copy: clearing it later changes `profile`, which `keepProfile`
    // then saves.
    QString& bound = platform == kPlatformEmail ? profile.email : profile.phone;
    if (bound.isEmpty())
        return ServerReply::error(kNoSuchAccount, QStringLiteral("nothing bound"));
    // The user must keep some way to sign in: another account or a platform binding.
    int ways = 0;
    for (const Account& account : std::as_const(m_accounts))
        ways += account.userId == r.userId ? 1 : 0;
    for (const Social& social : std::as_const(m_social))
        ways += social.userId == r.userId ? 1 : 0;
    // With a phone and an e-mail account `ways` is 2, so the phone may go; the e-mail address
    // alone then gives 1 and is refused. If the bound text is no account of this user, it gives no
    // sign-in, so the limit does not apply and only the profile field is cleared.
    if (m_accounts.value(bound).userId == r.userId && ways <= 1)
        return ServerReply::error(kLastSignIn, QStringLiteral("the last way to sign in cannot be unbound"));
    if (m_accounts.value(bound).userId == r.userId) {
        m_accounts.remove(bound);
        if (m_store)
            m_store->remove(kAccountKind, r.userId, bound);
    }
    bound.clear();
    keepProfile(r.userId, profile);
    return ServerReply::ok(QJsonObject{{QStringLiteral("user"), callerJson(r)}});
}

ServerReply AccountService::listLogins(const ServerRequest& r)
{
    if (r.userId.isEmpty())
        return notSignedIn();
    const QString digest = RequestRouter::digestOf(QString::fromUtf8(r.header("utoken")));
    QJsonArray list;
    // Newest first, as a device list is read.
    for (auto it = m_logins.crbegin(); it != m_logins.crend(); ++it) {
        if (it->userId != r.userId)
            continue;
        // "iscurrent" is 1 for the record whose digest equals that of the caller's "utoken"
        // header, which lets the app mark the device in use.
        list.append(QJsonObject{{QStringLiteral("id"), it->id},
                                {QStringLiteral("time"), it->time},
                                {QStringLiteral("deviceid"), it->deviceId},
                                {QStringLiteral("name"), it->name},
                                {QStringLiteral("iscurrent"), it->tokenDigest == digest ? 1 : 0}});
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
}

// The caller's own current login is not exempt: removing it ends the session that sent the
// request. An unknown id and another user's record get the same refusal, so the reply does not
// reveal which ids exist.
ServerReply AccountService::removeLogin(const ServerRequest& r)
{
    if (r.userId.isEmpty())
        return notSignedIn();
    const qint64 id = r.field(QStringLiteral("did")).toLongLong();
    const QString deviceId = r.field(QStringLiteral("v"));
    for (const Login& login : std::as_const(m_logins)) {
        // Only the user's own record, named by both its id and its device.
        if (login.id != id || login.userId != r.userId || login.deviceId != deviceId)
            continue;
        // A copy, because `dropLogin` removes the entry that `login` refers to. The list has
        // changed after that call, so the loop must be left at once.
        const QString digest = login.tokenDigest;
        dropLogin(digest);
        // Dropping the record only takes it off the list; the server holds the token digest
        // separately and must forget it too for the device to be signed out.
        m_server.removeTokenDigest(digest);
        return ServerReply::ok();
    }
    return ServerReply::error(kNoSuchRecord, QStringLiteral("no such login record"));
}

ServerReply AccountService::cancelAccount(const ServerRequest& r)
{
    if (r.userId.isEmpty())
        return notSignedIn();
    const QString pwd = r.field(QStringLiteral("pwd"));
    // Checked before the guard, so a malformed value is refused without counting as a wrong try.
    if (!isDigest(pwd))
        return ServerReply::error(kNotADigest, QStringLiteral("password not digested"));
    // Counted per user, not per account, since the password of any of the user's accounts will do.
    // The prefix keeps this count apart from those of account names in the same guard.
    const QString key = QStringLiteral("user:") + r.userId;
    // Comes before the comparison, so during a wait even the right password is refused and a guess
    // learns nothing.
    if (auto wait = mustWait(m_passwordTries, {key}))
        return *wait;
    bool matches = false;
    for (const Account& account : std::as_const(m_accounts))
        matches = matches || (account.userId == r.userId && !account.pwd.isEmpty() && account.pwd == pwd);
    if (!matches) {
        m_passwordTries.failed(key);
        return ServerReply::error(kWrongPassword, QStringLiteral("wrong password"));
    }
    deleteUser(r.userId);
    return ServerReply::ok();
}

ServerReply AccountService::cancelThirdAccount(const ServerRequest& r)
{
    const int platform = r.field(QStringLiteral("pt")).toInt();
    const QString platformUserId = r.field(QStringLiteral("ptuid"));
    const QString token = r.field(QStringLiteral("access_token"));
    if ((platform != kPlatformWeibo && platform != kPlatformQQ) || platformUserId.isEmpty() ||
        token.isEmpty())
        return badRequest(QStringLiteral("\"pt\", \"ptuid\" and \"access_token\" are needed"));
    // The binding itself names the user to delete; `r.userId` plays no part, so no sign-in is
    // required. An unknown binding and a wrong token get the same answer.
    const auto it = m_social.constFind(socialKey(platform, platformUserId));
    if (it == m_social.constEnd() || it->tokenDigest != RequestRouter::digestOf(token))
        return ServerReply::error(kWrongAuthorization, QStringLiteral("authorisation refused"));
    deleteUser(it->userId);
    return ServerReply::ok();
}

void AccountService::deleteUser(const QString& userId)
{
    // Every service's records of the user first, then the account itself.
    m_server.access().removeUser(userId);
    for (auto it = m_accounts.begin(); it != m_accounts.end();) {
        // `erase` returns the next entry, so the iterator is advanced by hand only when the entry
        // stays; doing both would skip one.
        if (it->userId != userId) {
            ++it;
            continue;
        }
        if (m_store)
            m_store->remove(kAccountKind, userId, it.key());
        // A code still waiting for the account goes with it and cannot be used after the deletion.
        // This needs `it.key()`, so it must come before the erase.
        m_codes.remove(it.key());
        it = m_accounts.erase(it);
    }
    for (auto it = m_social.begin(); it != m_social.end();) {
        if (it->userId != userId) {
            ++it;
            continue;
        }
        if (m_store)
            m_store->remove(kSocialKind, userId, it.key());
        it = m_social.erase(it);
    }
    // Backwards for the same reason as in `dropLogin`, but matched by user, which takes the
    // records of all the user's devices.
    for (qsizetype i = m_logins.size() - 1; i >= 0; --i) {
        if (m_logins[i].userId != userId)
            continue;
        if (m_store)
            m_store->remove(kLoginKind, userId, QString::number(m_logins[i].id));
        m_logins.removeAt(i);
    }
    m_profiles.remove(userId);
    if (m_store)
        m_store->remove(kProfileKind, userId, userId);
    m_server.removeUser(userId);
}

} // namespace zv::server
