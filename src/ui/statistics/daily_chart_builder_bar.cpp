#include "ui/statistics/daily_chart_builder_bar.h"

#include "core/format_money.h"
#include "model/filter/date_filter.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

/// A step of 1, 2 or 5 times a power of ten, at least `raw`.
double roundDailyStep(double raw)
{
    if (raw <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10 * power;
}

} // namespace

QList<QPair<QDate, double>> DailyChartBuilderBar::dailyValues(const DateFilter& filter,
                                                              const std::optional<BookConfig>& config,
                                                              const QList<DayStat>& days, int mode)
{
    QHash<QDate, double> byDate;
    for (const DayStat& day : days) {
        if (day.time < 0)
            continue; // the average row
        const double value = mode == 0 ? day.stat.totalSpend() : day.stat.totalIncome();
        byDate[QDateTime::fromSecsSinceEpoch(day.time).date()] += value;
    }
    const auto range = BookConfig::getTimeRangeByDateFilter(filter, config);
    const QDate first = QDateTime::fromSecsSinceEpoch(range[0]).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(range[1]).date();
    QList<QPair<QDate, double>> out;
    // A period longer than a year is no daily chart.
    for (QDate d = first; d.isValid() && d <= last && out.size() < 367; d = d.addDays(1))
        out.append({d, byDate.value(d, 0)});
    return out;
}

BarChartWidget* DailyChartBuilderBar::buildDailyChart(QWidget* context, const DateFilter& filter,
                                                      const std::optional<BookConfig>& config,
                                                      const QList<DayStat>& days, int mode, double chartRatio)
{
    const auto values = dailyValues(filter, config, days, mode);
    BarChartData data;
    const QColor color = getBillColor(mode == 0 ? 0 : 1);
    for (int i = 0; i < values.size(); ++i) {
        data.groups.append(BarGroup{i + 1, {BarRod{values[i].second, color}}});
        data.maxY = std::max(data.maxY, values[i].second);
    }
    // Four grid steps of a round size above the highest bar.
    const double step = roundDailyStep(data.maxY / 4);
    data.maxY = step * std::max(1.0, std::ceil(data.maxY / step));
    const ThemeData& theme = ThemeHelper::currentTheme();
    data.rodWidth = 6;
    data.rodRadius = 3;
    data.left = buildLeftChartTitle(theme.hintColor, step);
    data.gridInterval = step;
    QColor grid = theme.hintColor;
    grid.setAlphaF(0.3);
    data.gridColor = grid;
    data.bottomColor = theme.hintColor;
    // Every fifth day and the first, so the labels never crowd.
    data.bottomTitle = [values](int index) {
        if (index < 0 || index >= values.size() || (index % 5 != 0))
            return QString();
        return QString::number(values[index].first.day());
    };
    data.touch = buildBarTouchData([values](int index) {
        if (index < 0 || index >= values.size())
            return QString();
        return values[index].first.toString(QStringLiteral("MM-dd")) + QLatin1Char(' ') +
               formatMoney(values[index].second);
    });
    return new BarChartWidget(std::move(data), chartRatio, context);
}

} // namespace zv
