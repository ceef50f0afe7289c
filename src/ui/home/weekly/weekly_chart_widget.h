#pragma once

#include "model/home/weekly_entry_data.h"
#include "ui/kit/chart/value_bar_chart.h"

#include <QWidget>
#include <memory>

namespace zv {

/// The weekly card's bars: one per chart point, labelled with the short
/// weekday, coloured and labelled by the kind of the points.
class WeeklyChartWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeeklyChartWidget)

public:
    explicit WeeklyChartWidget(std::shared_ptr<const WeeklyEntryData> data, QWidget* parent = nullptr);

    /// The bars of the data's points. The kind comes from the points: spend
    /// when there are none or the first is "spend", else income when the
    /// second is "income", else balance when the third is "balance", else
    /// plain bars. Spend and income bars carry value labels only while the
    /// range's total of that kind is above 0; balance bars always do, in the
    /// income colour above 0 and the spending colour (hanging) otherwise.
    static QList<ValueBar> barsOf(const WeeklyEntryData& data);

    ValueBarChart* chart() const { return m_chart; }

private:
    std::shared_ptr<const WeeklyEntryData> m_data;
    ValueBarChart* m_chart = nullptr;
};

} // namespace zv
