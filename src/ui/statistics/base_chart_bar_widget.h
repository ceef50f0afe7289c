#pragma once

#include "ui/kit/chart/bar_chart_data.h"
#include "ui/statistics/chart_bar_inputs.h"

#include <QWidget>

namespace zv {

class BarChartWidget;

/// The bar views of the statistics charts: turn a builder's points into bar
/// groups and draw them with axes, grid and touch. The touched group is drawn
/// in the darker colours, raised by the lift while that stays below `maxY`,
/// and shows a tooltip with the period and the amounts. The touched group
/// stays across new inputs.
class BaseChartBarWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseChartBarWidget)

public:
    ~BaseChartBarWidget() override;

    const ChartBarInputs& inputs() const { return m_inputs; }
    /// New inputs from the builder; the chart moves to them.
    void setInputs(ChartBarInputs inputs);
    /// The index of the touched group, -1 for none.
    int touchedIndex() const { return m_touchedIndex; }
    BarChartWidget* chart() const { return m_chart; }

    /// The chart settings for the inputs and the touch.
    BarChartData build() const;
    /// One group per point list: bars of the view's width side by side,
    /// faint at zero, the touched group dark and raised.
    QList<BarGroup> buildBarDataList(const QList<QList<QPointF>>& spotGroups, const QList<QColor>& barColors,
                                     const QList<QColor>& touchedBarColors) const;
    /// The tooltip of a group: its period, then a line per amount.
    QList<TooltipLine> buildTooltipItem(int groupIndex) const;
    /// The amount a bar's tooltip shows: its own amount, never the raise.
    double getToolTipValue(int groupIndex, int rodIndex) const;
    /// The width of the bars.
    virtual double barWidth() const = 0;

protected:
    BaseChartBarWidget(ChartBarInputs inputs, double aspectRatio, QWidget* parent);
    /// Draws the first state; derived views call it once they are built.
    void start();

    virtual BarRadius rodRadius(double value) const;
    virtual BackgroundRod backgroundRod(double value) const;
    /// The label under the group at x.
    virtual AxisLabel bottomLabel(double x) const = 0;
    /// Whether the bottom axis has labels at all.
    virtual bool showBottomLabels() const { return true; }
    /// The first tooltip line of a group.
    virtual QString tooltipTitle(int groupIndex) const = 0;
    /// Whether spending and income add a balance line.
    virtual bool tooltipBalanceLine() const { return true; }
    /// A bottom label in the views' style.
    AxisLabel bottomText(const QString& text) const;

private:
    void onTouch(int groupIndex);

    ChartBarInputs m_inputs;
    BarChartWidget* m_chart = nullptr;
    int m_touchedIndex = -1;
};

} // namespace zv
