#pragma once

#include "model/stat/category_stat.h"
#include "ui/kit/chart/pie_chart_widget.h"

#include <QList>

namespace zv {

/// The category pie chart of a statistic.
class CategoryPieChartBuilder final
{
public:
    CategoryPieChartBuilder() = delete;

    /// One slice per category in order: its spending when above 0, else its
    /// income; the kind's palette colour of its index; labelled with the
    /// name, a blank and its share of `total` ("12.50%"), or with
    /// `showValueLabel` the name and the amount.
    static QList<PieSlice> slices(const QList<CategoryStat>& stats, double total, int kind,
                                  bool showValueLabel = false);
    /// The chart of `slices` at the aspect ratio; an empty list draws a grey ring.
    static PieChartWidget* buildCategoryPieChart(QWidget* context, const QList<CategoryStat>& stats,
                                                 double total, int kind, bool showValueLabel = false,
                                                 double chartRatio = 1.5);
};

} // namespace zv
