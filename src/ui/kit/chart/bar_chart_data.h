#pragma once

#include "ui/kit/chart/chart_axis.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

/// The corner radii of a bar, as drawn on screen (top is up).
struct BarRadius
{
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;

    bool operator==(const BarRadius&) const = default;
};

/// A bar drawn behind a rod over the whole of its column, from `fromY` to `toY`.
struct BackgroundRod
{
    bool show = false;
    double fromY = 0;
    double toY = 0;
    QColor color = Qt::transparent;
};

/// One bar of a group, drawn from 0 to its value.
struct BarRod
{
    double value = 0;
    QColor color{};
    /// The rod's width; none takes the chart's `rodWidth`.
    std::optional<double> width{};
    /// The rod's corners; none rounds every corner by the chart's `rodRadius`.
    std::optional<BarRadius> radius{};
    BackgroundRod background{};
};

/// The bars at one x position.
struct BarGroup
{
    int x = 0;
    QList<BarRod> rods{};
};

/// The tooltip of a touched group, on a dark box kept inside the chart.
struct BarTouchData
{
    QColor background = QColor::fromRgba(0xFF21263F);
    /// The text of the touched group (by index); empty shows no tooltip.
    std::function<QString(int groupIndex)> tooltip{};
    /// The lines of the touched group's tooltip, each with its own style;
    /// used instead of `tooltip` when set. Empty shows no tooltip.
    std::function<QList<TooltipLine>(int groupIndex)> tooltipItems{};
    /// Told of every touch: the touched group's index, -1 for none.
    std::function<void(int groupIndex)> touchCallback{};
    /// A pointer this far beside a group's rods still touches it.
    double slack = 4;
};

/// What a bar chart draws: groups of rods spread evenly over the width,
/// the axis labels of each side, horizontal grid lines, the border and the
/// touch behaviour.
struct BarChartData
{
    QList<BarGroup> groups{};
    double minY = 0;
    double maxY = 0;
    double rodWidth = 8;
    double rodRadius = 4;
    double rodSpace = 2;
    AxisTitles left{true, 45};
    AxisTitles right{};
    AxisTitles top{};
    /// Labels under the groups, by the group's x; used when shown.
    AxisTitles bottom{};
    /// The text under a group (by index), when `bottom` is not shown; none
    /// hides the bottom axis.
    std::function<QString(int groupIndex)> bottomTitle{};
    double bottomReserved = 22;
    int bottomFontSize = 10;
    QColor bottomColor{};
    /// Horizontal grid lines every interval (a fifth of the range when none).
    std::optional<double> gridInterval{};
    QColor gridColor{};
    double gridWidth = 0.4;
    /// Lines along the border's sides; in the grid's colour and width unless given.
    bool border = true;
    Qt::Edges borderSides = Qt::LeftEdge | Qt::BottomEdge;
    std::optional<QColor> borderColor{};
    std::optional<double> borderWidth{};
    BarTouchData touch{};
    /// A label kept above each group's highest rod, `rodLabelSpace` over it
    /// (an empty text draws nothing); none draws no such labels.
    std::function<AxisLabel(int groupIndex)> rodLabel{};
    double rodLabelSpace = 2;
    /// The group shown as touched when the data is set (-1 none); none keeps
    /// the chart's own touch.
    std::optional<int> touchedIndex{};
};

} // namespace zv
