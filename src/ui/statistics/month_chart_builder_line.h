#pragma once

#include "model/stat/month_stat.h"
#include "ui/kit/chart/line_chart_data.h"

#include <QList>

#include <functional>
#include <optional>

class QWidget;

namespace zv {

class DateFilter;

/// The monthly line chart of a year: twelve points per series, 0.5 px
/// lines; stat type 0 spending, 1 income, -1 both, -2 balance.
class MonthChartBuilderLine final
{
public:
    MonthChartBuilderLine() = delete;

    /// The chart settings; none without entries.
    static std::optional<LineChartData> buildChartData(const DateFilter& filter, const QList<MonthStat>& entries,
                                                       int statType);
    static QWidget* buildChart(QWidget* context, const DateFilter& filter, const QList<MonthStat>& entries,
                               int statType);
    /// The chart in an area of the layout's chart ratio, or an empty area
    /// without entries.
    static QWidget* buildMonthChart(QWidget* context, const DateFilter& filter, const QList<MonthStat>& entries,
                                    int statType);
    /// The settings around the series: grid, frame, left labels, the months
    /// under it, a margin on the right and the touch with its tooltip.
    static LineChartData mainBarData2(const DateFilter& filter, const QList<LineSeries>& series, int statType,
                                      double gridInterval);
    /// The tooltip lines of the touched points: the month, then the amounts.
    static QList<TooltipLine> spendIncomeLineTooltipItem(int year, int statType, const QList<TouchedSpot>& spots);
};

} // namespace zv
