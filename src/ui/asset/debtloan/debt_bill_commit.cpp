/*
 * Carries one save of a debt form from local writes to the events that follow them. write,
 * announce and push do not call one another, so a caller runs them in that order and goes past
 * write only when it returns true; otherwise listeners would hear of bills that were never stored.
 * applyBook and freshCopy prepare the bill and asset values that go into the work.
 */
#include "ui/asset/debtloan/debt_bill_commit.h"

#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/db_provider.h"
#include "db/db_transaction.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"

#include <QDebug>

namespace zv {

namespace {

void startDebtPush()
{
    startTask(DataSyncerV2::instance().startPush());
}

} // namespace

// Held in a replaceable function object shared by the whole process, so a replacement stays in
// force until resetPush puts startDebtPush back.
std::function<void()> DebtBillCommit::push = startDebtPush;

void DebtBillCommit::resetPush()
{
    push = startDebtPush;
}

bool DebtBillCommit::write(const Work& work)
{
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    if (!db) {
        qWarning() << "debt bill: no database:" << db.error();
        return false;
    }
    DbTransaction transaction(db.value());
    if (!transaction.isActive()) {
        qWarning() << "debt bill: no transaction:" << transaction.error();
        return false;
    }
    // The work reports failure through its result, and returning here skips the commit, so writes
    // it had already made are dropped with the transaction.
    if (const DbResult<void> done = work(); !done) {
        qWarning() << "debt bill: not written:" << done.error();
        return false;
    }
    if (const DbResult<void> committed = transaction.commit(); !committed) {
        qWarning() << "debt bill: commit failed:" << committed.error();
        return false;
    }
    return true;
}

void DebtBillCommit::announce(const QList<Bill>& bills, bool edited, const std::optional<Asset>& debt)
{
    EventBus& bus = EventBus::eventBus();
    for (const Bill& bill : bills)
        bus.sendEvent(edited ? QStringLiteral("bill.edit") : QStringLiteral("bill.add"),
                      QVariant::fromValue(bill));
    bus.sendEvent(QStringLiteral("asset.refresh_local"));
    if (debt)
        bus.sendEvent(QStringLiteral("asset.detail_change_single"), QVariant::fromValue(*debt));
}

void DebtBillCommit::applyBook(Bill& bill, const Book& book)
{
    bill.bookId = book.bookid;
    if (book.bookid != Book::kDefaultBookId)
        bill.bookName = book.name;
}

std::optional<Asset> DebtBillCommit::freshCopy(const std::optional<Asset>& asset)
{
    if (!asset)
        return std::nullopt;
    const DbResult<std::optional<Asset>> stored = AssetDao().findById(asset->assetId);
    // A failed read and a missing row end the same way, with the caller's copy, so a result does
    // not prove that the asset is still stored.
    if (stored.ok() && stored.value())
        return stored.value();
    return asset;
}

} // namespace zv
