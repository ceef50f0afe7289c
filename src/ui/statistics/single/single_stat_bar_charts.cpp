/*
 * Turns a bill list into bar chart data and wraps that in a widget. Each build method passes the
 * theme's colours to dayChartData or monthChartData, then puts a BarChartWidget inside a
 * ChartOverlayBox. Both data methods first let groupValues sum the list by day or month and find
 * the largest value, then call rodFor once per slot, so a day or month without a group keeps its
 * place on the axis. The allZero flag travels with the data and decides whether the no-data text
 * covers the chart.
 */
#include "ui/statistics/single/single_stat_bar_charts.h"

#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/bill_group_month.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/chart/chart_build_utils.h"
#include "ui/kit/chart/chart_helper.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/single/chart_overlay_box.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>

namespace zv {

namespace {

double valueOf(const StatSet& stat, int type)
{
    return type != 0 ? stat.totalIncome() : stat.totalSpend();
}

QColor faint(const QColor& hint, double alpha)
{
    QColor c = hint;
    c.setAlphaF(alpha);
    return c;
}

/// The groups' values by their key (day of the month or month), summed
/// exactly; `top` becomes the largest.
template <class Group>
QMap<int, double> groupValues(const AbsRangeBillList& list, int type, bool byMonth, double& top)
{
    // The key holds only the day or the month number, so the list must stay within one month or
    // one year; otherwise the 5th of two months would add up in one bar.
    QMap<int, double> values;
    top = 0;
    for (const BillListRow& row : list.rows) {
        if (!row.isGroup())
            continue;
        // Rows grouped by another period than the chart's are skipped.
        const auto* group = dynamic_cast<const Group*>(row.group.get());
        if (!group)
            continue;
        // Converted in local time, so a group falls on the local calendar day.
        const QDate date = QDateTime::fromSecsSinceEpoch(group->time).date();
        const int key = byMonth ? date.month() : date.day();
        values[key] = Decimal::add(values.value(key), valueOf(group->stat, type));
        // Starting from 0, the top is raised only by positive sums.
        top = std::max(top, values[key]);
    }
    return values;
}

/// The rod of one group; a group without bills gets a faint full-height
/// column when `faintWhenEmpty`, else nothing at all.
BarRod rodFor(const QMap<int, double>& values, int key, double width, const QColor& color, const QColor& hint,
              double top, bool faintWhenEmpty, bool& allZero)
{
    BarRod rod;
    rod.width = width;
    rod.color = color;
    rod.radius = ChartHelper::getBarBorderRadius(true);
    // A group that exists with the value 0 gets neither a faint column nor clears allZero, so a
    // list of zero groups still shows the no-data text.
    if (values.contains(key)) {
        rod.value = values.value(key);
        if (rod.value != 0)
            allZero = false;
    } else if (faintWhenEmpty) {
        // Reaches up to the top passed in, so callers must replace an empty top before building
        // rods.
        rod.background = BackgroundRod{true, 0, top, faint(hint, 0.05)};
    }
    return rod;
}

} // namespace

QString SingleStatBarCharts::dayLabel(int day, int days)
{
    // With 31 days the labels are 01, 15 and 31, as 31 / 2 rounds down; with 28 they are 01, 14
    // and 28.
    if (day == 1 || day == days / 2 || day == days)
        return twoDigits(day);
    return QString();
}

QString SingleStatBarCharts::dayTooltip(int year, int month, int day, int type, double value)
{
    const QString kind = type == 0 ? S::spend() : type == 1 ? S::income() : S::balance();
    return QString::number(year) + QStringLiteral("-") + twoDigits(month) + QStringLiteral("-") +
           twoDigits(day) + QStringLiteral("\n") + kind + QStringLiteral(" ") + formatMoney(value);
}

SingleStatBarCharts::Built SingleStatBarCharts::dayChartData(int type, int year, int month,
                                                             const AbsRangeBillList& list,
                                                             const QColor& barColor, const QColor& hint)
{
    double top = 0;
    const QMap<int, double> values = groupValues<BillGroupDay>(list, type, false, top);
    const int days = getLastDateOfMonth(year, month);
    // Must come before the rods and the axis, which are all scaled from this value; a top of 0
    // would leave the scale without height.
    if (top <= 0)
        top = kEmptyTop;
    Built built;
    BarChartData& d = built.data;
    // Runs over the whole month and not over the found values, so the bar at index i is always day
    // i + 1.
    for (int day = 1; day <= days; ++day)
        d.groups.append(
            BarGroup{day, {rodFor(values, day, kDayRodWidth, barColor, hint, top, true, built.allZero)}});
    d.rodWidth = kDayRodWidth;
    d.rodRadius = ChartHelper::kBarCornerRadius;
    d.minY = 0;
    // A quarter of headroom: a top of 1000 gives an axis up to 1250 with steps of 250, so the
    // largest bar ends on a step, one below the upper edge.
    d.maxY = top + top / 4;
    d.left = buildLeftChartTitle(hint, top / 4);
    d.left.reserved = 40;
    d.bottom.show = true;
    d.bottom.reserved = 22;
    d.bottom.builder = [days, hint](double x) { return AxisLabel{dayLabel(int(x), days), hint, 10, 4}; };
    d.gridInterval = top / 4;
    d.gridColor = Qt::transparent;
    d.border = true;
    d.borderSides = Qt::LeftEdge | Qt::BottomEdge;
    d.borderColor = faint(hint, 0.4);
    d.borderWidth = 0.5;
    // The lambda keeps its own copy of the groups, because the chart data is moved into the widget
    // later. It has to be set after the loop above has filled them.
    d.touch = buildBarTouchData([year, month, type, groups = d.groups](int index) {
        // An index outside the groups gives an empty tooltip text.
        if (index < 0 || index >= groups.size() || groups.at(index).rods.isEmpty())
            return QString();
        return dayTooltip(year, month, index + 1, type, groups.at(index).rods.first().value);
    });
    return built;
}

SingleStatBarCharts::Built SingleStatBarCharts::monthChartData(int type, const AbsRangeBillList& list,
                                                               const QColor& barColor, const QColor& hint)
{
    double top = 0;
    const QMap<int, double> values = groupValues<BillGroupMonth>(list, type, true, top);
    if (top <= 0)
        top = kEmptyTop;
    Built built;
    BarChartData& d = built.data;
    // All twelve months get a slot, so the axis stays the same however few have bills.
    for (int month = 1; month <= 12; ++month)
        d.groups.append(
            // A month without bills is no bar: a full-height column there
            // reads as the year's largest month.
            BarGroup{month, {rodFor(values, month, kMonthRodWidth, barColor, hint, top, false, built.allZero)}});
    d.rodWidth = kMonthRodWidth;
    d.rodRadius = ChartHelper::kBarCornerRadius;
    d.minY = 0;
    // A fifth of headroom, so a top of 1000 gives 1200, which leaves space for the amounts written
    // over the bars.
    d.maxY = top + top / 5;
    d.left = AxisTitles{};
    d.left.show = false;
    d.bottom.show = true;
    d.bottom.reserved = 22;
    d.bottom.builder = [hint](double x) {
        return AxisLabel{QString::number(int(x)) + S::common_month(), hint, 12, 4};
    };
    d.gridColor = Qt::transparent;
    d.border = true;
    d.borderSides = Qt::BottomEdge;
    d.borderColor = faint(hint, 0.5);
    d.borderWidth = 0.5;
    d.rodLabelSpace = 2;
    // Also works on its own copy of the groups. An index out of range counts as 0, and only values
    // above 0 get a text.
    d.rodLabel = [groups = d.groups, barColor](int index) {
        const double value = index >= 0 && index < groups.size() && !groups.at(index).rods.isEmpty()
                                 ? groups.at(index).rods.first().value
                                 : 0;
        // Two decimals, as the amounts of the page are written.
        return AxisLabel{value > 0 ? formatChartValue(value, 2) : QString(), barColor, 10, 0};
    };
    return built;
}

QWidget* SingleStatBarCharts::buildDayBarChart(QWidget* context, int type, int year, int month,
                                               const AbsRangeBillList& list)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    Built built =
        dayChartData(type, year, month, list, getBillColor(type, isDarkTheme(context)), t.hintColor);
    // Only the data member is moved out, so allZero can still be read below. The chart has no
    // parent until the box takes it.
    auto* chart = new BarChartWidget(std::move(built.data), kDayRatio);
    return new ChartOverlayBox(chart, built.allZero ? S::no_bill_data_spend_income() : QString(), kDayRatio,
                               context);
}

QWidget* SingleStatBarCharts::buildMonthBarChart(QWidget* context, int type, const AbsRangeBillList& list,
                                                 double aspectRatio)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    Built built = monthChartData(type, list, getBillColor(type, isDarkTheme(context)), t.hintColor);
    auto* chart = new BarChartWidget(std::move(built.data), aspectRatio);
    return new ChartOverlayBox(chart, built.allZero ? S::no_bill_data_spend_income() : QString(), aspectRatio,
                               context);
}

} // namespace zv
