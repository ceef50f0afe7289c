#pragma once

#include "model/budget/user_budget.h"

#include <QList>

#include <optional>

namespace zv {

/// A top-level category budget with the budgets of its sub-categories.
class BudgetGroup final
{
public:
    UserBudget budget;
    /// None until the first sub-category budget is added.
    std::optional<QList<UserBudget>> subs;

    BudgetGroup() = default;
    explicit BudgetGroup(UserBudget budget) : budget(std::move(budget)) {}

    /// Adds a sub-category budget, or takes its limit and use into the one
    /// of the same category already in the group; false for any other budget.
    bool addSub(const UserBudget& sub);
};

} // namespace zv
