/*
 * Works off what the derived tables still lack in short transactions, keeping the lasting progress
 * in the file: the meta rows hold how far each filling came, the dirty marks which days to count
 * again. begin() measures the work, then each step() asks phase() what comes next, runs
 * indexSlice(), build() or countSome(), and asks phase() again to see whether the run is over. As
 * the phase is read from the file each time, marks or progress written by others between steps are
 * taken into account. The members hold just what one run needs: slice size, progress amounts, the
 * build under way and the months that failed.
 */
#include "db/bill_derived_upkeep.h"

#include "db/bill_derived_schema.h"
#include "db/bill_stat_build.h"
#include "db/bill_stat_dao.h"
#include "db/db_provider.h"
#include "db/derived_step.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace zv {

namespace {

using DerivedMeta = QHash<QString, QString>;

const QString kMetaFormat = QString::fromLatin1(BillDerivedSchema::kFormatKey);
const QString kMetaCurrency = QString::fromLatin1(BillDerivedSchema::kCurrencyKey);
const QString kMetaZone = QString::fromLatin1(BillDerivedSchema::kZoneKey);
const QString kMetaStatFill = QString::fromLatin1(BillDerivedSchema::kStatFillKey);
const QString kMetaFtsFill = QString::fromLatin1(BillDerivedSchema::kFtsFillKey);
const QString kMetaDone = QString::fromLatin1(BillDerivedSchema::kDone);

// Takes the error from the query itself, so call it before that query is prepared or run again.
DbError upkeepFailed(const QSqlQuery& q, const QString& what)
{
    DBProvider::noteError(q.lastError());
    return DbError{what + QStringLiteral(": ") + q.lastError().text()};
}

// Asked for anew at each use rather than kept, so the calls work on the connection DBProvider
// gives at that moment.
DbResult<QSqlDatabase> upkeepConnection()
{
    return DBProvider::db().database();
}

/// The meta rows; none when the file has no derived tables.
DbResult<std::optional<DerivedMeta>> readDerivedMeta()
{
    const DbResult<QSqlDatabase> db = upkeepConnection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    // A failing read counts as a file without derived tables, not as an error: pending() then
    // gives None and phase() gives Done, so nothing is written to it.
    if (!q.exec(QStringLiteral("SELECT key, value FROM bill_derived_meta")))
        return std::optional<DerivedMeta>();
    DerivedMeta meta;
    while (q.next())
        meta.insert(q.value(0).toString(), q.value(1).toString());
    // Tables of another format are treated as absent too, since the statements here fit kFormat
    // alone. A missing format row reads as an empty text and ends here as well.
    if (meta.value(kMetaFormat) != QString::number(BillDerivedSchema::kFormat))
        return std::optional<DerivedMeta>();
    return std::optional<DerivedMeta>(std::move(meta));
}

// Runs in the caller's transaction, so that a cursor is committed together with the rows it stands
// for.
DbResult<void> writeDerivedMeta(QSqlDatabase& db, const QString& key, const QString& value)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO bill_derived_meta (key, value) VALUES (?, ?)"));
    q.addBindValue(key);
    q.addBindValue(value);
    if (!q.exec())
        return upkeepFailed(q, QStringLiteral("cannot write the derived tables' state"));
    return {};
}

// A missing key reads as an empty text and so differs from any currency or zone that is not empty.
// Either one differing calls for a count from scratch, not only for the marked months.
bool statsCurrent(const DerivedMeta& meta, const QString& currency, const QString& zone)
{
    return meta.value(kMetaCurrency) == currency && meta.value(kMetaZone) == zone;
}

/// The last id a filling has reached: the start before its first slice.
qint64 fillCursorOf(const QString& value)
{
    // The lowest qint64 lets the first slice, which takes ids above the cursor, begin at the
    // smallest ids, negative ones included. Callers test for kMetaDone first, as it is no number
    // and would read as 0 here.
    return value.isEmpty() ? std::numeric_limits<qint64>::min() : value.toLongLong();
}

DbResult<qint64> countBillsAfter(QSqlDatabase& db, qint64 after)
{
    QSqlQuery q(db);
    // All of them are counted on the smallest index, not the table.
    if (after == std::numeric_limits<qint64>::min()) {
        q.prepare(QStringLiteral("SELECT count(*) FROM user_bill"));
    } else {
        q.prepare(QStringLiteral("SELECT count(*) FROM user_bill WHERE id > ?"));
        q.addBindValue(after);
    }
    if (!q.exec() || !q.next())
        return upkeepFailed(q, QStringLiteral("cannot count the bills"));
    return q.value(0).toLongLong();
}

} // namespace

// Reads the current settings, so it belongs on the thread that owns them; a worker takes the other
// constructor.
BillDerivedUpkeep::BillDerivedUpkeep() : BillDerivedUpkeep(BillStatDao::currentCurrency(), BillStatDao::currentZone())
{
}

BillDerivedUpkeep::BillDerivedUpkeep(QString currency, QString zone)
    : m_currency(std::move(currency)), m_zone(std::move(zone))
{
}

// Compares with the settings of this moment, while phase() compares with the currency and zone its
// run was made with.
DbResult<BillDerivedUpkeep::Work> BillDerivedUpkeep::pending()
{
    const DbResult<std::optional<DerivedMeta>> meta = readDerivedMeta();
    if (!meta)
        return DbError{meta.error()};
    if (!meta.value())
        return Work::None;
    const DerivedMeta& m = *meta.value();
    // An unfinished filling or outdated statistics outrank changed months: Build is given even
    // when no day is marked.
    if (m.value(kMetaFtsFill) != kMetaDone || m.value(kMetaStatFill) != kMetaDone ||
        !statsCurrent(m, BillStatDao::currentCurrency(), BillStatDao::currentZone()))
        return Work::Build;
    const DbResult<QSqlDatabase> db = upkeepConnection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM bill_stat_dirty)")) || !q.next())
        return upkeepFailed(q, QStringLiteral("cannot read the changed months"));
    return q.value(0).toBool() ? Work::Changes : Work::None;
}

// Decides by the file's state alone, apart from m_failed. With the statistics outdated and the
// index cursor at 5000 it gives BuildAndIndex; with the index done, Build; with only the index
// unfinished, Index; and marks are looked at once both are complete.
DbResult<BillDerivedUpkeep::Phase> BillDerivedUpkeep::phase() const
{
    const DbResult<std::optional<DerivedMeta>> meta = readDerivedMeta();
    if (!meta)
        return DbError{meta.error()};
    if (!meta.value())
        return Phase::Done;
    const DerivedMeta& m = *meta.value();
    const bool indexing = m.value(kMetaFtsFill) != kMetaDone;
    if (!statsCurrent(m, m_currency, m_zone) || m.value(kMetaStatFill) != kMetaDone)
        return indexing ? Phase::BuildAndIndex : Phase::Build;
    if (indexing)
        return Phase::Index;
    const DbResult<QSqlDatabase> db = upkeepConnection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    // Without failed months a single mark is enough to go on, so the marks need not be walked.
    if (m_failed.isEmpty()) {
        if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM bill_stat_dirty)")) || !q.next())
            return upkeepFailed(q, QStringLiteral("cannot read the changed months"));
        return q.value(0).toBool() ? Phase::Count : Phase::Done;
    }
    // Marks of months that failed stay; the run is over when only they are left.
    if (!q.exec(QStringLiteral("SELECT bookid, day FROM bill_stat_dirty ORDER BY bookid, day")))
        return upkeepFailed(q, QStringLiteral("cannot read the changed months"));
    while (q.next()) {
        const qint64 book = q.value(0).toLongLong();
        // A UTC day may touch more than one local month. If one of them failed and the other did
        // not, there is still something to count.
        for (const int month : BillStatDao::monthsOfDay(q.value(1).toLongLong())) {
            if (!m_failed.contains({book, month}))
                return Phase::Count;
        }
    }
    return Phase::Done;
}

DbResult<void> BillDerivedUpkeep::begin()
{
    // Keeps step() from beginning again after an explicit begin(), as in runToEnd().
    m_began = true;
    const DbResult<std::optional<DerivedMeta>> meta = readDerivedMeta();
    if (!meta)
        return DbError{meta.error()};
    if (!meta.value()) {
        m_atEnd = true;
        return {};
    }
    const DerivedMeta& m = *meta.value();
    DbResult<QSqlDatabase> db = upkeepConnection();
    if (!db)
        return DbError{db.error()};
    m_building = m.value(kMetaFtsFill) != kMetaDone || m.value(kMetaStatFill) != kMetaDone ||
                 !statsCurrent(m, m_currency, m_zone);
    if (m_building) {
        // The total is the base of the index's share of the progress. With 12000 bills, 7000 of
        // them above the cursor, m_indexed starts at 5000, so a resumed filling does not show as
        // 0.
        const DbResult<qint64> rows = countBillsAfter(db.value(), std::numeric_limits<qint64>::min());
        if (!rows)
            return DbError{rows.error()};
        m_rows = rows.value();
        if (m.value(kMetaFtsFill) != kMetaDone) {
            const DbResult<qint64> left = countBillsAfter(db.value(), fillCursorOf(m.value(kMetaFtsFill)));
            if (!left)
                return DbError{left.error()};
            m_indexed = m_rows - left.value();
        } else {
            // An index already filled counts as wholly done, which gives its full share of the
            // percentage at once.
            m_indexed = m_rows;
        }
    }
    const DbResult<Phase> next = phase();
    if (!next)
        return DbError{next.error()};
    m_atEnd = next.value() == Phase::Done;
    updatePercent();
    return {};
}

void BillDerivedUpkeep::updatePercent()
{
    // Filling the index cuts every remark into words; the count from scratch
    // reads every bill with its sub-bills and writes the rows; a count of
    // changed months goes by months.
    double done = 0;
    if (m_building) {
        // The shares are 30 for the index, 60 for the count from scratch and 10 for the marked
        // months left after it. With 5000 of 10000 bills indexed and the count at 50 percent, this
        // gives 15 + 30 = 45. The amounts are capped by std::min because slices and newly marked
        // months can carry them past the totals taken earlier.
        done += m_rows > 0 ? 30.0 * double(std::min(m_indexed, m_rows)) / double(m_rows) : 30.0;
        done += m_built >= 0 ? 0.6 * m_built : 0.0;
        // m_months is -1 until countSome() first runs, so this part adds nothing before then.
        done += m_months > 0 ? 10.0 * double(std::min(m_monthsDone, m_months)) / double(m_months) : 0.0;
        if (m_atEnd)
            done = 100;
    } else if (m_months > 0) {
        // Here the months are the whole work: 3 of 12 give 25.
        done = 100.0 * double(std::min(m_monthsDone, m_months)) / double(m_months);
    } else if (m_atEnd) {
        done = 100;
    }
    // Stored in one atomic write, since another thread may be reading percent().
    m_percent.store(std::clamp(int(done), 0, 100));
}

DbResult<void> BillDerivedUpkeep::step()
{
    if (!m_began) {
        if (const DbResult<void> began = begin(); !began)
            return began;
    }
    if (m_atEnd)
        return {};
    const DbResult<Phase> current = phase();
    if (!current)
        return DbError{current.error()};
    DbResult<void> done;
    switch (current.value()) {
    case Phase::Index:
        done = indexSlice();
        break;
    case Phase::Build:
        done = build(false);
        break;
    case Phase::BuildAndIndex:
        done = build(true);
        break;
    case Phase::Count:
        done = countSome();
        break;
    // The last work may have been done elsewhere since the previous step; that ends the run
    // without an error.
    case Phase::Done:
        m_atEnd = true;
        return {};
    }
    // An error also sets m_atEnd, so a caller looping on atEnd() stops and later calls do nothing.
    if (!done) {
        m_atEnd = true;
        return done;
    }
    // Asked again after the work, so that atEnd() is true right after the last useful step and not
    // one empty step later.
    const DbResult<Phase> next = phase();
    if (!next) {
        m_atEnd = true;
        return DbError{next.error()};
    }
    m_atEnd = next.value() == Phase::Done;
    updatePercent();
    return {};
}

DbResult<void> BillDerivedUpkeep::runToEnd()
{
    if (const DbResult<void> began = begin(); !began)
        return began;
    while (!atEnd()) {
        if (const DbResult<void> done = step(); !done)
            return done;
    }
    return commit();
}

// The slice and its new cursor share one transaction: a process killed before the commit finds the
// old cursor and does the same slice again.
DbResult<void> BillDerivedUpkeep::indexSlice()
{
    DerivedStep tx;
    if (const DbResult<void> begun = tx.begun(); !begun)
        return begun;
    if (const DbResult<bool> indexed = indexRows(tx.db(), BillStatBuild::kStepBudgetMs); !indexed)
        return DbError{indexed.error()};
    return tx.commit();
}

DbResult<bool> BillDerivedUpkeep::indexRows(QSqlDatabase& db, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const DbResult<std::optional<DerivedMeta>> meta = readDerivedMeta();
    if (!meta)
        return DbError{meta.error()};
    const QString cursor = meta.value() ? meta.value()->value(kMetaFtsFill) : QString();
    // A filled index is never begun again by a later part of the same step.
    if (cursor == kMetaDone)
        return false;
    const qint64 after = fillCursorOf(cursor);

    QSqlQuery bound(db);
    bound.prepare(QStringLiteral("SELECT id FROM user_bill WHERE id > ? ORDER BY id LIMIT 1 OFFSET ?"));
    bound.addBindValue(after);
    // The row at this offset is the last bill of the slice: with 5000 rows a slice, offset 4999
    // gives the 5000th id above the cursor. Counting rows rather than adding to the id keeps
    // slices even where ids have gaps.
    bound.addBindValue(m_indexRows - 1);
    if (!bound.exec())
        return upkeepFailed(bound, QStringLiteral("cannot find the next slice of bills"));
    // No such row means fewer bills than a full slice are left, so this slice takes them all. When
    // exactly a full slice is left the row exists, and one more, empty slice then writes
    // kMetaDone.
    const bool last = !bound.next();
    const qint64 upTo = last ? std::numeric_limits<qint64>::max() : bound.value(0).toLongLong();
    // Ends the read before the writes below begin.
    bound.finish();

    QSqlQuery q(db);
    // Rows the triggers indexed meanwhile go first, so none is indexed twice.
    q.prepare(QStringLiteral("DELETE FROM bill_remark_fts WHERE rowid > ? AND rowid <= ?"));
    q.addBindValue(after);
    q.addBindValue(upTo);
    if (!q.exec())
        return upkeepFailed(q, QStringLiteral("cannot clear a slice of the word index"));
    // A null remark has a null length and is passed over like a short one; its id still counts as
    // done through the cursor.
    q.prepare(QStringLiteral("INSERT INTO bill_remark_fts (rowid, remark) SELECT id, remark FROM user_bill "
                             "WHERE id > ? AND id <= ? AND length(remark) >= 3"));
    q.addBindValue(after);
    q.addBindValue(upTo);
    if (!q.exec())
        return upkeepFailed(q, QStringLiteral("cannot index a slice of remarks"));
    if (const DbResult<void> written =
            writeDerivedMeta(db, kMetaFtsFill, last ? kMetaDone : QString::number(upTo));
        !written)
        return DbError{written.error()};
    // Must come before m_indexRows is changed, as it adds the size this slice had.
    m_indexed = last ? m_rows : m_indexed + m_indexRows;
    // The next slice takes as many remarks as this pace cuts in the budget:
    // fewer, larger slices merge the index's segments less often.
    const qint64 ms = std::max<qint64>(1, clock.elapsed());
    // Scales by the pace just measured: 5000 rows in 25 ms with a budget of 50 ms give 10000 for
    // the next slice. The lower limit of 1 ms above avoids a division by zero, and the clamp keeps
    // one odd timing from making the next slice tiny or huge.
    m_indexRows = std::clamp<qint64>(m_indexRows * budgetMs / ms, kFewestIndexRows, kMostIndexRows);
    return !last;
}

DbResult<void> BillDerivedUpkeep::build(bool indexing)
{
    // A run that began with changed months alone may come here when the file's state changed
    // since; the percentage then has to use the build's shares.
    m_building = true;
    // A build that ended meanwhile (its state written by another run) or
    // that failed begins again.
    if (!m_build || m_build->atEnd())
        m_build.emplace(m_currency, m_zone);
    // The build's counter runs on over its steps, so only the difference is added: from 800 to
    // 1100 adds 300.
    const qint64 before = m_build->counted();
    // The word index is filled in the same steps while their months are
    // read beside the connection, in slices until that reading is done: a
    // connection waiting for it leaves the index to finish alone after the
    // count, a longer slice holds the write lock longer.
    const BillStatBuild::Alongside index = [this](QSqlDatabase& db, qint64 budgetMs) {
        return indexRows(db, budgetMs);
    };
    // With the index already filled an empty function is passed, so the step has nothing to run
    // alongside.
    const DbResult<void> done = m_build->step(indexing ? index : BillStatBuild::Alongside());
    if (!done) {
        // A failed build is dropped, so that another call starts a fresh one instead of going on
        // from a broken state.
        m_build.reset();
        return done;
    }
    m_counted += m_build->counted() - before;
    m_built = m_build->percent();
    return {};
}

// Several marked days of one month count once, since the set holds (book, month) pairs: three days
// within one month make 1, not 3.
DbResult<qint64> BillDerivedUpkeep::monthsToCount() const
{
    const DbResult<QSqlDatabase> db = upkeepConnection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    if (!q.exec(QStringLiteral("SELECT bookid, day FROM bill_stat_dirty")))
        return upkeepFailed(q, QStringLiteral("cannot read the changed months"));
    QSet<std::pair<qint64, int>> months;
    while (q.next()) {
        const qint64 book = q.value(0).toLongLong();
        for (const int month : BillStatDao::monthsOfDay(q.value(1).toLongLong()))
            months.insert({book, month});
    }
    return qint64(months.size());
}

DbResult<void> BillDerivedUpkeep::countSome()
{
    // Taken once per run, to keep the total of the percentage steady; months marked later raise
    // m_monthsDone alone.
    if (m_months < 0) {
        const DbResult<qint64> months = monthsToCount();
        if (!months)
            return DbError{months.error()};
        m_months = months.value();
    }
    QElapsedTimer clock;
    // Started before the transaction, so time spent waiting for it counts toward the budget as
    // well.
    clock.start();
    DerivedStep tx;
    if (const DbResult<void> begun = tx.begun(); !begun)
        return begun;
    QSqlDatabase& db = tx.db();
    QList<std::pair<qint64, qint64>> marks;
    {
        // A step takes the first marks; all of them once some months failed,
        // so that marks left of those never hide the others.
        QSqlQuery q(db);
        const QString limit = m_failed.isEmpty() ? QStringLiteral(" LIMIT 400") : QString();
        if (!q.exec(QStringLiteral("SELECT bookid, day FROM bill_stat_dirty ORDER BY bookid, day") + limit))
            return upkeepFailed(q, QStringLiteral("cannot read the changed months"));
        // The marks are copied out and the query closed before months are recounted and marks
        // deleted, so the table is not changed under an open read.
        while (q.next())
            marks << std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()};
    }
    // Every month a mark may hold bills of is counted before the mark goes.
    QSet<std::pair<qint64, int>> counted;
    // Marks whose months were all counted in this step; only these are deleted.
    QList<std::pair<qint64, qint64>> covered;
    BillStatDao dao;
    for (const auto& [book, day] : std::as_const(marks)) {
        // Once the step has run its time no month is begun, but every mark
        // of the months it counted still goes: a month's other days would
        // otherwise have it counted again by each later step.
        const bool late = clock.elapsed() >= kStepBudgetMs && !counted.isEmpty();
        // Stays true only if no month of the day is put off or failed. For a day touching months A
        // and B with A counted and B put off, the mark stays and a later step counts both.
        bool whole = true;
        for (const int month : BillStatDao::monthsOfDay(day)) {
            const std::pair<qint64, int> key{book, month};
            if (counted.contains(key))
                continue;
            // A failed month is not tried again in this run; otherwise each step would meet the
            // same error and the run would not end.
            if (late || m_failed.contains(key)) {
                whole = false;
                continue;
            }
            bool unreadable = false;
            const DbResult<qint64> bills = dao.recountMonths(book, month, month, m_currency, &unreadable);
            // Only an error flagged as unreadable is confined to its month. Any other one ends the
            // step before its commit.
            if (!bills && !unreadable)
                return DbError{bills.error()};
            if (!bills) {
                m_failed.insert(key);
                whole = false;
                qWarning().noquote() << "statistics of book" << book << "month" << month
                                     << "not counted:" << bills.error();
                continue;
            }
            counted.insert(key);
            m_counted += bills.value();
            ++m_monthsDone;
        }
        if (whole)
            covered << std::pair{book, day};
    }
    QSqlQuery drop(db);
    // Deleted in the transaction that wrote the new counts: if it is not committed, the marks
    // remain and the statistics go on reading those months from their bills.
    drop.prepare(QStringLiteral("DELETE FROM bill_stat_dirty WHERE bookid = ? AND day = ?"));
    for (const auto& [book, day] : std::as_const(covered)) {
        drop.addBindValue(book);
        drop.addBindValue(day);
        if (!drop.exec())
            return upkeepFailed(drop, QStringLiteral("cannot clear a changed mark"));
    }
    return tx.commit();
}

} // namespace zv
