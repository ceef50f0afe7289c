/*
 * Carries out edit and delete requests for a shown bill. An edit passes its gate and then opens
 * the page chosen by the bill's type. A delete passes its own gate and a confirmation dialog,
 * whose callback runs the deletion. The writes share one transaction, and only after its commit
 * are the balance outcome announced, the push asked for and the event sent, so a failed write
 * reaches no listener.
 */
#include "ui/bill/bill_handler.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "db/asset_data_helper.h"
#include "db/bill_balance_step.h"
#include "db/bill_dao.h"
#include "db/db_transaction.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

// The target page finds its bill under the key "bill", so both editors opened this way depend on
// that spelling.
void openWithBill(QWidget* context, const QString& pageName, const Bill& bill)
{
    NamedPages::open(context, pageName, {{QStringLiteral("bill"), QVariant::fromValue(bill)}});
}

/// The deletion's writes in one transaction; the outcome to announce.
DbResult<AssetDataHelper::Outcome> writeDeletion(const Bill& bill)
{
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    DbTransaction transaction(db.value());
    if (const DbResult<void> begun = transaction.begun(); !begun)
        return DbError{begun.error()};
    const DbResult<bool> written = BillDao().update(bill);
    if (!written)
        return DbError{written.error()};
    // The update can succeed as a call and still report false; that counts as a failure too, so
    // balance effects are not undone for a row that was not marked deleted.
    if (!written.value())
        return DbError{QStringLiteral("the bill row was not written")};
    // Runs inside the open transaction, so the status write and the balance changes are committed
    // together. The outcome is only returned here, since nothing may be announced before the
    // commit.
    DbResult<AssetDataHelper::Outcome> outcome = AssetDataHelper::deleteSingleBillWrites(bill);
    if (!outcome)
        return outcome;
    if (const DbResult<void> committed = transaction.commit(); !committed)
        return DbError{committed.error()};
    return outcome;
}

} // namespace

bool BillHandler::beforeEdit(const Bill& bill)
{
    if (Bill::isOtherUserBill(&bill)) {
        toast(S::error_can_not_option_other_bill());
        return false;
    }
    if (bill.type == Bill::kBaoxiaoRecord) {
        toast(S::error_can_not_delete_ed_baoxiao());
        return false;
    }
    // Checked before the type switch, so such a bill is refused even when its type has an editor.
    if (bill.hasBaoxiaoedOld()) {
        toast(S::bill_edit_old_baoxiao_refused());
        return false;
    }
    switch (bill.type) {
    case Bill::kDebtReceive:
    case Bill::kDebtRepay:
    case Bill::kDebtInterestOut:
    case Bill::kDebtInterestIn:
        toast(S::zhaiwu_can_not_edit());
        return false;
    default:
        return true;
    }
}

bool BillHandler::onEditBill(QWidget* context, const Bill& bill)
{
    if (!beforeEdit(bill))
        return false;
    switch (bill.type) {
    case Bill::kSpend:
    case Bill::kIncome:
    case Bill::kTransfer:
    case Bill::kCreditRepay:
    case Bill::kBaoxiao:
        SubmitBillPage::open(context, std::nullopt, bill);
        break;
    // Borrowing and lending pass the gate above, unlike the four other debt types, which it
    // refuses.
    case Bill::kDebtBorrow:
    case Bill::kDebtLend:
        openWithBill(context, PageNames::kAppendDebt, bill);
        break;
    case Bill::kRefund:
        openWithBill(context, PageNames::kRefundSubmit, bill);
        break;
    default:
        break;
    }
    return true;
}

bool BillHandler::beforeDelete(const Bill& bill)
{
    if (Bill::isOtherUserBill(&bill)) {
        toast(S::error_can_not_option_other_bill());
        return false;
    }
    return true;
}

QString BillHandler::deleteMessage(const Bill& bill)
{
    // Tested before refunds, so a bill that has both gets the reimbursement wording. With a count
    // of 2 the question reads prefix, " 2 ", suffix.
    if (bill.hasBaoxiaoedCompat()) {
        const int count = bill.extra ? bill.extra->getBaoxiaoEDCount() : 0;
        return S::delete_bill_msg_with_refund_prefix() + QStringLiteral(" %1 ").arg(count) +
               S::delete_bill_msg_with_baoxiao_suffix();
    }
    if (bill.hasRefunded()) {
        return S::delete_bill_msg_with_refund_prefix() + QStringLiteral(" %1 ").arg(bill.extra->getRefundCount()) +
               S::delete_bill_msg_with_refund_suffix();
    }
    return S::delete_bill_msg();
}

void BillHandler::onDeleteBill(QWidget* context, const Bill& bill, std::function<void()> onDeleted)
{
    if (!beforeDelete(bill))
        return;
    // The preview that asked may close at once: the deletion works over the window.
    QPointer<QWidget> window(context ? context->window() : nullptr);
    DialogReactOptions options;
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    // The bill and the callback are captured by value because the dialog can be confirmed long
    // after this function has returned.
    options.confirmCallback = [window, bill, onDeleted] {
        if (window)
            deleteBill(window, bill);
        if (onDeleted)
            onDeleted();
    };
    openDialogReact(context, S::common_tips(), deleteMessage(bill), std::move(options));
}

bool BillHandler::deleteBill(QWidget* context, Bill bill)
{
    // Shared with the dialog's callback, which may outlive this call, so the flag cannot be a
    // plain local.
    auto tappedAway = std::make_shared<bool>(false);
    QPointer<LoadingDialog> loading = showLoadingDialog(context, [tappedAway] { *tappedAway = true; });
    // The bill is this function's own copy: the caller's stays unchanged, while the row written
    // and the event sent below both carry the deleted status.
    bill.status = Bill::kStatusDeleted;
    const DbResult<AssetDataHelper::Outcome> outcome = writeDeletion(bill);
    if (!outcome) {
        qWarning().noquote() << "bill deletion of" << bill.id << "failed:" << outcome.error();
        if (loading && !loading->isClosed())
            loading->close();
        toastError(S::common_error_failed());
        return false;
    }
    BillBalanceStep::announce(outcome.value());
    // An installed hook replaces the real sync entirely instead of running beside it.
    if (requestPush)
        requestPush();
    else
        startTask(DataSyncerV2::instance().startPush());
    // The pointer is checked as well as the flag, since the dialog may already be destroyed by
    // now.
    if (!*tappedAway && loading && !loading->isClosed())
        loading->close();
    EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"), QVariant::fromValue(bill));
    return true;
}

} // namespace zv
