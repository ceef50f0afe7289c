#include "db/asset_data_helper.h"

#include "core/core_hooks.h"
#include "core/decimal.h"
#include "core/user_api_configs.h"
#include "db/asset_cache.h"
#include "db/asset_dao.h"
#include "db/asset_deletion.h"
#include "db/bill_dao.h"
#include "db/db_transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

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

QString currencyOf(const Asset& asset)
{
    return asset.currency.value_or(UserApiConfigs::getBaseCurrency());
}

const CurrencyExtra* currOf(const Bill& bill)
{
    return bill.extra && bill.extra->curr ? &*bill.extra->curr : nullptr;
}

/// The bill's own account.
DbResult<void> giveBackOwnAsset(const Bill& bill, QList<Asset>& written)
{
    if (bill.assetid <= 0)
        return {};
    const DbResult<std::optional<Asset>> read = readAsset(bill.assetid);
    if (!read)
        return DbError{read.error()};
    if (!read.value())
        return {};
    Asset asset = *read.value();
    if (bill.isAllSpend()) {
        asset.addMoney(bill.money);
    } else if (bill.isAllIncome()) {
        asset.addMoney(-bill.money);
    } else if (bill.type == Bill::kBaoxiao && bill.hasBaoxiaoedOld()) {
        const qint64 reimbursedInto = bill.getBaoxiaoAssetIdOld();
        if (reimbursedInto != bill.assetid) {
            asset.addMoney(bill.money);
            const DbResult<std::optional<Asset>> other = readAsset(reimbursedInto);
            if (!other)
                return DbError{other.error()};
            if (other.value()) {
                Asset into = *other.value();
                into.addMoney(-bill.money);
                if (const DbResult<void> w = writeDeletedBillAsset(into, written); !w)
                    return w;
            }
        }
    } else if (bill.type == Bill::kBaoxiao) {
        asset.addMoney(bill.money);
    } else if (bill.type == Bill::kRefund || bill.type == Bill::kBaoxiaoRecord) {
        asset.addMoney(-AssetDataHelper::getAssetMoneyFromSubBill(currencyOf(asset), bill.money, currOf(bill)));
    }
    return writeDeletedBillAsset(asset, written);
}

/// A deleted refund or reimbursement record leaves its source bill's maps.
DbResult<void> unlinkFromSource(const Bill& bill)
{
    if (!bill.extra)
        return {};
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
        const auto dropFrom = [&bill](std::optional<BillIdAmounts>& map) {
            map->removeIf([&bill](const std::pair<qint64, double>& entry) { return entry.first == bill.id; });
            if (map->isEmpty())
                map.reset();
        };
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
    if (!bill.extra)
        return {};
    const BillExtra& extra = *bill.extra;
    AssetCache cache;
    QList<std::pair<qint64, double>> subBills;
    if (!extra.rfds || extra.rfds->isEmpty()) {
        if (extra.hasOldRefund())
            subBills.append({extra.refundid, *extra.refundv});
    } else {
        subBills << *extra.rfds;
    }
    if (extra.bxs)
        subBills << *extra.bxs;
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

DbResult<void> giveBackTransfer(const Bill& bill, QList<Asset>& written)
{
    const double feeOrCoupon = bill.extra ? bill.extra->transfee : 0;
    if (bill.fromid > 0) {
        const DbResult<std::optional<Asset>> read = readAsset(bill.fromid);
        if (!read)
            return DbError{read.error()};
        if (read.value()) {
            Asset from = *read.value();
            from.addMoney(bill.money);
            if (feeOrCoupon > 0)
                from.addMoney(feeOrCoupon);
            if (const DbResult<void> w = writeDeletedBillAsset(from, written); !w)
                return w;
        }
    }
    if (bill.targetid > 0) {
        const DbResult<std::optional<Asset>> read = readAsset(bill.targetid);
        if (!read)
            return DbError{read.error()};
        if (read.value()) {
            Asset target = *read.value();
            if (const CurrencyExtra* curr = currOf(bill)) {
                target.addMoney(-curr->targetValue);
            } else {
                target.addMoney(-bill.money);
                if (feeOrCoupon < 0)
                    target.addMoney(-std::abs(feeOrCoupon));
            }
            // A credit card's last repayment stays: an earlier one may
            // well have been the last.
            if (const DbResult<void> w = writeDeletedBillAsset(target, written); !w)
                return w;
        }
    }
    return {};
}

/// The paying or receiving account of a debt bill, when it is stored.
DbResult<void> moveAboutAccount(const Bill& bill, double amount, QList<Asset>& written)
{
    const qint64 aboutId = bill.getDebtAboutAssetId();
    if (aboutId <= 0)
        return {};
    const DbResult<std::optional<Asset>> about = readAsset(aboutId);
    if (!about)
        return DbError{about.error()};
    if (!about.value())
        return {};
    Asset other = *about.value();
    other.addMoney(amount);
    return writeDeletedBillAsset(other, written);
}

/// Debt receipts and repayments.
DbResult<void> giveBackDebtPayment(const Bill& bill, QList<Asset>& written)
{
    const DbResult<std::optional<Asset>> read = readAsset(bill.getDebtCurrentAssetId());
    if (!read)
        return DbError{read.error()};
    if (read.value()) {
        Asset debt = *read.value();
        if (debt.stype == Asset::kSTypeDebt)
            debt.addMoney(-bill.money);
        else if (debt.stype == Asset::kSTypeLoan)
            debt.addMoney(bill.money);
        if (debt.loanInfo && debt.loanInfo->totalpay && *debt.loanInfo->totalpay > 0)
            debt.loanInfo->totalpay = *debt.loanInfo->totalpay - bill.money;
        if (const DbResult<void> w = writeDeletedBillAsset(debt, written); !w)
            return w;
    }
    return moveAboutAccount(bill, bill.type == Bill::kDebtRepay ? bill.money : -bill.money, written);
}

/// Borrowing and lending more.
DbResult<void> giveBackDebtMovement(const Bill& bill, QList<Asset>& written)
{
    const double change = bill.type == Bill::kDebtBorrow ? bill.money : -bill.money;
    const DbResult<std::optional<Asset>> read = readAsset(bill.getDebtCurrentAssetId());
    if (!read)
        return DbError{read.error()};
    if (read.value()) {
        Asset debt = *read.value();
        debt.addMoney(change);
        if (debt.loanInfo && debt.loanInfo->money)
            debt.loanInfo->money = *debt.loanInfo->money + change;
        if (const DbResult<void> w = writeDeletedBillAsset(debt, written); !w)
            return w;
    }
    return moveAboutAccount(bill, -change, written);
}

} // namespace

double AssetDataHelper::getTransferFromAssetMoney(double money, double feeOrCoupon)
{
    return feeOrCoupon > 0 ? Decimal::add(money, feeOrCoupon) : money;
}

double AssetDataHelper::getTransferTargetAssetMoney(const CurrencyExtra* extra, double money,
                                                    double feeOrCoupon)
{
    if (extra)
        return extra->targetValue;
    return feeOrCoupon < 0 ? Decimal::add(money, std::abs(feeOrCoupon)) : money;
}

double AssetDataHelper::getAssetMoneyFromSubBill(const std::optional<QString>& assetCurrency, double money,
                                                 const CurrencyExtra* curr)
{
    if (!curr)
        return money;
    const bool sameAsSource = assetCurrency && curr->srcSymbol && *assetCurrency == *curr->srcSymbol;
    if (!sameAsSource && curr->targetSymbol && curr->targetValue > 0)
        return curr->targetValue;
    return money;
}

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
    if (subBill.assetid > 0) {
        const DbResult<Asset*> asset = cache.get(subBill.assetid);
        if (!asset)
            return DbError{asset.error()};
        if (Asset* a = asset.value())
            a->addMoney(-getAssetMoneyFromSubBill(currencyOf(*a), subBill.money, currOf(subBill)));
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
    DbResult<void> step;
    switch (bill.type) {
    case Bill::kSpend:
    case Bill::kIncome:
    case Bill::kDebtInterestOut:
    case Bill::kDebtInterestIn:
    case Bill::kBaoxiao:
    case Bill::kRefund:
    case Bill::kBaoxiaoRecord:
        step = giveBackOwnAsset(bill, outcome.written);
        if (step && (bill.type == Bill::kRefund || bill.type == Bill::kBaoxiaoRecord))
            step = unlinkFromSource(bill);
        if (step && bill.canRefund())
            step = deleteSubBills(bill, outcome.written);
        break;
    case Bill::kTransfer:
    case Bill::kCreditRepay:
        step = giveBackTransfer(bill, outcome.written);
        break;
    case Bill::kDebtReceive:
    case Bill::kDebtRepay:
        step = giveBackDebtPayment(bill, outcome.written);
        break;
    case Bill::kDebtBorrow:
    case Bill::kDebtLend:
        step = giveBackDebtMovement(bill, outcome.written);
        break;
    default:
        break;
    }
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
    BillBalanceStep::announce(outcome.value());
    return {};
}

DbResult<void> AssetDataHelper::deleteAsset(const QString& userId, qint64 assetId) const
{
    AssetDeletion deletion(userId, assetId);
    if (const DbResult<void> begun = deletion.begin(); !begun)
        return begun;
    while (!deletion.atEnd()) {
        if (const DbResult<void> done = deletion.step(); !done)
            return done;
    }
    return deletion.commit();
}

} // namespace zv
