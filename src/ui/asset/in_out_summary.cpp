/*
 * Turns a StatSet into two labelled lists for display, money in and money out. The totals come
 * from BillGroupCredit and are not added up from the entries here.
 */
#include "ui/asset/in_out_summary.h"

#include "i18n/s.h"
#include "model/billlist/bill_group_credit.h"
#include "model/stat/stat_set.h"

namespace zv {

InOutSummary InOutSummary::of(const StatSet& s)
{
    InOutSummary out;
    out.inflow = BillGroupCredit::inflowOf(s);
    out.outflow = BillGroupCredit::outflowOf(s);
    // Skips amounts of zero or below, so an incomeIn of 20 with a refundIn of 0 gives one entry.
    // The order of the calls is the order on display.
    const auto add = [](QList<Entry>& list, const QString& label, double amount) {
        if (amount > 0)
            list.append({label, amount});
    };
    // The total decides whether its list is filled: at 0 or below, the list stays empty whatever
    // the single amounts are.
    if (out.inflow > 0) {
        add(out.inEntries, S::income(), s.incomeIn);
        add(out.inEntries, S::baoxiao_inflow(), s.baoxiaoIn);
        add(out.inEntries, S::refund_inflow(), s.refundIn);
        add(out.inEntries, S::transfer_in(), s.transferIn);
        add(out.inEntries, S::credit_huankuan_in(), s.creditHuanKuanIn);
        add(out.inEntries, S::zhaiwu_debt(), s.zhaiwuDebtIn);
        add(out.inEntries, S::zhaiwu_shoukuan(), s.zhaiwuShouKuanIn);
        add(out.inEntries, S::zhaiwu_lixi_income(), s.zhaiwuLixiIncome);
    }
    if (out.outflow > 0) {
        add(out.outEntries, S::spend(), s.spendOut);
        add(out.outEntries, S::baoxiao(), s.baoxiaoOut);
        add(out.outEntries, S::transfer_out(), s.transferOut);
        add(out.outEntries, S::credit_huankuan_out(), s.creditHuanKuanOut);
        add(out.outEntries, S::fee(), s.transferFeeOut);
        add(out.outEntries, S::zhaiwu_loan(), s.zhaiwuLoanOut);
        add(out.outEntries, S::zhaiwu_huankuan(), s.zhaiwuHuanKuanOut);
        add(out.outEntries, S::zhaiwu_lixi_outcome(), s.zhaiwuLixiSpend);
    }
    return out;
}

} // namespace zv
