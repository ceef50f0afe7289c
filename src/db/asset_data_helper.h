#pragma once

#include "db/bill_balance_step.h"
#include "db/db_result.h"
#include "model/bill.h"
#include "model/currency_extra.h"

#include <QString>
#include <optional>

namespace zv {

class AssetCache;

/// The local balance side of bills: the account amounts of a transfer, and
/// the reverse step when a bill or an account is deleted on this device.
///
/// A transfer or repayment bill keeps one fee-or-coupon value: above 0 a fee
/// the transfer-out account pays on top, below 0 a coupon that makes the
/// transfer-in account receive more than the money that left.
///
/// Balances change by plain floating-point addition of the stored values
/// (no rounding); only the two transfer amounts go through `Decimal`.
/// Database errors end an operation and reach the caller; the operations
/// that write run in one transaction (nested as a savepoint inside a
/// caller's), so a failure keeps every row as it was and announces nothing.
class AssetDataHelper final
{
public:
    /// The accounts written and whether anything is to be announced.
    using Outcome = BillBalanceStep::Outcome;

    /// What leaves the transfer-out account: money plus a fee, else money.
    static double getTransferFromAssetMoney(double money, double feeOrCoupon);
    /// What reaches the transfer-in account: the converted amount when the
    /// bill has currency amounts, else money plus a coupon, else money.
    static double getTransferTargetAssetMoney(const CurrencyExtra* extra, double money, double feeOrCoupon);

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
    /// By type: spending, income, interest, reimbursable spending, refunds
    /// and reimbursement records give back their own account's amount; a
    /// refund or reimbursement record is then taken out of its source bill's
    /// maps, and a refundable bill's refunds and reimbursement records are
    /// deleted with their amounts. Transfers and repayments give back both
    /// sides, debt movements the debt or loan account and the paying or
    /// receiving one. Other types only announce the refresh.
    static DbResult<Outcome> deleteSingleBillWrites(const Bill& bill);

    /// Deletes a refund or reimbursement record of a deleted source bill:
    /// its amount (in its account's currency) comes off its account in the
    /// cache, read into it when absent, and its row is removed. False, and
    /// nothing changed, when no bill has the id. Writes no account: the
    /// cache's owner does. `amount` is what the source bill noted; the
    /// record's own money counts.
    static DbResult<bool> handleDeleteSingleSubBillByDeleteSource(AssetCache& cache, qint64 subBillId,
                                                                  double amount);

    /// A refund or reimbursement record's amount in its account's currency:
    /// the converted `tv` when the record was entered in another currency
    /// (absent codes count as different) and converted into a target
    /// currency with an amount above 0; else its money.
    static double getAssetMoneyFromSubBill(const std::optional<QString>& assetCurrency, double money,
                                           const CurrencyExtra* curr);

    /// The local part of deleting an account the server has already deleted:
    /// its row goes; of the user's bills that name it, the debt movements of
    /// the account (receipts, borrowing, lending, repayments; interest where
    /// it is the debt side) and the transfers and repayments on either side
    /// are removed, every other bill keeps its row with that account set to
    /// -1 and its status unchanged. No balance changes, no events.
    DbResult<void> deleteAsset(const QString& userId, qint64 assetId) const;
};

} // namespace zv
