#include "model/stat/stat_set.h"

#include "core/decimal.h"

#include <QStringList>
#include <cmath>

namespace zv {

void StatSet::addPureSpend(double v)
{
    pureSpend += v;
    if (v > 0)
        ++spendCount;
}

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

void addPositive(double& field, int& count, double v)
{
    if (v > 0) {
        field += v;
        ++count;
    }
}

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

double StatSet::totalIncome() const
{
    return Decimal::addM({pureIncome, baoxiaoIncome, refundIncome, zhaiwuLixiIncome});
}

double StatSet::totalSpend() const
{
    return Decimal::addM({pureSpend, baoxiaoSpend, refundSpend, transferFee, zhaiwuLixiSpend});
}

double StatSet::jieYu() const
{
    return Decimal::sub(totalIncome(), totalSpend());
}

double StatSet::totalFlagCount() const
{
    return std::abs(totalFlagBoth) + std::abs(totalFlagNotCount);
}

double StatSet::totalFlagBudget() const
{
    return std::abs(totalFlagBoth) + std::abs(totalFlagNotBudget);
}

QString StatSet::toString() const
{
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    QStringList parts;
    const auto money = [&](const char* name, double v) { parts << QLatin1String(name) + '=' + n(v); };
    const auto count = [&](const char* name, int v) {
        parts << QLatin1String(name) + '=' + QString::number(v);
    };
    money("incomeIn", incomeIn);
    money("baoxiaoIn", baoxiaoIn);
    money("refundIn", refundIn);
    money("transferIn", transferIn);
    money("creditHuanKuanIn", creditHuanKuanIn);
    money("zhaiwuShouKuanIn", zhaiwuShouKuanIn);
    money("zhaiwuLixiInflow", zhaiwuLixiInflow);
    money("pureIncome", pureIncome);
    money("baoxiaoIncome", baoxiaoIncome);
    money("refundIncome", refundIncome);
    money("refundSpend", refundSpend);
    money("zhaiwuDebtIn", zhaiwuDebtIn);
    money("zhaiwuLixiIncome", zhaiwuLixiIncome);
    money("spendOut", spendOut);
    money("baoxiaoOut", baoxiaoOut);
    money("transferOut", transferOut);
    money("transferFeeOut", transferFeeOut);
    money("creditHuanKuanOut", creditHuanKuanOut);
    money("zhaiwuLoanOut", zhaiwuLoanOut);
    money("zhaiwuHuanKuanOut", zhaiwuHuanKuanOut);
    money("zhaiwuLixiOutflow", zhaiwuLixiOutflow);
    money("pureSpend", pureSpend);
    money("baoxiaoSpend", baoxiaoSpend);
    money("transferFee", transferFee);
    money("zhaiwuLixiSpend", zhaiwuLixiSpend);
    money("totalBaoXiao", totalBaoXiao);
    money("notBaoXiao", notBaoXiao);
    money("hasBaoXiao", hasBaoXiao);
    money("baoxiaoWithRefund", baoxiaoWithRefund);
    money("transfer", transfer);
    count("transferCount", transferCount);
    money("creditHuanKuan", creditHuanKuan);
    count("creditHuanKuanCount", creditHuanKuanCount);
    count("spendCount", spendCount);
    count("incomeCount", incomeCount);
    count("totalBaoXiaoCount", totalBaoXiaoCount);
    count("notBaoXiaoCount", notBaoXiaoCount);
    money("coupon", coupon);
    money("edBaoxiao", edBaoxiao);
    money("refund", refund);
    count("refundCount", refundCount);
    money("totalFlagBoth", totalFlagBoth);
    money("totalFlagNotBudget", totalFlagNotBudget);
    money("totalFlagNotCount", totalFlagNotCount);
    count("imageCount", imageCount);
    return parts.join(QLatin1Char(' '));
}

} // namespace zv
