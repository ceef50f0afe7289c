#pragma once

#include "ui/kit/chart/chart_axis.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

namespace zv {

/// One line of a line chart through its points, in x order.
struct LineSeries
{
    QList<QPointF> spots{};
    QColor color{};
    double width = 2;
    bool curved = true;
    /// How far the curve's control points reach toward the neighbours (0 straight).
    double smoothness = 0.35;
    /// Keep the curve from swinging past points whose neighbours lie this close
    /// vertically (in pixels); none lets it overshoot.
    std::optional<double> overshootThreshold{};
    bool showDots = true;
    double dotRadius = 3;
    QColor dotColor{};
    /// The area between the line and the bottom of the plot.
    bool fillBelow = false;
    QColor fillColor{};
    /// With a value the area fades: `fillColor` at the top of the plot, this
    /// colour at its bottom.
    std::optional<QColor> fillGradientEnd{};
};

/// A touched point: its series, its position in the series and its value.
struct TouchedSpot
{
    int seriesIndex = -1;
    int spotIndex = -1;
    QPointF spot{};
    bool operator==(const TouchedSpot&) const = default;
};

/// How a touched point is marked: a line from the bottom of the plot up to
/// it and a dot on it.
struct TouchedIndicator
{
    QColor lineColor{};
    double lineWidth = 2;
    QColor dotColor{};
    double dotRadius = 4;
    QColor dotStrokeColor = Qt::transparent;
    double dotStrokeWidth = 0;
};

/// Lines through a touched point across the whole plot, one level and one
/// upright, drawn in dashes (on, off, in pen widths; none for solid).
struct Crosshair
{
    QColor color{};
    double width = 1;
    QList<qreal> dashes{4, 2};
};

/// The touch behaviour of a line chart.
struct LineTouchData
{
    QColor background = QColor::fromRgba(0xFF21263F);
    /// A series' point is caught when it lies this close horizontally.
    double threshold = 10;
    /// The tooltip lines of the touched points; empty shows no tooltip.
    std::function<QList<TooltipLine>(const QList<TouchedSpot>& spots)> tooltipItems{};
    /// The marker of a touched point of a series; none draws no marker.
    std::function<TouchedIndicator(const LineSeries& series, int spotIndex)> indicator{};
    /// Drawn through the first touched point; none draws no crosshair.
    std::optional<Crosshair> crosshair{};
    /// Told of every touch: the touched points, empty for none.
    std::function<void(const QList<TouchedSpot>& spots)> touchCallback{};
};

/// What a line chart draws: its series over bounds that follow the points
/// unless given, the axis labels of each side, grid, border and touch.
struct LineChartData
{
    QList<LineSeries> series{};
    std::optional<double> minX{};
    std::optional<double> maxX{};
    std::optional<double> minY{};
    std::optional<double> maxY{};
    AxisTitles left{true, 45};
    AxisTitles right{};
    AxisTitles top{};
    AxisTitles bottom{};
    /// Horizontal grid lines every interval (the chart's own steps when none).
    std::optional<double> gridInterval{};
    QColor gridColor{};
    double gridWidth = 0.4;
    bool border = true;
    Qt::Edges borderSides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    std::optional<QColor> borderColor{};
    std::optional<double> borderWidth{};
    LineTouchData touch{};
};

} // namespace zv
