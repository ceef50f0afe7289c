#pragma once

#include "ui/statistics/base_chart_bar_widget.h"

namespace zv {

/// The monthly bars: one group per month of the filter's year, labelled by
/// month, corners and the transparent touch area by the value's sign.
class MonthChartBarWidget final : public BaseChartBarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthChartBarWidget)

public:
    MonthChartBarWidget(ChartBarInputs inputs, double aspectRatio, QWidget* parent = nullptr);

    /// 8 for one series, 6 for two.
    double barWidth() const override;

protected:
    AxisLabel bottomLabel(double x) const override;
    QString tooltipTitle(int groupIndex) const override;
};

} // namespace zv
