/*
 * Turns a tapped category budget into the argument map of the bill list sheet and opens that
 * sheet. The map also carries the decision: an empty one means the budget has no category, and
 * nothing opens.
 */
#include "ui/home/budget/budget_category_bills.h"

#include "i18n/s.h"
#include "model/budget/user_budget.h"
#include "model/filter/date_filter.h"
#include "net/book_manager.h"
#include "ui/namedpages/named_pages.h"

namespace zv {

QVariantMap BudgetCategoryBills::argsFor(const UserBudget& budget, const DateFilter& period)
{
    if (!budget.category)
        return {};
    const Category& category = *budget.category;
    const QString title = category.name && !category.name->isEmpty() ? *category.name : S::bill_list_title();
    QVariantMap args{{QStringLiteral("title"), title},
                     {QStringLiteral("filter"), QVariant::fromValue(period)},
                     {QStringLiteral("category"), QVariant::fromValue(category)},
                     {QStringLiteral("withSubCategories"), budget.isTopCategory()}};
    // The key is left out, not filled with an empty value, when the current book has no
    // configuration, so its presence alone tells the two cases apart.
    if (const auto& config = BookManager::instance().currentBook().config)
        args.insert(QStringLiteral("bookConfig"), QVariant::fromValue(*config));
    return args;
}

void BudgetCategoryBills::open(QWidget* context, const UserBudget& budget, const DateFilter& period)
{
    const QVariantMap args = argsFor(budget, period);
    if (!args.isEmpty())
        NamedPages::open(context, PageNames::kBillListByCategorySheet, args);
}

} // namespace zv
