#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

/// One axis label: its text and style, and the free space between the label
/// and the plot (to the right of a left label, below the axis for a bottom one).
struct AxisLabel
{
    QString text{};
    QColor color{};
    /// Pixel size of the text.
    double fontSize = 10;
    double space = 0;
};

/// The labels of one side of a chart. Left and right labels sit at every
/// multiple of `interval` between the bounds (the chart's own steps without
/// one); bottom and top labels of a bar chart sit under each group and get
/// the group's x, those of a line chart sit every `interval` along x.
struct AxisTitles
{
    bool show = false;
    /// Width (left, right) or height (bottom, top) kept for the labels.
    double reserved = 0;
    std::optional<double> interval{};
    /// The label of a value; none draws nothing there.
    std::function<AxisLabel(double value)> builder{};
    // The colour and size of the left labels, kept for callers that read them.
    QColor color{};
    int fontSize = 10;
};
using LeftAxisTitles = AxisTitles;

/// One line of a tooltip box, with its own style.
struct TooltipLine
{
    QString text{};
    QColor color = Qt::white;
    /// Pixel size of the text.
    double fontSize = 12;
    bool bold = false;
};

} // namespace zv
