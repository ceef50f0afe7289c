#include "ui/statistics/category_pie_chart_builder.h"

#include "core/format_money.h"
#include "ui/statistics/category_chart_palette.h"

namespace zv {

QList<PieSlice> CategoryPieChartBuilder::slices(const QList<CategoryStat>& stats, double total, int kind,
                                                bool showValueLabel)
{
    QList<PieSlice> out;
    for (int i = 0; i < stats.size(); ++i) {
        const CategoryStat& stat = stats.at(i);
        const double value = stat.getValue();
        QString label = stat.title() + QLatin1Char(' ');
        if (showValueLabel)
            label += formatMoney(value);
        else
            label += QString::number(total != 0 ? value / total * 100 : 0, 'f', 2) + QLatin1Char('%');
        out.append({value, CategoryChartPalette::colorAt(kind, i), label});
    }
    return out;
}

PieChartWidget* CategoryPieChartBuilder::buildCategoryPieChart(QWidget* context,
                                                               const QList<CategoryStat>& stats, double total,
                                                               int kind, bool showValueLabel,
                                                               double chartRatio)
{
    return new PieChartWidget(slices(stats, total, kind, showValueLabel), chartRatio, context);
}

} // namespace zv
