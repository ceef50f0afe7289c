#pragma once

#include "ui/kit/base_page.h"

namespace zv {

class AccountTextField;
class ProcessButton;

/// The new password at the end of a verification: mode 1 sets it for a
/// forgotten password (`account/setpwd`), mode 2 binds the account to the
/// signed-in user with it (`account/bindaccount`); either success closes
/// the page and sends "account.setpwd.success". The verification page hands
/// over the account text and the typed code, which the service checks: when
/// it refuses the code the page goes back and sends "account.code.refused"
/// with the text for the code field. "Next step" is busy while the request
/// runs; Enter submits. The password leaves the page only as its digest.
class SetPwdPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetPwdPage)

public:
    static constexpr int kModeFindPassword = 1;
    static constexpr int kModeBind = 2;

    SetPwdPage(Key key, int mode, const QString& account, const QString& code, QWidget* parent = nullptr);

    AccountTextField* passwordField() const { return m_password; }
    ProcessButton* nextButton() const { return m_next; }
    bool isBusy() const { return m_busy; }

    /// "Next step".
    void next();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> submit(QString password);
    void setBusy(bool busy);

    int m_mode;
    QString m_account;
    QString m_code;
    bool m_busy = false;
    AccountTextField* m_password = nullptr;
    ProcessButton* m_next = nullptr;
};

} // namespace zv
