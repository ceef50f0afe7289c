#pragma once

#include "model/stat/year_stat.h"
#include "ui/statistics/chart_bar_inputs.h"

#include <QList>

class QWidget;

namespace zv {

/// The yearly bar chart: one group per year from the oldest on the left,
/// the Average row left out; stat type 0 spending, 1 income, -1 both, -2 balance.
class YearChartBuilderBar final
{
public:
    YearChartBuilderBar() = delete;

    /// The bars' inputs from entries given newest first.
    static ChartBarInputs buildInputs(const QList<YearStat>& entries, int statType);
    /// The bars in an area of the layout's chart ratio, or an empty area
    /// without entries.
    static QWidget* buildChart(QWidget* context, const QList<YearStat>& entries, int statType);
};

} // namespace zv
