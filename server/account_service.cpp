/*
 * Signs users in by password or by a one-time code, and keeps their accounts and profiles. An
 * account is an address with a password digest, several accounts may belong to one user id, and a
 * profile is kept per user id. The constructor loads both from the store, if there is one, and
 * registers the handlers; later changes go through keepAccount and keepProfile, which update
 * memory and store together. Registering, setting a password and binding an address each need a
 * code from getVerifyCode, which takeCode uses up. Registration and password sign-in both end in
 * signIn, which issues the token.
 */
#include "server/account_service.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace zv::server {

namespace {

// Gives 32 lower-case hex digits, the form isDigest accepts, so a password digested here compares
// equal to a client's digest of the same text.
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Upper-case hex is refused, since digests are later compared as plain strings. An empty string is
// refused too, so an account kept with no password can never be signed in to with one.
bool isDigest(const QString& pwd)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(pwd).hasMatch();
}

ServerReply notADigest()
{
    return ServerReply::error(AccountService::kNotADigest, QStringLiteral("password not digested"));
}

ServerReply accountTaken()
{
    return ServerReply::error(AccountService::kAccountTaken, QStringLiteral("account already registered"));
}

// Counted per code sent: the fifth wrong entry discards the code. The count per account is a
// separate one, in m_codeTries.
constexpr int kMaxWrongTries = 5;
constexpr int kMaxNameLength = 32;
constexpr qint64 kFirstUserId = 1001;
const QString kUserSequence = QStringLiteral("user");

QString clientKey(const ServerRequest& r)
{
    return QStringLiteral("client:") + r.client;
}

const QString kAccountKind = QStringLiteral("account");
const QString kProfileKind = QStringLiteral("profile");

// Rounds up, so nobody is told to come back too early: 1 ms gives 1, 1000 ms gives 1 and 1001 ms
// gives 2.
QString waitSeconds(qint64 waitMs)
{
    return QString::number((waitMs + 999) / 1000);
}

// The 24 bytes are filled as six 32-bit words from the system's random source and become 48 hex
// digits. The length must stay a multiple of 4, or the last bytes would be left unset.
QString randomToken()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

AccountService::AccountService(RequestRouter& server) : m_server(server), m_store(server.store())
{
    // Stays 0 without a store or with no accounts, and the user sequence is then left alone. A
    // user id that is not a number converts to 0 and does not raise it.
    qint64 highestUser = 0;
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kAccountKind)) {
            const QString userId = row.body.value(QStringLiteral("userid")).toString();
            m_accounts.insert(row.key, Account{userId, row.body.value(QStringLiteral("pwd")).toString()});
            highestUser = std::max(highestUser, userId.toLongLong());
        }
        for (const ServerStore::Row& row : m_store->rows(kProfileKind)) {
            m_profiles.insert(row.owner, Profile{row.body.value(QStringLiteral("name")).toString(),
                                                 row.body.value(QStringLiteral("avatar")).toString(),
                                                 row.body.value(QStringLiteral("email")).toString(),
                                                 row.body.value(QStringLiteral("phone")).toString(),
                                                 row.body.value(QStringLiteral("time")).toInteger()});
        }
        // Accounts kept before profiles were: their address still names the user.
        for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it) {
            // Creates the profile if the user has none. Only an empty field is filled, so an
            // address read from the store is not overwritten.
            Profile& profile = m_profiles[it->userId];
            QString& field = it.key().contains(QLatin1Char('@')) ? profile.email : profile.phone;
            if (field.isEmpty())
                field = it.key();
        }
    }
    // Accounts kept before the sequence was: it goes on above them.
    if (highestUser > 0)
        m_server.ids().passed(kUserSequence, highestUser);
    // Kept, so that a restart of the service gives no guesser a fresh set of tries.
    m_passwordTries.keepIn(m_store, QStringLiteral("tries_password"));
    m_clientTries.keepIn(m_store, QStringLiteral("tries_client"));
    m_codeTries.keepIn(m_store, QStringLiteral("tries_code"));
    const QString ctrl = QStringLiteral("account");
    // The handlers capture this object, so it must live as long as the router may call them.
    server.setHandler(ctrl, QStringLiteral("getverifycode"), [this](const ServerRequest& r) { return getVerifyCode(r); });
    server.setHandler(ctrl, QStringLiteral("register"), [this](const ServerRequest& r) { return registerAccount(r); });
    server.setHandler(ctrl, QStringLiteral("login"), [this](const ServerRequest& r) { return signInWithPassword(r); });
    server.setHandler(ctrl, QStringLiteral("setpwd"), [this](const ServerRequest& r) { return setPassword(r); });
    server.setHandler(ctrl, QStringLiteral("bindaccount"), [this](const ServerRequest& r) { return bindAccount(r); });
    server.setHandler(ctrl, QStringLiteral("logout"), [this](const ServerRequest& r) {
        const QString token = QString::fromUtf8(r.header("utoken"));
        // Login records are keyed by the token's digest while the router is given the token
        // itself, so the two calls take different values.
        dropLogin(RequestRouter::digestOf(token));
        m_server.removeToken(token);
        return ServerReply::ok();
    });
    registerProfileActions();
}

// With several keys the longest wait counts; nothing is returned when none of them has to wait. It
// only reads the guard: callers report failures and successes themselves.
std::optional<ServerReply> AccountService::mustWait(const AttemptGuard& guard, const QStringList& keys)
{
    qint64 wait = 0;
    for (const QString& key : keys)
        wait = std::max(wait, guard.waitMs(key));
    if (wait <= 0)
        return std::nullopt;
    return ServerReply::error(kTooManyTries,
                              QStringLiteral("too many wrong tries; try again in %1 s").arg(waitSeconds(wait)));
}

ServerReply AccountService::signInWithPassword(const ServerRequest& r)
{
    const QString account = r.field(QStringLiteral("v"));
    const QString pwd = r.field(QStringLiteral("pwd"));
    if (!isDigest(pwd))
        return notADigest();
    // Two separate counts: one stops many guesses at one account, the other stops one client from
    // trying many accounts. Both are checked before the password is compared, so even the right
    // password waits.
    if (auto wait = mustWait(m_passwordTries, {account}))
        return *wait;
    if (auto wait = mustWait(m_clientTries, {clientKey(r)}))
        return *wait;
    const auto it = m_accounts.constFind(account);
    // An unknown account and a wrong password get the same reply and both count as failures, so
    // the answer does not tell which accounts exist.
    if (it == m_accounts.constEnd() || it->pwd != pwd) {
        m_passwordTries.failed(account);
        m_clientTries.failed(clientKey(r));
        return ServerReply::error(kWrongPassword, QStringLiteral("wrong account or password"));
    }
    m_passwordTries.succeeded(account);
    m_clientTries.succeeded(clientKey(r));
    return signIn(account, r);
}

// The kind ties a code to its use: 1 for registering, 2 for setting a password, 3 for binding an
// address. Kind 1 needs a free account, kind 2 an existing one, and kind 3 one that is free or
// already the caller's.
ServerReply AccountService::getVerifyCode(const ServerRequest& r)
{
    const QString account = r.field(QStringLiteral("v"));
    const int kind = r.field(QStringLiteral("t")).toInt();
    if (account.trimmed().isEmpty() || kind < 1 || kind > 3)
        return ServerReply::error(400, QStringLiteral("bad request"));
    const auto owner = m_accounts.constFind(account);
    const bool exists = owner != m_accounts.constEnd();
    if (kind == 1 && exists)
        return accountTaken();
    if (kind == 2 && !exists)
        return ServerReply::error(kNoSuchAccount, QStringLiteral("no such account"));
    if (kind == 3 && exists && owner->userId != r.userId)
        return accountTaken();
    // Anyone may ask for a code of an account, so a fresh one stays: asking
    // again cannot take away the code its owner is typing.
    const qint64 now = Clock::instance().nowMs();
    // The check ignores the kind, because an account has one slot for codes: a fresh code for
    // registering also holds back a request for binding. The remaining time is rounded up to whole
    // seconds.
    if (const auto pending = m_codes.constFind(account);
        pending != m_codes.cend() && now - pending->sentMs < kResendAfterMs)
        return ServerReply::error(kCodeTooSoon, QStringLiteral("a code was sent less than a minute ago; try again in %1 s")
                                                    .arg((kResendAfterMs - (now - pending->sentMs) + 999) / 1000));
    const QString code = makeCode ? makeCode() : nextCode;
    // Replaces an older code of any kind and starts its wrong tries at 0; the account's own count
    // in m_codeTries is not touched here.
    m_codes.insert(account, Code{code, kind, 0, now});
    if (onCodeSent)
        onCodeSent(account, code);
    // Nothing of the code goes back: whoever asks may not be the owner.
    return ServerReply::ok();
}

ServerReply AccountService::registerAccount(const ServerRequest& r)
{
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (!doc.isObject())
        return ServerReply::error(400, QStringLiteral("bad request: \"v\" is not a JSON object"));
    const QJsonObject form = doc.object();
    const QString account = form.value(QStringLiteral("account")).toString();
    const QString pwd = form.value(QStringLiteral("pwd")).toString();
    const QString name = form.value(QStringLiteral("name")).toString().trimmed();
    // The form is checked before takeCode, so a bad digest or nickname does not use up the code.
    if (!isDigest(pwd))
        return notADigest();
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return ServerReply::error(400, QStringLiteral("bad request: the nickname is empty or too long"));
    if (auto refusal = takeCode(account, 1, form.value(QStringLiteral("code")).toString()))
        return *refusal;
    // Checked again although getVerifyCode did so: the account may have been added or bound after
    // the code was sent.
    if (m_accounts.contains(account))
        return accountTaken();
    const QString userId = QString::number(m_server.ids().next(kUserSequence, kFirstUserId));
    keepAccount(account, Account{userId, pwd});
    Profile profile;
    profile.name = name;
    profile.time = Clock::instance().nowSec();
    profile.avatar = form.value(QStringLiteral("avatar")).toString();
    keepProfile(userId, profile);
    // Must follow keepProfile: it reads the kept profile, sets the email or phone and writes it
    // back. The other way round, the new profile would wipe the address.
    addToProfile(userId, account);
    return signIn(account, r);
}

ServerReply AccountService::setPassword(const ServerRequest& r)
{
    const QString account = r.field(QStringLiteral("account"));
    const QString pwd = r.field(QStringLiteral("pwd"));
    if (!isDigest(pwd))
        return notADigest();
    // An unknown account gets the reply for a missing code, so this action does not reveal whether
    // it exists.
    if (!m_accounts.contains(account))
        return noCode();
    if (auto refusal = takeCode(account, 2, r.field(QStringLiteral("code"))))
        return *refusal;
    const QString userId = m_accounts.value(account).userId;
    // The password belongs to the user, not to the one address: every account of this user id gets
    // it.
    keepPassword(userId, pwd);
    endOtherSignIns(userId, r);
    m_passwordTries.succeeded(account);
    return ServerReply::ok();
}

ServerReply AccountService::bindAccount(const ServerRequest& r)
{
    if (r.userId.isEmpty())
        return ServerReply::nested(40005, QStringLiteral("not signed in"));
    const QString account = r.field(QStringLiteral("account"));
    const QString pwd = r.field(QStringLiteral("pwd"));
    if (!isDigest(pwd))
        return notADigest();
    if (auto refusal = takeCode(account, 3, r.field(QStringLiteral("code"))))
        return *refusal;
    if (m_accounts.contains(account) && m_accounts.value(account).userId != r.userId)
        return accountTaken();
    // The digest of an empty text stands for "no password given". It passes isDigest, so it has to
    // be told apart here.
    if (pwd == md5(QString())) {
        // No password given: the bound account signs in with the user's existing one (none yet: no sign-in).
        QString kept;
        for (const Account& a : std::as_const(m_accounts)) {
            if (a.userId == r.userId && !a.pwd.isEmpty())
                kept = a.pwd;
        }
        keepAccount(account, Account{r.userId, kept});
    } else {
        keepAccount(account, Account{r.userId, pwd});
        // The new account already has this digest, so this changes only the user's other accounts,
        // keeping one password for all.
        keepPassword(r.userId, pwd);
        endOtherSignIns(r.userId, r);
    }
    addToProfile(r.userId, account);
    return ServerReply::ok(QJsonObject{{QStringLiteral("user"), userJson(r.userId)}});
}

// Takes the password as plain text and digests it here, and asks for no code. The profile has no
// name, so userJson shows "User " and the id.
QString AccountService::addAccount(const QString& account, const QString& password)
{
    const QString id = QString::number(m_server.ids().next(kUserSequence, kFirstUserId));
    keepAccount(account, Account{id, md5(password)});
    Profile profile;
    profile.time = Clock::instance().nowSec();
    keepProfile(id, profile);
    addToProfile(id, account);
    return id;
}

void AccountService::endOtherSignIns(const QString& userId, const ServerRequest& r)
{
    // Whoever knew the old password is signed out everywhere; the caller's own sign-in stays.
    const QString caller =
        r.userId == userId ? RequestRouter::digestOf(QString::fromUtf8(r.header("utoken"))) : QString();
    // Goes backwards, so that an entry taken out at i does not shift the ones still to be looked
    // at. When the caller is not signed in as this user, the digest to spare is empty.
    for (qsizetype i = m_logins.size() - 1; i >= 0; --i) {
        if (m_logins.at(i).userId == userId && m_logins.at(i).tokenDigest != caller)
            dropLogin(m_logins.at(i).tokenDigest);
    }
    m_server.removeUser(userId, caller);
}

// Adds or overwrites. The row's key is the account and its owner the user id; the constructor
// reads the account back from the key, so the two must not be swapped.
void AccountService::keepAccount(const QString& account, const Account& entry)
{
    m_accounts.insert(account, entry);
    if (m_store)
        m_store->put(kAccountKind, entry.userId, account,
                     QJsonObject{{QStringLiteral("userid"), entry.userId}, {QStringLiteral("pwd"), entry.pwd}});
}

void AccountService::keepPassword(const QString& userId, const QString& pwd)
{
    for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it) {
        // Accounts that already have the digest are skipped, which saves needless writes to the
        // store.
        if (it->userId == userId && it->pwd != pwd)
            keepAccount(it.key(), Account{userId, pwd});
    }
}

// An address with '@' is the email, anything else the phone. A second one of the same sort
// replaces the first in the profile, while the first stays in m_accounts and can still sign in.
void AccountService::addToProfile(const QString& userId, const QString& account)
{
    Profile profile = m_profiles.value(userId);
    if (account.contains(QLatin1Char('@')))
        profile.email = account;
    else
        profile.phone = account;
    keepProfile(userId, profile);
}

// Replaces the whole profile, so a caller changing one field must start from the kept one, as
// addToProfile does.
void AccountService::keepProfile(const QString& userId, const Profile& profile)
{
    m_profiles.insert(userId, profile);
    if (m_store)
        m_store->put(kProfileKind, userId, userId,
                     QJsonObject{{QStringLiteral("name"), profile.name},
                                 {QStringLiteral("avatar"), profile.avatar},
                                 {QStringLiteral("email"), profile.email},
                                 {QStringLiteral("phone"), profile.phone},
                                 {QStringLiteral("time"), profile.time}});
}

ServerReply AccountService::noCode()
{
    return ServerReply::error(kWrongCode, QStringLiteral("no code is waiting for this account; ask for a new one"));
}

// Returns nothing when the code is right, otherwise the refusal to send. A right code is erased at
// once and works only once, even if the caller then refuses the request for another reason.
std::optional<ServerReply> AccountService::takeCode(const QString& account, int kind, const QString& code)
{
    // Counted per account the code went to: the people behind one address
    // (a household on one machine) do not wait for each other's typing.
    if (auto wait = mustWait(m_codeTries, {account}))
        return wait;
    const auto it = m_codes.find(account);
    // An expired code is dropped without counting as a wrong try. At exactly kCodeLifeMs it is
    // still good.
    if (it != m_codes.end() && Clock::instance().nowMs() - it->sentMs > kCodeLifeMs) {
        m_codes.erase(it);
        return noCode();
    }
    if (it == m_codes.end())
        return noCode();
    // A right code of another kind counts as wrong, so one sent for binding cannot set a password.
    // An empty code never matches, even if the one stored is empty.
    if (it->kind != kind || it->code != code || code.isEmpty()) {
        // Six digits are guessed in a few hundred thousand tries; five are all a typing hand needs,
        // and the count of the account goes on with the next code.
        m_codeTries.failed(account);
        // After the erase the iterator is no longer valid; what follows uses only the account's
        // count.
        if (++it->wrongTries >= kMaxWrongTries)
            m_codes.erase(it);
        if (const qint64 wait = m_codeTries.waitMs(account); wait > 0)
            return ServerReply::error(kWrongCode,
                                      QStringLiteral("wrong code; try again in %1 s").arg(waitSeconds(wait)));
        return ServerReply::error(kWrongCode,
                                  QStringLiteral("wrong code, %1 tries left").arg(m_codeTries.triesLeft(account)));
    }
    m_codes.erase(it);
    m_codeTries.succeeded(account);
    return std::nullopt;
}

QJsonObject AccountService::userJson(const QString& userId) const
{
    const Profile profile = m_profiles.value(userId);
    // Without a name the id stands in: user 1001 is shown as "User 1001". The optional fields
    // below are left out when unset, not sent empty.
    QJsonObject user{{QStringLiteral("id"), userId},
                     {QStringLiteral("name"), profile.name.isEmpty() ? QStringLiteral("User ") + userId
                                                                     : profile.name}};
    if (!profile.avatar.isEmpty())
        user.insert(QStringLiteral("avatar"), profile.avatar);
    if (!profile.email.isEmpty())
        user.insert(QStringLiteral("email"), profile.email);
    if (!profile.phone.isEmpty())
        user.insert(QStringLiteral("phone"), profile.phone);
    if (profile.time > 0)
        user.insert(QStringLiteral("time"), profile.time);
    return user;
}

// Checks nothing itself: callers must have proved the password or the code and made sure the
// account exists, since an unknown one would give an empty user id.
ServerReply AccountService::signIn(const QString& account, const ServerRequest& r)
{
    const QString userId = m_accounts.value(account).userId;
    QJsonObject user = userJson(userId);
    // Tells how this sign-in was made, by the address used, so one user may get either value.
    const int platform = account.contains(QLatin1Char('@')) ? kPlatformEmail : kPlatformPhone;
    user.insert(QStringLiteral("platform"), platform);
    // Random, so that no token can be guessed from a user id or the order of sign-ins.
    m_lastToken = randomToken();
    // The router must know the token before the reply carries it, or the client's next request
    // would not be matched to the user.
    m_server.addUser(userId, m_lastToken);
    QString device = QString::fromUtf8(r.header("Devname")).trimmed();
    if (device.isEmpty())
        device = QStringLiteral("Unknown device");
    addLoginRecord(userId, m_lastToken, QString::fromUtf8(r.header("devid")), device, platform);
    return ServerReply::ok(
        QJsonObject{{QStringLiteral("user"), user},
                    {QStringLiteral("token"), m_lastToken},
                    {QStringLiteral("userconfigs"), QJsonObject{{QStringLiteral("billimageon"), 1}}},
                    {QStringLiteral("books"), loginBooks.value(userId)},
                    {QStringLiteral("is_new"), 0}});
}

} // namespace zv::server
