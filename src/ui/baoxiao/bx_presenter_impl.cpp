/*
 * Carries out reimbursement in two stages: the server is asked first, and the local tables are
 * touched only after it accepts. `doBaoxiao` stores what the reply contains, while `cancelBaoXiao`
 * works the local undo out from the selected bills. Both finish with `announce`, so listeners that
 * reload find the local writes already attempted.
 */
#include "ui/baoxiao/bx_presenter_impl.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_cache.h"
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"
#include "model/filter/book_filter.h"
#include "model/filter/keyword_filter.h"
#include "net/api/baoxiao_api.h"
#include "net/api/json_text.h"
#include "net/parser/baoxiao_result.h"
#include "ui/baoxiao/baoxiao_split.h"

#include <QDebug>
#include <QJsonArray>

namespace zv {

QString BxPresenterImpl::userId()
{
    // The hook may be unset; the id is then empty and is passed on as such.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

void BxPresenterImpl::announce()
{
    EventBus& bus = EventBus::eventBus();
    bus.sendEvent(QStringLiteral("asset.refresh_local"));
    bus.sendEvent(QStringLiteral("bill.main_refresh_local"));
    bus.sendEvent(QStringLiteral("bill.baoxiao_change"));
}

QCoro::Task<QList<Bill>> BxPresenterImpl::refresh(BXFilterType filter, const BookFilter& books,
                                                   const KeywordFilter* keyword)
{
    // Nothing is awaited here, so `books` and `keyword`, which the caller owns, are not used after
    // a suspension.
    const DbResult<QList<Bill>> read = BillDao().loadBaoxiao(userId(), books.firstId(), filter, keyword);
    if (!read) {
        qWarning().noquote() << "reimbursable bills not read:" << read.error();
        co_return QList<Bill>();
    }
    co_return read.value();
}

QCoro::Task<bool> BxPresenterImpl::doBaoxiao(std::optional<Asset> account, QList<Bill> selection, double amount,
                                             QDateTime time, std::optional<CurrencyValues> values)
{
    const QJsonObject parts = BaoxiaoSplit::build(selection, amount, values ? &*values : nullptr);
    // Without an account, -1 goes to the server in place of an asset id.
    const APIResult result =
        co_await BaoxiaoAPI().baoxiao(userId(), account ? account->assetId : -1, time, parts);
    if (!result.isSuccess())
        co_return false;
    const BaoxiaoResult reply = result.dataAs<BaoxiaoResult>();
    // The account and the bills are optional parts of the reply, each stored on its own; a failed
    // write is logged and the next step still runs.
    if (reply.asset) {
        if (const DbResult<bool> saved = AssetDao().update(*reply.asset); !saved)
            qWarning().noquote() << "reimbursed account not stored:" << saved.error();
    }
    if (!reply.bills.isEmpty()) {
        if (const DbResult<void> saved = BillDao().saveAll(reply.bills); !saved)
            qWarning().noquote() << "reimbursement bills not stored:" << saved.error();
    }
    announce();
    co_return true;
}

QCoro::Task<bool> BxPresenterImpl::cancelBaoXiao(QList<Bill> selection)
{
    // Read once before the await, so the local undo runs for the same user as the request.
    // `selection` is taken by value for a similar reason: the coroutine needs it after the server
    // answers.
    const QString uid = userId();
    QJsonArray ids;
    for (const Bill& bill : selection)
        ids.append(bill.id);
    const APIResult result = co_await BaoxiaoAPI().cancelBaoXiao(uid, jsonText(ids));
    if (!result.isSuccess())
        co_return false;
    processUnBaoxiaoAssets(uid, selection);
    announce();
    co_return true;
}

void BxPresenterImpl::processUnBaoxiaoAssets(const QString& uid, const QList<Bill>& selection)
{
    // One cache serves the whole selection, so the account changes of all undone records gather
    // there before any account is saved.
    AssetCache cache;
    const BillDao bills;
    for (Bill bill : selection) {
        if (bill.extra && bill.extra->bxs) {
            // A bill can hold several records. With amounts 30 and 20 under two record ids, this
            // makes two undo calls, one for each amount.
            for (const auto& [recordId, amount] : *bill.extra->bxs) {
                const DbResult<bool> done =
                    AssetDataHelper::handleDeleteSingleSubBillByDeleteSource(cache, recordId, amount);
                if (!done)
                    qWarning().noquote() << "reimbursement record not undone:" << done.error();
            }
        }
        // Marking comes after the loop that reads the bill's records, and works on a copy, so the
        // caller's selection stays as it was.
        bill.markUnBaoxiao();
        if (const DbResult<bool> saved = bills.update(bill); !saved)
            qWarning().noquote() << "reimbursable bill not written back:" << saved.error();
    }
    QList<Asset> accounts;
    for (const Asset& asset : cache.assets())
        accounts.append(asset);
    if (!accounts.isEmpty()) {
        if (const DbResult<void> saved = AssetDao().saveAll(accounts); !saved)
            qWarning().noquote() << "accounts not restored:" << saved.error();
    }
    if (const DbResult<bool> removed = bills.deleteBaoxiaoEdBills(uid, selection); !removed)
        qWarning().noquote() << "reimbursement records not removed:" << removed.error();
}

} // namespace zv
