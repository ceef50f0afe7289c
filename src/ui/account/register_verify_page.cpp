/*
 * Verifies an account by a code for three flows: registration, password recovery and binding.
 * RegisterVerifyState requests the code and binds the account, and its signals drive the code
 * field, the spinner and the Next button. next() checks both fields and then, by mode, opens the
 * following page or binds at once. Following pages lie on top of this one, so a code refused later
 * comes back here as an event and is shown in the code field. Sign-in closes the page, as does a
 * password set during recovery or binding.
 */
#include "ui/account/register_verify_page.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/account/account_form_rules.h"
#include "ui/account/account_page_helpers.h"
#include "ui/account/account_text_field.h"
#include "ui/account/location_widget.h"
#include "ui/account/register_info_page.h"
#include "ui/account/register_verify_state.h"
#include "ui/account/set_pwd_page.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv {

namespace {

// Registration is the default, so a mode without a case of its own gets the registration title.
QString titleOf(int mode)
{
    switch (mode) {
    case RegisterVerifyState::kModeFindPassword:
        return S::find_password();
    case RegisterVerifyState::kModeBindEmail:
        return S::bind_email();
    default:
        return S::register_account();
    }
}

} // namespace

RegisterVerifyPage::RegisterVerifyPage(Key key, int mode, const QString& account, QWidget* parent)
    : BasePage(key, parent), m_state(new RegisterVerifyState(mode, this)), m_title(titleOf(mode))
{
    setObjectName(QStringLiteral("RegisterVerifyPage"));
    QVBoxLayout* layout = buildAccountPageColumn(this);
    layout->addWidget(new ZVAppBar({.title = m_title, .backgroundColor = ThemeHelper::currentTheme().cardColor}, this));
    layout->addWidget(buildAccountBody(this, [this, mode, account](QWidget* form, QVBoxLayout* column) {
        if (mode == RegisterVerifyState::kModeRegister)
            column->addWidget(buildWelcomeLine(form));
        column->addWidget(new LocationWidget(form));
        // Recovery labels the field as phone or e-mail; registration and binding ask for an
        // e-mail.
        const bool email = mode != RegisterVerifyState::kModeFindPassword;
        m_account = new AccountTextField(email ? S::email() : S::login_phone_or_email(), QString(), form);
        m_account->setObjectName(QStringLiteral("verifyAccount"));
        m_account->edit()->setText(account);
        column->addWidget(m_account);

        m_code = new AccountTextField(S::verify_code_label(), QString(), form);
        m_code->setObjectName(QStringLiteral("verifyCode"));
        m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
        // The stack swaps the request button for a spinner in the same place, so the field's
        // layout does not shift while a code is requested.
        m_codeAction = new QStackedWidget(m_code->edit());
        auto* getCode = buildTextButton(S::login_get_verify_code(), m_codeAction);
        getCode->setObjectName(QStringLiteral("verifyGetCode"));
        connect(getCode, &QPushButton::clicked, this, [this] { requestCode(); });
        m_getCode = getCode;
        auto* spinnerBox = new QWidget(m_codeAction);
        auto* spinnerRow = new QHBoxLayout(spinnerBox);
        spinnerRow->setContentsMargins(0, 0, 8, 0);
        m_spinner = new ActivityIndicator(24, QColor(), spinnerBox);
        spinnerRow->addStretch(1);
        spinnerRow->addWidget(m_spinner);
        // The order of these two calls fixes the indexes updateState() relies on: 0 for the
        // button, 1 for the spinner.
        m_codeAction->addWidget(getCode);
        m_codeAction->addWidget(spinnerBox);
        // The action sits inside the field's right end.
        auto* inside = new QHBoxLayout(m_code->edit());
        inside->setContentsMargins(0, 0, 2, 0);
        inside->addStretch(1);
        inside->addWidget(m_codeAction);
        // Keeps typed text clear of the button laid over the field. A button hint of 90 gives a
        // right margin of 94: the width, the layout's 2 and 2 more.
        m_code->edit()->setTextMargins(0, 0, getCode->sizeHint().width() + 4, 0);
        column->addWidget(m_code);

        auto* cannotRow = new QHBoxLayout;
        cannotRow->addStretch(1);
        auto* cannot = buildTextButton(S::login_cannot_get_verify_code(), form);
        cannot->setObjectName(QStringLiteral("verifyCannotGet"));
        QFont underlined = cannot->font();
        underlined.setUnderline(true);
        cannot->setFont(underlined);
        connect(cannot, &QPushButton::clicked, this, [this] {
            // Focus is taken from the current field before the dialog opens.
            if (QWidget* focused = focusWidget())
                focused->clearFocus();
            openDialogReact(this, S::common_tips(), S::login_cannot_get_verify_code_weixin(),
                            {.confirmText = S::common_i_see(), .withCancel = false});
        });
        m_cannotGet = cannot;
        cannotRow->addWidget(cannot);
        column->addLayout(cannotRow);

        m_next = new ProcessButton(S::common_next(), [this] { next(); }, form);
        m_next->setObjectName(QStringLiteral("verifyNext"));
        column->addWidget(m_next);
    }), 1);

    connect(m_code->edit(), &QLineEdit::returnPressed, this, [this] { next(); });
    connect(m_state, &RegisterVerifyState::changed, this, [this] { updateState(); });
    // Once a code has been sent, the next thing to type is the code, so the cursor moves there.
    connect(m_state, &RegisterVerifyState::codeSent, this, [this] { m_code->edit()->setFocus(); });
    connect(m_state, &RegisterVerifyState::codeRefused, this, [this](const QString& text) { showCodeRefusal(text); });
    // Brings the widgets in line with the state before its first signal; it needs the stack and
    // the Next button created above.
    updateState();
}

QString RegisterVerifyPage::title() const
{
    return m_title;
}

BasePage::EventHandlers RegisterVerifyPage::initEventBus()
{
    EventHandlers handlers{closeOnSignIn(this)};
    // The password page of recovery and of binding sits on this page until it succeeds.
    if (m_state->mode() != RegisterVerifyState::kModeRegister)
        handlers.append(qMakePair(QStringLiteral("account.setpwd.success"),
                                  EventBus::Callback([this](const QVariant&) { closeAccountPage(this); })));
    // The page that sent the code went back here: the service's refusal belongs to the code field.
    handlers.append(qMakePair(QStringLiteral("account.code.refused"),
                              EventBus::Callback([this](const QVariant& text) { showCodeRefusal(text.toString()); })));
    return handlers;
}

void RegisterVerifyPage::updateState()
{
    // Runs on each change of the state and derives the three settings afresh, so the order of
    // changes does not matter.
    m_codeAction->setCurrentIndex(m_state->isRequesting() ? 1 : 0);
    m_next->setVisible(m_state->hasCodeSent());
    m_next->setLoading(m_state->isBinding());
}

void RegisterVerifyPage::requestCode()
{
    // The text goes over as typed; its checks and the sending are left to the state, which answers
    // through its signals.
    startTask(m_state->requestCode(m_account->text()));
}

void RegisterVerifyPage::next()
{
    // Enter in the code field also lands here, without going through the button, so a running
    // binding has to be checked for separately.
    if (m_state->isBinding())
        return;
    const auto accountRefusal = AccountFormRules::checkAccount(m_account->text());
    const auto codeRefusal = RegisterVerifyState::checkCodeForm(m_code->text());
    // Both fields get their result before the return, so a bad account and a bad code are shown at
    // the same time.
    m_account->setError(accountRefusal);
    m_code->setError(codeRefusal);
    if (accountRefusal || codeRefusal)
        return;
    const QString account = m_account->text().trimmed();
    const QString code = m_code->text().trimmed();
    // Recovery and registration carry the account and code on to their next page, where they are
    // used. Binding leaves the switch, because its next step depends on the signed-in user.
    switch (m_state->mode()) {
    case RegisterVerifyState::kModeFindPassword:
        gotoPage(this, BasePage::create<SetPwdPage>(SetPwdPage::kModeFindPassword, account, code));
        return;
    case RegisterVerifyState::kModeRegister:
        gotoPage(this, BasePage::create<RegisterInfoPage>(account, code));
        return;
    default:
        break;
    }
    const std::optional<User>& user = AccountManager::instance().user();
    // An empty string counts as missing. A user with an empty e-mail and no phone has no account
    // yet and goes to the password page; one with a phone number binds directly.
    const bool hasAccount = user && ((user->email && !user->email->isEmpty()) || (user->phone && !user->phone->isEmpty()));
    if (hasAccount) {
        startBind(account, code);
        return;
    }
    // The bound account needs a password of its own: the password page binds
    // it. This page stays below it, for a code the service refuses.
    gotoPage(this, BasePage::create<SetPwdPage>(SetPwdPage::kModeBind, account, code));
}

// Reached from the state's codeRefused signal and from the "account.code.refused" event. The old
// code is selected so that typing replaces it.
void RegisterVerifyPage::showCodeRefusal(const QString& text)
{
    m_code->setError(text);
    m_code->edit()->setFocus();
    m_code->edit()->selectAll();
}

void RegisterVerifyPage::startBind(const QString& account, const QString& code)
{
    QPointer<RegisterVerifyPage> self(this);
    // The lambda captures nothing and takes its values as parameters: they are copied into the
    // coroutine, whereas captures would be lost with the temporary lambda at the end of this
    // statement.
    startTask([](QPointer<RegisterVerifyPage> page, RegisterVerifyState* state, QString account,
                 QString code) -> QCoro::Task<void> {
        const bool bound = co_await state->bindAccount(account, code);
        // The page may have been destroyed during the await, hence the check of the guarded
        // pointer. A failed binding leaves the page open with its input.
        if (bound && page)
            closeAccountPage(page);
    }(self, m_state, account, code));
}

} // namespace zv
