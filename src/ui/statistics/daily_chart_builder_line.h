#pragma once

#include "ui/kit/chart/line_chart_data.h"
#include "ui/statistics/daily_chart_builder.h"

#include <functional>

class QWidget;

namespace zv {

/// The daily line chart of a period: a point per calendar day, 1 px lines;
/// stat type 0 spending, 1 income, -1 both.
class DailyChartBuilderLine final : public DailyChartBuilder
{
public:
    DailyChartBuilderLine() = delete;

    /// The chart settings; none without entries.
    static std::optional<LineChartData> buildChartData(const DateFilter& filter,
                                                       const std::optional<BookConfig>& config,
                                                       const QList<DayStat>& entries, int statType);
    /// The chart in an area of the layout's chart ratio with 24 px free on its
    /// right, or an empty area without entries.
    static QWidget* buildDailyChart(QWidget* context, const DateFilter& filter,
                                    const std::optional<BookConfig>& config, const QList<DayStat>& entries,
                                    int statType);
    /// The settings around the series: grid, frame, left labels, the days of
    /// a month under it, and the touch with its tooltip.
    static LineChartData mainBarData2(const QList<LineSeries>& series, int statType, const DateFilter& filter,
                                      double gridInterval);
    /// The tooltip lines of the touched points: the day, then the amounts.
    static std::function<QList<TooltipLine>(const QList<TouchedSpot>&)> buildTooltipItem(int statType);
};

} // namespace zv
