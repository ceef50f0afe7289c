#pragma once

#include "ui/statistics/base_chart_wrapper.h"

namespace zv {

/// The yearly card: always bars, one group per year, no bars-or-lines
/// button; Expense, Income, Balance and All.
class YearChartWrapper final : public BaseChartWrapper
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearChartWrapper)

public:
    YearChartWrapper(int statType, Data data, QWidget* parent = nullptr);

protected:
    QString title() const override;
    bool hasModeButton() const override { return false; }
    QStringList switchItems() const override;
    int selectedIndex(int statType) const override;
    int typeAt(int index) const override;
    QWidget* buildChart(int chartMode, const Data& data) override;
};

} // namespace zv
