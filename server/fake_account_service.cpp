/*
 * Answers the account actions of the test server and keeps their state. The constructor loads
 * stored accounts and registers one handler per action; the handlers share the account and code
 * tables through the captured object. A code goes from getverifycode into the code table and is
 * used up by takeCode() in register, setpwd or bindaccount. Accounts changed on the way are
 * written through keepAccount(), and register and login both end in signIn(), which hands a new
 * token to the server.
 */
#include "server/fake_account_service.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace zv::test {

namespace {

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Upper-case hex is refused too: stored digests are compared as text, and md5() produces lower
// case, so one spelling has to hold throughout.
bool isDigest(const QString& pwd)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(pwd).hasMatch();
}

ServerReply notADigest()
{
    return ServerReply::error(FakeAccountService::kNotADigest, QStringLiteral("password not digested"));
}

// Counted per code, not per account: a newly sent code starts again at zero.
constexpr int kMaxWrongTries = 5;

// The kind under which rows are written and read back; changing it would leave accounts stored
// earlier unread.
const QString kAccountKind = QStringLiteral("account");

QString randomToken()
{
    QByteArray bytes(24, Qt::Uninitialized);
    // The generator fills whole 32-bit words: 24 bytes are 6 words, and the token becomes 48 hex
    // digits. The size has to remain a multiple of 4, or the last bytes would stay uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// The handlers capture this object, so it has to live as long as the server may call them. The
// store pointer may be null; accounts then live in memory only.
FakeAccountService::FakeAccountService(TestServer& server) : m_server(server), m_store(server.store())
{
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kAccountKind)) {
            const QString userId = row.body.value(QStringLiteral("userid")).toString();
            // Inserted directly rather than through keepAccount(), which would write the row just
            // read back to the store.
            m_accounts.insert(row.key, Account{userId, row.body.value(QStringLiteral("pwd")).toString()});
            // Keeps new ids above the stored ones: with 1001 and 1007 loaded, the next user gets
            // 1008. An id that is not a number counts as 0 and changes nothing.
            m_nextUser = std::max(m_nextUser, userId.toInt() + 1);
        }
    }
    const QString ctrl = QStringLiteral("account");
    server.setHandler(ctrl, QStringLiteral("getverifycode"), [this](const ServerRequest& r) {
        const QString account = r.field(QStringLiteral("v"));
        const int kind = r.field(QStringLiteral("t")).toInt();
        // A missing or non-numeric "t" reads as 0 and is refused here. The kinds match the later
        // calls: 1 for register, 2 for setpwd, 3 for bindaccount.
        if (account.isEmpty() || kind < 1 || kind > 3)
            return ServerReply::error(400, QStringLiteral("bad request"));
        const QString code = makeCode ? makeCode() : nextCode;
        // Replaces a code still pending for the account, whatever its kind, so only the latest one
        // counts.
        m_codes.insert(account, Code{code, kind});
        if (onCodeSent)
            onCodeSent(account, code);
        return ServerReply::ok(QJsonObject{{QStringLiteral("v"), md5(code)}});
    });
    server.setHandler(ctrl, QStringLiteral("register"), [this](const ServerRequest& r) {
        const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
        if (!doc.isObject())
            return ServerReply::error(400, QStringLiteral("bad request: \"v\" is not a JSON object"));
        const QJsonObject form = doc.object();
        const QString account = form.value(QStringLiteral("account")).toString();
        const QString pwd = form.value(QStringLiteral("pwd")).toString();
        // Checked before takeCode(), so that a malformed password does not use up the code.
        if (!isDigest(pwd))
            return notADigest();
        if (!takeCode(account, 1, form.value(QStringLiteral("code")).toString()))
            return ServerReply::error(kWrongCode, QStringLiteral("wrong code"));
        if (m_accounts.contains(account))
            return ServerReply::error(kAccountTaken, QStringLiteral("account already registered"));
        // Has to come before signIn(), which reads the user id from the account table.
        keepAccount(account, Account{QString::number(m_nextUser++), pwd});
        return signIn(account);
    });
    server.setHandler(ctrl, QStringLiteral("login"), [this](const ServerRequest& r) {
        const QString account = r.field(QStringLiteral("v"));
        const QString pwd = r.field(QStringLiteral("pwd"));
        if (!isDigest(pwd))
            return notADigest();
        const auto it = m_accounts.constFind(account);
        // An unknown account and a wrong password get the same reply, so the reply does not tell
        // which accounts exist.
        if (it == m_accounts.constEnd() || it->pwd != pwd)
            return ServerReply::error(kWrongPassword, QStringLiteral("wrong account or password"));
        return signIn(account);
    });
    server.setHandler(ctrl, QStringLiteral("setpwd"), [this](const ServerRequest& r) {
        const QString account = r.field(QStringLiteral("account"));
        const QString pwd = r.field(QStringLiteral("pwd"));
        if (!isDigest(pwd))
            return notADigest();
        // The account is looked up first, so takeCode() runs only for a registered one; both
        // failures look alike to the caller.
        if (!m_accounts.contains(account) || !takeCode(account, 2, r.field(QStringLiteral("code"))))
            return ServerReply::error(kWrongCode, QStringLiteral("wrong code"));
        keepAccount(account, Account{m_accounts.value(account).userId, pwd});
        return ServerReply::ok();
    });
    server.setHandler(ctrl, QStringLiteral("bindaccount"), [this](const ServerRequest& r) {
        if (r.userId.isEmpty())
            return ServerReply::nested(40005, QStringLiteral("not signed in"));
        const QString account = r.field(QStringLiteral("account"));
        const QString pwd = r.field(QStringLiteral("pwd"));
        if (!isDigest(pwd))
            return notADigest();
        if (!takeCode(account, 3, r.field(QStringLiteral("code"))))
            return ServerReply::error(kWrongCode, QStringLiteral("wrong code"));
        // An account may be bound again by the user who already has it, which then just replaces
        // the password. The code is already used up when this refusal is sent.
        if (m_accounts.contains(account) && m_accounts.value(account).userId != r.userId)
            return ServerReply::error(kAccountTaken, QStringLiteral("account already registered"));
        // Adds an entry for the signed-in user; other accounts with the same user id stay, each
        // with its own password digest.
        keepAccount(account, Account{r.userId, pwd});
        return ServerReply::ok(QJsonObject{{QStringLiteral("user"), userJson(r.userId, account)}});
    });
    server.setHandler(ctrl, QStringLiteral("logout"), [this](const ServerRequest& r) {
        m_server.removeToken(QString::fromUtf8(r.header("utoken")));
        return ServerReply::ok();
    });
}

// Takes the password in clear and digests it here, unlike the handlers. The account always gets a
// new user id, even when the name is already present.
QString FakeAccountService::addAccount(const QString& account, const QString& password)
{
    const QString id = QString::number(m_nextUser++);
    keepAccount(account, Account{id, md5(password)});
    return id;
}

// Changes memory and store together; changing the table alone would be lost on a restart.
void FakeAccountService::keepAccount(const QString& account, const Account& entry)
{
    m_accounts.insert(account, entry);
    if (m_store)
        m_store->put(kAccountKind, entry.userId, account,
                     QJsonObject{{QStringLiteral("userid"), entry.userId}, {QStringLiteral("pwd"), entry.pwd}});
}

// True only for a code of the right kind that matches, and then it is gone. A wrong kind counts as
// a wrong try like a wrong code: tries one to four leave the code pending, the fifth drops it, and
// even the right code then fails.
bool FakeAccountService::takeCode(const QString& account, int kind, const QString& code)
{
    const auto it = m_codes.find(account);
    if (it == m_codes.end())
        return false;
    // The test for an empty code keeps an empty input from matching when an empty code was issued.
    if (it->kind != kind || it->code != code || code.isEmpty()) {
        // Six digits are guessed in a few hundred thousand tries; five are all a typing hand needs.
        if (++it->wrongTries >= kMaxWrongTries)
            m_codes.erase(it);
        return false;
    }
    m_codes.erase(it);
    return true;
}

QJsonObject FakeAccountService::userJson(const QString& userId, const QString& account) const
{
    QJsonObject user{{QStringLiteral("id"), userId},
                     {QStringLiteral("name"), QStringLiteral("User ") + userId}};
    // The "@" alone decides between email and phone; the format is not checked further.
    if (account.contains(QLatin1Char('@'))) {
        user.insert(QStringLiteral("email"), account);
        user.insert(QStringLiteral("platform"), 6);
    } else {
        user.insert(QStringLiteral("phone"), account);
        user.insert(QStringLiteral("platform"), 2);
    }
    return user;
}

// The account must already be in the table, otherwise the user id would be empty.
ServerReply FakeAccountService::signIn(const QString& account)
{
    const QString userId = m_accounts.value(account).userId;
    // Random, so that no token can be guessed from a user id or the order of sign-ins.
    m_lastToken = randomToken();
    // Registered before the reply is built, so the client's next call with this token is already
    // known to the server.
    m_server.addUser(userId, m_lastToken);
    return ServerReply::ok(
        QJsonObject{{QStringLiteral("user"), userJson(userId, account)},
                    {QStringLiteral("token"), m_lastToken},
                    {QStringLiteral("userconfigs"), QJsonObject{{QStringLiteral("billimageon"), 1}}},
                    {QStringLiteral("books"), QJsonArray()},
                    {QStringLiteral("is_new"), 0}});
}

} // namespace zv::test
