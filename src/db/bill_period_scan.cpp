#include "db/bill_period_scan.h"

#include "db/bill_dao.h"
#include "db/bill_row_reader.h"
#include "db/db_transaction.h"
#include "db/table_access.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace zv {

bool BillPeriodScan::Key::operator<(const Key& other) const
{
    return std::tie(time, packIdKnown, packId, id) <
           std::tie(other.time, other.packIdKnown, other.packId, other.id);
}

namespace {

/// The ids of the period's rows, from the book's time index alone (a
/// superset of the bills: deleted rows and, for book -1, other users' rows
/// included), ascending.
DbResult<std::vector<qint64>> periodIds(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec)
{
    const BillDao::Conditions bound = BillDao::periodBound(userId, bookId, startSec, endSec);
    DbResult<StatementCache::Lease> query = TableAccess::runKept(
        QStringLiteral("SELECT id FROM user_bill WHERE ") + bound.wheres.join(QStringLiteral(" AND ")),
        bound.args);
    if (!query)
        return DbError{query.error()};
    SqlStatement& rows = query.value().rows();
    std::vector<qint64> ids;
    while (rows.next())
        ids.push_back(rows.integer(0));
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    std::sort(ids.begin(), ids.end());
    return ids;
}

int columnOf(const RowSource& rows, const QString& name)
{
    return int(rows.columnNames().indexOf(name));
}

} // namespace

DbResult<BillPeriodScan::Outcome> BillPeriodScan::read(const QString& userId, qint64 bookId, qint64 startSec,
                                                       qint64 endSec,
                                                       BillListAssembler::Categories* categories,
                                                       const Each& each)
{
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    // The ids and the rows from one state of the file.
    DbTransaction transaction(db.value());
    if (const DbResult<void> begun = transaction.begun(); !begun)
        return DbError{begun.error()};
    const DbResult<std::vector<qint64>> found = periodIds(userId, bookId, startSec, endSec);
    if (!found)
        return DbError{found.error()};
    const std::vector<qint64>& ids = found.value();
    const auto count = ids.size();
    if (count == 0)
        return Outcome::Read;

    // Every row from the first wanted id on, with whether it is one of the
    // period's bills as SQLite decides it for the list's own statement.
    const BillDao::Conditions where = BillDao::timeConditions(userId, bookId, startSec, endSec);
    const QString sql = QStringLiteral("SELECT *, (") + where.wheres.join(QStringLiteral(" AND ")) +
                        QStringLiteral(") AS period_scan_kept FROM user_bill WHERE id>=? ORDER BY id");
    QVariantList args = where.args;
    args << ids.front();
    DbResult<StatementCache::Lease> scan = TableAccess::runKept(sql, args);
    if (!scan)
        return DbError{scan.error()};
    SqlStatement& rows = scan.value().rows();
    const int idAt = columnOf(rows, QStringLiteral("id"));
    const int packIdAt = columnOf(rows, QStringLiteral("packid"));
    const int keptAt = columnOf(rows, QStringLiteral("period_scan_kept"));
    if (idAt < 0 || packIdAt < 0 || keptAt < 0)
        return Outcome::NeedsList;

    BillListAssembler assembler({true, {}, true, false, categories});
    std::optional<BillRowReader> reader;
    Bill bill;
    size_t next = 0;
    while (next < count) {
        int strays = 0;
        bool ended = true;
        while (rows.next()) {
            if (rows.kind(idAt) != RowSource::Kind::Integer)
                return Outcome::NeedsList;
            const qint64 id = rows.integer(idAt);
            // Ids of the index without a row any more cannot happen inside
            // the transaction; they are passed over all the same.
            while (next < count && ids[next] < id)
                ++next;
            if (next == count)
                break;
            if (ids[next] != id) {
                if (++strays > kStrayRows) {
                    ended = false;
                    break;
                }
                continue;
            }
            ++next;
            strays = 0;
            if (rows.kind(keptAt) != RowSource::Kind::Integer || rows.integer(keptAt) == 0)
                continue;
            if (!reader)
                reader.emplace(rows);
            bill.category.reset();
            bill.parentCategory.reset();
            if (!reader->read(rows, bill))
                return Outcome::NeedsList;
            if (const DbResult<void> completed = assembler.completeCategory(bill); !completed)
                return DbError{completed.error()};
            const RowSource::Kind packKind = rows.kind(packIdAt);
            const Key key{bill.time, packKind != RowSource::Kind::Null, bill.packId, bill.id};
            each(bill, key);
        }
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
        if (ended || next >= count)
            break;
        // Past a run of other rows: search for the next wanted one.
        args.last() = ids[next];
        if (const DbResult<void> ran = rows.run(args); !ran)
            return DbError{ran.error()};
    }
    rows.finish();
    if (const DbResult<void> committed = transaction.commit(); !committed)
        return DbError{committed.error()};
    return Outcome::Read;
}

} // namespace zv
