/*
 * Works out whether a new sign-in is needed from the account manager's state, asked afresh at each
 * call.
 */
#include "net/login_token_refresher.h"

#include "net/account_manager.h"

namespace zv {

bool LoginTokenRefresher::hasToken() const
{
    const std::optional<QString>& token = AccountManager::instance().token();
    return token && !token->isEmpty();
}

bool LoginTokenRefresher::needRefresh() const
{
    if (!AccountManager::instance().isLogin())
        return false;
    return !hasToken();
}

} // namespace zv
