#pragma once

#include "ui/statistics/chart_bar_inputs.h"
#include "ui/statistics/daily_chart_builder.h"

class QWidget;

namespace zv {

class DailyChartBarWrapper;

/// The daily bar chart of a period: one group per calendar day, a day
/// without bills at zero; stat type 0 spending, 1 income, -1 both.
class DailyChartBuilderBar final : public DailyChartBuilder
{
public:
    DailyChartBuilderBar() = delete;

    /// The bars' inputs: the groups, colours, lift (top ÷ 20), `maxY` (top
    /// plus lift) and grid step ((maxY − bottom) ÷ 5), top and bottom taken
    /// over every entry given.
    static ChartBarInputs buildInputs(const DateFilter& filter, const std::optional<BookConfig>& config,
                                      const QList<DayStat>& entries, int statType);
    /// The bars in an area of `chartRatio` (the layout's chart ratio when 0
    /// or less), 24 px free on the right.
    static DailyChartBarWrapper* buildDailyChart(QWidget* context, const DateFilter& filter,
                                                 const std::optional<BookConfig>& config,
                                                 const QList<DayStat>& entries, int statType = 0,
                                                 double chartRatio = 0);
};

} // namespace zv
