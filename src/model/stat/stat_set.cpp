/*
 * Gathers the money and counts of bills in one set of fields and derives totals from them. The
 * adders book one amount each and settle whether it counts; copy replays another set through them,
 * while merge sums the raw fields by walking the list from fields(). The totals are computed from
 * the fields at each call, so nothing has to be refreshed after an add. spendCount and incomeCount
 * are shared by several fields and count bookings, not bills.
 */
#include "model/stat/stat_set.h"

#include "core/decimal.h"

#include <QStringList>
#include <cmath>

namespace zv {

// Sums whatever it gets but counts only a value above 0, so a bill refunded in full adds 0 and no
// count.
void StatSet::addPureSpend(double v)
{
    pureSpend += v;
    if (v > 0)
        ++spendCount;
}

// Fees share spendCount with spending: a bill of 100 with a fee of 2 raises it by 2 in all.
void StatSet::addTransferFee(double v)
{
    transferFee += v;
    if (v > 0)
        ++spendCount;
}

void StatSet::addRefund(double v)
{
    refund += v;
    if (v > 0)
        ++refundCount;
}

void StatSet::addTransfer(double v)
{
    transfer += v;
    if (v > 0)
        ++transferCount;
}

void StatSet::addCreditHuanKuan(double v)
{
    creditHuanKuan += v;
    if (v > 0)
        ++creditHuanKuanCount;
}

namespace {

// Drops zero, negative and NaN values, unlike addPureSpend. Comparisons with NaN are false, so a
// NaN amount does not reach the field.
void addPositive(double& field, int& count, double v)
{
    if (v > 0) {
        field += v;
        ++count;
    }
}

// Zero counts here: a reimbursable bill refunded in full still raises totalBaoXiaoCount. Negative
// values and NaN are dropped.
void addNonNegative(double& field, int& count, double v)
{
    if (v >= 0) {
        field += v;
        ++count;
    }
}

} // namespace

void StatSet::addPureIncome(double v)
{
    addPositive(pureIncome, incomeCount, v);
}
void StatSet::addBaoxiaoIncome(double v)
{
    addPositive(baoxiaoIncome, incomeCount, v);
}
void StatSet::addRefundIncome(double v)
{
    addPositive(refundIncome, incomeCount, v);
}
void StatSet::addZhaiwuLixiIncome(double v)
{
    addPositive(zhaiwuLixiIncome, incomeCount, v);
}
void StatSet::addBaoxiaoSpend(double v)
{
    addPositive(baoxiaoSpend, spendCount, v);
}
void StatSet::addRefundSpend(double v)
{
    addPositive(refundSpend, spendCount, v);
}
void StatSet::addZhaiwuLixiSpend(double v)
{
    addPositive(zhaiwuLixiSpend, spendCount, v);
}
void StatSet::addTotalBaoXiao(double v)
{
    addNonNegative(totalBaoXiao, totalBaoXiaoCount, v);
}
void StatSet::addNotBaoXiao(double v)
{
    addNonNegative(notBaoXiao, notBaoXiaoCount, v);
}

void StatSet::setFlag(double both, double notBudget, double notCount)
{
    addTotalFlagBoth(both);
    addTotalFlagNotBudget(notBudget);
    addTotalFlagNotCount(notCount);
}

// Adds o on top of what the set already holds. The counts follow from the totals by the adders'
// own rules, not from o's counts: a pureSpend of 30 from three bills raises spendCount by 1, where
// merge raises it by 3.
void StatSet::copy(const StatSet& o)
{
    addIncomeIn(o.incomeIn);
    addBaoxiaoIn(o.baoxiaoIn);
    addRefundIn(o.refundIn);
    addTransferIn(o.transferIn);
    addCreditHuanKuanIn(o.creditHuanKuanIn);
    addZhaiwuShouKuanIn(o.zhaiwuShouKuanIn);
    addZhaiwuLixiInflow(o.zhaiwuLixiInflow);
    addPureIncome(o.pureIncome);
    addBaoxiaoIncome(o.baoxiaoIncome);
    addRefundIncome(o.refundIncome);
    addRefundSpend(o.refundSpend);
    addZhaiwuDebtIn(o.zhaiwuDebtIn);
    addZhaiwuLixiIncome(o.zhaiwuLixiIncome);
    addSpendOut(o.spendOut);
    addBaoxiaoOut(o.baoxiaoOut);
    addTransferOut(o.transferOut);
    addTransferFeeOut(o.transferFeeOut);
    addCreditHuanKuanOut(o.creditHuanKuanOut);
    addZhaiwuLoanOut(o.zhaiwuLoanOut);
    addZhaiwuHuanKuanOut(o.zhaiwuHuanKuanOut);
    addZhaiwuLixiOutflow(o.zhaiwuLixiOutflow);
    addPureSpend(o.pureSpend);
    addBaoxiaoSpend(o.baoxiaoSpend);
    addTransferFee(o.transferFee);
    addZhaiwuLixiSpend(o.zhaiwuLixiSpend);
    addTotalBaoXiao(o.totalBaoXiao);
    addNotBaoXiao(o.notBaoXiao);
    addHasBaoXiao(o.hasBaoXiao);
    addBaoxiaoWithRefund(o.baoxiaoWithRefund);
    addTransfer(o.transfer);
    addCreditHuanKuan(o.creditHuanKuan);
    addCoupon(o.coupon);
    addEDBaoxiao(o.edBaoxiao);
    addRefund(o.refund);
    setFlag(o.totalFlagBoth, o.totalFlagNotBudget, o.totalFlagNotCount);
    addImageCount(o.imageCount);
}

// Sums the four fields whose adders raise incomeCount. Fields such as refund, refundIn and
// incomeIn stay out.
double StatSet::totalIncome() const
{
    return Decimal::addM({pureIncome, baoxiaoIncome, refundIncome, zhaiwuLixiIncome});
}

// Sums the five fields whose adders raise spendCount. Spending of 100 with a fee of 2 gives 102; a
// coupon is kept in its own field and does not lower the result.
double StatSet::totalSpend() const
{
    return Decimal::addM({pureSpend, baoxiaoSpend, refundSpend, transferFee, zhaiwuLixiSpend});
}

// Negative when spending exceeds income: 500 earned and 620 spent give -120.
double StatSet::jieYu() const
{
    return Decimal::sub(totalIncome(), totalSpend());
}

// Absolute values are taken field by field so that opposite signs do not cancel: totalFlagBoth -10
// and totalFlagNotCount 3 give 13, not 7.
double StatSet::totalFlagCount() const
{
    return std::abs(totalFlagBoth) + std::abs(totalFlagNotCount);
}

// Money flagged both ways is part of this result and of totalFlagCount, so adding the two would
// take it twice.
double StatSet::totalFlagBudget() const
{
    return std::abs(totalFlagBoth) + std::abs(totalFlagNotBudget);
}

const std::vector<StatSet::Field>& StatSet::fields()
{
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid. Each entry has exactly one of its two member pointers set, which
    // merge and toString rely on to tell money from counts. A new field of StatSet has to be
    // listed here, or merge drops it and toString leaves it out. The order of this list is the
    // order of the text.
    static const std::vector<Field> all = [] {
        std::vector<Field> f;
        const auto money = [&f](const char* name, double StatSet::*m) { f.push_back({name, m, nullptr}); };
        const auto count = [&f](const char* name, int StatSet::*c) { f.push_back({name, nullptr, c}); };
        money("incomeIn", &StatSet::incomeIn);
        money("baoxiaoIn", &StatSet::baoxiaoIn);
        money("refundIn", &StatSet::refundIn);
        money("transferIn", &StatSet::transferIn);
        money("creditHuanKuanIn", &StatSet::creditHuanKuanIn);
        money("zhaiwuShouKuanIn", &StatSet::zhaiwuShouKuanIn);
        money("zhaiwuLixiInflow", &StatSet::zhaiwuLixiInflow);
        money("pureIncome", &StatSet::pureIncome);
        money("baoxiaoIncome", &StatSet::baoxiaoIncome);
        money("refundIncome", &StatSet::refundIncome);
        money("refundSpend", &StatSet::refundSpend);
        money("zhaiwuDebtIn", &StatSet::zhaiwuDebtIn);
        money("zhaiwuLixiIncome", &StatSet::zhaiwuLixiIncome);
        money("spendOut", &StatSet::spendOut);
        money("baoxiaoOut", &StatSet::baoxiaoOut);
        money("transferOut", &StatSet::transferOut);
        money("transferFeeOut", &StatSet::transferFeeOut);
        money("creditHuanKuanOut", &StatSet::creditHuanKuanOut);
        money("zhaiwuLoanOut", &StatSet::zhaiwuLoanOut);
        money("zhaiwuHuanKuanOut", &StatSet::zhaiwuHuanKuanOut);
        money("zhaiwuLixiOutflow", &StatSet::zhaiwuLixiOutflow);
        money("pureSpend", &StatSet::pureSpend);
        money("baoxiaoSpend", &StatSet::baoxiaoSpend);
        money("transferFee", &StatSet::transferFee);
        money("zhaiwuLixiSpend", &StatSet::zhaiwuLixiSpend);
        money("totalBaoXiao", &StatSet::totalBaoXiao);
        money("notBaoXiao", &StatSet::notBaoXiao);
        money("hasBaoXiao", &StatSet::hasBaoXiao);
        money("baoxiaoWithRefund", &StatSet::baoxiaoWithRefund);
        money("transfer", &StatSet::transfer);
        count("transferCount", &StatSet::transferCount);
        money("creditHuanKuan", &StatSet::creditHuanKuan);
        count("creditHuanKuanCount", &StatSet::creditHuanKuanCount);
        count("spendCount", &StatSet::spendCount);
        count("incomeCount", &StatSet::incomeCount);
        count("totalBaoXiaoCount", &StatSet::totalBaoXiaoCount);
        count("notBaoXiaoCount", &StatSet::notBaoXiaoCount);
        money("coupon", &StatSet::coupon);
        money("edBaoxiao", &StatSet::edBaoxiao);
        money("refund", &StatSet::refund);
        count("refundCount", &StatSet::refundCount);
        money("totalFlagBoth", &StatSet::totalFlagBoth);
        money("totalFlagNotBudget", &StatSet::totalFlagNotBudget);
        money("totalFlagNotCount", &StatSet::totalFlagNotCount);
        count("imageCount", &StatSet::imageCount);
        return f;
    }();
    return all;
}

// Sums field by field without the adders' tests, so negative amounts and the counts of zero
// amounts carry over unchanged. This makes it the way to join sets that already stand for several
// bills.
void StatSet::merge(const StatSet& other)
{
    for (const Field& f : fields()) {
        if (f.money)
            this->*f.money += other.*f.money;
        else
            this->*f.count += other.*f.count;
    }
}

QString StatSet::toString() const
{
    QStringList parts;
    for (const Field& f : fields()) {
        // 17 significant digits are enough to tell any two doubles apart, so differences too small
        // for a shorter text still show.
        const QString value = f.money ? QString::number(this->*f.money, 'g', 17) : QString::number(this->*f.count);
        parts << QLatin1String(f.name) + QLatin1Char('=') + value;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace zv
