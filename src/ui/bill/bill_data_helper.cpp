/*
 * Works out a bill's amounts first and formats them last. It starts from a total and an amount
 * without the fee or coupon, taken from the bill's money or from its source currency, then deducts
 * refunds and reimbursements. The sign of what remains decides the display type. Order matters:
 * the refund and reimbursement texts compare with the amount before anything is deducted.
 */
#include "ui/bill/bill_data_helper.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "net/currency_helper.h"

#include <cmath>

namespace zv {

namespace {

QString plainAmount(double value, const QString& sign)
{
    MoneyFormatOptions o;
    o.currencySign = sign;
    return formatMoney(value, o);
}

QString typedAmount(double value, int type, const QString& sign)
{
    MoneyFormatOptions o;
    o.billType = type;
    o.currencySign = sign;
    return formatMoney(value, o);
}

QString realLabel(int billType, int displayType, double fee)
{
    // The label follows the type being displayed, not the bill's own, so a spending bill that ends
    // up as income gets the income label. For transfers the fee decides instead.
    switch (billType) {
    case Bill::kSpend:
    case Bill::kIncome:
    case Bill::kBaoxiao:
        return displayType == Bill::kIncome ? S::income_real() : S::spend_real();
    case Bill::kTransfer:
    case Bill::kCreditRepay:
        return fee > 0 ? S::transfer_in_real() : S::transfer_out_real();
    default:
        return {};
    }
}

} // namespace

BillMoneyItems BillDataHelper::getDisplayMoney(const Bill& bill, bool withReal)
{
    const double fee = bill.extra ? bill.extra->transfee : 0;
    const double absFee = std::abs(fee);
    const CurrencyExtra* curr = bill.extra && bill.extra->curr ? &*bill.extra->curr : nullptr;

    double total = 0;
    double amount = 0;
    QString sign;
    std::optional<QString> currencyLine;
    if (!curr) {
        // `bill.money` excludes the fee or coupon, so its size is added for the total: 100 with a
        // fee of 2, or a coupon of -2, gives 102.
        total = fee == 0 ? bill.money : bill.money + absFee;
        amount = bill.money;
        sign = CurrencyHelper::getCommonCurrencySign();
    } else {
        total = curr->srcValue;
        // Here the source value is the total and the fee's size comes off: 102 with a fee of 2
        // leaves 100.
        amount = fee == 0 ? curr->srcValue : Decimal::sub(curr->srcValue, absFee);
        sign = CurrencyHelper::getCurrencySign(curr->srcSymbol.value_or(QString()));
        // A base value is shown only when its currency differs from the source, since otherwise
        // the line would repeat the amount. It takes precedence over the target value.
        const bool hasBase = curr->baseSymbol && !curr->baseSymbol->isEmpty() && curr->baseValue > 0
                             && curr->baseSymbol != curr->srcSymbol;
        const bool hasTarget = curr->targetSymbol && !curr->targetSymbol->isEmpty() && curr->targetValue > 0;
        if (hasBase)
            currencyLine = QStringLiteral("≈")
                           + typedAmount(curr->baseValue, bill.type, CurrencyHelper::getCurrencySign(*curr->baseSymbol));
        else if (hasTarget)
            currencyLine = QStringLiteral("=")
                           + typedAmount(curr->targetValue, bill.type,
                                         CurrencyHelper::getCurrencySign(*curr->targetSymbol));
    }

    bool hasReal = false;
    std::optional<QString> feeText;
    // The sign tells the two apart: above 0 is a fee, below 0 a coupon, whose text shows the
    // amount without its minus.
    if (fee > 0)
        feeText = S::fee() + S::common_money_space() + plainAmount(fee, sign);
    else if (fee < 0)
        feeText = S::coupon_short() + S::common_money_space() + plainAmount(absFee, sign);
    if (fee != 0)
        hasReal = true;

    double refunded = 0;
    std::optional<QString> refundText;
    if (bill.hasRefunded()) {
        refunded = bill.getTotalRefundMoney();
        // A refund equal to the undeducted amount gets the "all" text: 100 of 100 does, 30 of 100
        // shows the 30.
        refundText = refunded == amount
                         ? S::refund_money_all()
                         : S::refund_money_prefix() + S::common_money_space() + plainAmount(refunded, sign);
        hasReal = true;
    }

    double reimbursed = 0;
    std::optional<QString> reimburseText;
    if (bill.hasBaoxiaoedCompat()) {
        reimbursed = bill.getBaoXiaoedMoneyCompat();
        reimburseText = reimbursed == amount
                            ? S::baoxiao_money_all()
                            : S::baoxiao_money_prefix() + S::common_money_space() + plainAmount(reimbursed, sign);
        hasReal = true;
    }

    int displayType = bill.type;
    const int turnedType = bill.type == Bill::kIncome ? Bill::kSpend : Bill::kIncome;
    if (refunded > 0) {
        amount = Decimal::sub(amount, refunded);
        if (reimbursed > 0)
            amount = Decimal::sub(amount, reimbursed);
        // Getting back more than was spent turns the type round. Spending 100 with 30 refunded and
        // 80 reimbursed leaves -10, shown as 10 of income.
        if (amount < 0) {
            amount = -amount;
            displayType = turnedType;
        }
    } else if (reimbursed > 0) {
        // With reimbursement alone, the sign sets the type outright: 100 less 120 shows 20 as
        // income, 100 less 60 shows 40 as spending. At exactly 0 the bill's own type stays.
        amount = Decimal::sub(amount, reimbursed);
        if (amount > 0) {
            displayType = Bill::kSpend;
        } else if (amount < 0) {
            amount = -amount;
            displayType = Bill::kIncome;
        }
    }

    BillMoneyItems items;
    items.displayType = displayType;
    // Transfers and repayments show the total as the main amount. With 100 and a fee of 2, the
    // main text has 102 and the actual-amount line has 100.
    const bool showsTotal = bill.type == Bill::kTransfer || bill.type == Bill::kCreditRepay;
    items.moneyStr = typedAmount(showsTotal ? total : amount, displayType, sign);
    items.totalMoneyStr = typedAmount(total, bill.type, sign);
    items.currencyMoneyStr = currencyLine;
    if (refundText)
        items.detailStrs << *refundText;
    if (reimburseText)
        items.detailStrs << *reimburseText;
    if (feeText)
        items.detailStrs << *feeText;
    if (withReal && hasReal)
        items.detailStrs << realLabel(bill.type, displayType, fee) + S::common_money_space() + plainAmount(amount, sign);
    return items;
}

} // namespace zv
