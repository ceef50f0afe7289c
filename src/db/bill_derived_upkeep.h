#pragma once

#include "db/bill_stat_build.h"
#include "db/db_result.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <optional>

#include <utility>

namespace zv {

/// Brings the tables derived from the bills (BillDerivedSchema) up to date,
/// each step its own transaction, so that a process killed at any point
/// leaves them consistent and the next run goes on from there:
///
/// 1. the word index of a file that had none is filled, a slice of bills by
///    id at a time;
/// 2. when the statistics were counted in another base currency or time
///    zone, or never, every month of every book is counted from scratch, a
///    few months a step (BillStatBuild; a run stopped meanwhile begins that
///    count again); while the word index is not yet filled, each such step
///    also fills a slice of it, cutting its words while the months are read
///    on a thread beside the connection;
/// 3. every month holding a day marked changed is counted again from its
///    bills, and the marks it covers go.
///
/// Until the word index is filled the search scans the bills; until the
/// count from scratch is done the statistics read bills; a marked month is
/// always read from its bills. The shape fits `runStepwise`: each step
/// commits itself, so `commit` has nothing left to do. A run may go on a
/// worker thread that has its own connection (DBProvider::setThreadInstance);
/// `percent` may then be read from another thread.
class BillDerivedUpkeep final
{
public:
    enum class Work
    {
        /// Up to date, or the file has no derived tables (read-only, newer build).
        None,
        /// Only months changed since they were counted.
        Changes,
        /// A filling or a new count of everything: worth a progress dialog.
        Build,
    };

    /// An upkeep in the current base currency and time zone.
    BillDerivedUpkeep();
    /// An upkeep that counts in the given base currency and time zone, taken
    /// by the caller on the thread that owns them (a worker must not read
    /// the settings the UI thread may change meanwhile).
    BillDerivedUpkeep(QString currency, QString zone);

    /// Remarks put into the word index by the first step (their words are
    /// cut up); the next ones take as many as that pace cuts in a step's
    /// budget, between the two bounds below.
    static constexpr int kIndexRows = 5000;
    static constexpr qint64 kFewestIndexRows = 2000;
    static constexpr qint64 kMostIndexRows = 50000;
    /// A counting step takes months until it has run this long.
    static constexpr int kStepBudgetMs = 12;

    /// What the tables need now.
    static DbResult<Work> pending();

    /// Takes the amounts of work left, for the progress.
    DbResult<void> begin();
    /// Runs the next step; an error ends the run (what was committed stays).
    DbResult<void> step();
    bool atEnd() const { return m_atEnd; }
    /// How far the run is, 0 to 100; also while the count from scratch runs.
    int percent() const { return m_percent.load(); }
    DbResult<void> commit() { return {}; }
    /// Begins and runs every step.
    DbResult<void> runToEnd();

    /// Bills counted by this run (benchmarks).
    qint64 counted() const { return m_counted; }

private:
    enum class Phase
    {
        Index,
        Build,
        /// The count from scratch with the word index filled in its steps.
        BuildAndIndex,
        Count,
        Done,
    };

    DbResult<Phase> phase() const;
    DbResult<void> indexSlice();
    /// A slice of the word index in the caller's transaction; the next one
    /// is sized to take about budgetMs at this one's pace. Whether any
    /// remark is left after it.
    DbResult<bool> indexRows(QSqlDatabase& db, qint64 budgetMs);
    DbResult<void> build(bool indexing);
    DbResult<void> countSome();
    /// Computes the percentage from the amounts done.
    void updatePercent();
    DbResult<qint64> monthsToCount() const;

    QString m_currency;
    QString m_zone;
    /// The count from scratch under way.
    std::optional<BillStatBuild> m_build;
    bool m_began = false;
    bool m_atEnd = false;
    qint64 m_rows = 0;
    qint64 m_indexed = 0;
    qint64 m_indexRows = kIndexRows;
    /// The count from scratch's own percentage, or -1 before it ran.
    int m_built = -1;
    std::atomic<int> m_percent{0};
    qint64 m_months = -1;
    qint64 m_monthsDone = 0;
    qint64 m_counted = 0;
    bool m_building = false;
    /// Months whose bills could not be read: left marked (and so read from
    /// their bills by the statistics, which meet the same error).
    QSet<std::pair<qint64, int>> m_failed;
};

} // namespace zv
