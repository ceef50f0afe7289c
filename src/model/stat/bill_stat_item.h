#pragma once

#include "model/bill.h"
#include "model/stat/stat_set.h"

#include <QString>
#include <optional>

namespace zv {

/// Classifies one bill into a fresh StatSet: net spending and income after
/// refunds, refunds beyond the amount, reimbursable spending and its
/// reimbursement, transfers, repayments, refunds and reimbursement records,
/// fees and coupons, images and flagged money.
class BillStatItem final
{
public:
    StatSet stat;

    /// `fromBill2` with `forBudget` false.
    static BillStatItem fromBill(const Bill& bill,
                                 const std::optional<QString>& convertCurrency = std::nullopt);

    /// Classifies `bill` with its amounts in `convertCurrency` (none: the base
    /// currency). With `forBudget` a bill counts unless it is flagged as not
    /// in budget, otherwise unless it is flagged as not counted; flagged
    /// amounts are recorded in the flag totals either way.
    static BillStatItem fromBill2(const Bill& bill, bool forBudget,
                                  const std::optional<QString>& convertCurrency = std::nullopt);

    /// What the bill books on its category in the statistics, from this
    /// item of it: counted spending or income, or reimbursable spending left
    /// after its reimbursement; a category takes only an amount above 0.
    double categoryAmount(const Bill& bill) const;
};

} // namespace zv
