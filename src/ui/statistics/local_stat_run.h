#pragma once

#include "db/bill_dao.h"
#include "db/db_result.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/time_range_statistics.h"
#include "ui/statistics/stat_accumulator.h"

#include <QList>
#include <QString>

#include <optional>

namespace zv {

class BookMemberFilter;

/// One statistics run over the local bills of a period, the chosen books and
/// (when any is chosen) members, read in steps so that a caller can report
/// progress and stop between them.
///
/// A period of a year or less is one step: one statement per book. A longer
/// one (all time, a range over a year, a range open at one end) is read
/// month by month, newest first, every chosen book of a month in one step,
/// merged by time; `plan` first finds the months that hold bills. The
/// statistics equal those of one reading of the whole period.
///
/// Every database error fails the step or the plan that met it; a run that
/// failed gives no statistics.
class LocalStatRun final
{
public:
    /// Takes copies of the filters. `members` may be null.
    LocalStatRun(const DateFilter& date, const BookFilter& books, const BookMemberFilter* members);

    /// Whether the period is read month by month.
    static bool readsByMonth(const DateFilter& date);

    /// Lays out the steps; a run read by month reads the span of its bills here.
    DbResult<void> plan();
    int stepCount() const { return static_cast<int>(m_steps.size()); }
    int stepsDone() const { return m_done; }
    bool atEnd() const { return m_done >= m_steps.size(); }
    /// Reads the next step's bills and adds them to the statistics.
    DbResult<void> step();
    /// The statistics once every step ran; fails when a parent category
    /// cannot be read. The run is spent afterwards.
    DbResult<TimeRangeStatistics> finish();

private:
    struct Step
    {
        DateFilter date;
        std::optional<BookConfig> config;
    };

    DbResult<void> planMonths();

    DateFilter m_date;
    BookFilter m_books;
    QString m_userId;
    BillTimeListOptions m_options;
    BillListAssembler::Categories m_categories;
    StatAccumulator m_accumulator;
    QList<Step> m_steps;
    qsizetype m_done = 0;
};

} // namespace zv
