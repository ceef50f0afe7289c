#pragma once

#include "ui/statistics/base_chart_wrapper.h"

namespace zv {

/// The monthly card: bars or lines of each month of the year; Expense,
/// Income, Balance and All.
class MonthChartWrapper final : public BaseChartWrapper
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthChartWrapper)

public:
    MonthChartWrapper(int statType, Data data, QWidget* parent = nullptr);

protected:
    QString title() const override;
    QStringList switchItems() const override;
    int selectedIndex(int statType) const override;
    int typeAt(int index) const override;
    QWidget* buildChart(int chartMode, const Data& data) override;
};

} // namespace zv
