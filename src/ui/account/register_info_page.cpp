/*
 * Collects avatar, nickname and password for a new account, registers it and signs the user in.
 * submit() checks the fields and starts registerAccount(), which combines them with the account
 * and code handed over by the verification page. A refused code goes back to that page through the
 * event bus, other failures leave this page open for another try, and success hands the user to
 * AccountManager. m_busy spans the request and blocks a second one.
 */
#include "ui/account/register_info_page.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "core/event_bus.h"
#include "net/api/account_api.h"
#include "net/api/code_refusal.h"
#include "net/api/register_form.h"
#include "net/catcher/start_task.h"
#include "net/login_data.h"
#include "ui/account/account_form_rules.h"
#include "ui/account/account_page_helpers.h"
#include "ui/account/account_text_field.h"
#include "ui/account/avatar/avatar_change_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zv {

RegisterInfoPage::RegisterInfoPage(Key key, const QString& account, const QString& code, QWidget* parent)
    : BasePage(key, parent), m_account(account.trimmed()), m_code(code.trimmed())
{
    setObjectName(QStringLiteral("RegisterInfoPage"));
    QVBoxLayout* layout = buildAccountPageColumn(this);
    layout->addWidget(new ZVAppBar({.title = S::register_set_info(),
                                    .closeIcon = KitIcon::Kind::Close,
                                    .backgroundColor = ThemeHelper::currentTheme().cardColor},
                                   this));
    // The builder fills in the member pointers, so it has to have run before the connects below,
    // which dereference the two fields.
    layout->addWidget(buildAccountBody(this, [this](QWidget* form, QVBoxLayout* column) {
        // The chosen avatar reaches the page through onChanged; m_avatar stays empty until the
        // widget reports one.
        m_avatarWidget = new AvatarChangeWidget({.showChangeButtons = false,
                                                 .startCollapsed = false,
                                                 .confirmRandom = false,
                                                 .onChanged = [this](const QString& a) { m_avatar = a; }},
                                                form);
        column->addWidget(m_avatarWidget, 0, Qt::AlignHCenter);
        m_nickname = new AccountTextField(S::nickname(), S::nickname_input_hint(), form);
        m_nickname->setObjectName(QStringLiteral("registerNickname"));
        m_nickname->edit()->setMaxLength(kNicknameMaxLength);
        column->addWidget(m_nickname);
        m_password = new AccountTextField(S::common_password(), S::input_password_hint_20(), form);
        m_password->setObjectName(QStringLiteral("registerPassword"));
        m_password->makePassword();
        column->addWidget(m_password);
        m_done = new ProcessButton(S::register_done(), [this] { submit(); }, form);
        m_done->setObjectName(QStringLiteral("registerDone"));
        column->addWidget(m_done);
    }), 1);
    connect(m_nickname->edit(), &QLineEdit::returnPressed, this, [this] { m_password->edit()->setFocus(); });
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
}

BasePage::EventHandlers RegisterInfoPage::initEventBus()
{
    return {closeOnSignIn(this)};
}

void RegisterInfoPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    // Posted to the event loop, so the focus is set after the show event has been handled. The
    // field is the timer's context, which drops the call if the field is destroyed first.
    QTimer::singleShot(0, m_nickname->edit(), qOverload<>(&QWidget::setFocus));
}

void RegisterInfoPage::setBusy(bool busy)
{
    m_busy = busy;
    m_done->setLoading(busy);
}

void RegisterInfoPage::submit()
{
    // Enter in the password field comes here without passing through the button, so the button's
    // loading state alone would not stop a second request.
    if (m_busy)
        return;
    // A nickname of blanks counts as empty, matching the trimmed text that is sent.
    const std::optional<QString> nicknameRefusal =
        m_nickname->text().trimmed().isEmpty() ? std::optional<QString>(S::nickname_input_hint()) : std::nullopt;
    const auto passwordRefusal = AccountFormRules::checkPassword(m_password->text());
    // Both results are handed over before returning, so two bad fields are reported together and a
    // field that passed receives nullopt.
    m_nickname->setError(nicknameRefusal);
    m_password->setError(passwordRefusal);
    if (nicknameRefusal || passwordRefusal)
        return;
    // The password is trimmed here as it is in LoginState::login(), so blanks typed around it make
    // no difference at either place.
    startTask(registerAccount(m_nickname->text().trimmed(), m_password->text().trimmed()));
}

QCoro::Task<void> RegisterInfoPage::registerAccount(QString nickname, QString password)
{
    setBusy(true);
    QPointer<RegisterInfoPage> self(this);
    RegisterForm form;
    form.name = nickname;
    form.gender = 1;
    form.password = PasswordDigest::of(password);
    form.code = m_code;
    form.account = m_account;
    // An empty avatar goes into the form as nullopt and not as an empty string.
    form.avatar = m_avatar.isEmpty() ? std::nullopt : std::optional<QString>(m_avatar);
    // Copied into the coroutine, because the page and its m_account may be gone once the request
    // returns.
    const QString account = m_account;
    // Shared with the error callback, which fills it while the request runs; after the await it
    // tells a refused code from other failures.
    auto refusal = std::make_shared<std::optional<QString>>();
    AbsRequest::ErrorCallback onError = CodeRefusal::keepIn(refusal);
    const APIResult result = co_await AccountAPI().registerAccount(form, std::move(onError));
    if (!result.isSuccess()) {
        if (!self)
            co_return;
        if (*refusal) {
            // The code is typed again on the verification page below, which shows why.
            EventBus::eventBus().sendEvent(QStringLiteral("account.code.refused"), **refusal);
            closeAccountPage(self);
            co_return;
        }
        self->setBusy(false);
        co_return;
    }
    const LoginData login = result.dataAs<LoginData>();
    AccountManager& manager = AccountManager::instance();
    // This part does not touch the page, so a sign-in still completes when the page was destroyed
    // during the request.
    if (manager.onPreLogin(login.user, login.token))
        manager.afterLogin(); // sends "account.change": every page of the flow closes
    AccountFormRules::recordAccount(account);
    // Covers the case where onPreLogin() returned false and no event closed the page. The pointer
    // is null if the page has been destroyed by now.
    if (self)
        closeAccountPage(self);
}

} // namespace zv
