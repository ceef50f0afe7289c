#pragma once

#include "ui/kit/chart/line_chart_data.h"

#include <QColor>
#include <QList>

namespace zv {

class StatSet;
struct ChartBarInputs;

/// The series, colours and scale shared by the daily, monthly and yearly
/// chart builders, by stat type: 0 spending, 1 income, -1 spending and
/// income, -2 balance.
class TimeChartValues final
{
public:
    TimeChartValues() = delete;

    /// The values of a period in series order.
    static QList<double> values(const StatSet& stat, int statType);
    /// The bill colours of the series in order (bill types 0, 1, or 5 for balance).
    static QList<QColor> colors(int statType, bool dark = false);

    /// The scale of a bar chart from the data's top and bottom.
    struct BarScale
    {
        double top = 0;
        double bottom = 0;
        /// top ÷ 20 truncated; 0 for balance.
        int touchLift = 0;
        /// top plus the lift.
        double maxY = 0;
        /// (maxY − bottom) ÷ 5.
        double gridInterval = 0;
    };
    static BarScale barScale(double top, double bottom, int statType);
    /// Fills the scale, colours and stat type of a bar chart's inputs.
    static void applyBarScale(ChartBarInputs& inputs, double top, double bottom, int statType);

    /// The frame of the time line charts: grid lines every `gridInterval`
    /// (the chart's own when not above 0) and a frame on all sides in the
    /// hint colour at 40 %, 0.4 px, and the left labels.
    static LineChartData lineChartFrame(double gridInterval);
    /// The lines of a line chart's tooltip: the title, then per stat type the
    /// amount of the touched point, or for -1 spending, income and balance.
    static QList<TooltipLine> lineTooltip(const QString& title, int statType, const QList<TouchedSpot>& spots);
    /// A white 12 px tooltip line.
    static TooltipLine tooltipLine(const QString& text);
};

} // namespace zv
