/*
 * Deletes an account after its password has been typed. Each change of the text runs verify(),
 * which records the result in m_valid and switches the button; startDelete() tests that flag again
 * before it starts deleteAccount(). The length check and the request both use the trimmed text, so
 * spaces at either end neither count nor reach the digest.
 */
#include "ui/profile/delete_account_by_pwd.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/password_digest.h"
#include "net/catcher/start_task.h"
#include "ui/account/account_text_field.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/profile/account_deletion.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

DeleteAccountByPwd::DeleteAccountByPwd(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("DeleteAccountByPwd"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().cardColor);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ZVAppBar({.title = S::cancel_account_title()}, this));
    auto* form = new QWidget(this);
    auto* body = new QVBoxLayout(form);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    m_password = new AccountTextField(S::input_password(), S::cancel_account_by_password(), this);
    m_password->setObjectName(QStringLiteral("deletePassword"));
    m_password->makePassword();
    body->addWidget(m_password);
    m_delete = new ProcessButton(
        S::cancel_account_confirm(), [this] { startDelete(); },
        ProcessButton::Options{.bgColor = QColor(AccountDeletion::kRedAccent),
                               .textColor = QColor(Qt::white)},
        this);
    m_delete->setObjectName(QStringLiteral("deleteConfirm"));
    // verify() runs only when the text changes, so the state for the empty field has to be set
    // here.
    m_delete->setEnabled(false);
    body->addWidget(m_delete);
    body->addStretch();
    // On a wide window the form keeps to a readable column: the red
    // button keeps a button's width.
    layout->addWidget(new ReadableColumn(form, ReadableColumn::kWidth, this), 1);
    // Connected after the button exists, because verify() uses it. With the page as context, the
    // connection ends together with the page.
    connect(m_password->edit(), &QLineEdit::textChanged, this, [this] { verify(); });
}

void DeleteAccountByPwd::verify()
{
    const bool valid = m_password->text().trimmed().size() >= kMinPasswordLength;
    // Most keystrokes leave the result as it was, and the button is touched only when it flips.
    if (valid == m_valid)
        return;
    m_valid = valid;
    m_delete->setEnabled(valid);
}

void DeleteAccountByPwd::setDeleting(bool deleting)
{
    m_deleting = deleting;
    m_delete->setLoading(deleting);
}

void DeleteAccountByPwd::startDelete()
{
    // Refuses a text that is too short and a second start while a reply is still awaited.
    if (!m_valid || m_deleting)
        return;
    startTask(deleteAccount(m_password->text().trimmed()));
}

// The password is taken by value, so the coroutine owns its copy for as long as it runs.
QCoro::Task<void> DeleteAccountByPwd::deleteAccount(QString password)
{
    setDeleting(true);
    QPointer<DeleteAccountByPwd> self(this);
    const APIResult result = co_await AccountAPI().deleteAccount(AccountManager::instance().userId(),
                                                                 PasswordDigest::of(password));
    // The page can be closed during the wait; after that neither the members nor the page itself
    // may be used.
    if (!self)
        co_return;
    if (result.isSuccess()) {
        AccountDeletion::afterDeleteAccount(this);
        co_return;
    }
    // Reached only on failure, and makes another try possible. After success the button keeps its
    // loading state, so no second request can start.
    setDeleting(false);
}

} // namespace zv
