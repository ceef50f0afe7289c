/*
 * Keeps the signed-in user and the login token in memory and in the key-value store, and supplies
 * both to the rest of the program through hooks. init loads them at the start; a sign-in goes
 * through onPreLogin, which only sets the memory, and then afterLogin, which stores it, or
 * cancelLogin, which drops it. onLogout undoes all of this in a fixed order. The token's key
 * contains the user id, so token reads and writes need the user to be set.
 */
#include "net/account_manager.h"

#include "core/local_auth_kit.h"

#include "core/core_hooks.h"
#include "core/encrypt.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/json_read.h"
#include "net/book_manager.h"
#include "net/currency_helper.h"
#include "net/net_hooks.h"
#include "net/sync_hooks.h"

#include <QDebug>
#include <QJsonDocument>
#include <stdexcept>

namespace zv {

namespace {

const QString kUserKey = QStringLiteral("u_account_datav2");
// The unencrypted form, looked at only when kUserKey yields nothing; readUser moves it over.
const QString kOldUserKey = QStringLiteral("u_account_data");
const QString kEventChange = QStringLiteral("account.change");
const QString kEventRefresh = QStringLiteral("account.refresh");

// Lets readUser tell an unreadable record from an absent one; init catches it.
class AccountReadError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Writes an encrypted copy; refuses (false) when no key is loaded, since the
/// store would otherwise keep an empty text in place of the secret.
bool saveEncrypted(const QString& key, const QString& value)
{
    if (!Encrypt::hasKey()) {
        qWarning().noquote() << "AccountManager: no encryption key, not storing" << key;
        return false;
    }
    return KV::saveSysString(key, value, true);
}

} // namespace

AccountManager& AccountManager::instance()
{
    static AccountManager manager;
    return manager;
}

// Has to run before the first request that should carry the sign-in, since AbsRequest gets the
// user id and token only through these hooks. The lambdas ask the manager on each call, so a later
// sign-in or sign-out shows without installing them again.
void AccountManager::installHooks()
{
    CoreHooks::userId = [] { return instance().userId(); };
    CoreHooks::userName = [] {
        const std::optional<User>& user = instance().user();
        return user ? user->name.value_or(QString()) : QString();
    };
    CoreHooks::userRegisterTime = [] {
        const std::optional<User>& user = instance().user();
        return user ? user->time : std::optional<qint64>();
    };
    CoreHooks::currentBookId = [] { return BookManager::instance().getCurrentBookId(); };
    CoreHooks::resetBaseCurrency = [] { CurrencyHelper::resetBaseCurrency(); };
    CoreHooks::commonCurrencySign = [] { return CurrencyHelper::getCommonCurrencySign(); };
    NetHooks::userToken = [] { return instance().token(); };
    NetHooks::signOut = [] { instance().onLogout(); };
}

QString AccountManager::tokenKey(const QString& userId)
{
    return QStringLiteral("u_actok2_") + userId;
}

QString AccountManager::oldTokenKey(const QString& userId)
{
    return QStringLiteral("u_actok_") + userId;
}

std::optional<User> AccountManager::init()
{
    // Cleared first, so that a record that cannot be read leaves nobody signed in rather than the
    // earlier user.
    m_user.reset();
    m_token.reset();
    try {
        m_user = readUser();
        // The user must be in place by now, because readToken dereferences m_user without a check.
        if (m_user)
            m_token = readToken();
    } catch (const std::exception& e) {
        qDebug().noquote() << "Account init error:" << e.what();
    }
    return m_user;
}

std::optional<User> AccountManager::readUser() const
{
    QString text = KV::getSysString(kUserKey, true);
    if (text.isEmpty()) {
        text = KV::getSysString(kOldUserKey);
        if (text.isEmpty())
            return std::nullopt;
        // The plain form goes only once its encrypted copy is in place.
        if (saveEncrypted(kUserKey, text))
            KV::removeSys(kOldUserKey);
    }
    const ReadResult<QJsonValue> decoded = json::decodeValue(text);
    if (!decoded.ok())
        throw AccountReadError(("stored user is not JSON: " + decoded.error()).toStdString());
    // A stored JSON null means that nobody is signed in; any other value that is not an object is
    // an error.
    if (!decoded.hasValue() || decoded->isNull())
        return std::nullopt;
    if (!decoded->isObject())
        throw AccountReadError("stored user is not a JSON object");
    ReadResult<User> user = User::fromJson(decoded->toObject());
    if (!user.ok())
        throw AccountReadError(("stored user unreadable: " + user.error()).toStdString());
    return std::move(user).optional();
}

std::optional<QString> AccountManager::readToken() const
{
    const QString key = tokenKey(m_user->id);
    const QString token = KV::getSysString(key, true);
    if (!token.isEmpty())
        return token;
    const QString oldKey = oldTokenKey(m_user->id);
    // Separates a token that was never stored, which gives nothing, from one stored as an empty
    // text, which is returned empty and not moved.
    if (!KV::containsKey(oldKey))
        return std::nullopt;
    const QString old = KV::getSysString(oldKey);
    // The old entry is removed only after the encrypted write succeeded; otherwise it stays and
    // the move is tried at the next read.
    if (!old.isEmpty() && saveEncrypted(key, old))
        KV::removeSys(oldKey);
    return old;
}

bool AccountManager::saveUserInfo(const std::optional<User>& user) const
{
    // Writing no value bypasses saveEncrypted, so clearing the record at sign-out does not depend
    // on a loaded key.
    if (!user)
        return KV::saveSysString(kUserKey, std::nullopt);
    return saveEncrypted(kUserKey,
                         QString::fromUtf8(QJsonDocument(user->toJson()).toJson(QJsonDocument::Compact)));
}

bool AccountManager::saveToken(const std::optional<QString>& token) const
{
    // Without a user there is no id to form the key from, so nothing is written.
    if (!m_user)
        return false;
    if (!token)
        return KV::saveSysString(tokenKey(m_user->id), std::nullopt);
    return saveEncrypted(tokenKey(m_user->id), *token);
}

// Makes the identity visible to requests before anything is stored, so calls made between here and
// afterLogin already carry it. If either part is missing both are dropped, including those of an
// earlier sign-in.
bool AccountManager::onPreLogin(const std::optional<User>& user, const std::optional<QString>& token)
{
    m_user = user;
    m_token = token;
    if (m_user && m_token)
        return true;
    cancelLogin();
    return false;
}

// Touches memory only: what is in the store stays there, and no event is sent.
void AccountManager::cancelLogin()
{
    m_user.reset();
    m_token.reset();
}

// A user that cannot be stored ends the sign-in, while a token that cannot be stored is only
// logged and the session goes on with the one in memory.
bool AccountManager::afterLogin()
{
    if (!m_user || !saveUserInfo(m_user)) {
        qWarning() << "AccountManager: the signed-in user could not be stored";
        cancelLogin();
        return false;
    }
    if (!saveToken(m_token))
        qWarning() << "AccountManager: the login token could not be stored";
    // Comes before the event, so listeners run after the book manager was set up for the new user.
    BookManager::instance().init();
    notifyLogin();
    return true;
}

bool AccountManager::onLogout()
{
    if (m_user) {
        // The lock belongs to this user's keys: turn it off before they go out of scope.
        LocalAuthKit::saveSecurityType(-1);
    }
    UserApiConfigs::onLogout();
    m_token.reset();
    // Must come before m_user is reset: saveToken needs the id and would otherwise return without
    // clearing the stored token.
    saveToken(std::nullopt);

    SyncHooks::interrupt();
    m_user.reset();
    // The next use computes the sign from the signed-out device's switches,
    // never from the previous user's base currency.
    CurrencyHelper::forgetCommonCurrencySign();
    // Runs after the user is gone, so the book manager starts over in the signed-out state before
    // listeners are told.
    BookManager::instance().init();
    saveUserInfo(std::nullopt);
    notifyLogin();
    return true;
}

// Replaces the record of the user and leaves the token alone. Only a missing user gives false; a
// failed write is logged, and the new record still holds in memory.
bool AccountManager::updateInfo(const std::optional<User>& user, bool notify)
{
    if (!user)
        return false;
    m_user = user;
    if (!saveUserInfo(m_user))
        qWarning() << "AccountManager: the user record could not be stored";
    if (notify)
        notifyRefresh();
    return true;
}

// Shows the toast itself, so a caller only has to stop on false.
bool AccountManager::checkLogin(const std::optional<QString>& toastMsg) const
{
    if (isLogin())
        return true;
    toast(toastMsg.value_or(S::login_check_not()));
    return false;
}

// Sign-in and sign-out send the same event, and the value tells them apart, so m_user and m_token
// must be final before this call.
void AccountManager::notifyLogin() const
{
    EventBus::eventBus().sendEvent(kEventChange, isLogin());
}

void AccountManager::notifyRefresh() const
{
    EventBus::eventBus().sendEvent(kEventRefresh, isLogin());
}

// Clears memory only; a following init reads the stored account again.
void AccountManager::resetForTest()
{
    m_user.reset();
    m_token.reset();
}

} // namespace zv
