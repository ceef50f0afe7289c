/*
 * Steps back from the newest bill's month to the oldest's and makes one filter, whole or cut, for
 * each month.
 */
#include "model/filter/month_windows.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace zv {

QList<DateFilter> MonthWindows::between(qint64 oldest, qint64 newest, qint64 start, qint64 end, bool oldestFirst)
{
    QList<DateFilter> windows;
    if (newest < oldest)
        return windows;
    const QDate firstDay = QDateTime::fromSecsSinceEpoch(oldest).date();
    const QDate lastDay = QDateTime::fromSecsSinceEpoch(newest).date();
    // Both ends move to the 1st so that the loop compares whole months, whatever the days.
    const QDate first(firstDay.year(), firstDay.month(), 1);
    const QDate last(lastDay.year(), lastDay.month(), 1);
    for (QDate month = last; month >= first; month = month.addMonths(-1)) {
        const qint64 from = month.startOfDay().toSecsSinceEpoch();
        // One second before the next month starts, because end bounds are inclusive.
        const qint64 to = month.addMonths(1).startOfDay().toSecsSinceEpoch() - 1;
        if (from >= start && to <= end) {
            windows << DateFilter::create(month.year(), month.month());
        } else {
            // A period from 10 March to 20 April gives the ranges 10 to 31 March and 1 to 20
            // April.
            DateFilter part;
            part.setTimeRangeFilter(QDateTime::fromSecsSinceEpoch(std::max(from, start)),
                                    QDateTime::fromSecsSinceEpoch(std::min(to, end)));
            windows << part;
        }
    }
    if (oldestFirst)
        std::reverse(windows.begin(), windows.end());
    return windows;
}

} // namespace zv
