#pragma once

#include "model/billlist/abs_range_bill_list.h"
#include "ui/kit/chart/bar_chart_data.h"

#include <QColor>

class QWidget;

namespace zv {

/// The time bar charts of a single-item page: one bar per day of a month
/// (`buildDayBarChart`) or per month of a year (`buildMonthBarChart`), of
/// spending (type 0) or income (any other type). Periods without bills
/// show a faint column up to the scale's top; when no bar has a value the
/// chart says "No income and expense data" over it.
class SingleStatBarCharts final
{
public:
    SingleStatBarCharts() = delete;

    static constexpr double kDayRatio = 1.7;
    static constexpr double kDayRodWidth = 6;
    static constexpr double kMonthRodWidth = 16;
    /// The top of the scale's data when no group has a value above 0.
    static constexpr double kEmptyTop = 1000;

    struct Built
    {
        BarChartData data;
        bool allZero = true;
    };

    /// The day chart's data; `barColor` and `hint` are the theme's.
    static Built dayChartData(int type, int year, int month, const AbsRangeBillList& list,
                              const QColor& barColor, const QColor& hint);
    static Built monthChartData(int type, const AbsRangeBillList& list, const QColor& barColor,
                                const QColor& hint);
    /// The tooltip of a day's bar: the date, then the kind and the amount.
    static QString dayTooltip(int year, int month, int day, int type, double value);
    /// The bottom label of a day: shown on the 1st, the middle and the last day.
    static QString dayLabel(int day, int days);

    /// The chart view at aspect ratio 1.7.
    static QWidget* buildDayBarChart(QWidget* context, int type, int year, int month,
                                     const AbsRangeBillList& list);
    /// The chart view, as high as its caller's box makes it.
    static QWidget* buildMonthBarChart(QWidget* context, int type, const AbsRangeBillList& list,
                                       double aspectRatio);
};

} // namespace zv
