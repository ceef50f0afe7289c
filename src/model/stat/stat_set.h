#pragma once

#include <QString>

#include <vector>

namespace zv {

/// Running money and count totals of a list or group of bills, split by what
/// the money is (spending, income, refunds, reimbursements, transfers,
/// repayments, debts, fees, flagged money) and, for the bills of one asset,
/// by the direction in which the money moved through that asset.
///
/// All amounts of one set are in one currency. The accumulators add in plain
/// floating point; only the derived totals (`totalIncome`, `totalSpend`,
/// `jieYu`) are rounded through Decimal. The counts count accepted
/// contributions, not bills: one bill may count twice (an amount and a fee).
///
/// Fields marked "list" are filled only by the grouped bill list and `copy`.
class StatSet final
{
public:
    double incomeIn = 0;          // list: income bills booked on the list's asset
    double baoxiaoIn = 0;         // list: reimbursements paid into the list's asset
    double refundIn = 0;          // list: refunds booked on the list's asset
    double transferIn = 0;        // list: transfers into the list's asset, with coupon
    double creditHuanKuanIn = 0;  // list: repayments into the list's asset, with coupon
    double zhaiwuShouKuanIn = 0;  // list: debt payments received
    double zhaiwuLixiInflow = 0;  // list: interest income on the list's debt account
    double pureIncome = 0;        // counted income, net of refunds
    double baoxiaoIncome = 0;     // reimbursed above the bill's net amount
    double refundIncome = 0;      // refunds above a spend bill's amount
    double refundSpend = 0;       // refunds above an income bill's amount
    double zhaiwuDebtIn = 0;      // list: borrowings
    double zhaiwuLixiIncome = 0;  // list: interest income
    double spendOut = 0;          // list: spending booked on the list's asset
    double baoxiaoOut = 0;        // list: reimbursable spending booked on the list's asset
    double transferOut = 0;       // list: transfers out of the list's asset, without fee
    double transferFeeOut = 0;    // list: fees paid from the list's asset
    double creditHuanKuanOut = 0; // list: repayments paid from the list's asset
    double zhaiwuLoanOut = 0;     // list: lendings
    double zhaiwuHuanKuanOut = 0; // list: debt repayments
    double zhaiwuLixiOutflow = 0; // list: interest expense on the list's debt account
    double pureSpend = 0;         // counted spending, net of refunds
    double baoxiaoSpend = 0;      // reimbursable spending not covered by its reimbursement
    double transferFee = 0;       // counted positive fees
    double zhaiwuLixiSpend = 0;   // list: interest expense
    double totalBaoXiao = 0;      // reimbursable spending net of refunds
    double notBaoXiao = 0;        // reimbursable spending not yet reimbursed
    double hasBaoXiao = 0;        // amount reimbursed
    double baoxiaoWithRefund = 0; // reimbursable spending, refunds not deducted
    double transfer = 0;
    int transferCount = 0;
    double creditHuanKuan = 0;
    int creditHuanKuanCount = 0;
    int spendCount = 0;
    int incomeCount = 0;
    int totalBaoXiaoCount = 0;
    int notBaoXiaoCount = 0;
    double coupon = 0;    // counted negative fees, as positive amounts
    double edBaoxiao = 0; // reimbursement records
    double refund = 0;    // refund bills
    int refundCount = 0;
    double totalFlagBoth = 0;      // flagged not counted and not in budget
    double totalFlagNotBudget = 0; // flagged not in budget only
    double totalFlagNotCount = 0;  // flagged not counted only
    int imageCount = 0;

    // Adders that always add and count nothing.
    void addIncomeIn(double v) { incomeIn += v; }
    void addBaoxiaoIn(double v) { baoxiaoIn += v; }
    void addRefundIn(double v) { refundIn += v; }
    void addTransferIn(double v) { transferIn += v; }
    void addCreditHuanKuanIn(double v) { creditHuanKuanIn += v; }
    void addZhaiwuShouKuanIn(double v) { zhaiwuShouKuanIn += v; }
    void addZhaiwuLixiInflow(double v) { zhaiwuLixiInflow += v; }
    void addZhaiwuDebtIn(double v) { zhaiwuDebtIn += v; }
    void addSpendOut(double v) { spendOut += v; }
    void addBaoxiaoOut(double v) { baoxiaoOut += v; }
    void addTransferOut(double v) { transferOut += v; }
    void addTransferFeeOut(double v) { transferFeeOut += v; }
    void addCreditHuanKuanOut(double v) { creditHuanKuanOut += v; }
    void addZhaiwuLoanOut(double v) { zhaiwuLoanOut += v; }
    void addZhaiwuHuanKuanOut(double v) { zhaiwuHuanKuanOut += v; }
    void addZhaiwuLixiOutflow(double v) { zhaiwuLixiOutflow += v; }
    void addHasBaoXiao(double v) { hasBaoXiao += v; }
    void addBaoxiaoWithRefund(double v) { baoxiaoWithRefund += v; }
    void addCoupon(double v) { coupon += v; }
    void addEDBaoxiao(double v) { edBaoxiao += v; }
    void addTotalFlagBoth(double v) { totalFlagBoth += v; }
    void addTotalFlagNotBudget(double v) { totalFlagNotBudget += v; }
    void addTotalFlagNotCount(double v) { totalFlagNotCount += v; }
    void addImageCount(int n) { imageCount += n; }

    // Adders that always add and count a positive amount.
    void addPureSpend(double v);
    void addTransferFee(double v);
    void addRefund(double v);
    void addTransfer(double v);
    void addCreditHuanKuan(double v);

    // Adders that take only a positive amount, and count it.
    void addPureIncome(double v);
    void addBaoxiaoIncome(double v);
    void addRefundIncome(double v);
    void addZhaiwuLixiIncome(double v);
    void addBaoxiaoSpend(double v);
    void addRefundSpend(double v);
    void addZhaiwuLixiSpend(double v);

    // Adders that take only an amount of 0 or more, and count it.
    void addTotalBaoXiao(double v);
    void addNotBaoXiao(double v);

    /// Adds the three flag totals: both flags, not in budget only, not counted only.
    void setFlag(double both, double notBudget, double notCount);

    /// Adds another set into this one through the adders, so their gates
    /// apply and each accepted amount counts once; the other set's counts
    /// (except `imageCount`, added as it is) are not read.
    void copy(const StatSet& other);
    /// Adds every amount and every count of another set as they are: the
    /// sum of sets that each took bills by `copy` is the set that took all
    /// those bills by `copy` (kept totals add up this way).
    void merge(const StatSet& other);

    /// One field of the set: an amount or a count, by its name.
    struct Field
    {
        const char* name;
        double StatSet::*money = nullptr;
        int StatSet::*count = nullptr;
    };
    /// Every field, in declaration order.
    static const std::vector<Field>& fields();

    /// Income of every kind, rounded.
    double totalIncome() const;
    /// Spending of every kind, fees included, rounded.
    double totalSpend() const;
    /// The balance: totalIncome - totalSpend, rounded.
    double jieYu() const;
    /// Money kept out of income and spending.
    double totalFlagCount() const;
    /// Money kept out of budgets.
    double totalFlagBudget() const;

    /// Every field as name=value, for debug output.
    QString toString() const;
};

} // namespace zv
