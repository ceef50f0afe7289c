/*
 * Supplies the month-specific parts of a bar chart: bar width, axis labels and tooltip titles.
 * Labels and titles rely on each point's x being a month number from 1 to 12.
 */
#include "ui/statistics/month_chart_bar_widget.h"

#include "core/date_time_extension.h"
#include "i18n/s.h"

#include <QDateTime>

namespace zv {

MonthChartBarWidget::MonthChartBarWidget(ChartBarInputs inputs, double aspectRatio, QWidget* parent)
    : BaseChartBarWidget(std::move(inputs), aspectRatio, parent)
{
    setObjectName(QStringLiteral("MonthChartBarWidget"));
    // Called here because virtual calls made during the base constructor would not reach this
    // class's overrides.
    start();
}

double MonthChartBarWidget::barWidth() const
{
    const auto& groups = inputs().spotGroups;
    return !groups.isEmpty() && groups.first().size() == 1 ? 8 : 6;
}

AxisLabel MonthChartBarWidget::bottomLabel(double x) const
{
    return bottomText(QString::number(int(x)) + S::common_month());
}

QString MonthChartBarWidget::tooltipTitle(int groupIndex) const
{
    const auto& groups = inputs().spotGroups;
    if (groupIndex < 0 || groupIndex >= groups.size() || groups.at(groupIndex).isEmpty())
        return {};
    // The month comes from x, not from the index: group 2 holds x = 3, hence March.
    const QDate month(inputs().dateFilter.year, int(groups.at(groupIndex).first().x()), 1);
    return DateTimeExtension::formattedMonth(QDateTime(month, QTime(0, 0)));
}

} // namespace zv
