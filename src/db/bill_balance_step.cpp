/*
 * Works out what entering or editing a bill does to the account balances, writes the accounts
 * concerned and returns them in an Outcome. Spending and income read and write the old and the new
 * account directly, while a transfer gathers its changes in an AssetCache and writes them at the
 * end. No transaction is opened here, so a caller that needs all the writes or none has to hold
 * one around the call. Neither calculation sends events: the caller passes the Outcome to announce
 * for that.
 */
#include "db/bill_balance_step.h"

#include "core/event_bus.h"
#include "db/asset_cache.h"
#include "db/asset_dao.h"
#include "model/bill_balance_rule.h"

namespace zv {

namespace {

// The account joins the list only after its write succeeded, so the list holds stored balances in
// the order of writing.
DbResult<void> writeAsset(const Asset& asset, QList<Asset>& written)
{
    const DbResult<bool> ok = AssetDao().insertOrReplace(asset);
    if (!ok)
        return DbError{ok.error()};
    written.append(asset);
    return {};
}

} // namespace

DbResult<BillBalanceStep::Outcome> BillBalanceStep::forSpendOrIncome(const Bill& bill, bool isEdit,
                                                                     bool canChangeAsset,
                                                                     std::optional<qint64> initAssetId,
                                                                     std::optional<qint64> chosenAssetId,
                                                                     double oldMoney)
{
    Outcome outcome;
    // An imported bill moves nothing, whatever the edit: it never did.
    if (BillBalanceRule::isImported(bill) || (isEdit && !canChangeAsset)) {
        outcome.changed = false;
        return outcome;
    }
    const qint64 oldId = initAssetId.value_or(-1);
    const qint64 newId = chosenAssetId.value_or(-1);
    // An edit leaves the balances alone when account and amount are both the same, or when there
    // was no account before and is none now. Ids below 1 count as no account.
    if (isEdit && ((oldId > 0 && oldId == newId && bill.money == oldMoney) || (oldId < 1 && newId < 1))) {
        outcome.changed = false;
        return outcome;
    }
    const AssetDao dao;
    std::optional<Asset> undone;
    if (isEdit && oldId > 0) {
        const DbResult<std::optional<Asset>> read = dao.findById(oldId);
        if (!read)
            return DbError{read.error()};
        // An old account whose row is gone is passed over without an error, and the new account
        // still gets its amount.
        if (read.value()) {
            undone = *read.value();
            undone->addMoney(-BillBalanceRule::ownAccountMoney(bill.type, oldMoney));
            if (const DbResult<void> w = writeAsset(*undone, outcome.written); !w)
                return DbError{w.error()};
        }
    }
    if (newId > 0) {
        std::optional<Asset> target;
        // With the account kept and only the amount changed, work goes on from the copy that was
        // just corrected. For an edit from 30 to 50, it has already lost the effect of the 30 and
        // now takes that of the 50. The account is then listed twice in the outcome, the final
        // balance last.
        if (undone && undone->assetId == newId) {
            target = undone;
        } else {
            const DbResult<std::optional<Asset>> read = dao.findById(newId);
            if (!read)
                return DbError{read.error()};
            target = read.value();
        }
        if (target) {
            target->addMoney(BillBalanceRule::ownAccountMoney(bill.type, bill.money));
            if (const DbResult<void> w = writeAsset(*target, outcome.written); !w)
                return DbError{w.error()};
        }
    }
    return outcome;
}

DbResult<BillBalanceStep::Outcome> BillBalanceStep::forTransfer(const Bill& bill, bool isEdit,
                                                                qint64 outAssetId, qint64 inAssetId,
                                                                const OldTransfer& old)
{
    if (BillBalanceRule::isImported(bill))
        return Outcome{false, {}};
    const double feeOrCoupon = bill.extra ? bill.extra->transfee : 0;
    const CurrencyExtra* newExtra = bill.extra && bill.extra->curr ? &*bill.extra->curr : nullptr;
    const double oldOut = BillBalanceRule::transferOutMoney(old.money, old.feeOrCoupon);
    const double oldIn =
        BillBalanceRule::transferInMoney(old.extra ? &*old.extra : nullptr, old.money, old.feeOrCoupon);
    const double newOut = BillBalanceRule::transferOutMoney(bill.money, feeOrCoupon);
    const double newIn = BillBalanceRule::transferInMoney(newExtra, bill.money, feeOrCoupon);

    // One account can take several changes, which have to add up before anything is written.
    // Turning a transfer of 100 from A to B into one from B to A changes B by -100 twice and A by
    // +100 twice, without fees or currencies.
    AssetCache cache;
    DbResult<Asset*> out = cache.get(outAssetId);
    if (!out)
        return DbError{out.error()};
    DbResult<Asset*> in = cache.get(inAssetId);
    if (!in)
        return DbError{in.error()};
    const auto change = [&cache](qint64 id, double amount) -> DbResult<void> {
        const DbResult<Asset*> asset = cache.get(id);
        if (!asset)
            return DbError{asset.error()};
        // A missing account is skipped, and the other side of the transfer still changes.
        if (asset.value())
            asset.value()->addMoney(amount);
        return {};
    };

    DbResult<void> step;
    // There is an old transfer to take back only if both its accounts are known; otherwise the new
    // amounts apply in full.
    if (old.fromId > 0 && old.targetId > 0) {
        if (old.fromId == outAssetId) {
            // Same paying account: only the difference counts, so 100 lowered to 80 gives back 20.
            // The receiving side below has the opposite sign and loses 20.
            step = change(outAssetId, oldOut - newOut);
        } else {
            step = change(outAssetId, -newOut);
            if (step)
                step = change(old.fromId, oldOut);
        }
        if (step) {
            if (old.targetId == inAssetId) {
                step = change(inAssetId, newIn - oldIn);
            } else {
                step = change(inAssetId, newIn);
                if (step)
                    step = change(old.targetId, -oldIn);
            }
        }
    } else {
        step = change(outAssetId, -newOut);
        if (step)
            step = change(inAssetId, newIn);
        // Only a newly entered repayment moves the card's last repayment,
        // and only forward.
        if (step && !isEdit && bill.type == Bill::kCreditRepay) {
            const DbResult<Asset*> card = cache.get(inAssetId);
            // A card without a last repayment counts as 0, so a bill with a positive time sets it.
            if (card && card.value() && card.value()->lastPayTime.value_or(0) < bill.time)
                card.value()->lastPayTime = bill.time;
        }
    }
    // Up to here only the cached accounts have changed, so a failed step returns before the first
    // write.
    if (!step)
        return DbError{step.error()};

    Outcome outcome;
    for (const Asset& asset : cache.assets()) {
        if (const DbResult<void> w = writeAsset(asset, outcome.written); !w)
            return DbError{w.error()};
    }
    return outcome;
}

void BillBalanceStep::announce(const Outcome& outcome)
{
    if (!outcome.changed)
        return;
    EventBus& bus = EventBus::eventBus();
    // Goes in order of writing, so for an account listed twice the final balance is announced
    // last.
    for (const Asset& asset : outcome.written)
        bus.sendEvent(QStringLiteral("asset.detail_change_single"), QVariant::fromValue(asset));
    bus.sendEvent(QStringLiteral("asset.refresh_local"));
}

} // namespace zv
