/*
 * Turns a year's month entries into twelve bar groups and puts them in a chart widget. A first
 * pass indexes the entries by month and finds the value range; a second walks January to December
 * so that gaps become zero bars.
 */
#include "ui/statistics/month_chart_builder_bar.h"

#include "ui/kit/page_helpers.h"
#include "ui/statistics/month_chart_bar_widget.h"
#include "ui/statistics/time_chart_values.h"

#include <QHash>

#include <algorithm>

namespace zv {

ChartBarInputs MonthChartBuilderBar::buildInputs(const DateFilter& filter, const QList<MonthStat>& entries,
                                                 int statType)
{
    QHash<int, const MonthStat*> byMonth;
    // Starting both at 0 keeps the zero line in range: values 50 and 80 give 0 to 80.
    double top = 0;
    double bottom = 0;
    for (const MonthStat& entry : entries) {
        // The first entry of a month is drawn; a duplicate still widens the range below.
        if (!byMonth.contains(entry.month))
            byMonth.insert(entry.month, &entry);
        for (double v : TimeChartValues::values(entry.stat, statType)) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
    }
    ChartBarInputs inputs;
    for (int month = 1; month <= 12; ++month) {
        const MonthStat* entry = byMonth.value(month, nullptr);
        QList<QPointF> group;
        // An empty month needs as many zeros as there are series, two for type -1.
        for (double v : entry ? TimeChartValues::values(entry->stat, statType)
                              : QList<double>(statType == -1 ? 2 : 1, 0.0))
            group << QPointF(month, v);
        inputs.spotGroups << group;
    }
    TimeChartValues::applyBarScale(inputs, top, bottom, statType);
    inputs.dateFilter = filter;
    return inputs;
}

QWidget* MonthChartBuilderBar::buildChart(QWidget* context, const DateFilter& filter,
                                          const QList<MonthStat>& entries, int statType)
{
    if (entries.isEmpty())
        return new QWidget(context);
    return new MonthChartBarWidget(buildInputs(filter, entries, statType), getChartRatio(context), context);
}

} // namespace zv
