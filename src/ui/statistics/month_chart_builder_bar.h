#pragma once

#include "model/stat/month_stat.h"
#include "ui/statistics/chart_bar_inputs.h"

#include <QList>

class QWidget;

namespace zv {

/// The monthly bar chart of a year: twelve groups, a month without an entry
/// at zero; stat type 0 spending, 1 income, -1 both, -2 balance.
class MonthChartBuilderBar final
{
public:
    MonthChartBuilderBar() = delete;

    /// The bars' inputs; top and bottom over every entry, the Average row
    /// included; balance has no lift and tops at the highest balance.
    static ChartBarInputs buildInputs(const DateFilter& filter, const QList<MonthStat>& entries, int statType);
    /// The bars in an area of the layout's chart ratio, or an empty area
    /// without entries.
    static QWidget* buildChart(QWidget* context, const DateFilter& filter, const QList<MonthStat>& entries,
                               int statType);
};

} // namespace zv
