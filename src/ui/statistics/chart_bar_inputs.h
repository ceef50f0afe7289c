#pragma once

#include "model/filter/date_filter.h"

#include <QColor>
#include <QList>
#include <QPointF>

namespace zv {

/// What a chart builder hands to a statistics bar view: the series' points
/// per group, their colours and the scale.
struct ChartBarInputs
{
    /// How far the touched group rises (the largest value ÷ 20; 0 for no lift).
    int touchLift = 0;
    /// The largest value plus the lift: caps the lift and tops the chart.
    double maxY = 0;
    /// The smallest value (monthly and yearly views).
    double minY = 0;
    /// One list per group, one point per series: x the group's time (day
    /// start in epoch seconds, month number or year), y the amount.
    QList<QList<QPointF>> spotGroups{};
    QList<QColor> barColors{};
    QList<QColor> touchedBarColors{};
    /// 0 spending, 1 income, -1 both (spending first), -2 balance.
    int statType = 0;
    /// The period (daily and monthly views).
    DateFilter dateFilter{};
    /// The step of the grid lines and left labels; 0 or less lets the chart choose.
    double gridInterval = 0;
};

} // namespace zv
