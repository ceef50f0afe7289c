#pragma once

#include "ui/kit/chart/chart_build_utils.h"
#include "ui/kit/chart/line_chart_data.h"

#include <QWidget>

class QVariantAnimation;

namespace zv {

/// A line chart painted from `LineChartData`, as wide as it is given and as
/// high as its aspect ratio (width / height) says. Hovering or pressing
/// touches, in every series, the point nearest to the pointer within the
/// touch threshold measured horizontally; Left and Right move the touch from
/// point to point, Esc lets it go. New data of a shown chart moves there
/// linearly over 150 ms.
class LineChartWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineChartWidget)

public:
    explicit LineChartWidget(LineChartData data, double aspectRatio, QWidget* parent = nullptr);

    const LineChartData& data() const { return m_data; }
    void setData(LineChartData data);
    bool isAnimating() const;
    static constexpr int kAnimationMs = 150;

    /// The bounds drawn: the data's own, else those of the points.
    struct Bounds
    {
        double minX = 0;
        double maxX = 0;
        double minY = 0;
        double maxY = 0;
    };
    Bounds bounds() const;
    /// The plot area inside the axis labels.
    QRectF plotRect() const;
    /// Where a point of a series is drawn now; null for no such point.
    QPointF spotPosition(int seriesIndex, int spotIndex) const;
    /// The points a pointer at `point` catches: per series the nearest within
    /// the threshold, measured horizontally.
    QList<TouchedSpot> spotsAt(const QPointF& point) const;
    /// Touches what a pointer at `point` catches.
    void touchAt(const QPointF& point);
    /// Touches the point at `spotIndex` of every series that has it (-1 releases).
    void touch(int spotIndex);
    const QList<TouchedSpot>& touchedSpots() const { return m_touched; }
    /// The tooltip lines and box of the touch; empty when none shows.
    QList<TooltipLine> tooltipLines() const;
    QRectF tooltipRect() const;
    /// The x values of the bottom labels.
    QList<double> bottomTitleValues() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The y values and bounds a chart was drawn with, to move away from.
    struct Frame
    {
        QList<QList<double>> values;
        Bounds bounds;
    };

    double progress() const;
    double lerp(double from, double to) const { return from + (to - from) * progress(); }
    Frame targetFrame() const;
    Frame shownFrame() const;
    Bounds shownBounds() const;
    double shownY(int seriesIndex, int spotIndex) const;
    QPointF toPixel(double x, double y, const QRectF& plot, const Bounds& b) const;
    QPointF tooltipAnchor() const;
    void setTouched(QList<TouchedSpot> spots);
    void paintSeries(QPainter& painter, const QRectF& plot, int seriesIndex);

    LineChartData m_data;
    Frame m_from;
    QVariantAnimation* m_animation = nullptr;
    double m_ratio;
    QList<TouchedSpot> m_touched;
};

} // namespace zv
