/*
 * Collects sub-category budgets under one parent, matching them by cateid so that a repeated
 * category updates its entry instead of adding another.
 */
#include "model/budget/budget_group.h"

namespace zv {

bool BudgetGroup::addSub(const UserBudget& sub)
{
    if (!sub.isCategoryBudget() || !sub.isSubCategory())
        return false;
    if (!subs)
        subs = QList<UserBudget>();
    for (UserBudget& existing : *subs) {
        if (existing.cateid == sub.cateid) {
            existing.copyData(sub);
            return true;
        }
    }
    subs->append(sub);
    return true;
}

} // namespace zv
