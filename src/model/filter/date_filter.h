#pragma once

#include "model/filter/base_filter.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zv {

/// The period of a list, statistic, budget or balance sheet: a month, a
/// year, a custom range of days or all time.
///
/// The kind follows from the fields, tested in this order:
/// 1. month: year > 0 and month > 0;
/// 2. year: year > 0 and month < 1;
/// 3. range: year not > 0, start and end both set;
/// 4. all time: year not > 0, neither start nor end set;
/// 5. otherwise a broken range (only one end set), which no operation here
///    makes but every operation answers.
///
/// Only the date part of start and end counts. All dates are local; bounds
/// are epoch seconds and inclusive (the end bound is the period's last
/// second). "Now" is read from Clock at every call.
///
/// A filter is changed in place by its setters; a holder that must not see
/// another holder's later changes keeps its own copy (`copy`).
class DateFilter final : public BaseFilter<QString>
{
public:
    int year = -1;
    int month = -1;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;

    /// All time.
    DateFilter() = default;

    /// `setMonthFilter(year, month)` on a new filter (month -1: a year filter).
    static DateFilter create(int year, int month);
    /// The month filter of (year, month) when both are above 0, otherwise of
    /// the current month.
    static DateFilter newMonthFilter(int year = -1, int month = -1);
    static DateFilter newYearFilter(int year);
    /// The calendar month before the current one.
    static DateFilter newLastMonthFilter();
    /// The calendar month before (year, month): January gives December of year - 1.
    static DateFilter convertLastMonth(int year, int month);

    // Setters; all but setSingleDayFilter return the filter itself.
    /// Sets year and month and clears the range.
    DateFilter& setMonthFilter(int year, int month);
    DateFilter& setYearFilter(int year);
    /// Sets the range and clears year and month.
    DateFilter& setTimeRangeFilter(const QDateTime& start, const QDateTime& end);
    /// The range of the local day that holds `timeInSec`.
    void setSingleDayFilter(qint64 timeInSec);
    /// The range from 1 January of last year to 31 December of this year.
    DateFilter& convertThis2Year();
    /// Takes the other filter's kind and values; a broken range leaves this
    /// filter unchanged.
    DateFilter& copy(const DateFilter& other);

    // Kinds.
    bool isMonthFilter() const { return year > 0 && month > 0; }
    bool isYearFilter() const { return year > 0 && month < 1; }
    bool isRangeFilter() const { return year <= 0 && start && end; }
    bool isAll() const { return year <= 0 && !start && !end; }

    // Tests against the current date.
    bool isThisYear() const;
    bool isLastYear() const;
    bool isThisMonth() const;
    bool isLastMonth() const;
    /// The range made by convertThis2Year today (exact date-times).
    bool isThis2Year() const;

    /// The first second of the period; 0 for all time.
    qint64 getStartDayInSec() const;
    /// The last second of the period; far in the future for all time.
    qint64 getEndDayInSec() const;

    /// "month", "year" or "date".
    QString getKey() const override;
    /// "2026,5" for a month, "2026" for a year, "start,end" bounds for a
    /// range, "-1" otherwise.
    QString getValue() const override;

    /// The title in lists and pickers ("This month", "5/2026", ...).
    QString getTitle() const;
    /// The title on statistics pages and share cards.
    QString getTitleForStat() const;

    /// Days over which a month's daily average is taken: today's day of the
    /// month for the current month, else the month's length.
    int getDayCountOfMonthFilter() const;
    /// Months over which a year's monthly average is taken: the current month
    /// number for the current year, else 12.
    int getMonthCountOfYearFilter() const;
};

} // namespace zv
