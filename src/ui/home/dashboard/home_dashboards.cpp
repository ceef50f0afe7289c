/*
 * Ties page names to functions that build the home cards, so that a page can ask for a card by its
 * name alone. The desktop cards share one template, while the phone card registers itself.
 */
#include "ui/home/dashboard/home_dashboards.h"

#include "ui/home/budget/budget_category_compare_chart.h"
#include "ui/home/budget/budget_category_list_table_widget.h"
#include "ui/home/budget/budget_entry_for_mobile.h"
#include "ui/home/budget/home_budget_widget_pc.h"
#include "ui/home/dashboard/category_pie_chart_dashboard.h"
#include "ui/home/dashboard/daily_bar_chart_dashboard.h"
#include "ui/home/dashboard/range_summary_dashboard.h"
#include "ui/namedpages/named_pages.h"

namespace zv {

namespace {

// The name is passed apart from the class and nothing checks that the two match, so a renamed card
// needs both changed.
template <class Card> void registerDashboardCard(const char* name)
{
    // Made inside the dashboard page when it names itself ("container"), so
    // that the built card is not moved into it.
    NamedPages::setBuilder(QString::fromLatin1(name), [](const QVariantMap& args) {
        // Without a "container" argument the value converts to a null pointer and the card is
        // built without a parent.
        return new Card(args.value(QStringLiteral("container")).value<QWidget*>());
    });
}

} // namespace

void HomeDashboards::registerPages()
{
    BudgetEntryForMobile::registerPage();
    registerDashboardCard<MainRangeSummaryDashBoard>("MainRangeSummaryDashBoard");
    registerDashboardCard<DailyBarChartDashBoard>("DailyBarChartDashBoard");
    registerDashboardCard<CategoryPieChartDashBoard>("CategoryPieChartDashBoard");
    registerDashboardCard<HomeBudgetWidgetPC>("HomeBudgetWidgetPC");
    registerDashboardCard<BudgetCategoryCompareChart>("BudgetCategoryCompareChart");
    registerDashboardCard<BudgetCategoryListTableWidget>("BudgetCategoryListTableWidget");
}

} // namespace zv
