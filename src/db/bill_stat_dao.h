#pragma once

#include "db/account_month_fold.h"
#include "db/db_result.h"
#include "model/stat/stat_day_row.h"
#include "model/stat/stat_totals_fold.h"
#include "model/stat/stat_totals_row.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

/// The kept statistics of the bills (BillDerivedSchema): whether they can
/// answer now, which months of a book are changed since they were counted,
/// the rows of the months that are not, and the count that renews a month.
///
/// The rows of a month equal what the statistics engine gets from its bills
/// while no day of the month is marked changed; a marked month is read from
/// its bills instead. Every database error reaches the caller.
class BillStatDao final
{
public:
    /// The base currency the statistics are counted in now.
    static QString currentCurrency();
    /// What tells the local time zone's rules apart: its name and the start
    /// of every month of 1970 to 2060 under them.
    static QString currentZone();

    /// Whether the kept rows answer for this device now: the tables exist,
    /// every bill was marked or counted, and they were counted in the
    /// current base currency and time zone.
    DbResult<bool> usable() const;

    /// The local months (year * 100 + month) of the book, between the two
    /// times, that hold a day marked changed.
    DbResult<QSet<int>> changedMonths(qint64 bookId, qint64 startSec, qint64 endSec) const;
    /// The month rows of the book from fromMonth to toMonth (both included),
    /// only the user's when a user is given.
    DbResult<QList<StatTotalsRow>> monthRows(qint64 bookId, int fromMonth, int toMonth,
                                             const std::optional<QString>& userId) const;
    /// The rows monthRows gives, each handed to `take` as it is read (the
    /// row is reused for the next), without a list of them all.
    DbResult<void> readMonthRows(qint64 bookId, int fromMonth, int toMonth, const std::optional<QString>& userId,
                                 const std::function<void(const StatTotalsRow&)>& take) const;
    /// The day rows of the book from fromDay to toDay (year * 10000 + month
    /// * 100 + day, both included), only the user's when a user is given.
    DbResult<QList<StatDayRow>> dayRows(qint64 bookId, int fromDay, int toDay,
                                        const std::optional<QString>& userId) const;

    /// Counts a month of the book again from its bills and replaces its
    /// month and day rows and its sub-bill links; the caller holds the
    /// transaction and removes the changed marks the count covers. The
    /// number of bills counted. `unreadable` tells a failure to read the
    /// bills (nothing was written) from a failed write.
    DbResult<qint64> recount(qint64 bookId, int month, bool* unreadable = nullptr) const;
    /// `recount` of every month from firstMonth to lastMonth (both
    /// included), their bills read at once, in the given base currency: the
    /// rows equal those of a count of each month on its own.
    DbResult<qint64> recountMonths(qint64 bookId, int firstMonth, int lastMonth, const QString& currency,
                                   bool* unreadable = nullptr) const;

    /// The bills of months of a book folded into their kept rows (the
    /// book's and each account's), and how many bills they were.
    struct FoldedMonths
    {
        StatTotalsFold fold;
        AccountMonthFold accounts;
        qint64 bills = 0;
    };
    /// The reading half of `recountMonths`: writes nothing, so it may run on
    /// another connection than the one that writes the rows.
    DbResult<FoldedMonths> foldMonths(qint64 bookId, int firstMonth, int lastMonth,
                                      const QString& currency) const;
    /// The writing half of `recountMonths`: replaces the months' rows (the
    /// book's and its accounts') and sub-bill links with the folded ones;
    /// the caller holds the transaction.
    DbResult<void> writeMonths(const FoldedMonths& folded, qint64 bookId, int firstMonth,
                               int lastMonth) const;

    /// Each account's own currency, by id (accounts without one left out).
    static DbResult<QHash<qint64, QString>> accountCurrencies();

    /// The first and last second of a local month (year * 100 + month).
    static std::pair<qint64, qint64> monthSpan(int month);
    /// The local months that a changed mark of a UTC day may hold bills of.
    static QList<int> monthsOfDay(qint64 day);
};

} // namespace zv
