/*
 * Saves a debt or loan as one coroutine: it posts the asset, waits for the answer and, on success,
 * stores the returned asset, then the opening bill and the account's shifted balance if the reply
 * brings a bill. The asset and the bill are each written before the event that announces them, so
 * a listener that reloads from the tables finds the new row. A failed write is only logged: the
 * events and the success answer still follow.
 */
#include "ui/asset/debtloan/submit/submit_loan_presenter_impl.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "model/bill_balance_rule.h"
#include "net/api/asset_api.h"
#include "net/api/submit_asset_wrapper.h"
#include "ui/asset/debtloan/submit/submit_loan_view.h"

#include <QDebug>

namespace zv {

namespace {

QString submitLoanUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

SubmitLoanPresenterImpl::SubmitLoanPresenterImpl(QObject* viewObject, SubmitLoanView* view)
    : m_viewObject(viewObject), m_view(view)
{
}

QCoro::Task<bool> SubmitLoanPresenterImpl::submit(Book book, Asset asset, QJsonObject extra,
                                                  std::optional<Asset> account)
{
    // The presenter lives in its form, which may be gone when the answer
    // comes: only these copies are read after the wait.
    const QPointer<QObject> viewObject = m_viewObject;
    SubmitLoanView* const view = m_view;
    auto request = AssetAPI().submit(submitLoanUserId(), asset, extra);
    const APIResult result = co_await std::move(request);
    const bool success = result.isSuccess();
    if (success) {
        const SubmitAssetWrapper reply = result.dataAs<SubmitAssetWrapper>();
        const DbResult<bool> stored = AssetDao().insertOrReplace(reply.asset);
        if (!stored.ok())
            qWarning() << "debt or loan not stored:" << stored.error();
        EventBus& bus = EventBus::eventBus();
        if (reply.bindBill) {
            Bill bill = *reply.bindBill;
            // For the default book the bill keeps the name it came with.
            if (book.bookid != Book::kDefaultBookId)
                bill.bookName = book.name;
            const DbResult<bool> billStored = BillDao().insertOrReplace(bill);
            if (!billStored.ok())
                qWarning() << "opening bill not stored:" << billStored.error();
            bus.sendEvent(QStringLiteral("bill.add"), QVariant::fromValue(bill));
            if (account) {
                // The table's copy: a balance changed since the form read the
                // account is not written over.
                const DbResult<std::optional<Asset>> fresh = AssetDao().findById(account->assetId);
                // Falls back to the caller's copy when the read fails or finds no row.
                Asset moved = fresh.ok() && fresh.value() ? *fresh.value() : *account;
                const double before = moved.money;
                // The bill's effects can name other accounts too; those are skipped, since only
                // this one is written here.
                for (const BillBalanceRule::Change& change : BillBalanceRule::effectsOf(bill)) {
                    if (change.assetId == moved.assetId)
                        BillBalanceRule::apply(moved, change, BillBalanceRule::Direction::Apply,
                                               UserApiConfigs::getBaseCurrency());
                }
                // An exact comparison is enough: a balance no effect touched is still the same
                // double, and the write is spared.
                if (moved.money != before) {
                    const DbResult<bool> updated = AssetDao().update(moved);
                    if (!updated.ok())
                        qWarning() << "account balance not stored:" << updated.error();
                }
            }
        }
        bus.sendEvent(QStringLiteral("asset.detail_change_single"), QVariant::fromValue(reply.asset));
        bus.sendEvent(QStringLiteral("asset.submit"), QVariant::fromValue(reply.asset));
    }
    // `view` is a bare pointer, valid only while `viewObject` lives. Testing it after the events
    // also covers a form destroyed by a listener.
    if (viewObject && view)
        view->onSubmit(success);
    co_return success;
}

} // namespace zv
