#pragma once

#include "ui/kit/chart/line_chart_data.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QString>

namespace zv {

/// One point of a balance chart: a month (epoch seconds of any time in it)
/// and its value.
struct BalanceChartRow
{
    qint64 month = 0;
    double value = 0;
};

/// The line charts over months of the net-worth records (an asset's
/// balances, the balance sheets' totals): one point per row, oldest first;
/// month labels only under the first, the last and, for an even count, the
/// row at n / 2 - 1; value labels in short form ("1.5K"), wide enough for
/// the longest; the point nearest to the pointer along the months touched,
/// with a black tooltip of the month and the value under its title.
class BalanceLineChartBuilder final
{
public:
    BalanceLineChartBuilder() = delete;

    struct Style
    {
        /// The line's colour; the theme's secondary colour when invalid.
        QColor color{};
        double lineWidth = 1.8;
        /// Diameter of the points.
        double pointSize = 6;
        /// The area under the line fades from the colour at alpha 208 to 0.
        bool gradientFill = false;
        /// Dashed lines (4 on, 2 off) through the touched point.
        bool crosshair = false;
        /// The value scale widened to whole steps at both ends.
        bool roundLimits = false;
        /// Plot margins: left (the least kept for value labels), top, right, bottom.
        QMarginsF margins{40, 0, 0, 12};
        /// The value's title in the tooltip.
        QString valueTitle{};
    };

    /// The rows with a month label: 0, n - 1 and, for an even n, n / 2 - 1.
    static QList<int> tickIndices(int rowCount);
    /// The point size of the asset balance chart: 5 below 30 rows, 4 below 50, else 3.
    static double pointSize(int rowCount);
    /// "2024/03".
    static QString monthText(qint64 time);
    /// The bounds of the value scale at whole steps around the values.
    static QPair<double, double> roundLimits(double minValue, double maxValue);

    static LineChartData build(const QList<BalanceChartRow>& rows, const Style& style);
};

} // namespace zv
