#pragma once

#include "ui/kit/chart/bar_chart_data.h"
#include "ui/kit/chart/chart_build_utils.h"
#include "ui/kit/chart/touch_chart_widget.h"

namespace zv {

/// A bar chart painted from `BarChartData`, as wide as it is given and as
/// high as its aspect ratio (width / height) says. Hovering or pressing a
/// group touches it: the touch callback hears of it and the tooltip shows;
/// Left and Right move the touch to the next group, Esc lets it go.
/// New data of a shown chart moves there linearly over 150 ms: every rod and
/// the scale's bounds from what was drawn (a rod that is new grows from 0).
class BarChartWidget final : public TouchChartWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarChartWidget)

public:
    explicit BarChartWidget(BarChartData data, double aspectRatio, QWidget* parent = nullptr);

    const BarChartData& data() const { return m_data; }
    void setData(BarChartData data);
    /// A rod's value as drawn now, on its way to the data's value.
    double shownValue(int groupIndex, int rodIndex) const;
    /// The group touched now, -1 for none.
    int touchedGroup() const { return m_touched; }
    /// The group whose column holds the point, -1 for none.
    int groupAt(const QPointF& point) const;
    /// Touches a group as a pointer would (-1 releases).
    void touch(int groupIndex) override;
    /// The plot area inside the axis labels.
    QRectF plotRect() const;
    /// The centre x of a group's column.
    double groupCenterX(int groupIndex) const;
    /// The rectangle a rod is drawn in now; empty for no such rod.
    QRectF rodRect(int groupIndex, int rodIndex) const;
    /// Where each group's rod label is drawn now: over its rods, lifted over
    /// a neighbour's label it would run into, empty when it has no text or
    /// no room is left above.
    QList<QRectF> rodLabelRects() const;
    /// Where each group's bottom label is drawn now: centred under its
    /// group, as wide as its text. Labels that would touch their neighbours
    /// all come down together to 4/5 of their size, then only every second
    /// (third, ...) one is kept; empty for none.
    QList<QRectF> bottomLabelRects() const;
    /// The tooltip box of the touched group; empty when none shows.
    QRectF tooltipRect() const;
    /// The tooltip lines of the touched group; empty when none shows.
    QList<TooltipLine> tooltipLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    int touchableCount() const override { return int(m_data.groups.size()); }
    int currentTouch() const override { return m_touched; }
    void touchAtPoint(const QPointF& point) override { touch(groupAt(point)); }

private:
    /// The values and bounds a chart was drawn with, to move away from.
    struct Frame
    {
        QList<QList<double>> values;
        double minY = 0;
        double maxY = 0;
    };

    double shownMinY() const { return lerp(m_from.minY, m_data.minY); }
    double shownMaxY() const { return lerp(m_from.maxY, m_data.maxY); }
    Frame shownFrame() const;
    double yOf(double value, const QRectF& plot) const;
    /// The rods' widths in a group as drawn: their own or the chart's,
    /// narrowed together when the group would not fit its column.
    QList<double> rodWidths(int groupIndex) const;
    double zeroY(const QRectF& plot) const;
    QFont rodLabelFont(const AxisLabel& label) const;
    struct CrossLabel
    {
        AxisLabel label;
        QRectF box;
    };
    /// The bottom labels as drawn: their sizes and boxes.
    QList<CrossLabel> bottomLabels() const;
    /// The top of the touched group's highest rod, where the tooltip points.
    QPointF tooltipAnchor() const;

    BarChartData m_data;
    Frame m_from;
    int m_touched = -1;
};

} // namespace zv
