#pragma once

#include <QVariantMap>

class QWidget;

namespace zv {

class DateFilter;
class UserBudget;

/// What a tap on a category budget opens, on the budget page and the home
/// dashboard alike: the sheet "BillListByCategorySheet" with the category's
/// bills of the period, its sub-categories' included for a top-level
/// category, in the current book's configuration.
class BudgetCategoryBills final
{
public:
    BudgetCategoryBills() = delete;

    /// The sheet's arguments: "title" (the category's name, else "Bill
    /// List"), "filter", "category", "withSubCategories" and, when the
    /// current book has one, "bookConfig". Empty for a budget without a
    /// category.
    static QVariantMap argsFor(const UserBudget& budget, const DateFilter& period);
    /// Opens the sheet over `context`; a budget without a category opens
    /// nothing.
    static void open(QWidget* context, const UserBudget& budget, const DateFilter& period);
};

} // namespace zv
