#pragma once

#include "db/bill_balance_step.h"
#include "db/db_result.h"
#include "model/asset.h"
#include "model/bill.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

class AssetCache;

/// The local balance side of deleted bills and accounts: the reverse step
/// when a bill or an account is deleted on this device, and the debt forms'
/// changes of a debt or loan. What a bill does to which account is
/// `BillBalanceRule`'s (model), which the bookkeeping service applies too.
///
/// Balances change by plain floating-point addition of the rule's amounts.
/// Database errors end an operation and reach the caller; the operations
/// that write run in one transaction (nested as a savepoint inside a
/// caller's), so a failure keeps every row as it was and announces nothing.
class AssetDataHelper final
{
public:
    /// The accounts written and whether anything is to be announced.
    using Outcome = BillBalanceStep::Outcome;

    /// Takes a deleted bill's effect off the local balances and announces
    /// it: "asset.detail_change_single" per written account, then
    /// "asset.refresh_local". Does nothing while nobody is signed in. The
    /// caller has already marked the bill deleted; its own row is left alone.
    static DbResult<void> deleteSingleBill(const Bill& bill);
    /// The writes of `deleteSingleBill` alone: no transaction of its own and
    /// no events, for a caller that writes the bill in its own transaction
    /// and announces the outcome (`BillBalanceStep::announce`) once that
    /// committed. `changed` is false while nobody is signed in.
    ///
    /// The bill's effect (`BillBalanceRule::effectsOf`) is undone, each
    /// stored account read once and written once, in the rule's order; a
    /// refund or reimbursement record is then taken out of its source bill's
    /// maps, and a refundable bill's refunds and reimbursement records are
    /// deleted with their amounts. Types without an effect only announce the
    /// refresh.
    static DbResult<Outcome> deleteSingleBillWrites(const Bill& bill);

    /// Deletes a refund or reimbursement record of a deleted source bill:
    /// its amount (in its account's currency) comes off its account in the
    /// cache, read into it when absent, and its row is removed. False, and
    /// nothing changed, when no bill has the id. Writes no account: the
    /// cache's owner does. `amount` is what the source bill noted; the
    /// record's own money counts.
    static DbResult<bool> handleDeleteSingleSubBillByDeleteSource(AssetCache& cache, qint64 subBillId,
                                                                  double amount);

    /// The local part of deleting an account the server has already deleted:
    /// its row goes; of the user's bills that name it, the debt movements of
    /// the account (receipts, borrowing, lending, repayments; interest where
    /// it is the debt side) and the transfers and repayments on either side
    /// are removed, every other bill keeps its row with that account set to
    /// -1 and its status unchanged. No balance changes, no events. All of it
    /// at once, in one transaction; `AssetDeletion` runs the same in steps.
    DbResult<void> deleteAsset(const QString& userId, qint64 assetId) const;

    // ---- Debt and loan bills (asset_data_helper_debt.cpp) ----
    // Types: 4 a loan paid back, 6 borrowing, 7 lending, 9 paying back a
    // debt, 10 interest paid, 11 interest received.

    /// The effect of a debt bill of `money` on its debt or loan asset, in
    /// memory only; `previousMoney` is what an edited bill held before.
    /// Borrowing and lending change the principal (`LoanInfo.money`) by the
    /// difference and the balance follows (principal plus repaid for a debt,
    /// minus received for a loan); a repayment or receipt moves the balance
    /// and the repaid sum. Sums go through Decimal; a missing principal or
    /// repaid sum counts as 0. Nothing for no asset or another type.
    static void handleDebtCurrentAssetData(int billType, double money, std::optional<Asset>& asset,
                                           double previousMoney);
    /// The effect on the account the money went through and, for an edited
    /// borrowing or lending, on the account it went through before: a
    /// repayment (9) takes money + interest from the account, a receipt (4)
    /// adds it; borrowing (6) adds money to the account and takes the
    /// previous money off the previous account, lending (7) the opposite
    /// (one write when both are the same account). Plain floating-point
    /// sums. Changed accounts are written with `AssetDao::update`; the
    /// written accounts are answered in write order.
    static DbResult<QList<Asset>> handleDebtAboutAssetData(int billType, double money, double interest,
                                                           std::optional<Asset>& account,
                                                           std::optional<Asset> previousAccount,
                                                           double previousMoney);
    /// The description of a debt bill when both accounts are given: "debt
    /// name->account name" for 4 and 6, "account name->debt name" for 7 and
    /// 9, the account's name for 10 and 11; unchanged otherwise.
    static void handleDebtBillDesc(Bill& bill, const std::optional<Asset>& debt,
                                   const std::optional<Asset>& account);
};

} // namespace zv
