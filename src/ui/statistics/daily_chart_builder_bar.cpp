/*
 * Turns day entries into the inputs of a bar chart and wraps them in the chart widget. It first
 * finds the value range over the entries, then makes one group per calendar day, and last applies
 * the scale and the period. The groups hold copied numbers, so the entries are no longer needed
 * once the inputs are built.
 */
#include "ui/statistics/daily_chart_builder_bar.h"

#include "model/filter/date_filter.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/daily_chart_bar_wrapper.h"
#include "ui/statistics/time_chart_values.h"

#include <algorithm>

namespace zv {

ChartBarInputs DailyChartBuilderBar::buildInputs(const DateFilter& filter, const std::optional<BookConfig>& config,
                                                 const QList<DayStat>& entries, int statType)
{
    // Both limits start at 0, so the range includes the zero line even when all values lie on one
    // side of it.
    double top = 0;
    double bottom = 0;
    // Runs over the raw entries, not the matched days, so averages and entries outside the period
    // count towards the scale too.
    for (const DayStat& entry : entries) {
        for (double v : TimeChartValues::values(entry.stat, statType)) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
    }
    ChartBarInputs inputs;
    for (const Day& day : periodDays(filter, config, entries)) {
        QList<QPointF> group;
        const double x = double(day.time);
        const double spend = day.entry ? day.entry->stat.totalSpend() : 0;
        const double income = day.entry ? day.entry->stat.totalIncome() : 0;
        // Type 0 adds only spending and type 1 only income. Type -1 adds both, so a day with 30
        // spent and 100 earned becomes two points at the same x, 30 first.
        if (statType != 1)
            group << QPointF(x, spend);
        if (statType != 0)
            group << QPointF(x, income);
        inputs.spotGroups << group;
    }
    TimeChartValues::applyBarScale(inputs, top, bottom, statType);
    inputs.dateFilter = filter;
    return inputs;
}

DailyChartBarWrapper* DailyChartBuilderBar::buildDailyChart(QWidget* context, const DateFilter& filter,
                                                            const std::optional<BookConfig>& config,
                                                            const QList<DayStat>& entries, int statType,
                                                            double chartRatio)
{
    // A ratio of 0 or less means none was given, and the layout's own ratio is used.
    const double ratio = chartRatio > 0 ? chartRatio : getChartRatio(context);
    return new DailyChartBarWrapper(buildInputs(filter, config, entries, statType), ratio, context);
}

} // namespace zv
