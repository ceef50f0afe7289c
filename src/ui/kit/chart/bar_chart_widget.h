#pragma once

#include "ui/kit/chart/bar_chart_data.h"

#include <QWidget>

namespace zv {

/// A bar chart painted from `BarChartData`, as wide as it is given and as
/// high as its aspect ratio (width / height) says. Hovering or pressing a
/// group touches it: the touch callback hears of it and the tooltip shows.
class BarChartWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarChartWidget)

public:
    explicit BarChartWidget(BarChartData data, double aspectRatio, QWidget* parent = nullptr);

    const BarChartData& data() const { return m_data; }
    void setData(BarChartData data);
    /// The group touched now, -1 for none.
    int touchedGroup() const { return m_touched; }
    /// The group whose column holds the point, -1 for none.
    int groupAt(const QPointF& point) const;
    /// Touches a group as a pointer would (-1 releases).
    void touch(int groupIndex);
    /// The plot area inside the axis labels.
    QRectF plotRect() const;
    /// The centre x of a group's column.
    double groupCenterX(int groupIndex) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double yOf(double value, const QRectF& plot) const;
    void paintTooltip(QPainter& painter, const QRectF& plot);

    BarChartData m_data;
    double m_ratio;
    int m_touched = -1;
};

} // namespace zv
