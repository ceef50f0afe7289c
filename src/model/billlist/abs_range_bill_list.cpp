#include "model/billlist/abs_range_bill_list.h"

#include "core/user_api_configs.h"
#include "model/stat/bill_stat_item.h"

#include <QDateTime>

namespace zv {

AbsRangeBillList::AbsRangeBillList(std::optional<Asset> asset, std::optional<QString> currency)
    : asset(std::move(asset)), currency(std::move(currency))
{
}

std::optional<QString> AbsRangeBillList::currencyOf(const std::optional<Asset>& asset)
{
    if (!asset)
        return std::nullopt;
    return asset->currency.value_or(UserApiConfigs::getBaseCurrency());
}

void AbsRangeBillList::refresh(const QList<Bill>& newBills)
{
    refresh(QList<Bill>(newBills));
}

void AbsRangeBillList::refresh(QList<Bill>&& newBills)
{
    bills.clear();
    bills.reserve(newBills.size());
    for (Bill& b : newBills)
        bills.append(std::make_shared<Bill>(std::move(b)));
    newBills.clear();
    setup();
}

void AbsRangeBillList::append(const QList<Bill>& more)
{
    for (const Bill& b : more)
        bills.append(std::make_shared<Bill>(b));
    setup();
}

void AbsRangeBillList::insert(qsizetype index, const Bill& bill)
{
    bills.insert(qBound<qsizetype>(0, index, bills.size()), std::make_shared<Bill>(bill));
    setup();
}

bool AbsRangeBillList::remove(const Bill& bill)
{
    for (qsizetype i = 0; i < bills.size(); ++i) {
        if (*bills.at(i) == bill) {
            bills.removeAt(i);
            setup();
            return true;
        }
    }
    return false;
}

bool AbsRangeBillList::update(const std::optional<Bill>& bill)
{
    if (!bill)
        return false;
    for (auto& b : bills) {
        if (*b == *bill) {
            b = std::make_shared<Bill>(*bill);
            setup();
            return true;
        }
    }
    return false;
}

void AbsRangeBillList::reset()
{
    stat = StatSet();
    rows.clear();
    cateStatMap.clear();
    groupPosMap.clear();
    typeCountMap.clear();
}

void AbsRangeBillList::setCollapseParam()
{
    collapseEnabled = true;
    defaultCollapsed = true;
}

bool AbsRangeBillList::isGroupCollapsed(const AbsBillGroup& group) const
{
    return collapseMap.value(group.getCollapseKey(), false);
}

void AbsRangeBillList::toggleGroupCollapse(const AbsBillGroup& group)
{
    if (!collapseEnabled)
        return;
    collapseMap.insert(group.getCollapseKey(), !isGroupCollapsed(group));
    setup();
}

std::optional<int> AbsRangeBillList::getGroupIndex(qint64 time) const
{
    const auto it = groupPosMap.constFind(QDateTime::fromSecsSinceEpoch(time).date());
    if (it == groupPosMap.constEnd())
        return std::nullopt;
    return *it;
}

void AbsRangeBillList::setup()
{
    reset();
    if (bills.isEmpty())
        return;

    const QString convertCurrency = currency.value_or(UserApiConfigs::getBaseCurrency());
    const Bill* previous = nullptr;
    std::shared_ptr<AbsBillGroup> group;
    std::shared_ptr<Bill> packRow;
    std::shared_ptr<Bill> lastRowOfGroup; // the row that ends the current group so far
    bool storedNewKey = false;
    int rowCount = 0;

    for (const auto& billPtr : bills) {
        const Bill& bill = *billPtr;
        billPtr->isGroupLast = false;

        // The first bill always opens a group, even one dated in the month
        // or on the day of time 0, which the subclasses compare it with (the
        // comparison still runs first: a subclass may count it).
        if (!isSameGroup(bill, previous) || !group) {
            group = buildNewGroup(bill);
            // The key costs a date conversion: only collapsing needs it.
            if (collapseEnabled) {
                const QString key = group->getCollapseKey();
                if (!collapseMap.contains(key)) {
                    // The first group seen for the first time stays open so
                    // the newest bills are visible.
                    collapseMap.insert(key, storedNewKey ? defaultCollapsed : false);
                    storedNewKey = true;
                }
            }
            rows.append(BillListRow{group, nullptr});
            if (lastRowOfGroup)
                lastRowOfGroup->isGroupLast = true;
            lastRowOfGroup.reset();
            // A pack row folds consecutive records of one group only.
            packRow.reset();
            groupPosMap.insert(QDateTime::fromSecsSinceEpoch(bill.time).date(), rowCount);
            ++rowCount;
        }

        const bool collapsed = collapseEnabled && collapseMap.value(group->getCollapseKey(), false);
        if (!collapsed) {
            if (bill.type == Bill::kBaoxiaoRecord) {
                if (!packRow || packRow->packId != bill.packId || packRow->assetid != bill.assetid) {
                    packRow = std::make_shared<Bill>();
                    packRow->type = Bill::kPack;
                    packRow->packId = bill.packId;
                    packRow->userid = bill.userid;
                    packRow->status = Bill::kStatusSynced;
                    packRow->time = bill.time;
                    packRow->updatetime = bill.updatetime;
                    packRow->assetid = bill.assetid;
                    packRow->descinfo = bill.descinfo;
                    rows.append(BillListRow{nullptr, packRow});
                    ++rowCount;
                }
                packRow->addPackBill(bill);
                lastRowOfGroup = packRow;
            } else {
                rows.append(BillListRow{nullptr, billPtr});
                ++rowCount;
                lastRowOfGroup = billPtr;
                // Only consecutive records share a pack row.
                packRow.reset();
            }
        }

        addTotals(bill, group->stat, convertCurrency);
        typeCountMap[bill.type] += 1;
        previous = &bill;
    }
    if (lastRowOfGroup)
        lastRowOfGroup->isGroupLast = true;
}

void AbsRangeBillList::addTotals(const Bill& bill, StatSet& groupStat, const QString& convertCurrency)
{
    const StatSet s = BillStatItem::fromBill2(bill, false, convertCurrency).stat;
    const qint64 listAsset = assetId();
    const auto both = [&](auto&& fn) {
        fn(groupStat);
        fn(stat);
    };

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
            const double in = bill.extra->baoxiaov >= 0 ? bill.extra->baoxiaov : bill.money;
            both([&](StatSet& t) { t.addBaoxiaoIn(in); });
        }
        break;
    case Bill::kTransfer:
    case Bill::kCreditRepay: {
        if (s.transferFee > 0) {
            both([&](StatSet& t) { t.addTransferFee(s.transferFee); });
            if (bill.fromid == listAsset)
                both([&](StatSet& t) { t.addTransferFeeOut(s.transferFee); });
        }
        const bool transfer = bill.type == Bill::kTransfer;
        const double amount = transfer ? s.transfer : s.creditHuanKuan;
        // The coupon is money the target received without the source paying it.
        const double received = amount + s.coupon;
        if (bill.fromid == listAsset)
            both([&](StatSet& t) { transfer ? t.addTransferOut(amount) : t.addCreditHuanKuanOut(amount); });
        else if (bill.targetid == listAsset)
            both([&](StatSet& t) { transfer ? t.addTransferIn(received) : t.addCreditHuanKuanIn(received); });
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

void AbsRangeBillList::onAddCategoryStat(const Bill& bill, double amount)
{
    if (!bill.category || amount <= 0)
        return;
    const qint64 cateId = bill.cateid.value_or(bill.category->id.value_or(-1));
    auto& byCategory = cateStatMap[bill.type];
    auto it = byCategory.find(cateId);
    if (it == byCategory.end())
        it = byCategory.insert(cateId, CategoryStat(bill.category));
    if (bill.isAllSpend() || bill.hasBaoxiaoedCompat())
        it->stat.addPureSpend(amount);
    else if (bill.isAllIncome())
        it->stat.addPureIncome(amount);
}

} // namespace zv
