/*
 * Deletes a social-platform account in two waits: first for the platform's authorisation, then for
 * the server. The button calls startDelete(), which chooses by the user's platform; authorize()
 * obtains the user id and token and hands them to deleteAccount(). m_authorizing covers the first
 * wait and m_deleting the second, and startDelete() refuses to begin while either is set. Both
 * coroutines watch the page through a QPointer, because it can be destroyed while they are
 * suspended.
 */
#include "ui/profile/delete_account_by_auth.h"

#include "core/toast.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/social_sign_in_kit.h"
#include "net/catcher/start_task.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/profile/account_deletion.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

// A message from the caller is shown as it is; an empty one is replaced by the platform's name and
// the general cancel text.
void onThirdLoginFailed(const QString& message, const QString& platform)
{
    if (!message.isEmpty())
        toast(message);
    else
        toast(platform + QLatin1Char(' ') + S::auth_cancel_suffix());
}

} // namespace

DeleteAccountByAuth::DeleteAccountByAuth(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("DeleteAccountByAuth"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto& user = AccountManager::instance().user();
    // Without a user the page stays blank: m_delete remains null and m_tips empty, which is why
    // setDeleting() tests the pointer.
    if (!user) {
        layout->addStretch();
        return;
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.cardColor);
    setPalette(palette);
    layout->addWidget(new ZVAppBar({.title = S::cancel_account_title()}, this));
    auto* form = new QWidget(this);
    auto* body = new QVBoxLayout(form);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    const QString account = user->getAccount();
    m_tips = QStringList{S::cancel_account_auth_tips_1(), account, S::cancel_account_auth_tips_2(), account,
                         S::cancel_account_auth_tips_3()}
                 .join(QLatin1Char(' '));
    auto* tips = new QLabel(m_tips, this);
    tips->setObjectName(QStringLiteral("deleteAuthTips"));
    tips->setTextFormat(Qt::PlainText);
    tips->setWordWrap(true);
    applyTextStyle(tips, theme.bodySmall);
    body->addWidget(tips);
    m_delete = new ProcessButton(
        S::cancel_account_auth_confirm(), [this] { startDelete(); },
        ProcessButton::Options{.bgColor = theme.scheme.error, .textColor = theme.scheme.onError}, this);
    m_delete->setObjectName(QStringLiteral("deleteAuthConfirm"));
    // The text on the red is white in the light theme and black in the dark
    // one, a pair no colour mapping knows.
    new ThemeChangeWatcher(m_delete, [button = m_delete] {
        const ColorScheme& now = ThemeHelper::currentTheme().scheme;
        button->setColours(now.error, now.onError);
    });
    body->addWidget(m_delete);
    body->addStretch();
    // On a wide window the form keeps to a readable column: the red
    // button keeps a button's width.
    layout->addWidget(new ReadableColumn(form, ReadableColumn::kWidth, this), 1);
}

void DeleteAccountByAuth::setDeleting(bool deleting)
{
    m_deleting = deleting;
    if (m_delete)
        m_delete->setLoading(deleting);
}

void DeleteAccountByAuth::startDelete()
{
    // The user is looked up again at each tap, since the sign-in state can have changed after the
    // page was built.
    const auto& user = AccountManager::instance().user();
    if (!user || m_deleting || m_authorizing)
        return;
    const QString account = user->getAccount();
    switch (user->platform.value_or(0)) {
    case User::kPlatformWeChat:
        toast(S::only_ios_android_support_auth_prefix() + QLatin1Char(' ') + account + QLatin1Char(' ') +
              S::login());
        return;
    case User::kPlatformApple:
        toast(S::only_ios_support_auth_prefix() + QLatin1Char(' ') + account + QLatin1Char(' ') + S::login());
        return;
    case User::kPlatformWeibo:
        // A QCoro task runs at once up to its first real wait, so m_authorizing is already set
        // when the kit is being waited for, and a second tap is refused.
        startTask(authorize(User::kPlatformWeibo, S::platform_weibo()));
        return;
    case User::kPlatformQQ:
        startTask(authorize(User::kPlatformQQ, QStringLiteral("QQ")));
        return;
    default:
        return;
    }
}

// The name is taken by value so that the coroutine holds its own copy across the wait; a reference
// could outlive the caller's string.
QCoro::Task<void> DeleteAccountByAuth::authorize(int platform, QString platformName)
{
    SocialSignInKit& kit = SocialSignInKit::instance();
    if (!kit.isAvailable(platform)) {
        // No kit of that platform on this device: say so, send nothing.
        onThirdLoginFailed({}, platformName);
        co_return;
    }
    // Set only after the availability check, so that the early return above leaves no flag behind
    // to block later taps.
    m_authorizing = true;
    QPointer<DeleteAccountByAuth> self(this);
    const SocialSignInKit::Authorization auth = co_await kit.authorize(platform);
    // The page may be gone after the wait, so no member may be touched before this test.
    if (!self)
        co_return;
    // Clearing the flag here opens no gap: deleteAccount() sets m_deleting before its own first
    // wait, and no event is handled in between.
    m_authorizing = false;
    switch (auth.status) {
    case SocialSignInKit::Status::Authorized:
        // Nothing may use the page after this call, because it can be destroyed during the
        // server's reply as well.
        co_await deleteAccount(platform, auth.platformUserId, auth.accessToken);
        co_return;
    case SocialSignInKit::Status::Cancelled:
        // Weibo has its own text for a cancelled sign-in; any other platform passes an empty
        // message and gets its name with the general text.
        onThirdLoginFailed(platform == User::kPlatformWeibo ? S::auth_weibo_cancel() : QString(),
                           platformName);
        co_return;
    case SocialSignInKit::Status::Unavailable:
    case SocialSignInKit::Status::Failed:
        // The kit's error text is shown for QQ only. The other case, and a QQ error that is empty,
        // end in the general text.
        onThirdLoginFailed(platform == User::kPlatformQQ ? auth.error : QString(), platformName);
        co_return;
    }
}

// On success the flag and the loading button stay as they are while afterDeleteAccount() takes
// over. Only a failed reply resets them, so that the user can try again.
QCoro::Task<void> DeleteAccountByAuth::deleteAccount(int platform, QString platformUserId,
                                                     QString accessToken)
{
    setDeleting(true);
    QPointer<DeleteAccountByAuth> self(this);
    const APIResult result = co_await AccountAPI().deleteThirdAccount(platform, platformUserId, accessToken);
    if (!self)
        co_return;
    if (result.isSuccess()) {
        AccountDeletion::afterDeleteAccount(this);
        co_return;
    }
    setDeleting(false);
}

} // namespace zv
