/*
 * Turns the statistics points into bar groups, axis settings and tooltips for the chart widget it
 * holds. New inputs, a new touch and a theme change all end in build(), which makes the whole
 * chart data afresh from m_inputs and m_touchedIndex. A touch comes back through the callback that
 * build() puts into that data, reaches onTouch() and leads to the next build. Derived views supply
 * the bar width, labels and tooltip titles through virtual methods, so they call start() once they
 * are built.
 */
#include "ui/statistics/base_chart_bar_widget.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/chart/chart_helper.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>

#include <algorithm>

namespace zv {

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(opacity);
    return color;
}

TooltipLine tooltipLine(const QString& text)
{
    return TooltipLine{text, Qt::white, 12, false};
}

QString amountLine(const QString& label, double amount)
{
    return label + QLatin1Char(' ') + formatMoney(amount);
}

} // namespace

BaseChartBarWidget::BaseChartBarWidget(ChartBarInputs inputs, double aspectRatio, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Starts with empty data because build() reaches the pure virtual barWidth(), which must not
    // be called while this base constructor runs.
    m_chart = new BarChartWidget(BarChartData{}, aspectRatio, this);
    row->addWidget(m_chart);
    // The grid, the scale and the faint bars are drawn in the theme's colours.
    new ThemeChangeWatcher(this, [this] { m_chart->setData(build()); });
}

BaseChartBarWidget::~BaseChartBarWidget() = default;

void BaseChartBarWidget::start()
{
    m_chart->setData(build());
}

void BaseChartBarWidget::setInputs(ChartBarInputs inputs)
{
    m_inputs = std::move(inputs);
    // With five groups in the new inputs, a touched index of 4 stays and 5 is cleared. Without
    // this the tooltip and the highlight would point at a group that is gone.
    if (m_touchedIndex >= m_inputs.spotGroups.size())
        m_touchedIndex = -1;
    m_chart->setData(build());
}

void BaseChartBarWidget::onTouch(int groupIndex)
{
    if (groupIndex == m_touchedIndex)
        return;
    m_touchedIndex = groupIndex;
    m_chart->setData(build());
}

BarRadius BaseChartBarWidget::rodRadius(double value) const
{
    // Zero counts as positive here, while backgroundRod() puts it on the minY side.
    return ChartHelper::getBarBorderRadius(value >= 0);
}

BackgroundRod BaseChartBarWidget::backgroundRod(double value) const
{
    BackgroundRod back;
    back.show = true;
    back.color = Qt::transparent;
    back.fromY = 0;
    // The rod is shown but transparent, so it takes up the space from zero to the bound without
    // being seen.
    back.toY = value > 0 ? m_inputs.maxY : m_inputs.minY;
    return back;
}

AxisLabel BaseChartBarWidget::bottomText(const QString& text) const
{
    return AxisLabel{text, ThemeHelper::currentTheme().hintColor, 12, 6};
}

QList<BarGroup> BaseChartBarWidget::buildBarDataList(const QList<QList<QPointF>>& spotGroups,
                                                     const QList<QColor>& barColors,
                                                     const QList<QColor>& touchedBarColors) const
{
    const double width = barWidth();
    const QColor faint = withOpacity(ThemeHelper::currentTheme().hintColor, 0.3);
    QList<BarGroup> groups;
    for (int i = 0; i < spotGroups.size(); ++i) {
        const QList<QPointF>& points = spotGroups.at(i);
        const bool touched = i == m_touchedIndex;
        BarGroup group;
        // All bars of a group share the x of its first point, cut to a whole number; an empty
        // group falls back to 0.
        group.x = points.isEmpty() ? 0 : int(points.first().x());
        for (int j = 0; j < points.size(); ++j) {
            double value = points.at(j).y();
            // Being touched wins over being zero, so a touched empty bar is dark, not faint.
            // Colours are matched to bars by position, and value() yields an invalid colour
            // instead of failing when the list is too short.
            QColor color = touched ? touchedBarColors.value(j) : value != 0 ? barColors.value(j) : faint;
            if (touched) {
                // With a lift of 5 and maxY 100, a bar of 90 is drawn at 95, while one of 95 would
                // reach 100, which is not below the bound, and stays at 95.
                const double lifted = Decimal::add(value, m_inputs.touchLift);
                if (lifted < m_inputs.maxY)
                    value = lifted;
            }
            BarRod rod;
            rod.value = value;
            rod.color = color;
            rod.width = width;
            // Radius and background follow the drawn value, after the lift: a zero bar lifted to 5
            // gets its background up to maxY instead of down to minY.
            rod.radius = rodRadius(value);
            rod.background = backgroundRod(value);
            group.rods << rod;
        }
        groups << group;
    }
    return groups;
}

BarChartData BaseChartBarWidget::build() const
{
    const QColor hint = ThemeHelper::currentTheme().hintColor;
    // Zero or a negative interval means none is given; the grid and the left axis get the same
    // value so that they agree.
    const std::optional<double> interval =
        m_inputs.gridInterval > 0 ? std::optional<double>(m_inputs.gridInterval) : std::nullopt;
    BarChartData data;
    data.groups = buildBarDataList(m_inputs.spotGroups, m_inputs.barColors, m_inputs.touchedBarColors);
    // The scale reaches the given bounds and every bar; the touch area of the
    // monthly and yearly views runs to them.
    data.maxY = std::max(0.0, m_inputs.maxY);
    // Zero is always on the scale: a given minY of 10 becomes 0, and a bar of -30 then pulls it
    // down to -30.
    data.minY = std::min(0.0, m_inputs.minY);
    for (const BarGroup& group : std::as_const(data.groups)) {
        for (const BarRod& rod : group.rods) {
            data.maxY = std::max(data.maxY, rod.value);
            data.minY = std::min(data.minY, rod.value);
        }
    }
    data.rodSpace = 0;
    data.touchedIndex = m_touchedIndex;
    // The chart calls back into this view, which owns it and redraws on a touch.
    auto* self = const_cast<BaseChartBarWidget*>(this);
    // Both callbacks hold a plain pointer to this view, so the returned data must not be used
    // after the view is gone.
    data.touch = buildBarTouchData([this](int index) { return buildTooltipItem(index); },
                                   [self](int index) { self->onTouch(index); });
    data.gridInterval = interval;
    data.gridColor = withOpacity(hint, 0.4);
    data.gridWidth = 0.4;
    data.left = buildLeftChartTitle(hint, interval);
    data.bottom.show = showBottomLabels();
    data.bottom.reserved = 22;
    data.bottom.builder = [this](double x) { return bottomLabel(x); };
    if (!data.bottom.show)
        data.bottomReserved = 0;
    data.border = true;
    data.borderSides = Qt::LeftEdge | Qt::BottomEdge;
    data.borderColor = withOpacity(hint, 0.6);
    data.borderWidth = 0.4;
    return data;
}

double BaseChartBarWidget::getToolTipValue(int groupIndex, int rodIndex) const
{
    // The builder's own amounts are kept, so a touched bar shows its amount
    // whether or not it was raised.
    if (groupIndex < 0 || groupIndex >= m_inputs.spotGroups.size())
        return 0;
    // A missing bar gives a default point and therefore 0, so a group with one point still gets a
    // second amount below.
    return m_inputs.spotGroups.at(groupIndex).value(rodIndex).y();
}

QList<TooltipLine> BaseChartBarWidget::buildTooltipItem(int groupIndex) const
{
    if (groupIndex < 0 || groupIndex >= m_inputs.spotGroups.size())
        return {};
    QList<TooltipLine> lines{tooltipLine(tooltipTitle(groupIndex))};
    const double first = getToolTipValue(groupIndex, 0);
    switch (m_inputs.statType) {
    case 0:
        lines << tooltipLine(amountLine(S::spend(), first));
        break;
    case 1:
        lines << tooltipLine(amountLine(S::income(), first));
        break;
    case -1: {
        // With both series shown, the first point is spending and the second income. Spending 30
        // and income 100 give a balance of 70.
        const double second = getToolTipValue(groupIndex, 1);
        lines << tooltipLine(amountLine(S::spend(), first)) << tooltipLine(amountLine(S::income(), second));
        if (tooltipBalanceLine())
            lines << tooltipLine(amountLine(S::balance(), Decimal::sub(second, first)));
        break;
    }
    default:
        lines << tooltipLine(amountLine(S::balance(), first));
        break;
    }
    return lines;
}

} // namespace zv
