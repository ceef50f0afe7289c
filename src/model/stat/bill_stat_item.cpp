/*
 * Sorts the money of one bill into the fields of a new StatSet. fromBill2 takes the amount, the
 * refunds and the fee, runs the one branch for the bill's kind, then books fee, images and flagged
 * money. The flag totals use what the branch left in flagAmount, so they must come after it.
 * categoryAmount reads a finished item and needs the same bill the item was made from.
 */
#include "model/stat/bill_stat_item.h"

#include "core/decimal.h"

#include <cmath>

namespace zv {

BillStatItem BillStatItem::fromBill(const Bill& bill, const std::optional<QString>& convertCurrency)
{
    return fromBill2(bill, false, convertCurrency);
}

namespace {

// The fee is stored in the currency the bill was entered in; without a
// named currency the totals are in the base currency, so convert it by the
// bill's own rate.
double feeOf(const Bill& bill, const std::optional<QString>& convertCurrency)
{
    if (!bill.extra || bill.extra->transfee == 0)
        return 0;
    double fee = bill.extra->transfee;
    const auto& curr = bill.extra->curr;
    // A fee of 10 with srcValue 100 and baseValue 700 becomes 70. The test on srcValue also keeps
    // the division from a zero divisor.
    if (!convertCurrency && curr && curr->srcValue > 0)
        fee = fee * curr->baseValue / curr->srcValue;
    return fee;
}

} // namespace

BillStatItem BillStatItem::fromBill2(const Bill& bill, bool forBudget,
                                     const std::optional<QString>& convertCurrency)
{
    BillStatItem item;
    StatSet& s = item.stat;

    double amount = bill.getMoneyInBase(convertCurrency);
    const double refunded = bill.getTotalRefundMoneyStat(convertCurrency);
    const double fee = feeOf(bill, convertCurrency);
    const bool counted = forBudget ? !bill.isNotBudget() : !bill.isNotCount();
    double flagAmount = 0;

    // Refunds beyond the amount turn the excess into the opposite kind of
    // money and leave nothing of the bill itself.
    const auto netAfterRefunds = [&](void (StatSet::*addExcess)(double)) {
        if (refunded <= 0)
            return;
        // With 30 refunded on 100, amount becomes 70 and no excess is booked. With 130 refunded,
        // net is -30: 30 goes to the opposite side and amount, captured by reference, becomes 0.
        const double net = Decimal::sub(amount, refunded);
        if (net > 0) {
            amount = net;
            return;
        }
        // A NaN net fails the test above and lands here, where it is booked as 0.
        if (counted)
            (s.*addExcess)(std::isnan(net) ? 0 : std::abs(net));
        amount = 0;
    };

    if (bill.isAllSpend()) {
        netAfterRefunds(&StatSet::addRefundIncome);
        if (counted)
            s.addPureSpend(amount);
        flagAmount = amount;
    } else if (bill.isAllIncome()) {
        netAfterRefunds(&StatSet::addRefundSpend);
        if (counted)
            s.addPureIncome(amount);
        flagAmount = amount;
    } else if (bill.type == Bill::kTransfer) {
        s.addTransfer(amount);
    } else if (bill.type == Bill::kCreditRepay) {
        s.addCreditHuanKuan(amount);
    } else if (bill.type == Bill::kRefund) {
        s.addRefund(amount);
    } else if (bill.type == Bill::kBaoxiaoRecord) {
        s.addEDBaoxiao(amount);
    } else if (bill.type == Bill::kBaoxiao) {
        // Taken before the refunds come off, since baoxiaoWithRefund records the unreduced amount.
        const double full = amount;
        netAfterRefunds(&StatSet::addRefundIncome);
        const double bx = amount;
        s.addTotalBaoXiao(bx);
        s.addBaoxiaoWithRefund(full);
        if (!bill.hasBaoxiaoedCompat()) {
            s.addNotBaoXiao(bx);
        } else {
            const double reimbursed = bill.getBaoXiaoedMoneyStat(convertCurrency);
            // With 70 left after refunds, 50 reimbursed gives 20 of spending; 90 reimbursed gives
            // -20, booked as 20 of income.
            flagAmount = Decimal::sub(bx, reimbursed);
            s.addHasBaoXiao(reimbursed);
            if (flagAmount > 0) {
                if (counted)
                    s.addBaoxiaoSpend(flagAmount);
            } else {
                flagAmount = std::abs(flagAmount);
                if (counted)
                    s.addBaoxiaoIncome(flagAmount);
            }
        }
    }

    if (counted) {
        if (fee > 0)
            s.addTransferFee(fee);
        else if (fee < 0)
            s.addCoupon(std::abs(fee));
    }

    s.addImageCount(bill.images ? static_cast<int>(bill.images->size()) : 0);

    // Transfers, repayments and reimbursable bills without a reimbursement leave flagAmount at 0
    // and reach no flag total. A bill with both flags goes into the combined total alone, so its
    // money is not recorded twice.
    if (flagAmount != 0) {
        const bool notBudget = bill.isNotBudget();
        const bool notCount = bill.isNotCount();
        if (notBudget && notCount)
            s.addTotalFlagBoth(flagAmount);
        else if (notBudget)
            s.addTotalFlagNotBudget(flagAmount);
        else if (notCount)
            s.addTotalFlagNotCount(flagAmount);
    }
    return item;
}

double BillStatItem::categoryAmount(const Bill& bill) const
{
    if (bill.isAllSpend())
        return stat.pureSpend;
    if (bill.isAllIncome())
        return stat.pureIncome;
    // Stays 0 until the bill has a reimbursement, and also when that covers the whole amount.
    if (bill.type == Bill::kBaoxiao)
        return stat.baoxiaoSpend;
    return 0;
}

} // namespace zv
