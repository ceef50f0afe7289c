/*
 * Holds what the account page shows beyond the stored user: readiness, the name on display,
 * running unbind requests and an avatar not yet sent. Steps that alter the display emit changed();
 * the stored user itself lives in AccountManager and is replaced whole through updateInfo(). The
 * coroutines that write a reply back read the user id before waiting and compare it afterwards, so
 * a late reply does not land on another account.
 */
#include "ui/profile/account_info_state.h"

#include "core/toast.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "model/user.h"
#include "model/user_log.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/user_api.h"
#include "net/catcher/start_task.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>

namespace zv {

AccountInfoState::AccountInfoState(QObject* parent) : QObject(parent) {}

void AccountInfoState::setReady()
{
    m_ready = true;
    const auto& user = AccountManager::instance().user();
    if (!m_shownNickname && user)
        m_shownNickname = user->name.value_or(QString());
    emit changed();
}

// Leaves out the kind the user signed in with. A phone account without an e-mail address gives one
// row, e-mail with no value; an e-mail account without a phone gives none. A missing phone never
// gets a row, a missing address does.
QList<AccountBind> AccountInfoState::bindRows(const User& user)
{
    QList<AccountBind> rows;
    const int kind = user.platform.value_or(0);
    const bool hasPhone = user.phone && !user.phone->isEmpty();
    if (kind != User::kPlatformPhone && hasPhone)
        rows.append({User::kPlatformPhone, S::bind_phone(), user.phone});
    if (kind != User::kPlatformEmail) {
        const bool hasEmail = user.email && !user.email->isEmpty();
        rows.append({User::kPlatformEmail, S::bind_email(), hasEmail ? user.email : std::nullopt});
    }
    return rows;
}

AccountInfoState::NameChange AccountInfoState::takeNickname(const QString& typed)
{
    const auto& user = AccountManager::instance().user();
    // Compared with the stored name, not the shown one, so a name whose saving failed can be
    // entered and sent again.
    if (user && typed == user->name.value_or(QString()))
        return NameChange::Unchanged;
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        toast(S::nickname_input_hint());
        return NameChange::Blank;
    }
    m_shownNickname = trimmed;
    emit changed();
    return NameChange::Send;
}

QCoro::Task<void> AccountInfoState::saveName()
{
    const QString name = shownNickname();
    AccountManager& manager = AccountManager::instance();
    const QString uid = manager.userId();
    QJsonObject fields;
    fields.insert(QLatin1String("name"), name);
    // From here on only locals and the manager are used, since this object may be destroyed during
    // the wait.
    const APIResult result = co_await UserAPI().updateInfo(uid, fields);
    // The reply updates the stored user even when the page has gone meanwhile.
    if (result.isSuccess() && manager.user() && manager.userId() == uid) {
        User user = *manager.user();
        user.name = name;
        manager.updateInfo(user);
    }
}

QCoro::Task<void> AccountInfoState::unbind(int kind)
{
    if (m_unbinding.contains(kind))
        co_return;
    m_unbinding.insert(kind);
    emit changed();
    AccountManager& manager = AccountManager::instance();
    const QString uid = manager.userId();
    QPointer<AccountInfoState> self(this);
    const APIResult result = co_await AccountAPI().unbind(uid, kind);
    // Runs before the check of self: the reply belongs to the user, not to the page, so it is
    // stored even when the page has closed.
    if (result.isSuccess() && result.data.isValid() && manager.userId() == uid)
        manager.updateInfo(result.dataAs<User>());
    if (!self)
        co_return;
    m_unbinding.remove(kind);
    emit changed();
}

QCoro::Task<void> AccountInfoState::logout()
{
    AccountManager& manager = AccountManager::instance();
    co_await AccountAPI().logout(manager.userId());
    // Signing out locally never depends on the server having heard of it.
    manager.onLogout();
}

void AccountInfoState::commitAvatar()
{
    AccountManager& manager = AccountManager::instance();
    if (!manager.user() || !m_pendingAvatar || m_pendingAvatar->isEmpty())
        return;
    User user = *manager.user();
    if (user.avatar == m_pendingAvatar)
        return;
    const std::optional<QString> old = user.avatar;
    user.avatar = m_pendingAvatar;
    manager.updateInfo(user);
    // Started without waiting, since the page calls this from its destructor; the stored user is
    // already updated and does not depend on the reply.
    startTask(UserAPI().updateInfo(user.id, QJsonObject{{QStringLiteral("avatar"), *m_pendingAvatar}}));
    if (const DbResult<void> logged = UserLogDao().insert(UserLog::newAvatarLog(old, m_pendingAvatar));
        !logged)
        qWarning() << "zv.profile: the avatar change was not logged:" << logged.error();
    m_pendingAvatar.reset();
}

} // namespace zv
