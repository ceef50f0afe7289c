/*
 * Draws the home dashboards and budget widgets with made-up figures for the current month. Each
 * case has two steps that meet only in the shared HomeState: the build step signs in, sets the
 * month, turns budgets on and lays out the widgets, and the fill step then publishes bills or
 * budgets there without touching a widget. Month, bill dates and budget periods all come from
 * Clock, so they agree with one another. A guard object owned by the window resets the account
 * when the window is destroyed.
 */
#include "core/clock.h"
#include "model/billlist/home_page_data_list.h"
#include "model/budget/budget_set_v2.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/home/budget/budget_category_compare_chart.h"
#include "ui/home/budget/budget_category_list_table_widget.h"
#include "ui/home/budget/budget_entry_for_mobile.h"
#include "ui/home/budget/home_budget_widget_pc.h"
#include "ui/home/dashboard/category_pie_chart_dashboard.h"
#include "ui/home/dashboard/daily_bar_chart_dashboard.h"
#include "ui/home/dashboard/range_summary_dashboard.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// Signs out again when the case's window goes.
class DashboardCaseReset final : public QObject
{
public:
    explicit DashboardCaseReset(QObject* window) : QObject(window) {}
    ~DashboardCaseReset() override { AccountManager::instance().resetForTest(); }
};

// The one source of the month for the home state, the bill list and the budgets; they have to
// share it for the figures to belong together.
DateFilter dashboardMonth()
{
    const QDate today = Clock::instance().now().date();
    return DateFilter::create(today.year(), today.month());
}

std::shared_ptr<const Category> dashboardCategory(qint64 id, const QString& en, const QString& zh, int type,
                                                  const QString& language)
{
    // Only the exact code "zh" selects the Chinese name; every other language gets the English
    // one.
    auto c = std::make_shared<Category>(language == QLatin1String("zh") ? zh : en, type);
    c->id = id;
    return c;
}

Bill dashboardBill(qint64 id, int type, double money, int day, std::shared_ptr<const Category> category)
{
    const QDate today = Clock::instance().now().date();
    Bill b;
    b.id = id;
    b.type = type;
    b.money = money;
    // The day is capped at today, so no bill lies in the future: on the 10th, a bill asked for day
    // 25 would land on the 10th. The cap also keeps the date valid in short months.
    b.time = QDateTime(QDate(today.year(), today.month(), qMin(day, today.day())), QTime(12, 0))
                 .toSecsSinceEpoch();
    b.category = category;
    // A bill without a category gets an empty id instead of reading through a null pointer.
    b.cateid = category ? category->id : std::nullopt;
    return b;
}

/// A month of spending over six categories and two kinds of income, every
/// amount times `scale`.
void publishDashboardMonth(const QString& language, double scale = 1)
{
    // Shortens the calls below by fixing the language and defaulting to a spending category. The
    // ids 1, 2, 3 and 5 are used again for the budgets, so keep both lists in step.
    const auto cat = [&](qint64 id, const char* en, const char* zh, int type = Category::kTypeSpend) {
        return dashboardCategory(id, QString::fromUtf8(en), QString::fromUtf8(zh), type, language);
    };
    const auto food = cat(1, "Food", "餐饮");
    const auto traffic = cat(2, "Transport", "交通");
    const auto shopping = cat(3, "Shopping", "购物");
    const auto home = cat(4, "Housing", "住房");
    const auto fun = cat(5, "Fun", "娱乐");
    const auto health = cat(6, "Health", "医疗");
    const auto salary = cat(7, "Salary", "工资", Category::kTypeIncome);
    const auto bonus = cat(8, "Bonus", "奖金", Category::kTypeIncome);
    QList<Bill> bills;
    qint64 id = 1;
    const int today = Clock::instance().now().date().day();
    // Runs backwards from today, so the newest bills come first and get the lowest ids. How many
    // bills there are depends on the date: on the 1st there is only food and shopping, and all six
    // spending categories are present from the 5th on.
    for (int day = today; day >= 1; --day) {
        // Varies between 20 and 64 before scaling without any randomness: day 1 gives 27, and day
        // 10 gives 20 + 70 % 45 = 45.
        bills.append(dashboardBill(id++, Bill::kSpend, (20 + (day * 7) % 45) * scale, day, food));
        // Falls on days 3, 6, 9 and so on, with 15 on the 3rd.
        if (day % 3 == 0)
            bills.append(dashboardBill(id++, Bill::kSpend, (12 + day) * scale, day, traffic));
        // Falls on days 1, 6, 11 and so on, with 183 on the 1st and 198 on the 6th.
        if (day % 5 == 1)
            bills.append(dashboardBill(id++, Bill::kSpend, (180 + day * 3) * scale, day, shopping));
        if (day == 2)
            bills.append(dashboardBill(id++, Bill::kSpend, 2400 * scale, day, home));
        // Falls on days 4, 11, 18 and 25.
        if (day % 7 == 4)
            bills.append(dashboardBill(id++, Bill::kSpend, 95 * scale, day, fun));
        // Falls on days 5, 14 and 23.
        if (day % 9 == 5)
            bills.append(dashboardBill(id++, Bill::kSpend, 60 * scale, day, health));
    }
    // Both incomes are dated the 1st, so they exist whatever day the pictures are drawn.
    bills.append(dashboardBill(id++, Bill::kIncome, 12000 * scale, 1, salary));
    bills.append(dashboardBill(id++, Bill::kIncome, 1500 * scale, 1, bonus));
    auto data = std::make_shared<HomePageDataList>(dashboardMonth());
    data->refresh(bills, dashboardMonth());
    HomeState::instance().setHomeData(data);
}

// Publishes a set even when withBudgets is false. The empty set replaces budgets that an earlier
// case may have left in HomeState.
void publishDashboardBudgets(const QString& language, bool withBudgets)
{
    auto set = std::make_shared<BudgetSetV2>();
    const DateFilter month = dashboardMonth();
    QList<UserBudget> list;
    if (withBudgets) {
        UserBudget total(-1, UserBudget::kFlagTotal, 6000, UserBudget::kTypeMonth, month.getValue(),
                         "880001");
        // The used amounts and counts are fixed figures, not sums of the published bills. The
        // total of 3860.5 is also more than the 2260.5 of the four categories together, so
        // spending outside them is implied.
        total.used = 3860.5;
        total.count = 52;
        list.append(total);
        const auto budget = [&](qint64 id, const char* en, const char* zh, double limit, double used,
                                int count) {
            Category c(language == QLatin1String("zh") ? QString::fromUtf8(zh) : QString::fromUtf8(en),
                       Category::kTypeSpend);
            c.id = id;
            UserBudget b = UserBudget::newCategoryBudget("880001", -1, UserBudget::kTypeMonth,
                                                         month.getValue(), limit, c, used, count);
            b.cateid = id;
            return b;
        };
        // The four rows cover different states: food at about 75 percent of its limit, transport
        // 10 over its limit, shopping at about 61 percent, and fun not used at all.
        list.append(budget(1, "Food", "餐饮", 1500, 1120.5, 31));
        list.append(budget(2, "Transport", "交通", 400, 410, 9));
        list.append(budget(3, "Shopping", "购物", 1200, 730, 7));
        list.append(budget(5, "Fun", "娱乐", 300, 0, 0));
    }
    set->refresh(list, month);
    HomeState::instance().setHomeBudgetData(set);
}

// Has to run before the widgets are made, so that they are constructed with a user, a month and
// budgets already in place.
void signInForDashboards()
{
    User user(QStringLiteral("880001"));
    user.name = QStringLiteral("Lin Chen");
    AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
    HomeState::instance().setHomeMonth(dashboardMonth());
    HomeState::instance().setHomeBudgetEnable(true);
}

/// The dashboard column as the desktop frame sets it: beside the month
/// list (here an empty space) from the desktop width on.
std::unique_ptr<QWidget> dashboardColumn(const ScreenshotContext&, bool top, bool budgets)
{
    signInForDashboards();
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    // Lets the column follow the width of the scroll area instead of staying at its own preferred
    // size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(0);
    if (top) {
        layout->addWidget(new MainRangeSummaryDashBoard);
        layout->addWidget(new DailyBarChartDashBoard);
        layout->addSpacing(12);
        layout->addWidget(new CategoryPieChartDashBoard);
    }
    if (budgets) {
        layout->addSpacing(12);
        layout->addWidget(new HomeBudgetWidgetPC);
        layout->addWidget(new BudgetCategoryCompareChart);
        layout->addWidget(new BudgetCategoryListTableWidget);
    }
    // Takes up the spare height, so the widgets stay at their natural height at the top.
    layout->addStretch(1);
    // The scroll area takes ownership of the column. Qt expects the column's layout to be set
    // before this call, hence its place after the filling.
    scroll->setWidget(column);
    // The column fills its pane, as the dashboards pane of the desktop does.
    row->addWidget(scroll, 1);
    auto window = hostPage(page);
    new DashboardCaseReset(window.get());
    return window;
}

std::unique_ptr<QWidget> dashboardTop(const ScreenshotContext& context)
{
    return dashboardColumn(context, true, false);
}

std::unique_ptr<QWidget> dashboardBudgets(const ScreenshotContext& context)
{
    return dashboardColumn(context, false, true);
}

std::unique_ptr<QWidget> dashboardAll(const ScreenshotContext& context)
{
    return dashboardColumn(context, true, true);
}

void fillDashboard(QWidget*, const ScreenshotContext& context)
{
    publishDashboardMonth(context.language);
    publishDashboardBudgets(context.language, true);
}

// Six-digit figures on a phone: every amount stays whole.
void fillLargeDashboard(QWidget*, const ScreenshotContext& context)
{
    // At 50 times the normal amounts the salary becomes 600000, housing 120000 and the bonus
    // 75000. The budgets have no scale and keep their usual figures, but this case does not show
    // them.
    publishDashboardMonth(context.language, 50);
    publishDashboardBudgets(context.language, true);
}

void fillEmptyDashboard(QWidget*, const ScreenshotContext& context)
{
    // A fresh list without bills is published instead of leaving HomeState alone, since that would
    // keep the bills of an earlier case.
    auto data = std::make_shared<HomePageDataList>(dashboardMonth());
    HomeState::instance().setHomeData(data);
    publishDashboardBudgets(context.language, false);
}

// Holds the budget card alone, without a scroll area; the stretch below keeps it at the top of the
// page.
std::unique_ptr<QWidget> phoneBudgetCard(const ScreenshotContext&)
{
    signInForDashboards();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 0, 12, 0);
    column->addWidget(new BudgetEntryForMobile);
    column->addStretch(1);
    auto window = hostPage(page);
    new DashboardCaseReset(window.get());
    return window;
}

// Publishes no bills: the budgets carry their own used amounts and counts.
void fillPhoneBudget(QWidget*, const ScreenshotContext& context)
{
    publishDashboardBudgets(context.language, true);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("home_dashboards"), dashboardTop, fillDashboard});
ZV_SCREENSHOT_CASE({QStringLiteral("home_dashboards_budgets"), dashboardBudgets, fillDashboard});
// Uses the full column, so both the dashboards and the budget widgets are seen without data.
ZV_SCREENSHOT_CASE({QStringLiteral("home_dashboards_empty"), dashboardAll, fillEmptyDashboard});
ZV_SCREENSHOT_CASE({QStringLiteral("home_dashboards_large"), dashboardTop, fillLargeDashboard});
ZV_SCREENSHOT_CASE({QStringLiteral("home_budget_card_phone"), phoneBudgetCard, fillPhoneBudget});
