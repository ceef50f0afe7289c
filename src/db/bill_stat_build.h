#pragma once

#include "db/db_result.h"

#include <QList>
#include <QString>

#include <QSqlDatabase>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace zv {

class StatMonthReader;

/// Counts the kept statistics (BillDerivedSchema) of every bill from
/// scratch, in steps on the calling thread's connection, each its own short
/// transaction (DerivedStep): the first drops the kept rows, sub-bill links
/// and changed marks and tells that the count is not done; each next one
/// counts whole months of a book, their bills read with one statement
/// (BillStatDao::foldMonths, so the rows equal those a month-by-month
/// upkeep keeps); the last writes the base currency and time zone of the
/// count with it. Between the steps another connection's writes go through
/// at once: the triggers mark their days, counted again once the build is
/// done. Until then the statistics read the bills; a process stopped
/// meanwhile begins the count again at its next run.
///
/// When the connection's file is in its folder under its usual name, a
/// step's months are read on threads of their own (StatMonthReader), each
/// reader a run of whole months, while the step's other work (`Alongside`)
/// runs on the connection in short parts until every reader is done, so the
/// connection never idles while they read; the step holds the write lock
/// from before that reading until its commit, and writes the rows itself.
///
/// Months are found by a walk over the book's time index, never by marking
/// every bill's day first.
class BillStatBuild final
{
public:
    /// Hears how far the count is, 0 to 100, after each step.
    using Progress = std::function<void(int percent)>;
    /// Other work of the step, in its transaction on the step's connection,
    /// a part of about `budgetMs` each call; tells whether any is left.
    using Alongside = std::function<DbResult<bool>(QSqlDatabase& db, qint64 budgetMs)>;

    /// A step reads about this long; the months it takes follow from the
    /// previous step's pace, between the two bounds of bills below.
    static constexpr int kStepBudgetMs = 100;
    static constexpr qint64 kFewestStepBills = 2000;
    static constexpr qint64 kMostStepBills = 50000;
    /// While readers read beside the connection, its other work goes in
    /// parts this long until they are done: a part begun as the last reader
    /// ends holds the step's write lock that much longer.
    static constexpr int kAlongsidePartMs = kStepBudgetMs / 4;

    /// How a count divides its work: the readers beside the connection (at
    /// least one) and the bounds of one reader's share of a step.
    struct Pace
    {
        int readers = 1;
        qint64 fewestStepBills = kFewestStepBills;
        qint64 mostStepBills = kMostStepBills;
    };

    /// The pace of this machine: a reader for every four cores, at most two.
    /// The word index, cut beside the count, takes about two thirds of the
    /// reading's time; more readers would only wait on it.
    static Pace machinePace();

    /// A count in the given base currency and time zone (as the meta rows
    /// keep them); the caller takes both once, on the thread that owns them.
    BillStatBuild(QString currency, QString zone, Pace pace = machinePace());
    ~BillStatBuild();
    BillStatBuild(BillStatBuild&&) noexcept;
    BillStatBuild& operator=(BillStatBuild&&) noexcept;

    DbResult<void> begin();
    /// Counts the next months, with the other work given; the last step
    /// writes the count's state.
    DbResult<void> step(const Alongside& alongside = {});
    bool atEnd() const { return m_atEnd; }
    /// How far the count is, 0 to 100.
    int percent() const;
    /// The number of bills counted.
    qint64 counted() const { return m_counted; }

    /// Begins and runs every step in the current base currency and zone.
    static DbResult<qint64> run(const Progress& progress = {});

private:
    /// A run of whole months of one book, read by one reader.
    struct Share
    {
        qint64 book = 0;
        int firstMonth = 0;
        int lastMonth = 0;
    };

    DbResult<void> finish();
    /// The next run of months by the book's time index, moving the walk on;
    /// none once every book is walked.
    DbResult<std::optional<Share>> nextShare(QSqlDatabase& db);

    QString m_currency;
    QString m_zone;
    bool m_began = false;
    bool m_atEnd = false;
    /// The books as the changed marks name them, and the next one to count.
    QList<qint64> m_books;
    qsizetype m_book = 0;
    /// The last second of the book counted so far.
    qint64 m_after = std::numeric_limits<qint64>::min();
    qint64 m_total = 0;
    qint64 m_counted = 0;
    Pace m_pace;
    /// One reader's share of a step, in bills.
    qint64 m_stepBills = kFewestStepBills;
    /// How long the last step's reading took, the other work's budget.
    qint64 m_readMs = kStepBudgetMs;
    /// Read the steps' months beside the connection; none when the file
    /// cannot be opened again by its folder.
    std::vector<std::unique_ptr<StatMonthReader>> m_readers;
};

} // namespace zv
