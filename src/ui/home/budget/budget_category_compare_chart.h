#pragma once

#include "model/budget/user_budget.h"
#include "ui/kit/chart/bar_chart_data.h"

#include <QList>
#include <QWidget>

namespace zv {

class BarChartWidget;

/// The bars of the budget comparison: per budget, in list order (the total
/// budget included, without a label), its use beside its limit.
class BudgetCategoryCompareChartBuilder final
{
public:
    BudgetCategoryCompareChartBuilder() = delete;

    /// The chart of the budgets, at most 220 high; an empty list gives an empty view.
    static QWidget* buildChart(QWidget* context, const QList<UserBudget>& budgets);
    /// Gives a chart of `buildChart` other budgets: a shown chart moves to
    /// them in 150 ms, and a touched group stays touched.
    static void setBudgets(BarChartWidget* chart, const QList<UserBudget>& budgets);
    /// The chart data with the group at `touched` (-1: none) in the dark colours.
    static BarChartData buildChartData(const QList<UserBudget>& budgets, int touched = -1);
    /// The tooltip of a group: spending, budget, then what is available or the excess.
    static QString tooltipText(double used, double limit);
};

/// The budget comparison chart of the desktop dashboard, over the loaded
/// home budgets; nothing (zero height) without budgets.
class BudgetCategoryCompareChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetCategoryCompareChart)

public:
    explicit BudgetCategoryCompareChart(QWidget* parent = nullptr);
    ~BudgetCategoryCompareChart() override;

    /// The chart shown, null while there are no budgets.
    BarChartWidget* chart() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    QWidget* m_content = nullptr;
};

} // namespace zv
