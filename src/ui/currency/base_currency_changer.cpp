/*
 * Switches the user's base currency in two steps: a confirmation, then a coroutine that asks the
 * server and touches local state only on success. The stored config and HomeState are written
 * before the refresh events go out, so listeners that read them find the new code. Dismissing the
 * loading dialog does not cancel the request: a success is still stored.
 */
#include "ui/currency/base_currency_changer.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/api/user_api.h"
#include "net/catcher/start_task.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/theme/theme_helper.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>

namespace zv {

void BaseCurrencyChanger::choose(QWidget* context, const QString& code)
{
    if (code.isEmpty() || code == HomeState::instance().baseCurrency())
        return;
    QPointer<QWidget> window(context ? context->window() : nullptr);
    DialogReactOptions options;
    options.confirmText = S::currency_base_change_confirm();
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    // The window may be gone by the time the user confirms; then nothing is sent.
    options.confirmCallback = [window, code] {
        if (window)
            startTask(change(window, code));
    };
    openDialogReact(context, S::common_tips(), S::currency_base_change_tips(), std::move(options));
}

QCoro::Task<bool> BaseCurrencyChanger::change(QWidget* context, QString code)
{
    auto dismissed = std::make_shared<bool>(false);
    QPointer<LoadingDialog> loading = showLoadingDialog(context, [dismissed] { *dismissed = true; });
    const QString userId = CoreHooks::userId ? CoreHooks::userId() : QString();
    QCoro::Task<APIResult> call = UserAPI().updateConfig(userId, QJsonObject{{QStringLiteral("basecur"), code}});
    const APIResult result = co_await std::move(call);
    const bool ok = result.isSuccess();
    if (ok) {
        UserApiConfigs::updateBaseCurrency(code);
        HomeState::instance().setBaseCurrency(code);
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_local"));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    }
    // The user may have dismissed the dialog, or it may have been destroyed, while the request
    // ran.
    if (!*dismissed && loading && !loading->isClosed())
        loading->close();
    co_return ok;
}

} // namespace zv
