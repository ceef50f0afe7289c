#pragma once

#include "db/db_result.h"
#include "model/filter/date_filter.h"
#include "model/home/weekly_entry_data.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <utility>

namespace zv {

/// The weekly card's settings and data: the code stored per book, the range
/// of a code and the loading of its bills.
///
/// Codes: 1, 12, 13 this week's spending, income or balance; 2, 22, 23 those
/// of the last seven days; -1 no card.
class WeeklyEntryHelper final
{
public:
    WeeklyEntryHelper() = delete;

    /// The book's stored code, 1 when none. The home state reads -1 while
    /// the home month is not the present one, so a settings switch must ask
    /// here rather than there.
    static int showWeeklyEntry(qint64 bookId);
    static void setWeeklyEntry(qint64 bookId, int code);

    /// The first and last second of the code's range: this week from the
    /// user's first weekday, or today and the six days before it; now and
    /// now for any other code.
    static std::pair<QDateTime, QDateTime> getWeeklyDateRange(int code);

    /// The book's bills of the code's range, oldest first; null for -1.
    static DbResult<std::shared_ptr<WeeklyEntryData>> loadData(int code, qint64 bookId);

    /// The code the card starts with for a home month: -1 while now lies
    /// outside the current book's period of that month, else the book's code.
    static int paramsCode(const DateFilter& homeMonth);
    /// Makes the home state take its codes from `paramsCode`.
    static void installCodeSource();

    /// The card's title for a code; empty for a code outside the table.
    static QString titleOf(int code);
};

} // namespace zv
