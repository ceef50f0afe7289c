#pragma once

#include "model/book_config.h"
#include "model/stat/day_stat.h"

#include <QDate>
#include <QList>
#include <QPair>

#include <optional>

namespace zv {

class DateFilter;

/// What the daily bar and line charts share: the calendar days of a period
/// and the statistics' day entries matched to them.
class DailyChartBuilder
{
public:
    DailyChartBuilder() = delete;

    /// One day of the period: its start in epoch seconds and its entry, if any.
    struct Day
    {
        QDate date;
        qint64 time = 0;
        const DayStat* entry = nullptr;
    };

    /// Every calendar day of the filter's period (by the book's month start
    /// for a month filter), each with the first entry of its local date.
    /// The entries must outlive the result.
    static QList<Day> periodDays(const DateFilter& filter, const std::optional<BookConfig>& config,
                                 const QList<DayStat>& entries);
    /// One (day, value) per day of the period, 0 for a day without an entry;
    /// `statType` 0 takes the spending, 1 the income.
    static QList<QPair<QDate, double>> dailyValues(const DateFilter& filter,
                                                   const std::optional<BookConfig>& config,
                                                   const QList<DayStat>& entries, int statType = 0);
};

} // namespace zv
