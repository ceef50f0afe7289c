#include "db/bill_stat_build.h"

#include "db/bill_derived_schema.h"
#include "db/bill_stat_dao.h"
#include "db/db_provider.h"
#include "db/derived_step.h"
#include "db/stat_month_reader.h"
#include "model/bill.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <vector>

namespace zv {

namespace {

DbError buildFailed(const QSqlQuery& q, const QString& what)
{
    DBProvider::noteError(q.lastError());
    return DbError{what + QStringLiteral(": ") + q.lastError().text()};
}

int monthOf(qint64 time)
{
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    return date.year() * 100 + date.month();
}

} // namespace

BillStatBuild::Pace BillStatBuild::machinePace()
{
    Pace pace;
    pace.readers = std::clamp(QThread::idealThreadCount() / 4, 1, 2);
    return pace;
}

BillStatBuild::BillStatBuild(QString currency, QString zone, Pace pace)
    : m_currency(std::move(currency)), m_zone(std::move(zone)), m_pace(pace),
      m_stepBills(pace.fewestStepBills)
{
    m_pace.readers = std::max(1, m_pace.readers);
}

BillStatBuild::~BillStatBuild() = default;
BillStatBuild::BillStatBuild(BillStatBuild&&) noexcept = default;
BillStatBuild& BillStatBuild::operator=(BillStatBuild&&) noexcept = default;

int BillStatBuild::percent() const
{
    if (m_atEnd)
        return 100;
    return m_total > 0 ? int(std::min<qint64>(99, m_counted * 100 / m_total)) : 0;
}

DbResult<void> BillStatBuild::begin()
{
    m_began = true;
    DerivedStep tx;
    if (const DbResult<void> begun = tx.begun(); !begun)
        return begun;

    QSqlQuery q(tx.db());
    for (const char* table : {BillDerivedSchema::kMonthTable, BillDerivedSchema::kDayTable,
                              BillDerivedSchema::kDependencyTable, BillDerivedSchema::kDirtyTable,
                              BillDerivedSchema::kAccountTable}) {
        if (!q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return buildFailed(q, QStringLiteral("cannot drop the kept statistics"));
    }
    // Until the last step the kept rows are partial: the statistics read
    // the bills, and a run stopped meanwhile begins again.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO bill_derived_meta (key, value) VALUES (?, '')"));
    q.addBindValue(QString::fromLatin1(BillDerivedSchema::kStatFillKey));
    if (!q.exec())
        return buildFailed(q, QStringLiteral("cannot write the derived tables' state"));

    // The books as the changed marks name them (a bill without a book is
    // marked under -1 and counted with nothing), found by seeks in the
    // book's time index: a grouping of every bill would hold the lock for
    // a read of the whole table.
    m_books.clear();
    q.prepare(QStringLiteral("SELECT min(bookid) FROM user_bill WHERE bookid > ?"));
    for (QVariant after = std::numeric_limits<qint64>::min();;) {
        q.addBindValue(after);
        if (!q.exec() || !q.next())
            return buildFailed(q, QStringLiteral("cannot read the books of the bills"));
        // Numbers sort before text and blobs; a fraction names no book the
        // steps could find.
        after = q.value(0);
        const int type = after.typeId();
        if (type != QMetaType::LongLong && type != QMetaType::Int && type != QMetaType::Double)
            break;
        if (type != QMetaType::Double)
            m_books << after.toLongLong();
    }
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM user_bill WHERE bookid IS NULL)")) || !q.next())
        return buildFailed(q, QStringLiteral("cannot read the books of the bills"));
    if (q.value(0).toBool() && !m_books.contains(-1))
        m_books.insert(std::lower_bound(m_books.begin(), m_books.end(), qint64(-1)), -1);
    // For the progress alone: deleted bills are in it too, and the count
    // ends at 100 all the same.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM user_bill")) || !q.next())
        return buildFailed(q, QStringLiteral("cannot count the bills"));
    m_total = q.value(0).toLongLong();
    q.finish();
    if (const DbResult<void> committed = tx.commit(); !committed)
        return committed;
    // The readers open the file as every worker does: by its folder.
    const QFileInfo file(DBProvider::db().openPath());
    if (m_readers.empty() && file.fileName() == QLatin1String(DBProvider::kFileName)) {
        for (int i = 0; i < m_pace.readers; ++i)
            m_readers.push_back(std::make_unique<StatMonthReader>(file.absolutePath()));
    }
    return {};
}

DbResult<std::optional<BillStatBuild::Share>> BillStatBuild::nextShare(QSqlDatabase& db)
{
    while (m_book < m_books.size()) {
        const qint64 book = m_books.at(m_book);
        // The next month of the book holding a bill, by its time index.
        QSqlQuery next(db);
        next.prepare(QStringLiteral("SELECT min(time) FROM user_bill WHERE bookid = ? AND time > ? AND status != ?"));
        next.addBindValue(book);
        next.addBindValue(m_after);
        next.addBindValue(Bill::kStatusDeleted);
        if (!next.exec() || !next.next())
            return buildFailed(next, QStringLiteral("cannot find the next month of bills"));
        if (next.value(0).isNull()) {
            ++m_book;
            m_after = std::numeric_limits<qint64>::min();
            continue;
        }
        const qint64 first = next.value(0).toLongLong();
        // The share takes whole months up to the month of the bill that
        // fills it (the index alone tells), or to the book's last.
        QSqlQuery last(db);
        last.prepare(QStringLiteral("SELECT time FROM user_bill WHERE bookid = ? AND time >= ? ORDER BY time "
                                    "LIMIT 1 OFFSET ?"));
        last.addBindValue(book);
        last.addBindValue(first);
        last.addBindValue(m_stepBills - 1);
        if (!last.exec())
            return buildFailed(last, QStringLiteral("cannot find the months of a step"));
        if (!last.next()) {
            last.prepare(QStringLiteral("SELECT max(time) FROM user_bill WHERE bookid = ?"));
            last.addBindValue(book);
            if (!last.exec() || !last.next())
                return buildFailed(last, QStringLiteral("cannot find the last month of a book"));
        }
        const qint64 lastTime = std::max(first, last.value(0).toLongLong());
        const int firstMonth = monthOf(first);
        const int lastMonth = std::max(firstMonth, monthOf(lastTime));
        // A time inside the month that the month's span does not reach (a
        // zone's odd day) still moves the walk on.
        m_after = std::max(BillStatDao::monthSpan(lastMonth).second, first);
        return std::optional<Share>(Share{book, firstMonth, lastMonth});
    }
    return std::optional<Share>();
}

DbResult<void> BillStatBuild::step(const Alongside& alongside)
{
    if (!m_began)
        return begin();
    if (m_atEnd)
        return {};
    DerivedStep tx;
    if (const DbResult<void> begun = tx.begun(); !begun)
        return begun;
    QSqlDatabase& db = tx.db();

    // Inside a transaction of the caller's, only this connection sees its
    // bills: the step reads them itself, one share.
    const bool beside = tx.outermost() && !m_readers.empty();
    const qsizetype readers = beside ? qsizetype(m_readers.size()) : 1;
    QList<Share> shares;
    while (shares.size() < readers) {
        const DbResult<std::optional<Share>> share = nextShare(db);
        if (!share)
            return DbError{share.error()};
        if (!share.value())
            break;
        shares << *share.value();
    }

    // The shares are read beside the other work; the lock this step holds
    // keeps every other write out until their rows are written.
    const BillStatDao dao;
    std::vector<DbResult<BillStatDao::FoldedMonths>> folded;
    folded.reserve(size_t(shares.size()));
    qint64 readMs = 0;
    QElapsedTimer reading;
    reading.start();
    if (beside) {
        for (qsizetype i = 0; i < shares.size(); ++i) {
            const Share& share = shares.at(i);
            m_readers[size_t(i)]->ask(share.book, share.firstMonth, share.lastMonth, m_currency);
        }
    }
    // The other work goes on in parts for as long as the readers read: the
    // connection's time waiting for them is the whole build's, since the
    // word index cut beside them takes longer than the count.
    const auto readersDone = [this, &shares] {
        for (qsizetype i = 0; i < shares.size(); ++i) {
            if (!m_readers[size_t(i)]->ready())
                return false;
        }
        return true;
    };
    DbResult<void> besideDone;
    if (alongside) {
        DbResult<bool> more = alongside(db, beside ? qint64(kAlongsidePartMs) : m_readMs);
        while (beside && more && more.value() && !readersDone())
            more = alongside(db, kAlongsidePartMs);
        if (!more)
            besideDone = DbError{more.error()};
    }
    for (qsizetype i = 0; i < shares.size(); ++i) {
        // Every reading ends before the step writes or rolls back.
        if (beside) {
            qint64 ms = 0;
            folded.push_back(m_readers[size_t(i)]->take(&ms));
            readMs = std::max(readMs, ms);
        } else if (besideDone) {
            const Share& share = shares.at(i);
            folded.push_back(dao.foldMonths(share.book, share.firstMonth, share.lastMonth, m_currency));
        }
    }
    if (!beside)
        readMs = reading.elapsed();
    if (!besideDone)
        return besideDone;

    reading.restart();
    qint64 counted = 0;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        const DbResult<BillStatDao::FoldedMonths>& read = folded.at(size_t(i));
        if (!read)
            return DbError{read.error()};
        const Share& share = shares.at(i);
        if (const DbResult<void> written = dao.writeMonths(read.value(), share.book, share.firstMonth, share.lastMonth);
            !written)
            return written;
        counted += read.value().bills;
    }
    const qint64 countMs = readMs + reading.elapsed() / std::max<qsizetype>(1, shares.size());
    if (m_book >= m_books.size()) {
        if (const DbResult<void> written = finish(); !written)
            return written;
    }
    if (const DbResult<void> committed = tx.commit(); !committed)
        return committed;
    m_counted += counted;
    m_atEnd = m_book >= m_books.size();
    // The next step gives each reader as many bills as this pace reads and
    // writes in its budget, and the other work as long as this reading took.
    if (counted > 0) {
        const qint64 ms = std::max<qint64>(1, countMs);
        const qint64 perShare = counted / shares.size();
        m_stepBills = std::clamp(perShare * kStepBudgetMs / ms, m_pace.fewestStepBills, m_pace.mostStepBills);
        m_readMs = std::clamp<qint64>(readMs, 1, 2 * kStepBudgetMs);
    }
    return {};
}

DbResult<void> BillStatBuild::finish()
{
    const DbResult<QSqlDatabase> connected = DBProvider::db().database();
    if (!connected)
        return DbError{connected.error()};
    QSqlQuery q(connected.value());
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO bill_derived_meta (key, value) VALUES (?, ?)"));
    for (const auto& [key, value] :
         {std::pair{BillDerivedSchema::kCurrencyKey, m_currency}, std::pair{BillDerivedSchema::kZoneKey, m_zone},
          std::pair{BillDerivedSchema::kStatFillKey, QString::fromLatin1(BillDerivedSchema::kDone)}}) {
        q.addBindValue(QString::fromLatin1(key));
        q.addBindValue(value);
        if (!q.exec())
            return buildFailed(q, QStringLiteral("cannot write the derived tables' state"));
    }
    return {};
}

DbResult<qint64> BillStatBuild::run(const Progress& progress)
{
    BillStatBuild build(BillStatDao::currentCurrency(), BillStatDao::currentZone());
    int told = -1;
    while (!build.atEnd()) {
        if (const DbResult<void> done = build.step(); !done)
            return DbError{done.error()};
        if (progress && build.percent() != told) {
            told = build.percent();
            progress(told);
        }
    }
    return build.counted();
}

} // namespace zv
