/*
 * Draws each budget's use and limit as a pair of bars and keeps one chart alive while the figures
 * change. The widget watches the home budgets and rebuilds on their change signal, giving new
 * budgets to the chart it already has or making one. The touched group is kept as a dynamic
 * property on the chart, so it survives new data. A touch stores the new index and derives the
 * whole chart data again from the budgets the callback captured.
 */
#include "ui/home/budget/budget_category_compare_chart.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "model/budget/budget_set_v2.h"
#include "model/home/home_state.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"
#include "i18n/s.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace zv {

namespace {

QColor compareRodColor(double value, bool touched, bool isUsed)
{
    // Touch is tested before zero, so a touched group gets the dark colours even where a figure is
    // 0; untouched, such a bar is faint grey.
    if (touched)
        return getBillColor(isUsed ? 0 : 1, true);
    if (value == 0) {
        QColor grey = ThemeHelper::currentTheme().hintColor;
        grey.setAlphaF(0.3);
        return grey;
    }
    return getBillColor(isUsed ? 0 : 1);
}

} // namespace

QString BudgetCategoryCompareChartBuilder::tooltipText(double used, double limit)
{
    QString text = S::budget_tip_spent_prefix() + formatMoney(used) + QLatin1Char('\n') +
                   S::budget_tip_budget_prefix() + formatMoney(limit);
    // A limit spent exactly still counts as having something left: 100 of 100 gives a left line of
    // 0, while 120 of 100 gives an over line of 20. The subtraction is turned round so that the
    // last figure is not negative.
    if (used <= limit)
        text += QLatin1Char('\n') + S::budget_tip_left_prefix() + formatMoney(Decimal::sub(limit, used));
    else
        text += QLatin1Char('\n') + S::budget_tip_over_prefix() + formatMoney(Decimal::sub(used, limit));
    return text;
}

BarChartData BudgetCategoryCompareChartBuilder::buildChartData(const QList<UserBudget>& budgets, int touched)
{
    BarChartData data;
    const ThemeData& theme = ThemeHelper::currentTheme();
    QStringList names;
    for (int i = 0; i < budgets.size(); ++i) {
        const UserBudget& b = budgets.at(i);
        data.maxY = std::max({data.maxY, b.used, b.money});
        data.minY = std::min({data.minY, b.used, b.money});
        // The group's own number is i + 1, whereas `touched` and the indexes given to the title
        // and tooltip callbacks are list positions from 0.
        data.groups.append(BarGroup{i + 1,
                                    {BarRod{b.used, compareRodColor(b.used, i == touched, true)},
                                     BarRod{b.money, compareRodColor(b.money, i == touched, false)}}});
        names.append(b.category && b.category->name ? *b.category->name : QString());
    }
    // Five steps span the range: figures from 0 to 1000 give 200. With no range the interval is 0,
    // and the axis and the grid are then given none.
    const double interval = (data.maxY - data.minY) / 5;
    data.rodWidth = 8;
    data.rodRadius = 8;
    data.rodSpace = 2;
    const QColor text = theme.bodyLarge.color;
    data.left = buildLeftChartTitle(text, interval > 0 ? std::optional<double>(interval) : std::nullopt);
    data.bottomTitle = [names](int index) { return names.value(index); };
    data.bottomReserved = 22;
    data.bottomFontSize = 10;
    data.bottomColor = text;
    if (interval > 0)
        data.gridInterval = interval;
    QColor grid = text;
    grid.setAlphaF(0.4);
    data.gridColor = grid;
    data.gridWidth = 0.4;
    data.border = true;
    // The tooltip callback outlives this call, so it holds its own copy of the list.
    const QList<UserBudget> copy = budgets;
    data.touch = buildBarTouchData([copy](int index) {
        if (index < 0 || index >= copy.size())
            return QString();
        return tooltipText(copy.at(index).used, copy.at(index).money);
    });
    return data;
}

QWidget* BudgetCategoryCompareChartBuilder::buildChart(QWidget* context, const QList<UserBudget>& budgets)
{
    if (budgets.isEmpty())
        return new QWidget(context);
    auto* chart = new BarChartWidget(buildChartData(budgets), 3.0, context);
    chart->setMaximumHeight(220);
    // The data passed to the constructor lacks the handler that recolours a touched group; this
    // call installs it.
    setBudgets(chart, budgets);
    return chart;
}

void BudgetCategoryCompareChartBuilder::setBudgets(BarChartWidget* chart, const QList<UserBudget>& budgets)
{
    // The touched group is drawn in the dark colours; which one it is
    // belongs to the chart and outlives its data.
    static const char* const kTouched = "budgetTouchedGroup";
    const QVariant stored = chart->property(kTouched);
    const int touched = stored.isValid() ? stored.toInt() : -1;
    chart->setProperty(kTouched, touched);
    QPointer<BarChartWidget> guard(chart);
    const auto onTouch = [guard, budgets](int index) {
        // A repeat of the stored index ends here, so the data is built again only when another
        // group is touched or the touch ends in a different index.
        if (!guard || index == guard->property(kTouched).toInt())
            return;
        guard->setProperty(kTouched, index);
        BarChartData next = buildChartData(budgets, index);
        // Freshly built data does not contain this handler. It is carried over from the data in
        // use, or the chart would stop recolouring after the first touch.
        next.touch.touchCallback = guard->data().touch.touchCallback;
        guard->setData(std::move(next));
    };
    // After the list has shrunk, a stored index may lie past its end: index 4 with 3 budgets is
    // drawn as no group touched.
    BarChartData data = buildChartData(budgets, touched < budgets.size() ? touched : -1);
    data.touch.touchCallback = onTouch;
    chart->setData(std::move(data));
}

BudgetCategoryCompareChart::BudgetCategoryCompareChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BudgetCategoryCompareChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 8);
    HomeState& state = HomeState::instance();
    state.watchHomeBudgetData(this);
    connect(&state, &HomeState::homeBudgetDataChanged, this, &BudgetCategoryCompareChart::rebuild);
    rebuild();
}

BudgetCategoryCompareChart::~BudgetCategoryCompareChart()
{
    // Disconnecting comes first, so that no change signalled while the watch is given up can call
    // rebuild on a widget being destroyed.
    disconnect(&HomeState::instance(), nullptr, this, nullptr);
    HomeState::instance().unwatchHomeBudgetData(this);
}

BarChartWidget* BudgetCategoryCompareChart::chart() const
{
    return qobject_cast<BarChartWidget*>(m_content);
}

void BudgetCategoryCompareChart::rebuild()
{
    const auto set = HomeState::instance().homeBudgetData();
    if (set && !set->list().isEmpty() && chart()) {
        // Other figures of a shown chart move there rather than jump.
        BudgetCategoryCompareChartBuilder::setBudgets(chart(), set->list());
        return;
    }
    delete m_content;
    m_content = nullptr;
    if (!set || set->list().isEmpty()) {
        setFixedHeight(0);
        return;
    }
    m_content = BudgetCategoryCompareChartBuilder::buildChart(this, set->list());
    layout()->addWidget(m_content);
    // The empty state fixed both the least and the greatest height at 0, so both have to be lifted
    // before the chart can take any room.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    m_content->show();
}

void BudgetCategoryCompareChart::paintEvent(QPaintEvent*)
{
    if (!m_content)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ThemeHelper::currentTheme().cardColor);
}

} // namespace zv
