#pragma once

#include "ui/kit/chart/chart_axis.h"

#include <QList>
#include <QRectF>

#include <functional>

class QFont;
class QPainter;

namespace zv {

/// The drawing shared by the bar and the line chart: value steps, grid,
/// value-axis labels, border and the tooltip box.
class ChartPainting final
{
public:
    ChartPainting() = delete;

    /// Tooltip box: inner space left and right, above and below, the gap to the
    /// touched point and the width the text wraps at.
    static constexpr double kTooltipPadX = 8;
    static constexpr double kTooltipPadY = 4;
    static constexpr double kTooltipGap = 24;
    static constexpr double kTooltipMaxWidth = 120;

    /// The smallest round step (1, 2, 2.5 or 5 times a power of ten) that cuts
    /// the span into at most five; 0 for no span.
    static double autoInterval(double minY, double maxY);
    /// The smallest round step (1, 2, 2.5 or 5 times a power of ten) not below
    /// `raw`; a step that is round already stays. 0 for no step.
    static double roundStep(double raw);
    /// Every multiple of `interval` from `minY` to `maxY`, both included.
    static QList<double> valueSteps(double minY, double maxY, double interval);
    /// Horizontal lines at `values`.
    static void paintGrid(QPainter& painter, const QRectF& plot, const QList<double>& values,
                          const std::function<double(double)>& yOf, const QColor& color, double width);
    /// The labels of a value axis beside the plot (left or right edge).
    static void paintValueTitles(QPainter& painter, const QFont& base, const QRectF& plot, Qt::Edge side,
                                 const AxisTitles& titles, const QList<double>& values,
                                 const std::function<double(double)>& yOf);
    /// One bottom or top label centred on x, wider than `slot` when its text needs it.
    static void paintCrossLabel(QPainter& painter, const QFont& base, const QRectF& plot, Qt::Edge side,
                                double reserved, double x, double slot, const AxisLabel& label);
    static void paintBorder(QPainter& painter, const QRectF& plot, Qt::Edges sides, const QColor& color,
                            double width);
    /// The box of a tooltip with `lines` above `anchor`: centred over it, the gap
    /// below, at most 120 wide unless one word is wider (amounts are never cut),
    /// kept inside `area`.
    static QRectF tooltipRect(const QFont& base, const QList<TooltipLine>& lines, const QPointF& anchor,
                              const QRectF& area);
    static void paintTooltip(QPainter& painter, const QFont& base, const QList<TooltipLine>& lines,
                             const QPointF& anchor, const QRectF& area, const QColor& background);
};

} // namespace zv
