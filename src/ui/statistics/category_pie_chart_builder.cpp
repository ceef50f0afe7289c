/*
 * Turns category statistics into a ready pie widget. The build method takes the slices from the
 * list and the look from the window and the theme, then hands both to the chart. Values, colours
 * and label texts are fixed at that point, so new statistics or another kind need a new widget.
 */
#include "ui/statistics/category_pie_chart_builder.h"

#include "core/format_money.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/category_chart_palette.h"
#include "ui/statistics/member_pie_chart_wrapper.h"
#include "ui/theme/font_configs.h"

namespace zv {

namespace {

constexpr double kPhoneRing = 30;
constexpr double kWideRing = 20;

} // namespace

// The position in `stats` picks the colour, so a legend matches the pie only if it walks the same
// list in the same order.
QList<PieSlice> CategoryPieChartBuilder::slices(const QList<CategoryStat>& stats, double total, int type,
                                                bool showValueLabel)
{
    QList<PieSlice> out;
    for (int i = 0; i < stats.size(); ++i) {
        const CategoryStat& stat = stats.at(i);
        const double value = stat.getValue();
        QString keep;
        if (showValueLabel) {
            MoneyFormatOptions money;
            money.keepInt = true;
            keep = formatMoney(value, money);
        } else {
            // A zero total would divide by zero, so each share then reads "0.00%". Otherwise 25 of
            // 200 gives 25 * 100 / 200, shown as "12.50%".
            keep = QString::number(total != 0 ? value * 100 / total : 0, 'f', 2) + QLatin1Char('%');
        }
        const QString name = stat.title();
        out.append({value, CategoryChartPalette::colorAt(type, i), name + QLatin1Char(' ') + keep, keep});
    }
    return out;
}

PieChartStyle CategoryPieChartBuilder::style(const QWidget* context, bool empty, bool withTotal, double total)
{
    PieChartStyle style;
    style.seriesId = QString::fromLatin1(empty ? kEmptySeriesId : kSeriesId);
    // Without a widget there is no window to measure, so an invalid size goes into the phone
    // check. The size is read once, which means the ring width does not follow a later resize.
    const QSizeF window = context ? QSizeF(context->window()->size()) : QSizeF();
    style.ringWidth = Responsive::isMobile(window) ? kPhoneRing : kWideRing;
    style.labelSize = FontConfigs::TextTiny;
    style.insideFontSize = FontConfigs::TextTiny;
    const TextStyle outside = MemberPieChartWrapper::getPieChartOutsideLabelStyle(context);
    style.outsideFontSize = outside.size;
    style.outsideColor = outside.color;
    style.emptyColor = QColor::fromRgba(kEmptyColor);
    if (withTotal) {
        style.centreTitle = S::total();
        style.centreValue = formatMoney(total);
    }
    return style;
}

PieChartWidget* CategoryPieChartBuilder::buildCategoryPieChart(QWidget* context, const QList<CategoryStat>& stats,
                                                               double total, int type, double chartRatio,
                                                               bool showValueLabel, bool withTotal)
{
    // A ratio of 0 is the default argument and means "not given"; the widget made below gets
    // `context` as its parent, which then owns it.
    const double ratio = chartRatio > 0 ? chartRatio : getChartRatio(context);
    return new PieChartWidget(slices(stats, total, type, showValueLabel), ratio,
                              style(context, stats.isEmpty(), withTotal, total), context);
}

} // namespace zv
