/*
 * Supplies the day-specific parts of a bar chart: bar width, corner shape, axis labels and tooltip
 * title. The base class holds the inputs, and the overrides here read them on each call instead of
 * keeping copies.
 */
#include "ui/statistics/daily_chart_bar_wrapper.h"

#include "core/date_utils.h"
#include "core/responsive.h"
#include "ui/kit/chart/chart_helper.h"

#include <QLayout>

namespace zv {

DailyChartBarWrapper::DailyChartBarWrapper(ChartBarInputs inputs, double aspectRatio, QWidget* parent)
    : BaseChartBarWidget(std::move(inputs), aspectRatio, parent)
{
    setObjectName(QStringLiteral("DailyChartBarWrapper"));
    // Free space after the last day.
    layout()->setContentsMargins(0, 0, 24, 0);
    // Started here and not in the base constructor, where virtual calls would not yet reach the
    // overrides of this class.
    start();
}

double DailyChartBarWrapper::getBarWidth(const DateFilter& filter, const QSizeF& window, bool single)
{
    const bool landscape = Responsive::isLandscape(window);
    // Both end days count, hence the + 1. A 60-day period gives 4 for one series in landscape, 2
    // for one in portrait or two in landscape, and 1 for two in portrait. Up to 31 days, or
    // without both dates, the last line decides.
    if (filter.start && filter.end) {
        // Calendar days, so a day that is not 24 hours long counts once.
        const qint64 days = filter.start->date().daysTo(filter.end->date()) + 1;
        if (days > 150)
            return single ? 2 : 1;
        if (days > 50)
            return landscape && single ? 4 : (landscape || single) ? 2 : 1;
        if (days > 31)
            return landscape ? 6 : single ? 3 : 2;
    }
    return landscape ? 8 : single ? 5 : 4;
}

double DailyChartBarWrapper::getBarWidth(bool single) const
{
    return getBarWidth(inputs().dateFilter, QSizeF(window()->size()), single);
}

double DailyChartBarWrapper::barWidth() const
{
    const auto& groups = inputs().spotGroups;
    // The first group stands for all of them. Without groups the narrower two-series width is
    // used.
    return getBarWidth(!groups.isEmpty() && groups.first().size() == 1);
}

BarRadius DailyChartBarWrapper::rodRadius(double) const
{
    return ChartHelper::getBarBorderRadius();
}

BackgroundRod DailyChartBarWrapper::backgroundRod(double) const
{
    return {};
}

bool DailyChartBarWrapper::showBottomLabels() const
{
    const DateFilter& filter = inputs().dateFilter;
    return !(filter.start && filter.end);
}

AxisLabel DailyChartBarWrapper::bottomLabel(double x) const
{
    const DateFilter& filter = inputs().dateFilter;
    const int day = QDateTime::fromSecsSinceEpoch(qint64(x)).date().day();
    // In a month chart day 3 is labelled "03" and day 4 gets an empty text, which leaves room
    // between the labels.
    if (filter.year >= 1 && filter.month >= 1 && day % 2 == 1)
        return bottomText(twoDigits(day));
    return bottomText(QString());
}

QString DailyChartBarWrapper::tooltipTitle(int groupIndex) const
{
    const auto& groups = inputs().spotGroups;
    if (groupIndex < 0 || groupIndex >= groups.size() || groups.at(groupIndex).isEmpty())
        return {};
    // Points of one group share their x, so the first is enough to name the day.
    return time2Date(qint64(groups.at(groupIndex).first().x()));
}

} // namespace zv
