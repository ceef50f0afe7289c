/*
 * Converts yearly statistics into bar chart inputs and the widget that shows them. buildInputs()
 * makes one group of points per year and tracks the extremes that the axis scale is then computed
 * from.
 */
#include "ui/statistics/year_chart_builder_bar.h"

#include "ui/kit/page_helpers.h"
#include "ui/statistics/time_chart_values.h"
#include "ui/statistics/year_chart_bar_widget.h"

#include <algorithm>

namespace zv {

ChartBarInputs YearChartBuilderBar::buildInputs(const QList<YearStat>& entries, int statType)
{
    // Both start at 0, so the zero line stays in range: balances of 300 and -80 give 300 and -80,
    // while losses alone leave top at 0.
    double top = 0;
    double bottom = 0;
    ChartBarInputs inputs;
    for (const YearStat& entry : entries) {
        if (entry.isAverage)
            continue;
        QList<QPointF> group;
        for (double v : TimeChartValues::values(entry.stat, statType)) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
            group << QPointF(entry.year, v);
        }
        inputs.spotGroups << group;
    }
    // Turns the order of the years round; the series inside a group keep theirs, which the colours
    // depend on.
    std::reverse(inputs.spotGroups.begin(), inputs.spotGroups.end());
    TimeChartValues::applyBarScale(inputs, top, bottom, statType);
    return inputs;
}

QWidget* YearChartBuilderBar::buildChart(QWidget* context, const QList<YearStat>& entries, int statType)
{
    if (entries.isEmpty())
        return new QWidget(context);
    return new YearChartBarWidget(buildInputs(entries, statType), getChartRatio(context), context);
}

} // namespace zv
