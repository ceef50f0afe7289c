#pragma once

#include "ui/kit/chart/bar_chart_data.h"
#include "ui/kit/chart/line_chart_data.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

namespace zv {

/// A chart value as short text: "K", "M" or "B" from a thousand, a million
/// or a billion, one decimal with a trailing ".0" dropped, "-" in front of a
/// negative amount and never "-0" (1500 "1.5K", 250 "250", 12.34 "12.3").
QString chartCompactNumber(double value);

/// The label of an axis whose labels sit at the multiples of `interval`:
/// every label of the axis in one form. The unit comes from the step ("K"
/// from a step of a thousand, "M" from a tenth of a million, "B" from a tenth
/// of a billion, none below), the decimals are as many as the step needs in
/// that unit (at most two), and the digits are grouped by the user's
/// thousands switch: a step of 250 gives 250, 500 ... 1000; one of 2,500
/// gives 2.5K, 5.0K; one of 500,000 gives 0.5M, 1.0M. Without a step (0) the
/// compact number text.
QString chartAxisNumber(double value, double interval);

/// The left-axis labels of a chart: a 45 px band, a label at every step of
/// `interval` made round (`ChartPainting::roundStep`) in the axis form of `chartAxisNumber`, 10 px, in `color`, right-aligned with
/// 4 px free on its right. The 0 line and a chart without an interval (0
/// counts as none) get empty labels.
AxisTitles buildLeftChartTitle(const QColor& color, std::optional<double> interval);

/// Makes a chart's colours taken from the theme (grid, border, axis labels)
/// follow a change of theme: the builders of its labels give theirs in the
/// theme in use; `followThemeColours` then gives the plain colours the new
/// theme's.
void followingTheme(BarChartData& data);
void followingTheme(LineChartData& data);
void followThemeColours(BarChartData& data);
void followThemeColours(LineChartData& data);

/// The touch settings of a bar chart: the dark tooltip box with `tooltip`'s
/// text, 4 px of slack beside the rods, every touch told to `touchCallback`.
BarTouchData buildBarTouchData(std::function<QString(int groupIndex)> tooltip,
                               std::function<void(int groupIndex)> touchCallback = {});
/// The same with tooltip lines that carry their own style.
BarTouchData buildBarTouchData(std::function<QList<TooltipLine>(int groupIndex)> tooltipItems,
                               std::function<void(int groupIndex)> touchCallback = {});

/// The marker of a touched line point at `scale`: a line in the series'
/// colour max(2 s, 2) wide and a filled dot of radius max(4 s, 4) without outline.
std::function<TouchedIndicator(const LineSeries& series, int spotIndex)> defaultTouchedIndicators(double scale);

/// The touch settings of a line chart: the dark tooltip box with `tooltipItems`,
/// in every series the point nearest within 10 px horizontally, marked by
/// `defaultTouchedIndicators(scale)`.
LineTouchData buildLineTouchData(std::function<QList<TooltipLine>(const QList<TouchedSpot>& spots)> tooltipItems,
                                 double scale);

/// One smooth series per point list (smoothness 0.28, no overshoot where the
/// neighbours lie within 10 px) in colour i, `width` wide, a dot of radius
/// width + 1 on every point and the area below filled at alpha 51.
QList<LineSeries> buildLineBarDataList(const QList<QList<QPointF>>& spotsList, const QList<QColor>& colors,
                                       double width);

/// The amount a bar's tooltip shows, given the value it is drawn at: a bar
/// that is not touched shows that value; a touched bar drawn below `maxY`
/// was raised by `touchLift`, which comes off again. A caller that still has
/// the bar's own amount should show that: a touched bar drawn unraised just
/// below `maxY` cannot be told apart from a raised one here.
double getBarToolTipValue(double value, bool touched, int touchLift, double maxY);

} // namespace zv
