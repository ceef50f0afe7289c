#pragma once

#include "ui/kit/chart/bar_chart_data.h"

namespace zv {

/// Bar shapes shared by the statistics charts.
class ChartHelper final
{
public:
    ChartHelper() = delete;

    static constexpr double kBarCornerRadius = 2;

    /// The corners of a bar: the two top ones rounded 2 px for a positive
    /// value, the two bottom ones otherwise, the others square.
    static BarRadius getBarBorderRadius(bool positiveValue = true);
};

} // namespace zv
