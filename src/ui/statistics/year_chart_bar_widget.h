#pragma once

#include "ui/statistics/base_chart_bar_widget.h"

namespace zv {

/// The yearly bars: one group per year, oldest first; only the first, the
/// middle and the last year are labelled.
class YearChartBarWidget final : public BaseChartBarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearChartBarWidget)

public:
    YearChartBarWidget(ChartBarInputs inputs, double aspectRatio, QWidget* parent = nullptr);

    /// Narrower the more years: 12 up to 10, 8 up to 15, 6 up to 20, 4 up to 40, else 2.
    double barWidth() const override;
    static double barWidthFor(qsizetype groups);

protected:
    AxisLabel bottomLabel(double x) const override;
    QString tooltipTitle(int groupIndex) const override;
};

} // namespace zv
