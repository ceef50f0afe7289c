#pragma once

#include "ui/statistics/base_chart_wrapper.h"

namespace zv {

/// The daily card: bars or lines of each day of the period; Expense, Income
/// and All (no Balance).
class DailyChartWrapper final : public BaseChartWrapper
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyChartWrapper)

public:
    DailyChartWrapper(int statType, Data data, QWidget* parent = nullptr);

protected:
    QString title() const override;
    QStringList switchItems() const override;
    int selectedIndex(int statType) const override;
    int typeAt(int index) const override;
    QWidget* buildChart(int chartMode, const Data& data) override;
};

} // namespace zv
