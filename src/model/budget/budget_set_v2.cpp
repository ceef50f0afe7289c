/*
 * Arranges a flat list of budgets for display and keeps the limits consistent from the bottom up.
 * refresh and addCategory change m_list and then let setUp rebuild it, raising first the parents'
 * limits and then the total's. addFull leaves the order of the other entries alone and adjusts
 * only the total. Limits are raised in this process but not lowered, and setUp takes its own
 * earlier result as input.
 */
#include "model/budget/budget_set_v2.h"

#include "core/decimal.h"
#include "model/budget/budget_group.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zv {

BudgetSetV2& BudgetSetV2::refresh(const QList<UserBudget>& budgets, const DateFilter& filter)
{
    m_list = budgets;
    setUp(filter);
    return *this;
}

// Works in two passes because a sub-category budget may stand before its parent in the list, so
// every group must exist before the subs are handed out. Only the first total is kept, and entries
// that are neither total, top-level nor sub-category budgets do not reach the new list.
void BudgetSetV2::setUp(const DateFilter& filter)
{
    std::optional<UserBudget> full;
    QList<BudgetGroup> groups;
    QHash<qint64, qsizetype> groupIndex;
    for (const UserBudget& b : std::as_const(m_list)) {
        if (b.isTotal()) {
            if (!full)
                full = b;
        } else if (b.isCategoryBudget() && b.isTopCategory()) {
            const qint64 id = b.category->id.value_or(-1);
            const auto found = groupIndex.constFind(id);
            if (found != groupIndex.constEnd()) {
                groups[*found].budget = b; // the later budget, in the first one's place
            } else {
                groupIndex.insert(id, groups.size());
                groups.append(BudgetGroup(b));
            }
        }
    }
    QList<UserBudget> orphans;
    for (const UserBudget& b : std::as_const(m_list)) {
        if (!b.isCategoryBudget() || !b.isSubCategory())
            continue;
        UserBudget sub = b;
        // The list may come from an earlier setUp, and the sub that was last then may no longer
        // be; the mark is set anew once the group is complete.
        sub.isLastInGroup = false;
        const auto found = groupIndex.constFind(sub.parentCateId());
        if (found != groupIndex.constEnd())
            groups[*found].addSub(sub);
        else
            orphans.append(sub);
    }
    // Category budgets need a total above them, so one with limit 0 is made and raised below. An
    // empty list stays empty.
    if (!full && (!groups.isEmpty() || !orphans.isEmpty()))
        full = UserBudget::newFullBudget(filter);

    QList<UserBudget> out;
    if (full)
        out.append(*full);
    for (BudgetGroup& group : groups) {
        double subLimits = 0;
        if (group.subs) {
            for (const UserBudget& s : std::as_const(*group.subs))
                subLimits = Decimal::add(subLimits, s.money);
        }
        // A parent limit of 1000 over subs of 800 and 600 becomes 1400.
        group.budget.money = std::max(group.budget.money, subLimits);
        const bool hasSubs = group.subs && !group.subs->isEmpty();
        group.budget.isGroupHeader = hasSubs;
        out.append(group.budget);
        if (hasSubs) {
            group.subs->last().isLastInGroup = true;
            out.append(*group.subs);
        }
    }
    out.append(orphans);
    if (full) {
        // Summed only after the parents were raised, so the total covers their final limits. The
        // total was appended first, which makes out.first() the right entry.
        const std::pair<double, double> totals = getLimitAndUsedOfCategory(out);
        UserBudget& total = out.first();
        total.money = std::max(total.money, totals.first);
        total.setTotalCateLimitAndUsed(totals);
    }
    m_list = out;
}

std::optional<UserBudget> BudgetSetV2::getFullBudget() const
{
    for (const UserBudget& b : m_list) {
        if (b.isTotal())
            return b;
    }
    return std::nullopt;
}

double BudgetSetV2::getTotalCateLimit() const
{
    const std::optional<UserBudget> full = getFullBudget();
    return full ? full->totalCateLimit : 0;
}

std::pair<double, double> BudgetSetV2::getLimitAndUsedOfCategory(const QList<UserBudget>& budgets)
{
    double limit = 0;
    double used = 0;
    // A parent's figures stand for its subs: a parent of 1400 with subs of 800 and 600 adds 1400,
    // not 2800. A sub of 200 without a budgeted parent adds its own 200, giving 1600.
    QSet<qint64> parents;
    for (const UserBudget& b : budgets) {
        if (b.isCategoryBudget() && b.isTopCategory()) {
            limit = Decimal::add(limit, b.money);
            used = Decimal::add(used, b.used);
            parents.insert(b.category->id.value_or(-1));
        }
    }
    for (const UserBudget& b : budgets) {
        if (b.isCategoryBudget() && b.isSubCategory() && !parents.contains(b.parentCateId())) {
            limit = Decimal::add(limit, b.money);
            used = Decimal::add(used, b.used);
        }
    }
    return {limit, used};
}

bool BudgetSetV2::addCategory(UserBudget budget, double limit, const DateFilter& filter)
{
    if (!budget.isCategoryBudget() || !budget.category)
        return false;
    budget.money = limit;
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i).isCategoryBudget() && m_list.at(i).cateid == budget.cateid) {
            index = i;
            break;
        }
    }
    if (index >= 0) {
        // An existing entry keeps its budgetid and takes only the new limit and use. A limit of 0
        // or less removes it, or does nothing when there is no entry.
        if (limit > 0)
            m_list[index].copyData(budget);
        else
            m_list.removeAt(index);
    } else if (limit > 0) {
        m_list.append(budget);
    }
    setUp(filter);
    return true;
}

bool BudgetSetV2::addFull(const UserBudget& budget, double limit)
{
    if (!budget.isTotal())
        return false;
    const std::pair<double, double> totals = getLimitAndUsedOfCategory(m_list);
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i).isTotal()) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        m_list.prepend(budget);
        index = 0;
    }
    UserBudget& total = m_list[index];
    // The limit argument replaces the money of the budget passed in: 500 against category limits
    // of 3000 gives 3000.
    total.money = std::max(limit, totals.first);
    total.setTotalCateLimitAndUsed(totals);
    return true;
}

} // namespace zv
