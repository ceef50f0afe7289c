/*
 * Computes statistics in one of two ways: stat() drives a LocalStatRun through plan, steps and
 * finish, while processStat() feeds bills already in hand straight into a StatAccumulator. A run
 * has three outcomes that callers must tell apart: an error, an empty optional when cancelled, and
 * a value.
 */
#include "ui/statistics/local_stat_helper.h"

#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "ui/statistics/local_stat_run.h"
#include "ui/statistics/stat_accumulator.h"

namespace zv {

namespace {

bool runCancelled(const LocalStatHelper::RunControl& control)
{
    // Without a cancel flag the run cannot be cancelled and goes on to its end or an error.
    return control.cancel && control.cancel->load();
}

} // namespace

DbResult<std::optional<TimeRangeStatistics>> LocalStatHelper::stat(const DateFilter* date,
                                                                   const BookFilter* books,
                                                                   const BookMemberFilter* members,
                                                                   const RunControl& control)
{
    // Returns a present but empty value, since an empty optional would read as cancelled.
    if (!date || !books || books->books().isEmpty())
        return std::optional<TimeRangeStatistics>(TimeRangeStatistics());
    LocalStatRun run(*date, *books, members);
    if (const DbResult<void> planned = run.plan(); !planned)
        return DbError{planned.error()};
    while (!run.atEnd()) {
        if (runCancelled(control))
            return std::optional<TimeRangeStatistics>();
        if (const DbResult<void> done = run.step(); !done)
            return DbError{done.error()};
        // Reached only after a successful step. A plan without steps never reports progress.
        if (control.progress)
            control.progress(run.stepsDone(), run.stepCount());
    }
    // Catches a cancel set during the last step, or before a run that had no steps.
    if (runCancelled(control))
        return std::optional<TimeRangeStatistics>();
    DbResult<TimeRangeStatistics> result = run.finish();
    if (!result)
        return DbError{result.error()};
    return std::optional<TimeRangeStatistics>(std::move(result).value());
}

DbResult<std::optional<TimeRangeStatistics>>
LocalStatHelper::stat(const DateFilter* date, const BookFilter* books, const BookMemberFilter* members)
{
    return stat(date, books, members, RunControl());
}

DbResult<TimeRangeStatistics> LocalStatHelper::processStat(const DateFilter& date, const BookFilter& books,
                                                           QList<Bill> bills)
{
    // The books' lists arrive one after the other.
    if (books.books().size() > 1)
        Bill::sortByTime(bills);
    StatAccumulator accumulator(date, books);
    accumulator.add(std::move(bills));
    return accumulator.finish();
}

std::optional<StatSet> LocalStatHelper::getAverageStatSet(const StatSet& total, int n)
{
    // Also keeps the divisions below from dividing by zero. A total spend of 300 over n = 3 gives
    // 100.
    if (n < 1)
        return std::nullopt;
    StatSet average;
    average.addPureSpend(total.totalSpend() / n);
    average.addPureIncome(total.totalIncome() / n);
    return average;
}

} // namespace zv
