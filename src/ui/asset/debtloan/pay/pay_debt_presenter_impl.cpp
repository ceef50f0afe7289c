/*
 * Saves a repayment as up to two bills together with the balance changes they cause. All database
 * work of savePayBill() happens inside the callback given to DebtBillCommit::write(), which
 * returns at the first error. The result is collected in a local that only the last step of the
 * callback fills. The events and the push come after a successful write, so nobody is told of a
 * save that failed.
 */
#include "ui/asset/debtloan/pay/pay_debt_presenter_impl.h"

#include "core/core_hooks.h"
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"
#include "db/bill_dao.h"
#include "ui/asset/debtloan/debt_bill_commit.h"

namespace zv {

namespace {

QString payDebtUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

std::optional<QString> payDebtRemark(const QString& remark)
{
    return remark.isEmpty() ? std::nullopt : std::optional<QString>(remark);
}

/// The fields both bills of a repayment share.
void fillPayDebtBill(Bill& bill, const DebtBillEntry& entry, const std::optional<Asset>& debt,
                     const std::optional<Asset>& account)
{
    if (entry.book)
        DebtBillCommit::applyBook(bill, *entry.book);
    // An id of -1 means that the bill has no such asset.
    bill.setDebtCurrentAsset(debt ? debt->assetId : -1);
    bill.setDebtAboutAsset(account ? account->assetId : -1);
    AssetDataHelper::handleDebtBillDesc(bill, debt, account);
}

} // namespace

Bill PayDebtPresenterImpl::buildLiXiBill(const DebtBillEntry& entry, const std::optional<Asset>& debt,
                                         const std::optional<Asset>& account,
                                         const std::optional<QStringList>& images)
{
    // Without a debt this is false, and the bill is then made as kDebtInterestIn.
    const bool isDebt = debt && debt->stype == Asset::kSTypeDebt;
    Bill bill = Bill::newInstance(payDebtUserId(), isDebt ? Bill::kDebtInterestOut : Bill::kDebtInterestIn,
                                  payDebtRemark(entry.remark), entry.interest, entry.time + 1, images);
    fillPayDebtBill(bill, entry, debt, account);
    return bill;
}

std::optional<PayDebtPresenterImpl::Saved> PayDebtPresenterImpl::savePayBill(const DebtBillEntry& entry,
                                                                             int type)
{
    Saved saved;
    const bool written = DebtBillCommit::write([&]() -> DbResult<void> {
        std::optional<Asset> debt = DebtBillCommit::freshCopy(entry.debt);
        std::optional<Asset> account = DebtBillCommit::freshCopy(entry.account);
        const BillDao bills;
        QList<Bill> made;
        // With money 0 and interest 5 this block is skipped: the debt's balance is left alone and
        // the interest bill is the only one, so it carries the images. With money 100 and interest
        // 5 the images go to this bill and the interest bill gets none.
        if (entry.money > 0) {
            Bill pay = Bill::newInstance(payDebtUserId(), type, payDebtRemark(entry.remark), entry.money,
                                         entry.time, entry.images);
            fillPayDebtBill(pay, entry, debt, account);
            const DbResult<bool> done = bills.insertOrReplace(pay);
            if (!done)
                return DbError{done.error()};
            made << pay;
            AssetDataHelper::handleDebtCurrentAssetData(type, entry.money, debt, 0);
        }
        // This stands outside the money test because interest alone must also move the account.
        const DbResult<QList<Asset>> moved = AssetDataHelper::handleDebtAboutAssetData(
            type, entry.money, entry.interest, account, std::nullopt, 0);
        if (!moved)
            return DbError{moved.error()};
        // The debt is stored only after the helper above has been given it with the amount;
        // storing it earlier would keep the old balance.
        if (debt) {
            const DbResult<bool> done = AssetDao().insertOrReplace(*debt);
            if (!done)
                return DbError{done.error()};
        }
        if (entry.interest > 0) {
            const Bill interest =
                buildLiXiBill(entry, debt, account, made.isEmpty() ? entry.images : std::nullopt);
            const DbResult<bool> done = bills.insertOrReplace(interest);
            if (!done)
                return DbError{done.error()};
            made << interest;
        }
        saved = Saved{made, debt};
        return {};
    });
    if (!written)
        return std::nullopt;
    DebtBillCommit::announce(saved.bills, false, saved.debt);
    // The push is an optional hook; when it is unset the local save still counts as done.
    if (DebtBillCommit::push)
        DebtBillCommit::push();
    return saved;
}

} // namespace zv
