/*
 * Works out what a debt or loan bill does to the debt or loan itself, in memory only, to the
 * accounts its money passes through, which are also written, and to the bill's description. The
 * three methods don't call each other; each picks its case by the bill type. Amounts owed are kept
 * negative and amounts lent positive, which decides the signs.
 */
#include "core/decimal.h"
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"

namespace zv {

void AssetDataHelper::handleDebtCurrentAssetData(int billType, double money, std::optional<Asset>& asset,
                                                 double previousMoney)
{
    if (!asset)
        return;
    std::optional<LoanInfo>& loan = asset->loanInfo;
    switch (billType) {
    case Bill::kDebtBorrow:
    case Bill::kDebtLend: {
        // Only the difference counts: a borrowing edited from 100 to 150 gives 50, and a principal
        // of -100 becomes -150. With 30 already repaid, the balance is then rebuilt as -150 + 30 =
        // -120 instead of being shifted.
        const double delta = Decimal::sub(money, previousMoney);
        const bool borrow = billType == Bill::kDebtBorrow;
        if (!loan) {
            asset->money = borrow ? -delta : delta;
            return;
        }
        const double principal = borrow ? Decimal::sub(loan->money.value_or(0), delta)
                                        : Decimal::add(loan->money.value_or(0), delta);
        loan->money = principal;
        const double paid = loan->totalpay.value_or(0);
        asset->money = borrow ? Decimal::add(principal, paid) : Decimal::sub(principal, paid);
        return;
    }
    case Bill::kDebtRepay:
        // Balance and repaid sum move together, which keeps the balance equal to principal plus
        // repaid: from -100, paying 30 gives -70 with 30 repaid. previousMoney is not read here.
        asset->money = Decimal::add(asset->money, money);
        if (loan)
            loan->totalpay = Decimal::add(loan->totalpay.value_or(0), money);
        return;
    case Bill::kDebtReceive:
        asset->money = Decimal::sub(asset->money, money);
        if (loan)
            loan->totalpay = Decimal::add(loan->totalpay.value_or(0), std::abs(money));
        return;
    default:
        return;
    }
}

DbResult<QList<Asset>> AssetDataHelper::handleDebtAboutAssetData(int billType, double money, double interest,
                                                                 std::optional<Asset>& account,
                                                                 std::optional<Asset> previousAccount,
                                                                 double previousMoney)
{
    QList<Asset> written;
    const AssetDao dao;
    const auto write = [&](const Asset& asset) -> DbResult<void> {
        const DbResult<bool> done = dao.update(asset);
        if (!done)
            return DbError{done.error()};
        written << asset;
        return {};
    };

    switch (billType) {
    case Bill::kDebtRepay:
    case Bill::kDebtReceive: {
        if (!account)
            return written;
        const double moved = money + interest;
        account->money += billType == Bill::kDebtRepay ? -moved : moved;
        if (const DbResult<void> done = write(*account); !done)
            return DbError{done.error()};
        return written;
    }
    case Bill::kDebtBorrow:
    case Bill::kDebtLend: {
        const double sign = billType == Bill::kDebtBorrow ? 1 : -1;
        const double signedMoney = sign * money;
        const double signedPrevious = sign * previousMoney;
        // The two objects are separate copies of one row, so with two writes the second would
        // overwrite the first. A borrowing raised from 100 to 150 on a balance of 1000 gives 1000
        // + 150 - 100 = 1050.
        if (account && previousAccount && account->assetId == previousAccount->assetId) {
            account->money = account->money + signedMoney - signedPrevious;
            if (const DbResult<void> done = write(*account); !done)
                return DbError{done.error()};
            return written;
        }
        if (account) {
            account->money += signedMoney;
            if (const DbResult<void> done = write(*account); !done)
                return DbError{done.error()};
        }
        if (previousAccount) {
            // For a lending signedPrevious is negative, so subtracting it gives the money back:
            // 100 lent before adds 100. previousAccount is a by-value copy, so the caller sees its
            // new balance only in the returned list.
            previousAccount->money -= signedPrevious;
            if (const DbResult<void> done = write(*previousAccount); !done)
                return DbError{done.error()};
        }
        return written;
    }
    default:
        return written;
    }
}

void AssetDataHelper::handleDebtBillDesc(Bill& bill, const std::optional<Asset>& debt,
                                         const std::optional<Asset>& account)
{
    if (!debt || !account)
        return;
    const QString arrow = QStringLiteral("->");
    // The names follow the money, from where it leaves to where it arrives.
    switch (bill.type) {
    case Bill::kDebtReceive:
    case Bill::kDebtBorrow:
        bill.descinfo = debt->name + arrow + account->name;
        return;
    case Bill::kDebtLend:
    case Bill::kDebtRepay:
        bill.descinfo = account->name + arrow + debt->name;
        return;
    case Bill::kDebtInterestOut:
    case Bill::kDebtInterestIn:
        bill.descinfo = account->name;
        return;
    default:
        return;
    }
}

} // namespace zv
