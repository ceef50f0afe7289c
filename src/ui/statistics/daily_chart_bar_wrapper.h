#pragma once

#include "ui/statistics/base_chart_bar_widget.h"

namespace zv {

/// The daily bars: one group per day of a period, top corners rounded,
/// odd days labelled under a month's chart and no labels under a custom range;
/// 24 px stay free on the right.
class DailyChartBarWrapper final : public BaseChartBarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyChartBarWrapper)

public:
    DailyChartBarWrapper(ChartBarInputs inputs, double aspectRatio, QWidget* parent = nullptr);

    double barWidth() const override;
    /// The bar width for one series (`single`) or two, by the period's length
    /// in calendar days and the window's orientation.
    double getBarWidth(bool single) const;
    /// The same for a period, a window size and whether there is one series.
    static double getBarWidth(const DateFilter& filter, const QSizeF& window, bool single);

protected:
    BarRadius rodRadius(double value) const override;
    BackgroundRod backgroundRod(double value) const override;
    AxisLabel bottomLabel(double x) const override;
    bool showBottomLabels() const override;
    QString tooltipTitle(int groupIndex) const override;
    bool tooltipBalanceLine() const override { return false; }
};

} // namespace zv
