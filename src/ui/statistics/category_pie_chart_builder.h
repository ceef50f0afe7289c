#pragma once

#include "model/stat/category_stat.h"
#include "ui/kit/chart/pie_chart_widget.h"

#include <QList>

namespace zv {

/// The category pie chart of a statistic, shared by the statistics page,
/// the single-item statistics and the home pie card.
class CategoryPieChartBuilder final
{
public:
    CategoryPieChartBuilder() = delete;

    /// Series id of a pie with categories, and of the grey placeholder.
    static constexpr const char* kSeriesId = "Cates";
    static constexpr const char* kEmptySeriesId = "Empty-Pie";
    /// The placeholder ring's colour.
    static constexpr QRgb kEmptyColor = 0xFFE0E0E0;

    /// One section per category in order, measured by its amount (spending
    /// when above 0, else income), in the type's palette colour of its
    /// index; labelled with the name, a blank and its share of `total`
    /// ("12.50%"), or with `showValueLabel` the name and the amount without
    /// decimals when whole.
    static QList<PieSlice> slices(const QList<CategoryStat>& stats, double total, int type,
                                  bool showValueLabel = false);
    /// The drawing settings: ring 30 on a phone-sized window, else 20; labels
    /// of size 8, white inside, the outside style of the member pie outside;
    /// with `withTotal`, "Total" over the bold total in the centre.
    static PieChartStyle style(const QWidget* context, bool empty, bool withTotal, double total);
    /// The pie of `stats` at `chartRatio` (the layout's chart ratio when 0 or
    /// less); an empty list draws the grey placeholder ring.
    static PieChartWidget* buildCategoryPieChart(QWidget* context, const QList<CategoryStat>& stats,
                                                 double total, int type, double chartRatio = 0,
                                                 bool showValueLabel = false, bool withTotal = false);
};

} // namespace zv
