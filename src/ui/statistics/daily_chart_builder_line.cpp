/*
 * Builds a line chart from day entries: points per calendar day become series, and the series get
 * a grid, optional day labels and a tooltip. Data runs from buildChartData through mainBarData2
 * into the chart widget, while the tooltip function is stored in the data for later touches.
 * Missing entries end this early and yield a plain empty widget.
 */
#include "ui/statistics/daily_chart_builder_line.h"

#include "core/date_utils.h"
#include "model/filter/date_filter.h"
#include "ui/kit/chart/chart_build_utils.h"
#include "ui/kit/chart/line_chart_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/time_chart_values.h"
#include "ui/theme/theme_helper.h"

#include <algorithm>

namespace zv {

std::optional<LineChartData> DailyChartBuilderLine::buildChartData(const DateFilter& filter,
                                                                   const std::optional<BookConfig>& config,
                                                                   const QList<DayStat>& entries, int statType)
{
    // The day list would still be filled with zeros for an empty list, so this check is what tells
    // "no data" apart from a flat line.
    if (entries.isEmpty())
        return std::nullopt;
    // Starting at 0 keeps the grid step from going negative.
    double top = 0;
    for (const DayStat& entry : entries) {
        for (double v : TimeChartValues::values(entry.stat, statType))
            top = std::max(top, v);
    }
    QList<QPointF> spend;
    QList<QPointF> income;
    for (const Day& day : periodDays(filter, config, entries)) {
        const double x = double(day.time);
        // A day without an entry becomes a point at 0, so the line drops to zero there instead of
        // skipping the day.
        if (statType != 1)
            spend << QPointF(x, day.entry ? day.entry->stat.totalSpend() : 0);
        if (statType != 0)
            income << QPointF(x, day.entry ? day.entry->stat.totalIncome() : 0);
    }
    // Spending goes before income, and a series that was not asked for is left out entirely, since
    // an empty list would still take a place in the order that the colours follow.
    QList<QList<QPointF>> spots;
    if (statType != 1)
        spots << spend;
    if (statType != 0)
        spots << income;
    const QList<LineSeries> series = buildLineBarDataList(spots, TimeChartValues::colors(statType), 1);
    // The grid step is a fifth of the largest value: a top of 500 gives 100. If no value is above
    // 0 the step is 0.
    return mainBarData2(series, statType, filter, top / 5);
}

LineChartData DailyChartBuilderLine::mainBarData2(const QList<LineSeries>& series, int statType,
                                                  const DateFilter& filter, double gridInterval)
{
    LineChartData data = TimeChartValues::lineChartFrame(gridInterval);
    data.series = series;
    // Only a filter with both year and month gets day labels; otherwise the bottom axis keeps the
    // frame's setting.
    if (filter.year >= 1 && filter.month >= 1) {
        const QColor hint = ThemeHelper::currentTheme().hintColor;
        data.bottom.show = true;
        data.bottom.reserved = 22;
        // The colour is captured by value because the function is kept in the chart data and
        // called after this method has returned.
        data.bottom.builder = [hint](double x) {
            const int day = QDateTime::fromSecsSinceEpoch(qint64(x)).date().day();
            return AxisLabel{twoDigits(day), hint, 12, 6};
        };
    }
    data.touch = buildLineTouchData(buildTooltipItem(statType), 1);
    return data;
}

std::function<QList<TooltipLine>(const QList<TouchedSpot>&)> DailyChartBuilderLine::buildTooltipItem(int statType)
{
    return [statType](const QList<TouchedSpot>& spots) -> QList<TooltipLine> {
        if (spots.isEmpty())
            return {};
        // The date comes from the x of the first touched point, read as epoch seconds in local
        // time.
        return TimeChartValues::lineTooltip(time2Date(qint64(spots.first().spot.x())), statType, spots);
    };
}

QWidget* DailyChartBuilderLine::buildDailyChart(QWidget* context, const DateFilter& filter,
                                                const std::optional<BookConfig>& config,
                                                const QList<DayStat>& entries, int statType)
{
    auto data = buildChartData(filter, config, entries, statType);
    // Callers get a widget in either case and need no null check.
    if (!data)
        return new QWidget(context);
    auto* chart = new LineChartWidget(std::move(*data), getChartRatio(context), context);
    chart->setContentsMargins(0, 0, 24, 0);
    return chart;
}

} // namespace zv
