/*
 * Supplies the yearly variant of the chart card: its title, its switch and its bars. The switch's
 * labels, index and type come from the base's matching four-item helpers, so they have to be
 * changed together.
 */
#include "ui/statistics/year_chart_wrapper.h"

#include "i18n/s.h"
#include "model/stat/year_stat.h"
#include "ui/statistics/stat_chart_inset.h"
#include "ui/statistics/year_chart_builder_bar.h"

namespace zv {

YearChartWrapper::YearChartWrapper(int statType, Data data, QWidget* parent)
    : BaseChartWrapper(statType, std::move(data), parent)
{
    setObjectName(QStringLiteral("YearChartWrapper"));
    build();
}

QString YearChartWrapper::title() const
{
    return S::stat_title_annual();
}

QStringList YearChartWrapper::switchItems() const
{
    return fourSwitchItems();
}

int YearChartWrapper::selectedIndex(int statType) const
{
    return fourSwitchIndex(statType);
}

int YearChartWrapper::typeAt(int index) const
{
    return fourSwitchType(index);
}

QWidget* YearChartWrapper::buildChart(int, const Data& data)
{
    // The chart mode is ignored because this card has bars only; the stat type is read from the
    // card at the time of building.
    const QList<YearStat> entries = entriesOf<YearStat>(data.timeGroupStats);
    return StatChartInset::wrap(YearChartBuilderBar::buildChart(this, entries, statType()), this);
}

} // namespace zv
