#pragma once

#include "db/db_result.h"
#include "model/bill.h"
#include "model/stat/stat_set.h"
#include "model/stat/time_range_statistics.h"

#include <QList>

#include <atomic>
#include <functional>
#include <optional>

namespace zv {

class BookFilter;
class BookMemberFilter;
class DateFilter;

/// Statistics of a period computed on the device from the local bills: the
/// total, spending and income per top-level category (with sub-categories
/// and the amount booked on the category itself), one entry per member, and
/// a day, month or year series closed by an Average row. Never asks the
/// server; holds no state. Like the DAOs it is synchronous, and a database
/// error fails the whole result, never a part of it.
class LocalStatHelper final
{
public:
    /// Progress and cancel of a run read month by month (see LocalStatRun).
    struct RunControl
    {
        /// After each step: the steps done and the steps of the run.
        std::function<void(int done, int total)> progress;
        /// Checked before each step and before the result is made.
        const std::atomic_bool* cancel = nullptr;
    };

    LocalStatHelper() = delete;

    /// Loads the bills of the period for the books (and, when it holds any,
    /// only the members' bills) and computes their statistics. Without a
    /// date or book filter, or with no book chosen, the statistics are empty
    /// (a zeroed total, no lists). None when the run was cancelled.
    static DbResult<std::optional<TimeRangeStatistics>> stat(const DateFilter* date, const BookFilter* books,
                                                             const BookMemberFilter* members,
                                                             const RunControl& control);
    static DbResult<std::optional<TimeRangeStatistics>> stat(const DateFilter* date, const BookFilter* books,
                                                             const BookMemberFilter* members = nullptr);

    /// The statistics of bills the caller holds, newest first per book (they
    /// are sorted when the filter holds more than one book). The book filter
    /// gives the configuration of the period's range. The lists are
    /// unsorted (`TimeRangeStatistics::prepare` sorts them). Fails when the
    /// parent categories cannot be read.
    static DbResult<TimeRangeStatistics> processStat(const DateFilter& date, const BookFilter& books,
                                                     QList<Bill> bills);

    /// The average of n periods: none when n is below 1, else a zeroed set
    /// given totalSpend / n as spending and totalIncome / n as income.
    static std::optional<StatSet> getAverageStatSet(const StatSet& total, int n);
};

} // namespace zv
