/*
 * Writes an appended or edited borrowing or lending bill together with the asset changes that
 * belong to it. Both entry points feed `processBill`; an append gives it no previous account and a
 * previous amount of 0, an edit gives it those of the stored bill. The debt, the accounts and the
 * bill are handled inside one `DebtBillCommit::write`, and the change is announced and pushed only
 * after that has succeeded.
 */
#include "ui/asset/debtloan/append/append_debt_presenter_impl.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"
#include "db/bill_dao.h"
#include "ui/asset/debtloan/debt_bill_commit.h"

namespace zv {

std::optional<AppendDebtPresenterImpl::Saved>
AppendDebtPresenterImpl::saveAppendBill(const DebtBillEntry& entry, int type)
{
    const QString userId = CoreHooks::userId ? CoreHooks::userId() : QString();
    Bill bill = Bill::newInstance(userId, type, std::nullopt, entry.money, entry.time, entry.images);
    bill.setDebtCurrentAsset(entry.debt ? entry.debt->assetId : -1);
    return processBill(entry, std::move(bill), -1, 0, false);
}

std::optional<AppendDebtPresenterImpl::Saved>
AppendDebtPresenterImpl::saveEditBill(const DebtBillEntry& entry, const Bill& bill)
{
    return processBill(entry, bill, bill.getDebtAboutAssetId(), bill.money, true);
}

std::optional<AppendDebtPresenterImpl::Saved>
AppendDebtPresenterImpl::processBill(const DebtBillEntry& entry, Bill bill, qint64 previousAccountId,
                                     double previousMoney, bool edited)
{
    Saved saved;
    const bool written = DebtBillCommit::write([&]() -> DbResult<void> {
        // Work is done on local copies, so a failed write leaves the caller's entry as it was.
        std::optional<Asset> account = DebtBillCommit::freshCopy(entry.account);
        std::optional<Asset> debt = DebtBillCommit::freshCopy(entry.debt);
        bill.setDebtAboutAsset(account ? account->assetId : -1);
        // Changing 100 to 150 passes 150 with 100 as the previous amount; appending 150 passes 150
        // with 0, so one call serves both.
        AssetDataHelper::handleDebtCurrentAssetData(bill.type, entry.money, debt, previousMoney);
        AssetDataHelper::handleDebtBillDesc(bill, debt, account);

        std::optional<Asset> previous;
        // An append passes -1 and skips the lookup. An id whose row is gone leaves `previous`
        // empty and does not stop the save, unlike a failed read.
        if (previousAccountId >= 1) {
            const DbResult<std::optional<Asset>> found = AssetDao().findById(previousAccountId);
            if (!found)
                return DbError{found.error()};
            previous = found.value();
        }
        const DbResult<QList<Asset>> moved = AssetDataHelper::handleDebtAboutAssetData(
            bill.type, entry.money, 0, account, previous, previousMoney);
        if (!moved)
            return DbError{moved.error()};
        if (debt) {
            const DbResult<bool> done = AssetDao().insertOrReplace(*debt);
            if (!done)
                return DbError{done.error()};
        }

        if (entry.book)
            DebtBillCommit::applyBook(bill, *entry.book);
        bill.time = entry.time;
        bill.remark = entry.remark.isEmpty() ? std::nullopt : std::optional<QString>(entry.remark);
        bill.status = Bill::kStatusChanged;
        bill.money = entry.money;
        bill.updatetime = Clock::instance().nowSec();
        bill.images = entry.images;
        const DbResult<bool> done = BillDao().insertOrReplace(bill);
        if (!done)
            return DbError{done.error()};
        // Set last, and read outside only when `written` is true.
        saved = Saved{bill, debt};
        return {};
    });
    if (!written)
        return std::nullopt;
    DebtBillCommit::announce({saved.bill}, edited, saved.debt);
    // The hook may be empty; the bill is then still written and marked `kStatusChanged`, only the
    // push is left out.
    if (DebtBillCommit::push)
        DebtBillCommit::push();
    return saved;
}

} // namespace zv
