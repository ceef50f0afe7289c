#pragma once

#include "db/db_result.h"
#include "model/asset.h"
#include "model/bill.h"

#include <QList>
#include <optional>

namespace zv {

/// Moves the local account balances after the bill editor wrote a bill:
/// undoes an edited bill's old effect, applies the new one and writes every
/// touched account. Each account is read again from the table by id before
/// it changes, so that a copy the editor holds from earlier never overwrites
/// a newer balance; an account that is no longer stored is skipped.
///
/// The step only writes; the caller runs it inside the bill's transaction
/// and announces the result once the transaction committed (`announce`).
class BillBalanceStep final
{
public:
    /// The written accounts, in write order (an account written twice is
    /// listed twice). `changed` false: nothing is to be announced at all.
    struct Outcome
    {
        bool changed = true;
        QList<Asset> written;
    };

    /// What an edited transfer held before the save (all -1/0/none for a new one).
    struct OldTransfer
    {
        qint64 fromId = -1;
        qint64 targetId = -1;
        double money = 0;
        double feeOrCoupon = 0;
        std::optional<CurrencyExtra> extra;
    };

    /// Spending, income and reimbursable spending. `isEdit`: an existing
    /// bill was changed; `canChangeAsset` false for a reimbursed one. The
    /// initial account stands for the old account.
    static DbResult<Outcome> forSpendOrIncome(const Bill& bill, bool isEdit, bool canChangeAsset,
                                              std::optional<qint64> initAssetId,
                                              std::optional<qint64> chosenAssetId, double oldMoney);
    /// Transfers and repayments.
    static DbResult<Outcome> forTransfer(const Bill& bill, bool isEdit, qint64 outAssetId, qint64 inAssetId,
                                         const OldTransfer& old);

    /// "asset.detail_change_single" per written account, then one
    /// "asset.refresh_local"; nothing when the outcome changed nothing.
    static void announce(const Outcome& outcome);
};

} // namespace zv
