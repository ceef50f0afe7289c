#pragma once

#include "ui/kit/base_page.h"

class QAbstractButton;

namespace zv {

class AccountTextField;
class LocationWidget;
class LoginState;
class ProcessButton;

/// The sign-in page: the region field, the account (filled from the last
/// sign-in) and the password, "Start Login" (busy while the sign-in runs;
/// Enter in the password field starts it too), password recovery and
/// registration, and the other platforms' buttons, which only explain that
/// this version signs in by phone or e-mail. It closes once a user is
/// signed in ("account.change"), whichever page signed the user in.
class LoginPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginPage)

public:
    explicit LoginPage(Key key, QWidget* parent = nullptr);

    /// Makes `LoginPage` the page opened by its name.
    static void registerPage();

    AccountTextField* accountField() const { return m_account; }
    AccountTextField* passwordField() const { return m_password; }
    ProcessButton* loginButton() const { return m_login; }
    QAbstractButton* forgetButton() const { return m_forget; }
    QAbstractButton* registerButton() const { return m_register; }
    /// WeChat, QQ and Weibo, in this order.
    QList<QAbstractButton*> socialButtons() const { return m_social; }
    LocationWidget* locationWidget() const { return m_location; }
    LoginState* state() const { return m_state; }

    /// Checks the form and starts the sign-in (the button and Enter).
    void submit();

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSocialRow(QWidget* parent);
    void openVerify(int mode);

    LoginState* m_state = nullptr;
    LocationWidget* m_location = nullptr;
    AccountTextField* m_account = nullptr;
    AccountTextField* m_password = nullptr;
    ProcessButton* m_login = nullptr;
    QAbstractButton* m_forget = nullptr;
    QAbstractButton* m_register = nullptr;
    QList<QAbstractButton*> m_social;
    bool m_guessed = false;
};

} // namespace zv
