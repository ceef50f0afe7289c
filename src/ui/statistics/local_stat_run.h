#pragma once

#include "db/bill_dao.h"
#include "db/db_result.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/time_range_statistics.h"
#include "ui/statistics/stat_accumulator.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace zv {

class BookMemberFilter;

/// One statistics run over a period, the chosen books and (when any is
/// chosen) members, read in steps so that a caller can report progress and
/// stop between them. The statistics equal those of one reading of all the
/// period's bills.
///
/// While the kept totals answer (BillStatDao::usable), every whole local
/// month of a book whose bills did not change since it was counted is read
/// from them in one first step; a part of a month at the period's edge, and
/// a changed month, is read from its bills, a step per month.
///
/// Otherwise a period of a year or less is one step: one statement per
/// book; a longer one (all time, a range over a year, a range open at one
/// end) is read month by month, newest first, every chosen book of a month
/// in one step. `plan` first finds the months that hold bills.
///
/// Every database error fails the step or the plan that met it; a run that
/// failed gives no statistics. The result holds no bills.
class LocalStatRun final
{
public:
    /// Takes copies of the filters. `members` may be null. Without
    /// `useTotals` every month is read from its bills.
    LocalStatRun(const DateFilter& date, const BookFilter& books, const BookMemberFilter* members,
                 bool useTotals = true);

    /// Whether the period is read month by month when the totals do not answer.
    static bool readsByMonth(const DateFilter& date);

    /// Lays out the steps.
    DbResult<void> plan();
    int stepCount() const { return static_cast<int>(m_steps.size()); }
    int stepsDone() const { return m_done; }
    bool atEnd() const { return m_done >= m_steps.size(); }
    /// Whether the plan reads kept totals.
    bool readsTotals() const { return m_readsTotals; }
    /// Reads the next step and adds it to the statistics.
    DbResult<void> step();
    /// The statistics once every step ran; fails when a category cannot be
    /// read. The run is spent afterwards.
    DbResult<TimeRangeStatistics> finish();

private:
    struct Step
    {
        /// The step of the kept totals; else the bills of `date` in `books`.
        bool totals = false;
        DateFilter date;
        std::optional<BookConfig> config;
        QList<Book> books;
    };

    /// The oldest and newest time of the books' bills in the range; none without bills.
    DbResult<std::optional<std::pair<qint64, qint64>>> span(qint64 start, qint64 end) const;
    DbResult<void> planByMonth();
    DbResult<void> planWithTotals();
    DbResult<void> readTotals();
    DbResult<void> readBills(const Step& step);
    bool takesMember(const QString& userId) const;

    DateFilter m_date;
    BookFilter m_books;
    QString m_userId;
    std::optional<QSet<QString>> m_members;
    bool m_useTotals = true;
    bool m_readsTotals = false;
    BillTimeListOptions m_options;
    BillListAssembler::Categories m_categories;
    StatAccumulator m_accumulator;
    QList<Step> m_steps;
    /// The whole months each book reads from the totals.
    QHash<qint64, QSet<int>> m_totalMonths;
    qsizetype m_done = 0;
};

} // namespace zv
