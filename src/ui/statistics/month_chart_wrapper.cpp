/*
 * Fits the shared chart card to months: it names the card, uses the four-way switch of spending,
 * income, balance and all, and draws the month entries as bars or lines. The switch's mapping
 * between index and type comes from shared helpers, so the three overrides must keep using the
 * same set.
 */
#include "ui/statistics/month_chart_wrapper.h"

#include "i18n/s.h"
#include "model/stat/month_stat.h"
#include "ui/statistics/month_chart_builder_bar.h"
#include "ui/statistics/month_chart_builder_line.h"
#include "ui/statistics/stat_chart_inset.h"
#include "ui/statistics/stat_chart_mode.h"

namespace zv {

MonthChartWrapper::MonthChartWrapper(int statType, Data data, QWidget* parent)
    : BaseChartWrapper(statType, std::move(data), parent)
{
    setObjectName(QStringLiteral("MonthChartWrapper"));
    // Left to this constructor so that virtual calls reach the overrides below.
    build();
}

QString MonthChartWrapper::title() const
{
    return S::stat_title_month();
}

QStringList MonthChartWrapper::switchItems() const
{
    return fourSwitchItems();
}

int MonthChartWrapper::selectedIndex(int statType) const
{
    return fourSwitchIndex(statType);
}

int MonthChartWrapper::typeAt(int index) const
{
    return fourSwitchType(index);
}

QWidget* MonthChartWrapper::buildChart(int chartMode, const Data& data)
{
    // May be local: both builders copy the values into their chart's own data.
    const QList<MonthStat> entries = entriesOf<MonthStat>(data.timeGroupStats);
    // Any mode other than kBars draws lines.
    QWidget* chart = chartMode == StatChartMode::kBars
                         ? MonthChartBuilderBar::buildChart(this, data.dateFilter, entries, statType())
                         : MonthChartBuilderLine::buildChart(this, data.dateFilter, entries, statType());
    return StatChartInset::wrap(chart, this);
}

} // namespace zv
