/*
 * Routes the user to one of two confirmation pages and, once the account is deleted, removes its
 * local data. The clean-up has no early exit: the later steps run even when removing the records
 * failed.
 */
#include "ui/profile/account_deletion.h"

#include "core/kv.h"
#include "db/user_records_removal.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "ui/account/account_page_helpers.h"
#include "ui/kit/page_helpers.h"
#include "ui/profile/delete_account_by_auth.h"
#include "ui/profile/delete_account_by_pwd.h"

#include <QDebug>

namespace zv::AccountDeletion {

void openConfirmPage(QWidget* context)
{
    const auto& user = AccountManager::instance().user();
    // With nobody signed in, or no platform stored, the kind is 0, which leads to the
    // authorisation page.
    const int kind = user ? user->platform.value_or(0) : 0;
    if (kind == User::kPlatformPhone || kind == User::kPlatformEmail)
        gotoPage(context, BasePage::create<DeleteAccountByPwd>());
    else
        gotoPage(context, BasePage::create<DeleteAccountByAuth>());
}

void afterDeleteAccount(QWidget* page)
{
    // The account is gone from the service: nothing of it stays on the device either.
    if (const DbResult<void> removed = UserRecordsRemoval::removeAll(AccountManager::instance().userId());
        !removed)
        qWarning().noquote() << "The deleted account's records were not removed:" << removed.error();
    KV::saveSysString(QStringLiteral("login_account"), std::nullopt);
    // Comes after the removal above, which reads the user id from the manager that is signed out
    // here.
    AccountManager::instance().onLogout();
    closeAccountPage(page);
}

} // namespace zv::AccountDeletion
