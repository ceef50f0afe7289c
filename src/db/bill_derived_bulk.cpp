/*
 * Replaces many bills while a marker row in bill_derived_meta keeps the insert triggers on
 * user_bill from firing. The marker goes in first, then the old rows are handled, the caller's
 * insert runs, the new rows are handled and the marker is removed. If the ids repeat or the marker
 * cannot be written, the insert runs alone and any triggers present do the work. An error after
 * the marker is set leaves it in place, so the caller must roll back its transaction.
 */
#include "db/bill_derived_bulk.h"

#include "db/bill_derived_schema.h"
#include "db/db_provider.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace zv {

namespace {

/// The statement with `%1` replaced by `count` value marks.
QString withMarks(const char* sql, qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QString::fromLatin1(sql).arg(marks.join(QLatin1Char(',')));
}

/// Runs each statement once for every run of ids.
DbResult<void> forIds(const QSqlDatabase& db, const QList<qint64>& ids, std::initializer_list<const char*> sqls)
{
    // 1200 ids give runs of 500, 500 and 200; an empty list runs nothing and succeeds.
    for (qsizetype at = 0; at < ids.size(); at += BillDerivedBulk::kIdsPerStatement) {
        const qsizetype count = std::min(BillDerivedBulk::kIdsPerStatement, ids.size() - at);
        QVariantList args;
        args.reserve(count);
        for (qsizetype i = at; i < at + count; ++i)
            args << ids.at(i);
        for (const char* sql : sqls) {
            const DbResult<StatementCache::Lease> ran =
                DBProvider::db().statements().run(db, withMarks(sql, count), args);
            if (!ran)
                return DbError{QStringLiteral("cannot keep the derived tables of a bulk write: ") + ran.error()};
        }
    }
    return {};
}

// Used before the insert to reach the replaced rows and after it to reach the new ones. The day
// expression must stay equal to the triggers': time 90000 gives day 1, a NULL time day 0.
constexpr const char* kMarkDays =
    "INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) "
    "SELECT CAST(coalesce(bookid, -1) AS INTEGER), CAST(coalesce(time, 0) AS INTEGER) / 86400 "
    "FROM user_bill WHERE id IN (%1)";
constexpr const char* kMarkOwners =
    "INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) "
    "SELECT bookid, ptime / 86400 FROM bill_stat_dep WHERE sub_id IN (%1)";
constexpr const char* kUnindex = "DELETE FROM bill_remark_fts WHERE rowid IN (%1)";
// A NULL remark has a NULL length, so the comparison is not true and it gets no entry.
constexpr const char* kIndex = "INSERT INTO bill_remark_fts (rowid, remark) SELECT id, remark FROM user_bill "
                               "WHERE id IN (%1) AND length(remark) >= 3";

} // namespace

DbResult<void> BillDerivedBulk::write(const QSqlDatabase& db, const QList<qint64>& ids, const Insert& insert)
{
    if (QSet<qint64>(ids.cbegin(), ids.cend()).size() != ids.size())
        return insert();
    // The insert affects one row when the key is new and none when an enclosing bulk write already
    // holds it.
    QSqlQuery flag(db);
    flag.prepare(QStringLiteral("INSERT OR IGNORE INTO bill_derived_meta (key, value) VALUES (?, '')"));
    flag.addBindValue(QString::fromLatin1(BillDerivedSchema::kBulkKey));
    // A file without the derived tables has no triggers either.
    if (!flag.exec())
        return insert();
    // Inside another bulk write, that one takes the flag away.
    const bool owned = flag.numRowsAffected() > 0;

    // What the triggers do before each row and after it, in that order.
    if (const DbResult<void> before = forIds(db, ids, {kMarkDays, kUnindex}); !before)
        return before;
    if (const DbResult<void> inserted = insert(); !inserted)
        return inserted;
    if (const DbResult<void> after = forIds(db, ids, {kMarkDays, kMarkOwners, kIndex}); !after)
        return after;
    // Later single-row writes in the same transaction need the triggers again.
    if (owned) {
        flag.prepare(QStringLiteral("DELETE FROM bill_derived_meta WHERE key = ?"));
        flag.addBindValue(QString::fromLatin1(BillDerivedSchema::kBulkKey));
        if (!flag.exec()) {
            DBProvider::noteError(flag.lastError());
            return DbError{QStringLiteral("cannot end a bulk write: ") + flag.lastError().text()};
        }
    }
    return {};
}

} // namespace zv
