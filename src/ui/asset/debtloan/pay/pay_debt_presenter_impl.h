#pragma once

#include "model/bill.h"
#include "ui/asset/debtloan/debt_bill_entry.h"

#include <QList>
#include <optional>

namespace zv {

/// Writes a repayment of a debt (type 9) or a receipt on a loan (type 4)
/// with its optional interest bill (10 paid, 11 received, one second
/// later): the bills, the debt or loan asset and the account in one
/// transaction (`DebtBillCommit`), then the events and the push. The
/// account moves by amount plus interest, the debt or loan by the amount.
class PayDebtPresenterImpl final
{
public:
    PayDebtPresenterImpl() = delete;

    struct Saved
    {
        /// The repayment bill first when there is one, then the interest bill.
        QList<Bill> bills;
        std::optional<Asset> debt;
    };

    /// `type` 9 or 4. None when nothing could be written.
    static std::optional<Saved> savePayBill(const DebtBillEntry& entry, int type);

    /// The interest bill of a repayment, not written: type 10 for a debt and
    /// 11 for a loan, at `time` + 1 s, carrying `images`.
    static Bill buildLiXiBill(const DebtBillEntry& entry, const std::optional<Asset>& debt,
                              const std::optional<Asset>& account, const std::optional<QStringList>& images);
};

} // namespace zv
