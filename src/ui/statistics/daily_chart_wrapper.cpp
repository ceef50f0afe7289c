/*
 * Fills in the daily variant of a chart card: its title, its three switch entries and the chart
 * itself. The switch index and the statistics type are translated in both directions here, and the
 * chart mode picks the bar or the line builder.
 */
#include "ui/statistics/daily_chart_wrapper.h"

#include "i18n/s.h"
#include "model/stat/day_stat.h"
#include "ui/statistics/daily_chart_bar_wrapper.h"
#include "ui/statistics/daily_chart_builder_bar.h"
#include "ui/statistics/daily_chart_builder_line.h"
#include "ui/statistics/stat_chart_mode.h"

namespace zv {

DailyChartWrapper::DailyChartWrapper(int statType, Data data, QWidget* parent)
    : BaseChartWrapper(statType, std::move(data), parent)
{
    setObjectName(QStringLiteral("DailyChartWrapper"));
    // Called from this constructor because the overrides of this class cannot be reached while the
    // base is still being constructed.
    build();
}

QString DailyChartWrapper::title() const
{
    return S::stat_title_daily();
}

QStringList DailyChartWrapper::switchItems() const
{
    return {S::spend(), S::income(), S::all()};
}

int DailyChartWrapper::selectedIndex(int statType) const
{
    // Must mirror typeAt and the order of switchItems: types 0, 1 and -1 are indexes 0, 1 and 2.
    // Other types, such as -2, also select the last entry.
    return statType == 0 ? 0 : statType == 1 ? 1 : 2;
}

int DailyChartWrapper::typeAt(int index) const
{
    return index == 0 ? 0 : index == 1 ? 1 : -1;
}

QWidget* DailyChartWrapper::buildChart(int chartMode, const Data& data)
{
    // A local list is enough, because both builders copy the amounts into chart points before they
    // return.
    const QList<DayStat> entries = entriesOf<DayStat>(data.timeGroupStats);
    const std::optional<BookConfig>& config = data.bookConfig;
    if (chartMode == StatChartMode::kBars)
        return DailyChartBuilderBar::buildDailyChart(this, data.dateFilter, config, entries, statType());
    return DailyChartBuilderLine::buildDailyChart(this, data.dateFilter, config, entries, statType());
}

} // namespace zv
