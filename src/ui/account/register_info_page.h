#pragma once

#include "ui/kit/base_page.h"

namespace zv {

class AccountTextField;
class AvatarChangeWidget;
class ProcessButton;

/// The last step of a registration: the avatar (a random one from the
/// start, another on a tap), the nickname (required, at most 32) and the
/// password (6 to 20). "Finish Registration" (or Enter in the password
/// field) sends `account/register` with the account and the typed code,
/// signs the new user in and closes; it is busy while the request runs.
/// When the service refuses the code the page goes back to the
/// verification page and sends "account.code.refused" with the text for
/// its code field.
class RegisterInfoPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegisterInfoPage)

public:
    static constexpr int kNicknameMaxLength = 32;

    RegisterInfoPage(Key key, const QString& account, const QString& code, QWidget* parent = nullptr);

    AvatarChangeWidget* avatarWidget() const { return m_avatarWidget; }
    AccountTextField* nicknameField() const { return m_nickname; }
    AccountTextField* passwordField() const { return m_password; }
    ProcessButton* doneButton() const { return m_done; }
    QString avatar() const { return m_avatar; }
    bool isBusy() const { return m_busy; }

    /// "Finish Registration".
    void submit();

protected:
    EventHandlers initEventBus() override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> registerAccount(QString nickname, QString password);
    void setBusy(bool busy);

    QString m_account;
    QString m_code;
    QString m_avatar;
    bool m_busy = false;
    AvatarChangeWidget* m_avatarWidget = nullptr;
    AccountTextField* m_nickname = nullptr;
    AccountTextField* m_password = nullptr;
    ProcessButton* m_done = nullptr;
};

} // namespace zv
