/*
 * Adds one bill to a group's totals and, where given, to the list's totals and a per-category
 * table. `add` has `BillStatItem` work out the bill's figures, then a switch on the bill type
 * chooses which of them to add; coupon, flags and image count follow for every type. One helper
 * makes each change to the group and the list alike, so both get the same amounts. Nothing
 * remembers which bills were added: a bill passed twice counts twice.
 */
#include "model/billlist/bill_list_totals.h"

#include "model/stat/bill_stat_item.h"

namespace zv {

void BillListTotals::add(const Bill& bill, StatSet& groupStat, StatSet* listStat, CategoryStats* cateStats,
                         qint64 listAsset, const std::optional<QString>& convertCurrency)
{
    const StatSet s = BillStatItem::fromBill2(bill, false, convertCurrency).stat;
    // Runs one booking on the group and then, if present, on the list. `fn` may therefore run
    // twice for a bill and must not change anything besides the totals it is handed.
    const auto both = [&](auto&& fn) {
        fn(groupStat);
        if (listStat)
            fn(*listStat);
    };
    const auto onAddCategoryStat = [&](const Bill& b, double amount) {
        if (cateStats)
            addCategory(*cateStats, b, amount);
    };

    // The kind of money is added whatever the account; the In and Out figures of most types also
    // need the bill's account to equal `listAsset`.
    switch (bill.type) {
    case Bill::kSpend:
    case Bill::kIncome:
        if (s.pureSpend > 0)
            both([&](StatSet& t) { t.addPureSpend(s.pureSpend); });
        if (s.pureIncome > 0)
            both([&](StatSet& t) { t.addPureIncome(s.pureIncome); });
        if (s.refundIncome > 0)
            both([&](StatSet& t) { t.addRefundIncome(s.refundIncome); });
        if (s.refundSpend > 0)
            both([&](StatSet& t) { t.addRefundSpend(s.refundSpend); });
        if (bill.type == Bill::kSpend) {
            if (bill.assetid == listAsset) {
                // The outflow takes the bill's own amount from `getMoneyInBase`, not `pureSpend`,
                // so the two totals need not agree.
                const double full = bill.getMoneyInBase(convertCurrency);
                both([&](StatSet& t) { t.addSpendOut(full); });
            }
            onAddCategoryStat(bill, s.pureSpend);
        } else {
            if (bill.assetid == listAsset) {
                const double full = bill.getMoneyInBase(convertCurrency);
                both([&](StatSet& t) { t.addIncomeIn(full); });
            }
            onAddCategoryStat(bill, s.pureIncome);
        }
        break;
    case Bill::kBaoxiao:
        both([&](StatSet& t) { t.addTotalBaoXiao(s.totalBaoXiao); });
        if (bill.assetid == listAsset)
            both([&](StatSet& t) { t.addBaoxiaoOut(s.baoxiaoWithRefund); });
        if (s.baoxiaoSpend > 0) {
            both([&](StatSet& t) { t.addBaoxiaoSpend(s.baoxiaoSpend); });
            onAddCategoryStat(bill, s.baoxiaoSpend);
        }
        if (s.baoxiaoIncome > 0)
            both([&](StatSet& t) { t.addBaoxiaoIncome(s.baoxiaoIncome); });
        if (s.refundIncome > 0)
            both([&](StatSet& t) { t.addRefundIncome(s.refundIncome); });
        if (s.notBaoXiao > 0)
            both([&](StatSet& t) { t.addNotBaoXiao(s.notBaoXiao); });
        if (s.hasBaoXiao > 0)
            both([&](StatSet& t) { t.addHasBaoXiao(s.hasBaoXiao); });
        if (s.baoxiaoWithRefund > 0)
            both([&](StatSet& t) { t.addBaoxiaoWithRefund(s.baoxiaoWithRefund); });
        if (bill.extra && bill.extra->baoxiaoed == 1 && bill.getBaoxiaoAssetIdOld() == listAsset) {
            // A `baoxiaov` of 0 or more is taken as it is, and a negative one means the bill's
            // whole money: for a bill of 100, 30 adds 30, 0 adds 0 and -1 adds 100.
            const double in = bill.extra->baoxiaov >= 0 ? bill.extra->baoxiaov : bill.money;
            both([&](StatSet& t) { t.addBaoxiaoIn(in); });
        }
        break;
    case Bill::kTransfer:
    case Bill::kCreditRepay: {
        if (s.transferFee > 0) {
            both([&](StatSet& t) { t.addTransferFee(s.transferFee); });
            // The fee is booked apart from the amount, and as an outflow only for the account that
            // sent the money.
            if (bill.fromid == listAsset)
                both([&](StatSet& t) { t.addTransferFeeOut(s.transferFee); });
        }
        const bool transfer = bill.type == Bill::kTransfer;
        const double amount = transfer ? s.transfer : s.creditHuanKuan;
        // The coupon is money the target received without the source paying it.
        const double received = amount + s.coupon;
        // For an amount of 100 and a coupon of 5, the source's list counts 100 out and the
        // target's list 105 in. The source is tested first, so a bill with the same account on
        // both sides counts as out only.
        if (bill.fromid == listAsset)
            both([&](StatSet& t) { transfer ? t.addTransferOut(amount) : t.addCreditHuanKuanOut(amount); });
        else if (bill.targetid == listAsset)
            both([&](StatSet& t) { transfer ? t.addTransferIn(received) : t.addCreditHuanKuanIn(received); });
        // The figure without a direction includes the coupon, so it matches the target's side: 105
        // in the example above.
        both([&](StatSet& t) { transfer ? t.addTransfer(received) : t.addCreditHuanKuan(received); });
        break;
    }
    case Bill::kRefund:
        both([&](StatSet& t) { t.addRefund(s.refund); });
        if (bill.assetid == listAsset)
            both([&](StatSet& t) { t.addRefundIn(s.refund); });
        break;
    case Bill::kBaoxiaoRecord:
        both([&](StatSet& t) { t.addEDBaoxiao(s.edBaoxiao); });
        if (bill.assetid == listAsset)
            both([&](StatSet& t) { t.addBaoxiaoIn(s.edBaoxiao); });
        break;
    case Bill::kDebtReceive:
    case Bill::kDebtBorrow:
    case Bill::kDebtLend:
    case Bill::kDebtRepay: {
        const double amount = bill.getMoneyInBase();
        // The bill type alone decides the direction here; `listAsset` is not consulted.
        both([&](StatSet& t) {
            if (bill.type == Bill::kDebtReceive)
                t.addZhaiwuShouKuanIn(amount);
            else if (bill.type == Bill::kDebtBorrow)
                t.addZhaiwuDebtIn(amount);
            else if (bill.type == Bill::kDebtLend)
                t.addZhaiwuLoanOut(amount);
            else
                t.addZhaiwuHuanKuanOut(amount);
        });
        break;
    }
    case Bill::kDebtInterestOut:
    case Bill::kDebtInterestIn: {
        const double amount = bill.getMoneyInBase();
        // An amount of zero or less adds neither interest, flow nor category. Otherwise the
        // interest always counts, and the flow only when the debt's related account is the list's.
        if (amount > 0) {
            const bool out = bill.type == Bill::kDebtInterestOut;
            const bool onAsset = bill.getDebtAboutAssetId() == listAsset;
            both([&](StatSet& t) {
                if (out) {
                    t.addZhaiwuLixiSpend(amount);
                    if (onAsset)
                        t.addZhaiwuLixiOutflow(amount);
                } else {
                    t.addZhaiwuLixiIncome(amount);
                    if (onAsset)
                        t.addZhaiwuLixiInflow(amount);
                }
            });
            onAddCategoryStat(bill, amount);
        }
        break;
    }
    // A type without a case adds no amount in the switch but still reaches the common steps below.
    default:
        break;
    }

    if (s.coupon > 0)
        both([&](StatSet& t) { t.addCoupon(s.coupon); });
    both([&](StatSet& t) {
        t.setFlag(s.totalFlagBoth, s.totalFlagNotBudget, s.totalFlagNotCount);
        t.addImageCount(s.imageCount);
    });
}

// Finds or creates the entry for the bill's type and category, then adds the amount as spending or
// income. Bills without a category and amounts of zero or less return first, so they create no
// entry.
void BillListTotals::addCategory(CategoryStats& cateStats, const Bill& bill, double amount)
{
    if (!bill.category || amount <= 0)
        return;
    // The bill's own category id wins over the id in its category object; with neither, the bill
    // goes under -1, which all such bills of one type share.
    const qint64 cateId = bill.cateid.value_or(bill.category->id.value_or(-1));
    auto& byCategory = cateStats[bill.type];
    auto it = byCategory.find(cateId);
    // The first bill of a category supplies the category object that the entry is made with; later
    // bills with the same id only add amounts.
    if (it == byCategory.end())
        it = byCategory.insert(cateId, CategoryStat(bill.category));
    // Spending is tested first, so a bill that passes both tests is counted once, as spending.
    if (bill.isAllSpend() || bill.hasBaoxiaoedCompat())
        it->stat.addPureSpend(amount);
    else if (bill.isAllIncome())
        it->stat.addPureIncome(amount);
}

} // namespace zv
