/*
 * Draws yearly bars on top of the shared bar chart widget, adding the bar width, the labels under
 * the axis and the tooltip title. They rely on the x of a group's first point being the year
 * itself, and the labels also on the groups running in year order.
 */
#include "ui/statistics/year_chart_bar_widget.h"

#include "core/date_time_extension.h"

#include <QDateTime>

namespace zv {

YearChartBarWidget::YearChartBarWidget(ChartBarInputs inputs, double aspectRatio, QWidget* parent)
    : BaseChartBarWidget(std::move(inputs), aspectRatio, parent)
{
    setObjectName(QStringLiteral("YearChartBarWidget"));
    // Started here and not in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    start();
}

double YearChartBarWidget::barWidthFor(qsizetype groups)
{
    if (groups <= 10)
        return 12;
    if (groups <= 15)
        return 8;
    if (groups <= 20)
        return 6;
    if (groups <= 40)
        return 4;
    return 2;
}

double YearChartBarWidget::barWidth() const
{
    return barWidthFor(inputs().spotGroups.size());
}

AxisLabel YearChartBarWidget::bottomLabel(double x) const
{
    const auto& groups = inputs().spotGroups;
    if (groups.isEmpty() || groups.first().isEmpty() || groups.last().isEmpty())
        return bottomText(QString());
    const int first = int(groups.first().first().x());
    const int last = int(groups.last().first().x());
    const int year = int(x);
    // The middle is the halved sum of the year numbers, rounded down, not the middle group: 2015
    // and 2024 give 2019.
    if (year == first || year == last || year == (first + last) / 2)
        return bottomText(QString::number(year));
    return bottomText(QString());
}

QString YearChartBarWidget::tooltipTitle(int groupIndex) const
{
    const auto& groups = inputs().spotGroups;
    if (groupIndex < 0 || groupIndex >= groups.size() || groups.at(groupIndex).isEmpty())
        return {};
    const QDate year(int(groups.at(groupIndex).first().x()), 1, 1);
    return DateTimeExtension::formattedYear(QDateTime(year, QTime(0, 0)));
}

} // namespace zv
