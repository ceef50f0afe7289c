/*
 * Takes the effect of a deleted bill off the accounts stored on the device, and drives the
 * deletion of a whole account. For a bill, one transaction undoes its own balance changes, then
 * cuts its link to a source bill, then removes the refunds and reimbursement records that hang on
 * it. The last stage reads balances the first has already stored, so their order matters. The
 * accounts written on the way are collected in one list, which is announced after the commit.
 */
#include "db/asset_data_helper.h"

#include "core/core_hooks.h"
#include "core/user_api_configs.h"
#include "db/asset_cache.h"
#include "db/asset_dao.h"
#include "db/asset_deletion.h"
#include "db/bill_dao.h"
#include "db/db_transaction.h"
#include "model/bill_balance_rule.h"

namespace zv {

namespace {

/// Writes an account; only a row that was really written is announced.
DbResult<void> writeDeletedBillAsset(const Asset& asset, QList<Asset>& written)
{
    const DbResult<bool> ok = AssetDao().insertOrReplace(asset);
    if (!ok)
        return DbError{ok.error()};
    if (ok.value())
        written.append(asset);
    return {};
}

DbResult<std::optional<Asset>> readAsset(qint64 id)
{
    return AssetDao().findById(id);
}

/// A deleted refund or reimbursement record leaves its source bill's maps.
DbResult<void> unlinkFromSource(const Bill& bill)
{
    if (!bill.extra)
        return {};
    // Another type gets -1 and ends at the check below, as does an id of 0.
    const qint64 sourceId = bill.type == Bill::kRefund ? bill.extra->refundsid
                            : bill.type == Bill::kBaoxiaoRecord ? bill.extra->bxsid
                                                                : -1;
    if (sourceId <= 0)
        return {};
    const BillDao dao;
    const DbResult<std::optional<Bill>> read = dao.findById(sourceId);
    if (!read)
        return DbError{read.error()};
    if (!read.value())
        return {};
    Bill source = *read.value();
    if (source.extra) {
        BillExtra& extra = *source.extra;
        // The map must hold a value here, which both callers check first. From (7, 20.0) and (8,
        // 5.0), deleting bill 7 leaves (8, 5.0); deleting bill 8 next resets the map to none
        // instead of keeping an empty one.
        const auto dropFrom = [&bill](std::optional<BillIdAmounts>& map) {
            map->removeIf([&bill](const std::pair<qint64, double>& entry) { return entry.first == bill.id; });
            if (map->isEmpty())
                map.reset();
        };
        // The map wins over the older single-refund fields, which are looked at only when it is
        // absent or empty.
        if (extra.rfds && !extra.rfds->isEmpty()) {
            dropFrom(extra.rfds);
        } else if (bill.type == Bill::kRefund && extra.hasOldRefund() && extra.refundid == bill.id) {
            // Only the refund the older form names goes; a reimbursement
            // record has nothing to do with it.
            extra.refundid = -1;
            extra.refundv = 0;
        }
        if (extra.bxs && !extra.bxs->isEmpty())
            dropFrom(extra.bxs);
    }
    const DbResult<bool> written = dao.update(source);
    if (!written)
        return DbError{written.error()};
    return {};
}

/// The refunds and reimbursement records of a deleted refundable bill.
DbResult<void> deleteSubBills(const Bill& bill, QList<Asset>& written)
{
    const QList<std::pair<qint64, double>> subBills = BillBalanceRule::subBillsOf(bill);
    if (subBills.isEmpty())
        return {};
    // One cache serves all the sub-bills, so several on one account change the same copy. Refunds
    // of 20 and 5 on an account at 100 bring it to 80, then 75, and only 75 is stored, after the
    // loop.
    AssetCache cache;
    for (const auto& [id, amount] : subBills) {
        const DbResult<bool> done = AssetDataHelper::handleDeleteSingleSubBillByDeleteSource(cache, id, amount);
        if (!done)
            return DbError{done.error()};
    }
    for (const Asset& asset : cache.assets()) {
        if (const DbResult<void> w = writeDeletedBillAsset(asset, written); !w)
            return w;
    }
    return {};
}

/// The deleted bill's own effect comes off its accounts: each account read
/// once, all its changes taken off, then written, in the order the rule
/// names them; an account that is not stored is left out.
DbResult<void> undoEffects(const Bill& bill, QList<Asset>& written)
{
    const QList<BillBalanceRule::Change> changes = BillBalanceRule::effectsOf(bill);
    // Accounts in order of first mention, without repeats: changes for 3, 5, 3 give 3, 5, and
    // account 3 takes both its changes before its single write.
    QList<qint64> order;
    for (const BillBalanceRule::Change& change : changes) {
        if (!order.contains(change.assetId))
            order << change.assetId;
    }
    const QString base = UserApiConfigs::getBaseCurrency();
    for (const qint64 id : order) {
        const DbResult<std::optional<Asset>> read = readAsset(id);
        if (!read)
            return DbError{read.error()};
        if (!read.value())
            continue;
        Asset asset = *read.value();
        for (const BillBalanceRule::Change& change : changes) {
            if (change.assetId == id)
                BillBalanceRule::apply(asset, change, BillBalanceRule::Direction::Undo, base);
        }
        if (const DbResult<void> w = writeDeletedBillAsset(asset, written); !w)
            return w;
    }
    return {};
}

} // namespace

// The cached accounts change before the row is deleted, so after an error the cache can hold
// changes that match no stored state. The caller must then drop it unwritten, as deleteSubBills
// does by returning.
DbResult<bool> AssetDataHelper::handleDeleteSingleSubBillByDeleteSource(AssetCache& cache, qint64 subBillId,
                                                                        double amount)
{
    Q_UNUSED(amount)
    const BillDao dao;
    const DbResult<std::optional<Bill>> read = dao.findById(subBillId);
    if (!read)
        return DbError{read.error()};
    if (!read.value())
        return false;
    const Bill& subBill = *read.value();
    const QString base = UserApiConfigs::getBaseCurrency();
    for (const BillBalanceRule::Change& change : BillBalanceRule::effectsOf(subBill)) {
        const DbResult<Asset*> asset = cache.get(change.assetId);
        if (!asset)
            return DbError{asset.error()};
        if (Asset* a = asset.value())
            BillBalanceRule::apply(*a, change, BillBalanceRule::Direction::Undo, base);
    }
    const DbResult<bool> deleted = dao.deleteById(subBillId);
    if (!deleted)
        return DbError{deleted.error()};
    return true;
}

DbResult<AssetDataHelper::Outcome> AssetDataHelper::deleteSingleBillWrites(const Bill& bill)
{
    Outcome outcome;
    if (CoreHooks::userId().isEmpty()) {
        outcome.changed = false;
        return outcome;
    }
    // A step runs only if those before it succeeded. Rows already written are not taken back here;
    // that is left to the caller's transaction.
    DbResult<void> step = undoEffects(bill, outcome.written);
    if (step && (bill.type == Bill::kRefund || bill.type == Bill::kBaoxiaoRecord))
        step = unlinkFromSource(bill);
    // Has to follow undoEffects, because it reads accounts into a fresh cache and writes them back
    // whole. If the first step stored 600, undoing a refund of 30 starts from there and stores
    // 570; a balance read earlier would wipe out the first change.
    if (step)
        step = deleteSubBills(bill, outcome.written);
    if (!step)
        return DbError{step.error()};
    return outcome;
}

DbResult<void> AssetDataHelper::deleteSingleBill(const Bill& bill)
{
    if (CoreHooks::userId().isEmpty())
        return {};
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    DbTransaction transaction(db.value());
    if (const DbResult<void> begun = transaction.begun(); !begun)
        return begun;
    const DbResult<Outcome> outcome = deleteSingleBillWrites(bill);
    if (!outcome)
        return DbError{outcome.error()};
    if (const DbResult<void> committed = transaction.commit(); !committed)
        return committed;
    // Comes after the commit, so that listeners never hear of balances that could still be rolled
    // back.
    BillBalanceStep::announce(outcome.value());
    return {};
}

DbResult<void> AssetDataHelper::deleteAsset(const QString& userId, qint64 assetId) const
{
    AssetDeletion deletion(userId, assetId);
    if (const DbResult<void> begun = deletion.begin(); !begun)
        return begun;
    while (!deletion.atEnd()) {
        // A step that fails on the database has already rolled the deletion back, so its error is
        // just passed on.
        if (const DbResult<void> done = deletion.step(); !done)
            return done;
    }
    return deletion.commit();
}

} // namespace zv
