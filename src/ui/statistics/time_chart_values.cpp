/*
 * Turns a period's totals and a stat type into what the time charts draw: series values, matching
 * colours, an axis scale, a frame and tooltip lines. values() and colors() pick the series by the
 * same type code and return them in the same order, spending before income, so a series index
 * means the same in both. applyBarScale() joins barScale() and colors() into the inputs of a bar
 * chart. Nothing is kept between calls.
 */
#include "ui/statistics/time_chart_values.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "ui/kit/chart/chart_build_utils.h"
#include "ui/statistics/chart_bar_inputs.h"
#include "ui/theme/theme_helper.h"
#include "model/stat/stat_set.h"
#include "ui/kit/page_helpers.h"

#include <cmath>

namespace zv {

QList<double> TimeChartValues::values(const StatSet& stat, int statType)
{
    switch (statType) {
    case 0:
        return {stat.totalSpend()};
    case 1:
        return {stat.totalIncome()};
    case -1:
        return {stat.totalSpend(), stat.totalIncome()};
    default:
        return {stat.jieYu()};
    }
}

QList<QColor> TimeChartValues::colors(int statType, bool dark)
{
    switch (statType) {
    case 0:
        return {getBillColor(0, dark)};
    case 1:
        return {getBillColor(1, dark)};
    case -1:
        return {getBillColor(0, dark), getBillColor(1, dark)};
    default:
        return {getBillColor(5, dark)};
    }
}

void TimeChartValues::applyBarScale(ChartBarInputs& inputs, double top, double bottom, int statType)
{
    const BarScale scale = barScale(top, bottom, statType);
    inputs.touchLift = scale.touchLift;
    inputs.maxY = scale.maxY;
    inputs.minY = bottom;
    inputs.gridInterval = scale.gridInterval;
    inputs.barColors = colors(statType);
    // The dark variant of the same bill colours marks the touched bars, whichever theme is active.
    inputs.touchedBarColors = colors(statType, true);
    inputs.statType = statType;
}

TimeChartValues::BarScale TimeChartValues::barScale(double top, double bottom, int statType)
{
    BarScale scale;
    scale.top = top;
    scale.bottom = bottom;
    if (statType != -2) {
        // A top of 250 gives a lift of 12 and a maxY of 262; with bottom 0 the grid interval is
        // then 52.4. A top below 20 gives no lift.
        scale.touchLift = int(std::trunc(top / 20));
        scale.maxY = Decimal::add(top, scale.touchLift);
    } else {
        scale.maxY = top;
    }
    scale.gridInterval = (scale.maxY - bottom) / 5;
    return scale;
}

LineChartData TimeChartValues::lineChartFrame(double gridInterval)
{
    QColor line = ThemeHelper::currentTheme().hintColor;
    // Copied before the alpha is lowered, so the left labels keep the full hint colour.
    const QColor hint = line;
    line.setAlphaF(0.4);
    // An interval of 0, as barScale() gives when top and bottom are both 0, is passed on as no
    // value instead of a grid step.
    const std::optional<double> interval = gridInterval > 0 ? std::optional<double>(gridInterval) : std::nullopt;
    LineChartData data;
    data.gridInterval = interval;
    data.gridColor = line;
    data.gridWidth = 0.4;
    data.border = true;
    data.borderSides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    data.borderColor = line;
    data.borderWidth = 0.4;
    data.left = buildLeftChartTitle(hint, interval);
    return data;
}

TooltipLine TimeChartValues::tooltipLine(const QString& text)
{
    return TooltipLine{text, Qt::white, 12, false};
}

QList<TooltipLine> TimeChartValues::lineTooltip(const QString& title, int statType, const QList<TouchedSpot>& spots)
{
    if (spots.isEmpty())
        return {};
    const auto amount = [](const QString& label, double value) {
        return tooltipLine(label + QLatin1Char(' ') + formatMoney(value));
    };
    QList<TooltipLine> lines{tooltipLine(title)};
    const double value = spots.first().spot.y();
    if (statType == -1 && spots.size() >= 2) {
        double spend = 0;
        double income = 0;
        // Matched by series index, so the order of the spots does not matter; spending 100 and
        // income 250 give a balance of 150.
        for (const TouchedSpot& spot : spots) {
            if (spot.seriesIndex == 0)
                spend = spot.spot.y();
            else
                income = spot.spot.y();
        }
        lines << amount(S::spend(), spend) << amount(S::income(), income) << amount(S::balance(), income - spend);
    } else if (statType == -2) {
        // From here a single amount is shown. With type -1 and one touched spot, that spot's
        // series index decides between income and spending.
        lines << amount(S::balance(), value);
    } else if (statType == 1 || (statType == -1 && spots.first().seriesIndex == 1)) {
        lines << amount(S::income(), value);
    } else {
        lines << amount(S::spend(), value);
    }
    return lines;
}

} // namespace zv
