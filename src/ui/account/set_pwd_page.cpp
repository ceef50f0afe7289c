/*
 * Takes a new password, checks it and sends it with the account text and code handed over at
 * construction. The button and Enter both lead to next(), which starts submit() unless a request
 * is running. submit() picks the request by mode and ends in one of three ways: success closes the
 * page, a refused code sends the user back, and other failures leave the page open for another
 * try. Other pages hear of the first two through the event bus.
 */
#include "ui/account/set_pwd_page.h"

#include "core/event_bus.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/code_refusal.h"
#include "net/api/password_digest.h"
#include "net/catcher/start_task.h"
#include "ui/account/account_form_rules.h"
#include "ui/account/account_page_helpers.h"
#include "ui/account/account_text_field.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zv {

SetPwdPage::SetPwdPage(Key key, int mode, const QString& account, const QString& code, QWidget* parent)
    : BasePage(key, parent), m_mode(mode), m_account(account), m_code(code)
{
    setObjectName(QStringLiteral("SetPwdPage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ZVAppBar({.title = S::set_pwd_title(), .withDivider = true}, this));
    // The builder fills m_password and m_next, which the connect below and setBusy use without a
    // null check, so it must have run by the time buildAccountBody returns.
    layout->addWidget(buildAccountBody(this, [this](QWidget* form, QVBoxLayout* column) {
        m_password = new AccountTextField(S::common_password(), S::input_password_hint_20(), form);
        m_password->setObjectName(QStringLiteral("setPwdPassword"));
        m_password->makePassword();
        column->addWidget(m_password);
        m_next = new ProcessButton(S::common_next(), [this] { next(); }, form);
        m_next->setObjectName(QStringLiteral("setPwdNext"));
        column->addWidget(m_next);
    }), 1);
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { next(); });
}

void SetPwdPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    // The zero timer moves the focus once control is back in the event loop, after the show has
    // been handled. With the edit as context the call is dropped if the edit is destroyed first.
    QTimer::singleShot(0, m_password->edit(), qOverload<>(&QWidget::setFocus));
}

void SetPwdPage::setBusy(bool busy)
{
    m_busy = busy;
    m_next->setLoading(busy);
}

void SetPwdPage::next()
{
    // Enter still arrives while the button is loading, so the guard has to be here and not only on
    // the button.
    if (m_busy)
        return;
    const auto refusal = AccountFormRules::checkPassword(m_password->text());
    m_password->setError(refusal);
    if (refusal)
        return;
    startTask(submit(m_password->text().trimmed()));
}

QCoro::Task<void> SetPwdPage::submit(QString password)
{
    setBusy(true);
    QPointer<SetPwdPage> self(this);
    // The error callback and this coroutine share the holder, so it stays valid whichever of them
    // ends first.
    auto refusal = std::make_shared<std::optional<QString>>();
    AbsRequest::ErrorCallback onError = CodeRefusal::keepIn(refusal);
    bool done = false;
    if (m_mode == kModeFindPassword) {
        const APIResult result =
            co_await AccountAPI().resetPassword(m_account, PasswordDigest::of(password), m_code, std::move(onError));
        done = result.isSuccess();
    } else {
        AccountManager& manager = AccountManager::instance();
        const APIResult result =
            co_await AccountAPI().bindAccount(manager.userId(), m_account, m_code, password, std::move(onError));
        // A bind counts as done only when the returned user record was also taken over by the
        // manager.
        done = result.isSuccess() && result.data.isValid() && manager.updateInfo(result.dataAs<User>());
    }
    // If the page has gone, no event is sent, though a bind may already have updated the user
    // record.
    if (!self)
        co_return;
    if (done) {
        closeAccountPage(this);
        EventBus::eventBus().sendEvent(QStringLiteral("account.setpwd.success"));
        co_return;
    }
    if (*refusal) {
        // The code is typed again on the verification page below, which shows why.
        EventBus::eventBus().sendEvent(QStringLiteral("account.code.refused"), **refusal);
        closeAccountPage(this);
        co_return;
    }
    // Only this path ends the busy state; the two above close the page, so its button stays busy
    // until then.
    setBusy(false);
}

} // namespace zv
