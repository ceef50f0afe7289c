/*
 * Supplies the building blocks of the charts: number texts for axes, ready-made titles, touch
 * settings and line series, and colours that keep up with the theme. The theme part works in two
 * halves. followingTheme wraps the label callbacks so that they resolve colours when called, and
 * followThemeColours refreshes the colours stored in the data; a chart needs the first once per
 * new data and the second at each theme change.
 */
#include "ui/kit/chart/chart_build_utils.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "ui/kit/chart/chart_painting.h"
#include "ui/theme/theme_change_watcher.h"

#include <cmath>

namespace zv {

// Scales by the size of the number and keeps one decimal unless it is zero: 1500 gives "1.5K" and
// -2000000 gives "-2M". The ".0" has to go before the suffix is added.
QString chartCompactNumber(double value)
{
    const bool negative = value < 0;
    double amount = std::abs(value);
    QString suffix;
    if (amount >= 1e9) {
        amount /= 1e9;
        suffix = QStringLiteral("B");
    } else if (amount >= 1e6) {
        amount /= 1e6;
        suffix = QStringLiteral("M");
    } else if (amount >= 1e3) {
        amount /= 1e3;
        suffix = QStringLiteral("K");
    }
    QString text = QString::number(amount, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    text += suffix;
    // A small negative such as -0.04 rounds to "0" and gets no sign.
    if (negative && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString chartAxisNumber(double value, double interval)
{
    const double step = std::abs(interval);
    // Written as a negated comparison so that a NaN step is caught along with zero; without a
    // usable step the value picks its own unit.
    if (!(step > 0) || !std::isfinite(step))
        return chartCompactNumber(value);
    // The unit comes from the step, so the labels of one axis share it; a
    // step of a tenth of a unit and more already reads in that unit
    // ("0.5M, 1.0M, 1.5M" rather than "500K, 1,000K, 1,500K").
    double unit = 1;
    QString suffix;
    if (step >= 1e8) {
        unit = 1e9;
        suffix = QStringLiteral("B");
    } else if (step >= 1e5) {
        unit = 1e6;
        suffix = QStringLiteral("M");
    } else if (step >= 1e3) {
        unit = 1e3;
        suffix = QStringLiteral("K");
    }
    // The fewest decimals (at most two) that write the step exactly in the
    // unit; a step no two decimals write exactly gets two figures of it,
    // enough to tell the labels apart.
    const double scaled = step / unit;
    int decimals = -1;
    // Tries 0, 1 and 2 decimals in turn. A step of 250,000 is 0.25M and needs two, since 0.25 and
    // 2.5 are not whole but 25 is. The tolerance absorbs binary rounding in the product.
    for (int d = 0; d <= 2 && decimals < 0; ++d) {
        const double shifted = scaled * std::pow(10.0, d);
        if (std::abs(shifted - std::round(shifted)) < 1e-6 * std::max(1.0, shifted))
            decimals = d;
    }
    if (decimals < 0) {
        decimals = 0;
        // A scaled step of 3.333 takes one decimal, as 33.33 is the first product to reach 10;
        // 0.333 stops at the limit of two.
        while (decimals < 2 && scaled * std::pow(10.0, decimals) < 10)
            ++decimals;
    }
    MoneyFormatOptions options;
    options.decimals = decimals;
    // formatMoney writes a value that rounds to zero without a sign.
    return formatMoney(value / unit, options) + suffix;
}

AxisTitles buildLeftChartTitle(const QColor& color, std::optional<double> interval)
{
    AxisTitles titles;
    titles.show = true;
    titles.reserved = 45;
    titles.color = color;
    titles.fontSize = 10;
    // The labels stand at round steps (1, 2, 2.5 or 5 times a power of ten)
    // whatever step the page computed from its data.
    if (interval && *interval != 0)
        titles.interval = ChartPainting::roundStep(std::abs(*interval));
    const double step = titles.interval.value_or(0);
    titles.builder = [color, step](double value) {
        AxisLabel label;
        label.color = color;
        label.fontSize = 10;
        label.space = 4;
        // The label at 0 stays blank, and without an interval the other labels do too, because the
        // step captured here is then 0.
        if (step != 0 && value != 0)
            label.text = chartAxisNumber(value, step);
        return label;
    };
    return titles;
}

BarTouchData buildBarTouchData(std::function<QString(int groupIndex)> tooltip,
                               std::function<void(int groupIndex)> touchCallback)
{
    BarTouchData touch;
    touch.tooltip = std::move(tooltip);
    touch.touchCallback = std::move(touchCallback);
    return touch;
}

BarTouchData buildBarTouchData(std::function<QList<TooltipLine>(int groupIndex)> tooltipItems,
                               std::function<void(int groupIndex)> touchCallback)
{
    BarTouchData touch;
    touch.tooltipItems = std::move(tooltipItems);
    touch.touchCallback = std::move(touchCallback);
    return touch;
}

std::function<TouchedIndicator(const LineSeries& series, int spotIndex)> defaultTouchedIndicators(double scale)
{
    return [scale](const LineSeries& series, int) {
        TouchedIndicator indicator;
        indicator.lineColor = series.color;
        // A scale below 1 does not shrink the mark: 0.5 still gives a line of 2 and a radius of 4,
        // while 1.5 gives 3 and 6.
        indicator.lineWidth = std::max(2 * scale, 2.0);
        indicator.dotColor = series.color;
        indicator.dotRadius = std::max(4 * scale, 4.0);
        indicator.dotStrokeColor = Qt::transparent;
        indicator.dotStrokeWidth = 0;
        return indicator;
    };
}

LineTouchData buildLineTouchData(std::function<QList<TooltipLine>(const QList<TouchedSpot>& spots)> tooltipItems,
                                 double scale)
{
    LineTouchData touch;
    touch.threshold = 10;
    touch.tooltipItems = std::move(tooltipItems);
    touch.indicator = defaultTouchedIndicators(scale);
    return touch;
}

QList<LineSeries> buildLineBarDataList(const QList<QList<QPointF>>& spotsList, const QList<QColor>& colors,
                                       double width)
{
    QList<LineSeries> out;
    for (int i = 0; i < spotsList.size(); ++i) {
        LineSeries series;
        series.spots = spotsList.at(i);
        series.color = colors.value(i);
        series.width = width;
        series.curved = true;
        series.smoothness = 0.28;
        series.overshootThreshold = 10;
        series.showDots = true;
        series.dotColor = series.color;
        series.dotRadius = width + 1;
        series.fillBelow = true;
        QColor fill = series.color;
        fill.setAlpha(51);
        series.fillColor = fill;
        out << series;
    }
    return out;
}

// Takes the lift back off a touched bar's value: 42 with a lift of 2 and a maxY of 50 gives 40. A
// value at or above maxY is returned unchanged.
double getBarToolTipValue(double value, bool touched, int touchLift, double maxY)
{
    if (!touched || touchLift == 0 || value >= maxY)
        return value;
    return Decimal::sub(value, touchLift);
}

namespace {

void followingTheme(AxisTitles& titles)
{
    if (!titles.builder)
        return;
    // The old builder moves into the new one, which recolours its label at each call. Another call
    // would add a second wrapper, so theme changes go through followThemeColours instead. A
    // missing builder stays missing, since paintEvent tests for it.
    titles.builder = [inner = std::move(titles.builder)](double value) {
        AxisLabel label = inner(value);
        label.color = followedColour(label.color, true);
        return label;
    };
}

void followThemeColours(AxisTitles& titles)
{
    titles.color = followedColour(titles.color, true);
}

} // namespace

void followingTheme(BarChartData& data)
{
    for (AxisTitles* titles : {&data.left, &data.right, &data.top, &data.bottom})
        followingTheme(*titles);
    if (data.rodLabel) {
        data.rodLabel = [inner = std::move(data.rodLabel)](int group) {
            AxisLabel label = inner(group);
            label.color = followedColour(label.color, true);
            return label;
        };
    }
}

void followingTheme(LineChartData& data)
{
    for (AxisTitles* titles : {&data.left, &data.right, &data.top, &data.bottom})
        followingTheme(*titles);
}

void followThemeColours(BarChartData& data)
{
    for (AxisTitles* titles : {&data.left, &data.right, &data.top, &data.bottom})
        followThemeColours(*titles);
    // bottomTitle returns bare text, so its colour lives here rather than in a wrapped callback.
    data.bottomColor = followedColour(data.bottomColor, true);
    data.gridColor = followedColour(data.gridColor, true);
    // An unset border colour stays unset, which lets the chart go on using the grid's colour for
    // the border.
    if (data.borderColor)
        data.borderColor = followedColour(*data.borderColor, true);
}

void followThemeColours(LineChartData& data)
{
    for (AxisTitles* titles : {&data.left, &data.right, &data.top, &data.bottom})
        followThemeColours(*titles);
    data.gridColor = followedColour(data.gridColor, true);
    if (data.borderColor)
        data.borderColor = followedColour(*data.borderColor, true);
}

} // namespace zv
