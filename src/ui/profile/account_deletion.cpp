#include "ui/profile/account_deletion.h"

#include "core/kv.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "ui/account/account_page_helpers.h"
#include "ui/kit/page_helpers.h"
#include "ui/profile/delete_account_by_auth.h"
#include "ui/profile/delete_account_by_pwd.h"

namespace zv::AccountDeletion {

void openConfirmPage(QWidget* context)
{
    const auto& user = AccountManager::instance().user();
    const int kind = user ? user->platform.value_or(0) : 0;
    if (kind == User::kPlatformPhone || kind == User::kPlatformEmail)
        gotoPage(context, BasePage::create<DeleteAccountByPwd>());
    else
        gotoPage(context, BasePage::create<DeleteAccountByAuth>());
}

void afterDeleteAccount(QWidget* page)
{
    KV::saveSysString(QStringLiteral("login_account"), std::nullopt);
    AccountManager::instance().onLogout();
    closeAccountPage(page);
}

} // namespace zv::AccountDeletion
