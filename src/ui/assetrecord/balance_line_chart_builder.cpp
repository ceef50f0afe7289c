/*
 * Turns month rows into a complete LineChartData: the series, the value scale, the axis labels and
 * the touch behaviour. The order within build matters, because the scale decides the label step,
 * the step decides the label texts, and the widest text decides the room kept on the left. The row
 * index is the x value throughout, so ticks, month labels and tooltips find their month by it. The
 * label and tooltip callbacks capture copies, since they have to work after build has returned.
 */
#include "ui/assetrecord/balance_line_chart_builder.h"

#include "core/beauty_value.h"
#include "core/format_money.h"
#include "ui/kit/chart/chart_build_utils.h"
#include "ui/kit/chart/chart_painting.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>

#include <cmath>
#include <limits>

namespace zv {

namespace {

constexpr double kAxisFontPx = 10;
constexpr double kAxisLabelGap = 4;

} // namespace

// 12 rows give 0, 5 and 11; 7 rows give 0 and 6. With 2 rows the middle index 2 / 2 - 1 is 0 and
// is left out as a duplicate, and a single row gives just 0.
QList<int> BalanceLineChartBuilder::tickIndices(int rowCount)
{
    QList<int> out;
    if (rowCount <= 0)
        return out;
    out << 0;
    if (rowCount % 2 == 0 && rowCount / 2 - 1 > 0)
        out << rowCount / 2 - 1;
    if (rowCount - 1 > 0)
        out << rowCount - 1;
    return out;
}

double BalanceLineChartBuilder::pointSize(int rowCount)
{
    // The bounds themselves belong to the smaller size: 29 rows give 5, 30 give 4 and 50 give 3.
    if (rowCount < 30)
        return 5;
    if (rowCount < 50)
        return 4;
    return 3;
}

QString BalanceLineChartBuilder::monthText(qint64 time)
{
    // The date is taken in local time, so a stamp close to midnight at a month's edge can fall
    // into a different month in another time zone.
    const QDate d = QDateTime::fromSecsSinceEpoch(time).date();
    return QString::number(d.year()) + QLatin1Char('/') + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
}

QPair<double, double> BalanceLineChartBuilder::roundLimits(double minValue, double maxValue)
{
    if (maxValue - minValue < 1e-9) {
        // A flat line sits in the middle of a scale around it.
        const double pad = std::max(1.0, std::abs(minValue) * 0.5);
        // A flat 100 becomes 50 to 150, and a flat 0 becomes -1 to 1 through the least pad of 1.
        minValue -= pad;
        maxValue += pad;
    }
    const double step = ChartPainting::autoInterval(minValue, maxValue);
    // Written as a negation so that a NaN step also returns the bounds unrounded.
    if (!(step > 0))
        return {minValue, maxValue};
    // The 1e-9 moves a bound that already lies on a step one step further out: with a step of 50,
    // 100 to 200 becomes 50 to 250, so such extremes do not touch the edge of the scale.
    return {std::floor(minValue / step - 1e-9) * step, std::ceil(maxValue / step + 1e-9) * step};
}

LineChartData BalanceLineChartBuilder::build(const QList<BalanceChartRow>& rows, const Style& style)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor color = style.color.isValid() ? style.color : theme.scheme.secondary;
    QColor grid = theme.hintColor;
    grid.setAlphaF(0.3);

    LineSeries series;
    double minValue = std::numeric_limits<double>::max();
    double maxValue = std::numeric_limits<double>::lowest();
    for (int i = 0; i < rows.size(); ++i) {
        const double v = rows.at(i).value;
        // A non-finite value is drawn at 0 instead of being dropped, which keeps spot index and
        // row index equal.
        series.spots << QPointF(i, std::isfinite(v) ? v : 0.0);
        minValue = std::min(minValue, v);
        maxValue = std::max(maxValue, v);
    }
    series.color = color;
    series.width = style.lineWidth;
    series.curved = true;
    series.smoothness = 0.3;
    series.overshootThreshold = 6;
    series.showDots = style.pointSize > 0;
    series.dotRadius = style.pointSize / 2;
    if (style.gradientFill) {
        series.fillBelow = true;
        QColor top = color;
        top.setAlpha(208);
        QColor bottom = color;
        bottom.setAlpha(0);
        series.fillColor = top;
        series.fillGradientEnd = bottom;
    }

    LineChartData data;
    data.series << series;
    data.minX = 0;
    // One row or none would otherwise give an x range without width.
    data.maxX = std::max<qsizetype>(1, rows.size() - 1);
    if (!rows.isEmpty() && style.roundLimits) {
        const auto limits = roundLimits(minValue, maxValue);
        data.minY = limits.first;
        data.maxY = limits.second;
    }
    data.gridColor = grid;
    data.gridWidth = 0.5;
    data.border = true;
    data.borderSides = Qt::BottomEdge;
    data.borderColor = grid;

    // The value labels never get cut: the band is as wide as the widest
    // label of the steps the chart will draw.
    const QColor hint = theme.hintColor;
    double top = data.maxY.value_or(maxValue);
    double bottom = data.minY.value_or(minValue);
    // Without rows the two still hold the start values of the search, so the scale falls back to 0
    // to 1; equal bounds, such as 100 and 100, become 100 to 101.
    if (rows.isEmpty() || top <= bottom) {
        top = rows.isEmpty() ? 1 : bottom + 1;
        bottom = rows.isEmpty() ? 0 : bottom;
    }
    QFont axisFont = QApplication::font();
    axisFont.setPixelSize(int(kAxisFontPx));
    const QFontMetricsF metrics(axisFont);
    // The labels take one form set by the step between them: the compact
    // amount text alone can write neighbouring steps alike ("1.34M" five
    // times on a narrow range).
    const double step = ChartPainting::autoInterval(bottom, top);
    const auto label = [step](double v) { return v == 0 ? beautyValue(0) : chartAxisNumber(v, step); };
    double widest = 0;
    for (double v : ChartPainting::valueSteps(bottom, top, step))
        widest = std::max(widest, metrics.horizontalAdvance(label(v)));
    data.left.show = true;
    // A widest label of 37.2 needs 37.2 + 4 + 2 = 43.2, rounded up to 44, which wins over a left
    // margin of 40.
    data.left.reserved = std::max(style.margins.left(), std::ceil(widest + kAxisLabelGap + 2));
    data.left.builder = [hint, label](double v) {
        return AxisLabel{label(v), hint, kAxisFontPx, kAxisLabelGap};
    };

    const QList<int> ticks = tickIndices(int(rows.size()));
    QList<qint64> months;
    for (const BalanceChartRow& row : rows)
        months << row.month;
    data.bottom.show = true;
    data.bottom.reserved = std::max(style.margins.bottom(), metrics.height() + 6);
    data.bottom.interval = 1;
    data.bottom.builder = [ticks, months, hint](double x) {
        const int i = int(std::lround(x));
        if (!ticks.contains(i) || i < 0 || i >= months.size())
            return AxisLabel{};
        return AxisLabel{monthText(months.at(i)), hint, kAxisFontPx, 4};
    };
    // The room on the right and on top: the last label is centred under the
    // last point, so half of it must fit beside the plot.
    const double labelHalf = metrics.horizontalAdvance(QStringLiteral("0000/00")) / 2 + 2;
    data.right.show = true;
    data.right.reserved = std::max(style.margins.right(), labelHalf);
    // The right side is shown only to reserve its room, so its labels are empty.
    data.right.builder = [](double) { return AxisLabel{}; };
    data.top.show = style.margins.top() > 0;
    data.top.reserved = style.margins.top();

    const QString title = style.valueTitle;
    data.touch.background = Qt::black;
    data.touch.threshold = std::numeric_limits<double>::infinity();
    data.touch.tooltipItems = [months, title](const QList<TouchedSpot>& spots) {
        QList<TooltipLine> lines;
        if (spots.isEmpty() || spots.first().spotIndex >= months.size())
            return lines;
        const TouchedSpot& spot = spots.first();
        MoneyFormatOptions money;
        money.decimals = 2;
        lines << TooltipLine{monthText(months.at(spot.spotIndex)), Qt::white, 12, false};
        const QString value = formatMoney(spot.spot.y(), money);
        lines << TooltipLine{title.isEmpty() ? value : title + QStringLiteral(": ") + value, Qt::white, 12, false};
        return lines;
    };
    if (style.crosshair) {
        QColor cross = color;
        cross.setAlpha(200);
        data.touch.crosshair = Crosshair{cross, 1, {4, 2}};
    }
    return data;
}

} // namespace zv
