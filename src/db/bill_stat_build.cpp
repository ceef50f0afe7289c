#include "db/bill_stat_build.h"

#include "db/bill_derived_schema.h"
#include "db/bill_stat_dao.h"
#include "db/db_provider.h"
#include "db/db_transaction.h"
#include "model/bill.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace zv {

namespace {

DbError buildFailed(const QSqlQuery& q, const QString& what)
{
    DBProvider::noteError(q.lastError());
    return DbError{what + QStringLiteral(": ") + q.lastError().text()};
}

} // namespace

DbResult<qint64> BillStatBuild::run(const Progress& progress)
{
    const DbResult<QSqlDatabase> connected = DBProvider::db().database();
    if (!connected)
        return DbError{connected.error()};
    QSqlDatabase db = connected.value();
    DbTransaction tx(db);
    if (const DbResult<void> begun = tx.begun(); !begun)
        return DbError{begun.error()};

    QSqlQuery q(db);
    for (const char* table : {BillDerivedSchema::kMonthTable, BillDerivedSchema::kDayTable,
                              BillDerivedSchema::kDependencyTable, BillDerivedSchema::kDirtyTable}) {
        if (!q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return buildFailed(q, QStringLiteral("cannot drop the kept statistics"));
    }

    // The books as the changed marks name them: a bill without a book is
    // marked under -1 and counted with nothing.
    QList<qint64> books;
    qint64 total = 0;
    q.prepare(QStringLiteral("SELECT CAST(coalesce(bookid, -1) AS INTEGER) AS book, count(*) FROM user_bill "
                             "WHERE status != ? GROUP BY book ORDER BY book"));
    q.addBindValue(Bill::kStatusDeleted);
    if (!q.exec())
        return buildFailed(q, QStringLiteral("cannot read the books of the bills"));
    while (q.next()) {
        books << q.value(0).toLongLong();
        total += q.value(1).toLongLong();
    }
    q.finish();

    // The next month of a book holding a bill, by its time index.
    QSqlQuery next(db);
    if (!next.prepare(
            QStringLiteral("SELECT min(time) FROM user_bill WHERE bookid = ? AND time > ? AND status != ?")))
        return buildFailed(next, QStringLiteral("cannot prepare the walk over the months"));
    const BillStatDao dao;
    qint64 counted = 0;
    int told = -1;
    for (const qint64 book : std::as_const(books)) {
        qint64 after = std::numeric_limits<qint64>::min();
        for (;;) {
            next.addBindValue(book);
            next.addBindValue(after);
            next.addBindValue(Bill::kStatusDeleted);
            if (!next.exec() || !next.next())
                return buildFailed(next, QStringLiteral("cannot find the next month of bills"));
            if (next.value(0).isNull())
                break;
            const qint64 time = next.value(0).toLongLong();
            next.finish();
            const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
            const int month = date.year() * 100 + date.month();
            const DbResult<qint64> bills = dao.recount(book, month);
            if (!bills)
                return DbError{bills.error()};
            counted += bills.value();
            // A time inside the month that the month's span does not reach
            // (a zone's odd day) still moves the walk on.
            after = std::max(BillStatDao::monthSpan(month).second, time);
            const int percent = total > 0 ? int(std::min<qint64>(100, counted * 100 / total)) : 100;
            if (progress && percent != told) {
                told = percent;
                progress(percent);
            }
        }
        next.finish();
    }

    q.prepare(QStringLiteral("INSERT OR REPLACE INTO bill_derived_meta (key, value) VALUES (?, ?)"));
    for (const auto& [key, value] :
         {std::pair{BillDerivedSchema::kCurrencyKey, BillStatDao::currentCurrency()},
          std::pair{BillDerivedSchema::kZoneKey, BillStatDao::currentZone()},
          std::pair{BillDerivedSchema::kStatFillKey, QString::fromLatin1(BillDerivedSchema::kDone)}}) {
        q.addBindValue(QString::fromLatin1(key));
        q.addBindValue(value);
        if (!q.exec())
            return buildFailed(q, QStringLiteral("cannot write the derived tables' state"));
    }
    if (const DbResult<void> committed = tx.commit(); !committed)
        return DbError{committed.error()};
    return counted;
}

} // namespace zv
