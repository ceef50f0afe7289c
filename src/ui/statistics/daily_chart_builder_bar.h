#pragma once

#include "model/book_config.h"
#include "model/stat/day_stat.h"

#include <QDate>
#include <QList>
#include <QPair>

#include <optional>

class QWidget;

namespace zv {

class BarChartWidget;
class DateFilter;

/// The daily bar chart of a period.
class DailyChartBuilderBar final
{
public:
    DailyChartBuilderBar() = delete;

    /// One (day, value) per day of the filter's period (by the book's
    /// configuration), days matched to the statistics by date, missing days 0;
    /// mode 0 takes each day's spending.
    static QList<QPair<QDate, double>> dailyValues(const DateFilter& filter,
                                                   const std::optional<BookConfig>& config,
                                                   const QList<DayStat>& days, int mode = 0);
    /// The bars of `dailyValues`, in the amount colour of spending for mode 0.
    static BarChartWidget* buildDailyChart(QWidget* context, const DateFilter& filter,
                                           const std::optional<BookConfig>& config,
                                           const QList<DayStat>& days, int mode = 0, double chartRatio = 3.5);
};

} // namespace zv
