#pragma once

#include "model/bill.h"
#include "ui/asset/debtloan/debt_bill_entry.h"

#include <optional>

namespace zv {

/// Writes a borrowing (type 6) added to a debt or a lending (type 7) added
/// to a loan, or an edit of such a bill: the bill, the debt or loan asset
/// and the accounts in one transaction (`DebtBillCommit`), then the events
/// and the push. The accounts and the debt or loan asset are read again
/// from the table before they change, so a copy the form holds from earlier
/// never overwrites a newer balance.
class AppendDebtPresenterImpl final
{
public:
    AppendDebtPresenterImpl() = delete;

    struct Saved
    {
        Bill bill;
        std::optional<Asset> debt;
    };

    /// A new bill of `type` for the signed-in user. None when nothing could
    /// be written.
    static std::optional<Saved> saveAppendBill(const DebtBillEntry& entry, int type);
    /// The edited bill keeps its type and its debt or loan asset; its
    /// previous account and money are taken off first.
    static std::optional<Saved> saveEditBill(const DebtBillEntry& entry, const Bill& bill);

private:
    static std::optional<Saved> processBill(const DebtBillEntry& entry, Bill bill, qint64 previousAccountId,
                                            double previousMoney, bool edited);
};

} // namespace zv
