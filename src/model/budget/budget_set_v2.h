#pragma once

#include "model/budget/user_budget.h"

#include <QList>

#include <optional>
#include <utility>

namespace zv {

class DateFilter;

/// The budgets of one book and period in display order: the total budget,
/// then each top-level category budget followed by its sub-category
/// budgets, then sub-category budgets whose parent has no budget. A parent's
/// limit is never below the sum of its children's, nor the total's below
/// the sum of the category limits.
class BudgetSetV2 final
{
public:
    BudgetSetV2() = default;

    const QList<UserBudget>& list() const { return m_list; }

    /// Replaces the budgets and orders them for the period.
    BudgetSetV2& refresh(const QList<UserBudget>& budgets, const DateFilter& filter);
    std::optional<UserBudget> getFullBudget() const;
    double getTotalCateLimit() const;
    /// (sum of limits, sum of use) of the category budgets; a sub-category
    /// budget under a budgeted parent counts once, through its parent.
    static std::pair<double, double> getLimitAndUsedOfCategory(const QList<UserBudget>& budgets);
    /// Sets (limit > 0) or removes a category budget; false, with no change,
    /// for a budget that is not a category budget with a category.
    bool addCategory(UserBudget budget, double limit, const DateFilter& filter);
    /// Sets the total budget's limit (raised to the category limits); false,
    /// with no change, for a budget that is not a total budget.
    bool addFull(const UserBudget& budget, double limit);

private:
    void setUp(const DateFilter& filter);

    QList<UserBudget> m_list;
};

} // namespace zv
