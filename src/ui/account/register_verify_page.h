#pragma once

#include "ui/kit/base_page.h"

class QAbstractButton;
class QStackedWidget;

namespace zv {

class AccountTextField;
class ActivityIndicator;
class ProcessButton;
class RegisterVerifyState;

/// Proves the ownership of an account text with a verification code, in
/// one of three modes: 0 registration (then `RegisterInfoPage`), 1 find
/// password (then `SetPwdPage` mode 1), 3 bind an e-mail address (bound at
/// once for a user who already has an e-mail or phone, else `SetPwdPage`
/// mode 2). "Next step" shows once a code was sent; Enter in the code
/// field runs it. The page checks only the code's form; the service checks
/// the code with the request that follows, and its refusal shows on the
/// code field (from the next page through "account.code.refused", which
/// that page sends as it goes back here). The page closes when a user is
/// signed in ("account.change") and, in modes 1 and 3, after a password was
/// set ("account.setpwd.success").
class RegisterVerifyPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegisterVerifyPage)

public:
    RegisterVerifyPage(Key key, int mode, const QString& account = QString(), QWidget* parent = nullptr);

    RegisterVerifyState* state() const { return m_state; }
    AccountTextField* accountField() const { return m_account; }
    AccountTextField* codeField() const { return m_code; }
    QAbstractButton* getCodeButton() const { return m_getCode; }
    ActivityIndicator* codeSpinner() const { return m_spinner; }
    QAbstractButton* cannotGetCodeButton() const { return m_cannotGet; }
    ProcessButton* nextButton() const { return m_next; }
    QString title() const;

    /// "Get Verification Code".
    void requestCode();
    /// "Next step": checks the form (the code's by its digits), then goes on by mode.
    void next();

protected:
    EventHandlers initEventBus() override;

private:
    void updateState();
    void startBind(const QString& account, const QString& code);
    void showCodeRefusal(const QString& text);

    RegisterVerifyState* m_state = nullptr;
    QString m_title;
    AccountTextField* m_account = nullptr;
    AccountTextField* m_code = nullptr;
    QStackedWidget* m_codeAction = nullptr;
    QAbstractButton* m_getCode = nullptr;
    ActivityIndicator* m_spinner = nullptr;
    QAbstractButton* m_cannotGet = nullptr;
    ProcessButton* m_next = nullptr;
};

} // namespace zv
