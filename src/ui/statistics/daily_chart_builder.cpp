/*
 * Lays a period out as a gapless run of calendar days and attaches the matching statistics entry
 * to each. Entries are matched by formatted local date, so their time of day does not matter. The
 * value list is derived from the same run, which keeps its days in step with charts built from it.
 */
#include "ui/statistics/daily_chart_builder.h"

#include "core/date_utils.h"
#include "model/filter/date_filter.h"

#include <QDateTime>
#include <QHash>

namespace zv {

namespace {

/// A guard against a period no one draws by day (all of time from 1970).
constexpr int kMaxDays = 36600;

} // namespace

QList<DailyChartBuilder::Day> DailyChartBuilder::periodDays(const DateFilter& filter,
                                                            const std::optional<BookConfig>& config,
                                                            const QList<DayStat>& entries)
{
    // Holds pointers into the caller's list, and the returned days carry them on, so that list
    // must not be changed or destroyed while the days are in use.
    QHash<QString, const DayStat*> byDate;
    for (const DayStat& entry : entries) {
        // Average entries and negative times do not stand for a day, so they must not claim a
        // date.
        if (entry.isAverage || entry.time < 0)
            continue;
        const QString key = format2Date(QDateTime::fromSecsSinceEpoch(entry.time));
        // The first entry of a date wins; later duplicates are ignored, not added up.
        if (!byDate.contains(key))
            byDate.insert(key, &entry);
    }
    const auto range = BookConfig::getTimeRangeByDateFilter(filter, config);
    const QDate first = QDateTime::fromSecsSinceEpoch(range[0]).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(range[1]).date();
    QList<Day> days;
    // Calendar days: a day of a clock change is still one day.
    for (QDate d = first; d.isValid() && d <= last && days.size() < kMaxDays; d = d.addDays(1)) {
        const QDateTime start = d.startOfDay();
        days.append(Day{d, start.toSecsSinceEpoch(), byDate.value(format2Date(start), nullptr)});
    }
    return days;
}

QList<QPair<QDate, double>> DailyChartBuilder::dailyValues(const DateFilter& filter,
                                                           const std::optional<BookConfig>& config,
                                                           const QList<DayStat>& entries, int statType)
{
    QList<QPair<QDate, double>> out;
    for (const Day& day : periodDays(filter, config, entries)) {
        const double value =
            !day.entry ? 0 : statType == 1 ? day.entry->stat.totalIncome() : day.entry->stat.totalSpend();
        out.append({day.date, value});
    }
    return out;
}

} // namespace zv
