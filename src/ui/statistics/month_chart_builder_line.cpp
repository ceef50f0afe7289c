/*
 * Turns a year's month entries into line chart settings and a widget showing them. buildChartData
 * indexes the entries, lays out twelve points per series and hands the series to mainBarData2,
 * which adds axes and touch handling. The tooltip finds its month from a point's position in the
 * series, so the points must stay complete and in order from January.
 */
#include "ui/statistics/month_chart_builder_line.h"

#include "core/date_time_extension.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "ui/kit/chart/chart_build_utils.h"
#include "ui/kit/chart/line_chart_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/time_chart_values.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace zv {

std::optional<LineChartData> MonthChartBuilderLine::buildChartData(const DateFilter& filter,
                                                                   const QList<MonthStat>& entries, int statType)
{
    if (entries.isEmpty())
        return std::nullopt;
    // The pointers refer into `entries` and are used only within this call. When a month occurs
    // twice the first entry supplies its points, though both count towards the range.
    QHash<int, const MonthStat*> byMonth;
    double top = 0;
    double bottom = 0;
    for (const MonthStat& entry : entries) {
        if (!byMonth.contains(entry.month))
            byMonth.insert(entry.month, &entry);
        for (double v : TimeChartValues::values(entry.stat, statType)) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
    }
    QList<QList<QPointF>> spots(statType == -1 ? 2 : 1);
    for (int month = 1; month <= 12; ++month) {
        const MonthStat* entry = byMonth.value(month, nullptr);
        const QList<double> values =
            entry ? TimeChartValues::values(entry->stat, statType) : QList<double>(spots.size(), 0.0);
        // value(i) yields 0 when an entry has fewer values than there are series, so the series
        // keep equal lengths.
        for (int i = 0; i < spots.size(); ++i)
            spots[i] << QPointF(month, values.value(i));
    }
    const QList<LineSeries> series = buildLineBarDataList(spots, TimeChartValues::colors(statType), 0.5);
    // A quarter of the range becomes the grid step: top 300 and bottom -100 give 100. When every
    // value is 0 the step passed on is 0.
    return mainBarData2(filter, series, statType, (top - bottom) / 4);
}

LineChartData MonthChartBuilderLine::mainBarData2(const DateFilter& filter, const QList<LineSeries>& series,
                                                  int statType, double gridInterval)
{
    // The frame comes first because the lines below add to the settings it returns.
    LineChartData data = TimeChartValues::lineChartFrame(gridInterval);
    data.series = series;
    // Copied into the label builder, which runs after this method returns; existing labels keep
    // this colour until the chart data is built again.
    const QColor hint = ThemeHelper::currentTheme().hintColor;
    data.bottom.show = true;
    data.bottom.reserved = 22;
    data.bottom.interval = 1;
    data.bottom.builder = [hint](double x) {
        return AxisLabel{QString::number(int(x)) + S::common_month(), hint, 12, 6};
    };
    // Empty labels on the right leave a margin after December.
    data.right.show = true;
    data.right.reserved = 22;
    data.right.builder = [](double) { return AxisLabel{}; };
    // Only the year is captured, by value, so the tooltip callback does not depend on the lifetime
    // of `filter`.
    const int year = filter.year;
    data.touch = buildLineTouchData(
        [year, statType](const QList<TouchedSpot>& spots) {
            return spendIncomeLineTooltipItem(year, statType, spots);
        },
        0.5);
    return data;
}

QList<TooltipLine> MonthChartBuilderLine::spendIncomeLineTooltipItem(int year, int statType,
                                                                     const QList<TouchedSpot>& spots)
{
    if (spots.isEmpty())
        return {};
    // spotIndex counts from 0 while months count from 1, so index 4 is May. The first touched
    // point sets the month for all the lines.
    const QDate month(year, spots.first().spotIndex + 1, 1);
    return TimeChartValues::lineTooltip(DateTimeExtension::formattedMonth(month.startOfDay()), statType, spots);
}

QWidget* MonthChartBuilderLine::buildMonthChart(QWidget* context, const DateFilter& filter,
                                                const QList<MonthStat>& entries, int statType)
{
    auto data = buildChartData(filter, entries, statType);
    if (!data)
        return new QWidget(context);
    // The data is moved out of the optional, which must not be read after this.
    return new LineChartWidget(std::move(*data), getChartRatio(context), context);
}

QWidget* MonthChartBuilderLine::buildChart(QWidget* context, const DateFilter& filter,
                                           const QList<MonthStat>& entries, int statType)
{
    return buildMonthChart(context, filter, entries, statType);
}

} // namespace zv
