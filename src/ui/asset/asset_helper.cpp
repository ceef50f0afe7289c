/*
 * Runs the deletion of an asset and opens pages by asset type. Deletion passes from dialog
 * callbacks into coroutines: showDeleteConfirmDialog starts doDeleteCheck, which goes on to
 * doDelete directly or through a second warning, and doDelete awaits afterDelete once the server
 * has accepted. The steps share no object state; the context, the asset and the success callback
 * are handed from one to the next. The context travels as a QPointer because its widget can be
 * destroyed while a dialog is open or a reply is awaited.
 */
#include "ui/asset/asset_helper.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "db/asset_deletion.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "model/asset_delete_check.h"
#include "model/user_log.h"
#include "net/account_manager.h"
#include "net/api/asset_api.h"
#include "net/catcher/start_task.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/stepwise_run.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>

namespace zv {

namespace {

// Both warnings of the flow use these options, so they look alike and differ in what confirming
// starts.
DialogReactOptions dangerOptions(std::function<void()> onConfirm)
{
    DialogReactOptions options;
    options.confirmText = S::asset_delete_confirm();
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    options.confirmCallback = std::move(onConfirm);
    return options;
}

void openWithAsset(QWidget* context, const QString& pageName, const Asset& asset)
{
    NamedPages::open(context, pageName, {{QStringLiteral("asset"), QVariant::fromValue(asset)}});
}

} // namespace

void AssetHelper::deleteAsset(QWidget* context, const Asset& asset, std::function<void()> successCallback)
{
    showDeleteConfirmDialog(context, asset, std::move(successCallback));
}

void AssetHelper::showDeleteConfirmDialog(QWidget* context, const Asset& asset,
                                          std::function<void()> successCallback)
{
    if (!AccountManager::instance().checkLogin())
        return;
    QPointer<QWidget> guard(context);
    openDialogReact(context, S::asset_delete_title2(), S::asset_delete_msg(),
                    dangerOptions([guard, asset, successCallback] {
                        if (!guard)
                            return;
                        showConfirmCodeDialog(guard, [guard, asset, successCallback] {
                            startTask(doDeleteCheck(guard, asset, successCallback));
                        });
                    }));
}

QString AssetHelper::deleteCheckMessage(int installCount, int repeatCount)
{
    // The pieces each carry their own separators at their edges (a Chinese
    // piece ends with "，" and the closing one starts with it; the English
    // ones start and end with blanks): where two meet, one separator stays.
    QString message = S::asset_delete_check_msg_1();
    // Drops a piece's first character when it equals the message's last one and is a blank or
    // punctuation. After a message ending in a blank, " 3 " is added as "3 ", leaving one blank
    // between them. Unequal neighbours, such as a comma and a blank, both stay.
    const auto append = [&message](const QString& piece) {
        const bool doubled = !message.isEmpty() && !piece.isEmpty() && message.back() == piece.front() &&
                             (piece.front().isSpace() || piece.front().isPunct());
        message += doubled ? piece.mid(1) : piece;
    };
    // A count of zero leaves out its number and its text together: with 2 and 0 the message has
    // the installment part and goes straight to the closing piece.
    if (installCount > 0) {
        append(QStringLiteral(" %1 ").arg(installCount));
        append(S::asset_delete_check_msg_2());
    }
    if (repeatCount > 0) {
        append(QStringLiteral(" %1 ").arg(repeatCount));
        append(S::asset_delete_check_msg_3());
    }
    append(S::asset_delete_check_msg_4());
    return message;
}

// The arguments are taken by value because the coroutine can outlive the dialog callback that
// started it; references to that callback's captures could dangle after the first suspension.
QCoro::Task<void> AssetHelper::doDeleteCheck(QPointer<QWidget> context, Asset asset,
                                             std::function<void()> successCallback)
{
    if (!asset.isDebtLoan()) {
        const QString userId = AccountManager::instance().userId();
        auto task = AssetAPI().deleteCheck(userId, asset.assetId);
        const APIResult result = co_await std::move(task);
        // A successful reply whose data is not an AssetDeleteCheck ends the flow too, so
        // unreadable counts are not taken for zero.
        if (!result.isSuccess() || !result.data.canConvert<AssetDeleteCheck>()) {
            qDebug() << "asset deletion: the check of" << asset.assetId << "ended the flow, code"
                     << result.ec.value_or(-1);
            co_return;
        }
        if (!context)
            co_return;
        const auto check = result.dataAs<AssetDeleteCheck>();
        // One count above zero is enough for the second warning. This coroutine then ends, and
        // confirming starts doDelete as a new task.
        if (check.installcount > 0 || check.repeatcount > 0) {
            openDialogReact(context, S::asset_delete_check_title(),
                            deleteCheckMessage(check.installcount, check.repeatcount),
                            dangerOptions([context, asset, successCallback] {
                                startTask(doDelete(context, asset, successCallback));
                            }));
            co_return;
        }
    }
    // Reached by debts and loans, which skip the check, and by assets with both counts at zero.
    auto deletion = doDelete(context, asset, successCallback);
    co_await std::move(deletion);
}

QCoro::Task<void> AssetHelper::doDelete(QPointer<QWidget> context, Asset asset,
                                        std::function<void()> successCallback)
{
    if (!context)
        co_return;
    // The busy dialog cannot be dismissed; the pointer also says whether it
    // is still up when the answer comes.
    QPointer<LoadingDialog> busy = showLoadingDialog(context, {}, false);
    // Read once before the request and handed on to afterDelete, so the local deletion uses the
    // same user as the server's, even if the signed-in account changes meanwhile.
    const QString userId = AccountManager::instance().userId();
    auto task = AssetAPI().deleteAsset(userId, asset.assetId);
    const APIResult result = co_await std::move(task);
    if (!result.isSuccess()) {
        if (busy && !busy->isClosed())
            busy->close();
        co_return;
    }
    // The busy dialog stays up over the local part, which can take seconds.
    auto local = afterDelete(userId, asset, busy);
    co_await std::move(local);
    if (busy && !busy->isClosed())
        busy->close();
    // Runs after a failed local deletion as well, because the server's acceptance is what counts
    // here. The context is tested again since it may have gone during the awaits.
    if (context && successCallback)
        successCallback();
}

QCoro::Task<void> AssetHelper::afterDelete(QString userId, Asset asset, QPointer<LoadingDialog> busy)
{
    // A log entry that cannot be written is reported but does not stop the flow: the server has
    // already deleted the asset.
    if (const DbResult<void> logged = UserLogDao().insert(UserLog::newDeleteAssetLog(asset)); !logged)
        qWarning().noquote() << "asset deletion: the user log entry was not written:" << logged.error();
    // An account can hold most of the book: its bills go in steps of one
    // transaction, the window painting and showing the progress between
    // them. Closing the app meanwhile rolls the whole deletion back.
    AssetDeletion deletion(userId, asset.assetId);
    DbResult<void> done = deletion.begin();
    // Named apart from the co_await: GCC 12 destroyed the lambda made inside
    // it twice, releasing the dialog's weak reference once too often.
    const auto showProgress = [busy](int percent) {
        // The dialog may disappear between two steps; the deletion then goes on without showing
        // its progress.
        if (busy)
            busy->setText(S::local_records_progress().arg(percent));
    };
    // When begin fails the steps are skipped and done keeps that error, so the check below handles
    // both kinds of failure.
    if (done)
        done = co_await runStepwise(deletion, showProgress);
    if (!done) {
        // The server has deleted it: the next list from the server drops it here too.
        qWarning().noquote() << "asset deletion: the local rows of" << asset.assetId
                             << "were not changed:" << done.error();
        toastError(S::asset_delete_local_failed());
    }
    // The events are sent after a local failure too. The last one carries the asset itself, so
    // listeners need not look up a row that may be gone.
    EventBus& bus = EventBus::eventBus();
    bus.sendEvent(QStringLiteral("bill.main_refresh_local"));
    bus.sendEvent(QStringLiteral("asset.refresh_local"));
    bus.sendEvent(QStringLiteral("asset.delete"), QVariant::fromValue(asset));
}

void AssetHelper::gotoEdit(QWidget* context, const Asset& asset)
{
    switch (asset.type) {
    case Asset::kTypeCash:
    case Asset::kTypeCredit:
    case Asset::kTypeRecharge:
    case Asset::kTypeInvest:
        openWithAsset(context, PageNames::kSubmitAssetCommon, asset);
        break;
    case Asset::kTypeDebtLoan:
        openWithAsset(context, PageNames::kSubmitLoan, asset);
        break;
    default:
        break;
    }
}

void AssetHelper::gotoDetails(QWidget* context, const Asset& asset)
{
    switch (asset.type) {
    case Asset::kTypeCredit:
        openWithAsset(context, PageNames::kCreditAssetDetail, asset);
        break;
    // Type 6 shares the debt page here, although gotoEdit opens nothing for it.
    case Asset::kTypeDebtLoan:
    case 6:
        openWithAsset(context, PageNames::kDebtAssetDetail, asset);
        break;
    case Asset::kTypeCash:
    case Asset::kTypeRecharge:
    case Asset::kTypeInvest:
        openWithAsset(context, PageNames::kCommonAssetDetail, asset);
        break;
    default:
        toast(S::not_support());
        break;
    }
}

void AssetHelper::installListActions()
{
    AssetListPage::gotoDetails = &AssetHelper::gotoDetails;
    AssetListPage::gotoEdit = &AssetHelper::gotoEdit;
    // A lambda is needed because deleteAsset is a non-static member with a third parameter. The
    // temporary helper may die at once: the callbacks of the flow capture no pointer to it.
    AssetListPage::deleteAsset = [](QWidget* context, const Asset& asset) { AssetHelper().deleteAsset(context, asset); };
}

} // namespace zv
