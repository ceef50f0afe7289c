#include "ui/statistics/local_stat_helper.h"

#include "db/category_dao.h"
#include "model/filter/date_filter.h"
#include "model/stat/bill_stat_item.h"

#include <QDebug>
#include <QHash>
#include <QSet>

namespace zv {

namespace {

enum class StatKind
{
    None,
    Spend,
    Income,
};

StatKind statKindOf(int type)
{
    if (type == Bill::kSpend || type == Bill::kDebtInterestOut || type == Bill::kBaoxiao)
        return StatKind::Spend;
    if (type == Bill::kIncome || type == Bill::kDebtInterestIn)
        return StatKind::Income;
    return StatKind::None;
}

qint64 parentIdOf(const Category& category)
{
    return category.level.value_or(1) == 2 ? category.parentid.value_or(-1) : -1;
}

void addStatTotals(StatSet& total, const StatSet& one)
{
    total.addPureSpend(one.pureSpend);
    total.addBaoxiaoSpend(one.baoxiaoSpend);
    total.addRefundSpend(one.refundSpend);
    total.addTransferFee(one.transferFee);
    total.addZhaiwuLixiSpend(one.zhaiwuLixiSpend);
    total.addPureIncome(one.pureIncome);
    total.addBaoxiaoIncome(one.baoxiaoIncome);
    total.addRefundIncome(one.refundIncome);
    total.addZhaiwuLixiIncome(one.zhaiwuLixiIncome);
}

void addToCategoryStat(CategoryStat& stat, StatKind kind, double amount)
{
    if (kind == StatKind::Spend)
        stat.stat.addPureSpend(amount);
    else
        stat.stat.addPureIncome(amount);
}

} // namespace

TimeRangeStatistics LocalStatHelper::processStat(const DateFilter& filter,
                                                 const QList<std::shared_ptr<Bill>>& bills)
{
    Q_UNUSED(filter)
    TimeRangeStatistics out;
    QList<Bill> kept;
    kept.reserve(bills.size());

    // Parents the bills do not carry themselves.
    QHash<qint64, std::shared_ptr<const Category>> parents;
    QSet<qint64> missing;
    for (const auto& bill : bills) {
        if (!bill || !bill->category)
            continue;
        const qint64 parent = parentIdOf(*bill->category);
        if (parent > 0)
            missing.insert(parent);
        else if (bill->category->id)
            parents.insert(*bill->category->id, bill->category);
    }
    for (const qint64 id : std::as_const(parents).keys())
        missing.remove(id);
    if (!missing.isEmpty()) {
        const auto read = CategoryDao().listByIds(QList<qint64>(missing.begin(), missing.end()));
        if (read.ok()) {
            for (const Category& c : read.value()) {
                if (c.id)
                    parents.insert(*c.id, std::make_shared<const Category>(c));
            }
        } else {
            qWarning() << "LocalStatHelper: reading parent categories failed:" << read.error();
        }
    }

    // Top-level category id -> statistic, in order of first appearance.
    QHash<qint64, CategoryStat> spend;
    QHash<qint64, CategoryStat> income;
    QList<qint64> spendOrder;
    QList<qint64> incomeOrder;
    for (const auto& bill : bills) {
        if (!bill)
            continue;
        kept.append(*bill);
        const StatSet one = BillStatItem::fromBill(*bill).stat;
        addStatTotals(out.stat, one);
        const StatKind kind = statKindOf(bill->type);
        if (kind == StatKind::None || !bill->category)
            continue;
        const double amount = kind == StatKind::Spend ? one.totalSpend() : one.totalIncome();
        if (amount <= 0)
            continue;
        const qint64 ownId = bill->cateid.value_or(bill->category->id.value_or(-1));
        const qint64 parentId = parentIdOf(*bill->category);
        const auto parent = parentId > 0 ? parents.value(parentId) : nullptr;
        const qint64 topId = parent ? parentId : ownId;
        auto& map = kind == StatKind::Spend ? spend : income;
        auto& order = kind == StatKind::Spend ? spendOrder : incomeOrder;
        auto it = map.find(topId);
        if (it == map.end()) {
            it = map.insert(topId, CategoryStat(parent ? parent : bill->category));
            order.append(topId);
        }
        addToCategoryStat(*it, kind, amount);
        if (!parent) {
            it->addSelfValue(amount);
            continue;
        }
        if (!it->subList)
            it->subList = QList<CategoryStat>();
        auto sub = std::find_if(it->subList->begin(), it->subList->end(), [&](const CategoryStat& s) {
            return s.category && s.category->id.value_or(-1) == ownId;
        });
        if (sub == it->subList->end()) {
            it->subList->append(CategoryStat(bill->category));
            sub = it->subList->end() - 1;
        }
        addToCategoryStat(*sub, kind, amount);
    }
    QList<CategoryStat> spendList;
    for (const qint64 id : spendOrder)
        spendList.append(spend.value(id));
    QList<CategoryStat> incomeList;
    for (const qint64 id : incomeOrder)
        incomeList.append(income.value(id));
    out.spendCateStats = spendList;
    out.incomeCateStats = incomeList;
    out.bills = kept;
    return out;
}

} // namespace zv
