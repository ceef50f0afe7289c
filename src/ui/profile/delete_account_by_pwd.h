#pragma once

#include "ui/kit/base_page.h"

namespace zv {

class AccountTextField;
class ProcessButton;

/// Deletes a phone or e-mail account after the user typed the password:
/// the button is enabled from four characters after trimming, and the
/// server receives only the digest of the trimmed password.
class DeleteAccountByPwd final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteAccountByPwd)

public:
    static constexpr int kMinPasswordLength = 4;

    explicit DeleteAccountByPwd(Key key, QWidget* parent = nullptr);

    AccountTextField* passwordField() const { return m_password; }
    ProcessButton* deleteButton() const { return m_delete; }
    bool isPasswordValid() const { return m_valid; }
    bool isDeleting() const { return m_deleting; }

    /// "Start Cancelation".
    void startDelete();

private:
    void verify();
    void setDeleting(bool deleting);
    QCoro::Task<void> deleteAccount(QString password);

    bool m_valid = false;
    bool m_deleting = false;
    AccountTextField* m_password = nullptr;
    ProcessButton* m_delete = nullptr;
};

} // namespace zv
