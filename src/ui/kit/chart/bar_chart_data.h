#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

/// One bar of a group, drawn from 0 to its value.
struct BarRod
{
    double value = 0;
    QColor color{};
};

/// The bars at one x position.
struct BarGroup
{
    int x = 0;
    QList<BarRod> rods{};
};

/// The labels of the left axis: the value's text at `interval` steps in
/// `color`, right-aligned within `reserved` pixels; none without an interval,
/// and empty at 0.
struct LeftAxisTitles
{
    bool show = true;
    double reserved = 45;
    QColor color{};
    std::optional<double> interval{};
    int fontSize = 10;
    /// The text of a value; the default drops needless decimals.
    std::function<QString(double)> format{};
};

/// The tooltip of a touched group, on a dark box kept inside the chart.
struct BarTouchData
{
    QColor background = QColor::fromRgba(0xFF21263F);
    /// The text of the touched group (by index); empty shows no tooltip.
    std::function<QString(int groupIndex)> tooltip{};
    /// Told of every touch: the touched group's index, -1 for none.
    std::function<void(int groupIndex)> touchCallback{};
};

/// What a bar chart draws: groups of rods spread evenly over the width,
/// the left and bottom axis labels, horizontal grid lines and the touch
/// behaviour.
struct BarChartData
{
    QList<BarGroup> groups{};
    double minY = 0;
    double maxY = 0;
    double rodWidth = 8;
    double rodRadius = 4;
    double rodSpace = 2;
    LeftAxisTitles left{};
    /// The text under a group (by index); none hides the bottom axis.
    std::function<QString(int groupIndex)> bottomTitle{};
    double bottomReserved = 22;
    int bottomFontSize = 10;
    QColor bottomColor{};
    /// Horizontal grid lines every interval (a fifth of the range when none).
    std::optional<double> gridInterval{};
    QColor gridColor{};
    double gridWidth = 0.4;
    /// Lines along the bottom and the left in the grid's colour.
    bool border = true;
    BarTouchData touch{};
};

/// The left-axis labels of a bar chart: 45 reserved, an interval of 0
/// dropped, labels of the given colour and size 10.
LeftAxisTitles buildLeftChartTitle(const QColor& color, std::optional<double> interval);
/// The touch settings of a bar chart: the tooltip on 0xFF21263F.
BarTouchData buildBarTouchData(std::function<QString(int groupIndex)> tooltip,
                               std::function<void(int groupIndex)> touchCallback = {});

} // namespace zv
