/*
 * Reads, writes and clears the bill rows of the local table. A listing runs select(), turns the
 * rows into bills with BillRowReader and hands them to BillListAssembler, which completes them. A
 * push is a round trip: listUnSync() reads a batch and keeps its rows in a PushedRows, and
 * saveSyncResultV1() needs that same object to tell which rows stayed as they were. A pulled page
 * enters through savePullResult(), which calls saveAll() within its transaction. The large
 * clearings only build a condition here and leave the work to BillBulkDeletion.
 */
#include "db/bill_dao.h"

#include "core/shared_functions.h"

#include "db/bill_derived_bulk.h"
#include "db/bill_row_reader.h"
#include "db/category_dao.h"
#include "db/db_log.h"
#include "db/db_provider.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace zv {

QList<OrderByCol> BillDao::billOrderCols(bool asc)
{
    return {{QStringLiteral("time"), asc}, {QStringLiteral("packid"), asc}, {QStringLiteral("id"), asc}};
}

QString BillDao::buildOrderCols()
{
    return BillDao().buildOrderSQL(billOrderCols()).valueOr(QString());
}

DbResult<QList<Bill>> BillDao::readRecords(RowSource& rows, const Filter& filter) const
{
    return readWith<BillRowReader>(rows, filter);
}

DbResult<QList<Bill>> BillDao::_listFromDB(const QList<QVariantMap>& rows, bool withCategory,
                                           const Filter& filter, bool loadParentCategory,
                                           bool loadSubBaoxiaoBills) const
{
    DbResult<QList<Bill>> bills = parseDB(rows);
    if (!bills)
        return bills;
    return BillListAssembler({withCategory, filter, loadParentCategory, loadSubBaoxiaoBills})
        .assemble(std::move(bills).value());
}

DbResult<QList<Bill>> BillDao::readList(const QStringList& wheres, const QVariantList& args,
                                        const ListOptions& options, BillListAssembler::Options assembly,
                                        QList<SkippedRow>* skipped) const
{
    DbResult<StatementCache::Lease> query = select(wheres, args, options);
    if (!query)
        return DbError{query.error()};
    // The rows belong to the leased statement, so `query` has to outlive the reading. No filter is
    // passed here: the one to apply travels in `assembly`.
    DbResult<QList<Bill>> bills = readWith<BillRowReader>(query.value().rows(), {}, skipped);
    if (!bills)
        return bills;
    return BillListAssembler(std::move(assembly)).assemble(std::move(bills).value());
}

DbResult<QList<std::shared_ptr<Bill>>> BillDao::readSharedList(const QStringList& wheres,
                                                               const QVariantList& args,
                                                               const ListOptions& options,
                                                               BillListAssembler::Options assembly) const
{
    DbResult<StatementCache::Lease> query = select(wheres, args, options);
    if (!query)
        return DbError{query.error()};
    RowSource& rows = query.value().rows();
    QList<std::shared_ptr<Bill>> bills;
    // A month of a personal book holds a few hundred bills.
    bills.reserve(512);
    std::optional<BillRowReader> reader;
    while (rows.next()) {
        if (!reader)
            reader.emplace(rows);
        auto bill = std::make_shared<Bill>();
        if (!reader->read(rows, *bill)) {
            // As readWith: the general reading words what is wrong with the row.
            DbResult<std::optional<Bill>> parsed = parseFromDB(currentRow(rows, reader->columnNames()));
            // An error ends the listing, while a reading that gives no bill only drops this row.
            // Otherwise the parsed bill replaces the whole object, including anything the refused
            // reading filled in.
            if (!parsed)
                return DbError{parsed.error()};
            if (!parsed.value())
                continue;
            *bill = std::move(*parsed.value());
        }
        bills.append(std::move(bill));
    }
    // The loop also ends when reading breaks off, so without this check a cut-short list would
    // pass for a complete one.
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    if (DbResult<void> done = BillListAssembler(std::move(assembly)).assembleShared(bills); !done)
        return DbError{done.error()};
    return bills;
}

DbResult<void> BillDao::appendList(QList<Bill>& into, const QStringList& wheres, const QVariantList& args,
                                   const ListOptions& options, BillListAssembler::Options assembly) const
{
    DbResult<StatementCache::Lease> query = select(wheres, args, options);
    if (!query)
        return DbError{query.error()};
    // The bills from this index on are the new ones: with 300 already in the list, only those from
    // 300 up are assembled, and a failed assembly cuts the list back to 300.
    const qsizetype from = into.size();
    if (DbResult<void> read = appendWith<BillRowReader>(query.value().rows(), into, {}); !read)
        return read;
    DbResult<void> done = BillListAssembler(std::move(assembly)).assembleTail(into, from);
    if (!done)
        into.resize(from);
    return done;
}

DbResult<std::optional<Bill>> BillDao::findById(qint64 id, bool withCategory) const
{
    DbResult<std::optional<Bill>> found = BaseDao::findById(QVariant(id));
    if (!found || !found.value() || !withCategory)
        return found;
    Bill& bill = *found.value();
    // A category id of 0 or below counts as none. A category that is not stored leaves the bill
    // without one, while a failed lookup fails the whole call although the bill was read.
    if (bill.cateid && *bill.cateid > 0) {
        const DbResult<std::optional<Category>> category = CategoryDao().findById(*bill.cateid);
        if (!category)
            return DbError{category.error()};
        if (category.value())
            bill.category = std::make_shared<const Category>(*category.value());
    }
    return found;
}

QString BillDao::unSyncSql()
{
    // One arm per waiting status, each handed out by the status index in the
    // bill order, merged in that order: a batch reads its rows and stops,
    // where "status=? OR status=?" would sort every waiting row for each one.
    // Bills of a book the user no longer has wait on the device: the server
    // would refuse them and stall every push behind them.
    const QString arm = QStringLiteral(
        "SELECT * FROM user_bill WHERE status=? AND (userid=? or userid='' ) AND type!=? "
        "AND NOT EXISTS (SELECT 1 FROM json_each(?) AS gone WHERE gone.value=user_bill.bookid)");
    // ORDER BY and LIMIT after a UNION ALL act on the merged rows, so a limit of 100 means 100
    // bills of both statuses together, not 100 of each.
    return arm + QStringLiteral(" UNION ALL ") + arm +
           QStringLiteral(" ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC LIMIT ?");
}

DbResult<QMap<qint64, int>> BillDao::countUnSyncByBooks(const QString& userId,
                                                        const QList<qint64>& bookIds) const
{
    QMap<qint64, int> counts;
    if (bookIds.isEmpty())
        return counts;
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    // GROUP BY yields no row for a book without waiting bills, so a caller has to read a missing
    // key as 0. The ids go in as one JSON array, which keeps the statement text the same for any
    // number of books.
    const DbResult<QList<QVariantMap>> rows = queryRows(
        db.value(),
        QStringLiteral("SELECT bookid, COUNT(id) AS n FROM user_bill WHERE (status=? OR status=?) "
                       "AND (userid=? OR userid='') AND type!=? "
                       "AND bookid IN (SELECT value FROM json_each(?)) GROUP BY bookid"),
        {Bill::kStatusDeleted, Bill::kStatusChanged, userArg(userId), Bill::kPack, idListArg(bookIds)});
    if (!rows)
        return DbError{rows.error()};
    for (const QVariantMap& row : rows.value())
        counts.insert(row.value(QStringLiteral("bookid")).toLongLong(),
                      row.value(QStringLiteral("n")).toInt());
    return counts;
}

DbResult<QList<Bill>> BillDao::listUnSync(const QString& userId, int limit, QList<SkippedRow>* unreadable,
                                          PushedRows* pushed, const QList<qint64>& leftBooks) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    const QVariant user = userArg(userId);
    const QString left = idListArg(leftBooks);
    // The values follow the two arms of unSyncSql(): deleted bills first, then changed ones, with
    // user, type and left books repeated. A change to the placeholders there has to be matched
    // here.
    DbResult<StatementCache::Lease> query =
        DBProvider::db().statements().run(db.value(), unSyncSql(),
                                          {Bill::kStatusDeleted, user, Bill::kPack, left,
                                           Bill::kStatusChanged, user, Bill::kPack, left, limit});
    if (!query)
        return DbError{query.error()};
    RowSeen keep;
    if (pushed)
        keep = [pushed](const RowSource& rows, const Bill& bill) {
            pushed->keep(bill.id, bill.status, rows);
        };
    DbResult<QList<Bill>> bills = readWith<BillRowReader>(query.value().rows(), {}, unreadable, keep);
    if (!bills)
        return bills;
    return BillListAssembler({false, {}, false, true}).assemble(std::move(bills).value());
}

DbResult<void> BillDao::saveAll(const QList<Bill>& bills) const
{
    return saveAll(bills, {});
}

DbResult<void> BillDao::saveAll(const QList<Bill>& bills, const QList<QVariantList>& made) const
{
    if (bills.isEmpty())
        return {};
    QList<Category> categories;
    QSet<qint64> seen;
    for (const Bill& bill : bills) {
        // Only a category with an id is collected, and each id once: ten bills of category 7 give
        // one entry, taken from the first of them.
        if (!bill.category || !bill.category->id)
            continue;
        if (seen.contains(*bill.category->id))
            continue;
        seen.insert(*bill.category->id);
        categories << *bill.category;
    }
    // Only the counts are compared, so the caller answers for the order: row i must hold the
    // values of bill i. With an empty `made`, as the short overload passes, every row is built
    // here.
    const bool given = made.size() == bills.size();
    QList<QVariantList> own;
    QList<qint64> ids;
    if (!given)
        own.reserve(bills.size());
    ids.reserve(bills.size());
    for (const Bill& bill : bills) {
        if (!given)
            own << bill.toDbValues();
        ids << bill.id;
    }
    const QList<QVariantList>& rows = given ? made : own;
    return inTransaction([&](const QSqlDatabase& db) -> DbResult<void> {
        // A pulled page in one statement: each statement that writes the
        // word index makes it write out a piece of its own, which cost a
        // fifth of a page's write. The derived tables follow the page a
        // statement for all its rows, not the triggers' several for each.
        const DbResult<void> savedBills = BillDerivedBulk::write(
            db, ids, [&] { return saveAllValues(Bill::dbColumns(), rows, kBillsPerStatement); });
        if (!savedBills)
            return savedBills;
        // The base class's version is called by name, so a saveAll that CategoryDao itself
        // declares is passed over. It runs in the bills' transaction, so a failure here undoes the
        // bills too.
        return CategoryDao().BaseDao<Category>::saveAll(categories, false);
    });
}

DbResult<void> BillDao::savePullResult(const std::optional<QList<Bill>>& changes,
                                       const std::optional<QList<qint64>>& deletes,
                                       const std::optional<QList<Category>>& categories,
                                       const QList<QVariantList>& changeRows) const
{
    // A page is one commit: each commit of the rollback journal syncs the
    // disk three times, and the window waits on them between two pages.
    return inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        // An id both changed and deleted in one page ends up deleted, because the deletes run
        // second. The page's own categories come last, after those the bills brought with them.
        if (changes && !changes->isEmpty()) {
            const DbResult<void> saved = saveAll(*changes, changeRows);
            if (!saved)
                return saved;
        }
        if (deletes && !deletes->isEmpty()) {
            const DbResult<bool> deleted = deleteByIds(*deletes);
            if (!deleted)
                return DbError{deleted.error()};
        }
        if (categories && !categories->isEmpty())
            return CategoryDao().BaseDao<Category>::saveAll(*categories, false);
        return {};
    });
}

namespace {

/// Replaces an id in an id-to-amount map; whether anything changed.
bool renameKey(std::optional<BillIdAmounts>& map, qint64 from, qint64 to)
{
    if (!map)
        return false;
    bool changed = false;
    // The map is a sequence of pairs, so a key can be changed in place: the entry keeps its
    // position and its amount. The loop runs on after a match, so a repeated id is replaced
    // everywhere.
    for (auto& entry : *map) {
        if (entry.first == from) {
            entry.first = to;
            changed = true;
        }
    }
    return changed;
}

bool renameId(qint64& field, qint64 from, qint64 to)
{
    if (field != from)
        return false;
    field = to;
    return true;
}

} // namespace

// Makes several writes without opening a transaction of its own. saveSyncResultV1() calls it
// inside one; a new caller has to do the same, or a failure halfway leaves bills that still name
// the old id.
DbResult<std::optional<qint64>> BillDao::moveToFreshId(qint64 oldId) const
{
    const DbResult<std::optional<QVariantMap>> row = findItemById(oldId);
    if (!row)
        return DbError{row.error()};
    if (!row.value())
        return std::optional<qint64>();
    qint64 newId = generateId();
    // A generated id is looked up before use and drawn again while it is taken, since the update
    // below would otherwise collide with another bill.
    for (;;) {
        const DbResult<std::optional<QVariantMap>> taken = findItemById(newId);
        if (!taken)
            return DbError{taken.error()};
        if (!taken.value())
            break;
        newId = generateId();
    }
    const DbResult<bool> moved = updateFields(oldId, {{QStringLiteral("id"), newId}});
    if (!moved)
        return DbError{moved.error()};

    // Other bills name this one in their extension data: a source bill in its
    // refund and reimbursement maps, a refund bill or reimbursement record in
    // its link back. The id's digits narrow the rows to read.
    ListOptions options;
    // With this off, the entries of the condition list are whole conditions; by default they are
    // column names compared for equality, as in deleteBaoxiaoEdBills().
    options.whereEquals = false;
    // The LIKE finds too much: id 12 also matches an extra that holds 3125. The renames below
    // compare whole ids, and a bill without a real match is not written.
    const DbResult<QList<Bill>> linked =
        listAll({QStringLiteral("extra LIKE ?")},
                {QLatin1Char('%') + QString::number(oldId) + QLatin1Char('%')}, options);
    if (!linked)
        return DbError{linked.error()};
    for (Bill bill : linked.value()) {
        if (!bill.extra)
            continue;
        BillExtra& e = *bill.extra;
        bool changed = renameKey(e.rfds, oldId, newId);
        // `|=` and not `||`, because a bill can name the id in several places and each call has to
        // run even after an earlier one matched.
        changed |= renameKey(e.bxs, oldId, newId);
        changed |= renameId(e.refundsid, oldId, newId);
        changed |= renameId(e.bxsid, oldId, newId);
        changed |= renameId(e.refundid, oldId, newId);
        if (!changed)
            continue;
        // Only the extension data is written back; the other columns stay as stored. The status
        // moves from 1 to 2 for a synchronised bill alone: a deleted one has to keep its 0, or the
        // push would send it as changed.
        QVariantMap values{{QStringLiteral("extra"), bill.toDbJson().value(QStringLiteral("extra"))}};
        // The server's copy still names the old id: send the bill again.
        if (bill.status == Bill::kStatusSynced)
            values.insert(QStringLiteral("status"), Bill::kStatusChanged);
        const DbResult<bool> updated = updateFields(bill.id, values);
        if (!updated)
            return DbError{updated.error()};
    }
    return std::optional<qint64>(newId);
}

DbResult<QList<qint64>> BillDao::unchangedSincePush(const QList<qint64>& confirmed,
                                                    const PushedRows& pushed) const
{
    QList<qint64> unchanged;
    ListOptions options;
    options.whereEquals = false;
    for (const QVariantList& chunk : keyChunks(confirmed)) {
        DbResult<StatementCache::Lease> query = select({keyInCondition(chunk.size())}, chunk, options);
        if (!query)
            return DbError{query.error()};
        RowSource& rows = query.value().rows();
        int idColumn = -1;
        while (rows.next()) {
            // The key column's position is looked up once per statement, at its first row. A row
            // without an integer key cannot be matched and is left out, as is an id whose row is
            // gone, so neither gets marked as synchronised.
            if (idColumn < 0)
                idColumn = static_cast<int>(rows.columnNames().indexOf(getPKName()));
            if (idColumn < 0 || rows.kind(idColumn) != RowSource::Kind::Integer)
                continue;
            const qint64 id = rows.integer(idColumn);
            if (pushed.unchanged(id, rows))
                unchanged << id;
            else
                qCDebug(lcDb) << "bill" << id << "changed during its push; it stays queued";
        }
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
    }
    return unchanged;
}

DbResult<QList<qint64>> BillDao::saveSyncResultV1(const std::optional<SyncDataSet>& set,
                                         const PushedRows& pushed) const
{
    if (!set)
        return QList<qint64>();
    const QList<qint64> newIds = set->new_ids.value_or(QList<qint64>());
    const QList<qint64> updateIds = set->update_ids.value_or(QList<qint64>());
    const QList<qint64> confIds = set->conf_ids.value_or(QList<qint64>());
    const QList<qint64> delIds = set->del_ids.value_or(QList<qint64>());
    if (newIds.isEmpty() && updateIds.isEmpty() && confIds.isEmpty() && delIds.isEmpty())
        return QList<qint64>();

    QList<qint64> marked;
    const DbResult<void> written = inTransaction([&](const QSqlDatabase& db) -> DbResult<void> {
        QList<qint64> confirmed;
        for (const QList<qint64>* ids : {&newIds, &updateIds}) {
            for (qint64 id : *ids) {
                // An id that the batch did not send as changed, such as one sent as deleted, is
                // logged and passed over: status 1 would turn a waiting delete into a synchronised
                // bill.
                if (!pushed.sentAsChanged(id)) {
                    qCWarning(lcDb) << "push reply confirms bill" << id << "that was not pushed as changed";
                    continue;
                }
                confirmed << id;
            }
        }
        // Compared as stored, value by value, inside the transaction, so
        // nothing can come between the comparison and the update.
        const DbResult<QList<qint64>> unchanged = unchangedSincePush(confirmed, pushed);
        if (!unchanged)
            return DbError{unchanged.error()};
        QSqlQuery mark(db);
        const QString markSynced = QStringLiteral("UPDATE user_bill SET status = ? WHERE id = ?");
        if (!mark.prepare(markSynced))
            return DbError{mark.lastError().text() + QStringLiteral(" in: ") + markSynced};
        for (qint64 id : unchanged.value()) {
            mark.bindValue(0, Bill::kStatusSynced);
            mark.bindValue(1, id);
            if (!mark.exec())
                return DbError{mark.lastError().text() + QStringLiteral(" in: ") + markSynced};
        }
        marked = unchanged.value();
        // The moves follow the marking. A source bill just set to 1 whose maps name a moved bill
        // is set back to 2 by moveToFreshId(), and so waits to be sent again with the new id.
        for (qint64 id : confIds) {
            const DbResult<std::optional<qint64>> moved = moveToFreshId(id);
            if (!moved)
                return DbError{moved.error()};
        }
        // Here the rows themselves go: until then a bill deleted on the device keeps its row with
        // status 0, so that the delete can be pushed.
        if (!delIds.isEmpty()) {
            const DbResult<bool> deleted = deleteByIds(delIds);
            if (!deleted)
                return DbError{deleted.error()};
        }
        return {};
    });
    if (!written)
        return DbError{written.error()};
    // `marked` was filled inside the transaction and is handed out only once that succeeded; on an
    // error the caller gets no ids.
    return marked;
}

DbResult<bool> BillDao::deleteBaoxiaoEdBills(const QString& userId, const QList<Bill>& bills) const
{
    QSet<qint64> sources;
    for (const Bill& b : bills)
        sources.insert(b.id);
    // All of the user's records of this type are read and matched in memory, because the link to
    // the source bill sits inside the extension data and not in a column of its own.
    const DbResult<QList<Bill>> records =
        listAll({QStringLiteral("userid"), QStringLiteral("type")}, {userArg(userId), Bill::kBaoxiaoRecord});
    if (!records)
        return DbError{records.error()};
    QList<qint64> doomed;
    for (const Bill& r : records.value()) {
        // A record without extension data gets -1, and the test for above 0 drops it together with
        // records whose link names no bill.
        const qint64 source = r.extra ? r.extra->bxsid : -1;
        if (source > 0 && sources.contains(source))
            doomed << r.id;
    }
    if (doomed.isEmpty())
        return true;
    const DbResult<void> done = inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        for (const QVariantList& chunk : keyChunks(doomed)) {
            const DbResult<int> n = deleteAll({keyInCondition(chunk.size())}, chunk, false);
            if (!n)
                return DbError{n.error()};
        }
        return {};
    });
    if (!done)
        return DbError{done.error()};
    return true;
}

BillBulkDeletion::Selection BillDao::clearBookSelection(const QString& userId, qint64 bookId, qint64 startSec,
                                                        qint64 endSec)
{
    // Book -1 can hold rows of several users, so it is limited to one; any other book loses every
    // member's rows. The end is exclusive: to clear one month, pass its first second and the first
    // second of the next month.
    if (bookId == -1)
        return {QStringLiteral("bookid=? AND userid=? AND time>=? AND time<?"),
                {-1, userArg(userId), startSec, endSec}};
    return {QStringLiteral("bookid=? AND time>=? AND time<?"), {bookId, startSec, endSec}};
}

DbResult<int> BillDao::clearBook(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec) const
{
    return BillBulkDeletion(clearBookSelection(userId, bookId, startSec, endSec)).runToEnd();
}

DbResult<int> BillDao::countUnSyncOfBook(const QString& userId, qint64 bookId) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    // The conditions match those of countUnSyncByBooks() and of the push itself, so they have to
    // change together. Type Bill::kPack is left out because listUnSync() does not send it.
    const DbResult<QList<QVariantMap>> rows = queryRows(
        db.value(),
        QStringLiteral("SELECT COUNT(id) AS n FROM user_bill WHERE bookid=? AND (status=? OR status=?) "
                       "AND (userid=? OR userid='') AND type!=?"),
        {bookId, Bill::kStatusDeleted, Bill::kStatusChanged, userArg(userId), Bill::kPack});
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return 0;
    return rows.value().first().value(QStringLiteral("n")).toInt();
}

BillBulkDeletion::Selection BillDao::clearSyncedBookSelection(const QString& userId, qint64 bookId)
{
    // The unary plus keeps SQLite on the book's index: the status index
    // would walk every synchronised bill of every book.
    if (bookId == -1)
        return {QStringLiteral("bookid=? AND +status=? AND +userid=?"),
                {bookId, Bill::kStatusSynced, userArg(userId)}};
    return {QStringLiteral("bookid=? AND +status=?"), {bookId, Bill::kStatusSynced}};
}

DbResult<int> BillDao::clearSyncedBook(const QString& userId, qint64 bookId) const
{
    return BillBulkDeletion(clearSyncedBookSelection(userId, bookId)).runToEnd();
}

DbResult<int> BillDao::deleteOthersOfBook(const QString& userId, qint64 bookId) const
{
    // Without this guard the bills of every other user in the default book would be deleted. In a
    // shared book, a row whose userid is NULL meets neither inequality below and stays.
    if (bookId == -1)
        return 0;
    return BillBulkDeletion({QStringLiteral("bookid=? AND userid!=? AND userid!=?"),
                             {bookId, userArg(userId), QStringLiteral("")}})
        .runToEnd();
}

DbResult<void> BillDao::deleteImportList(const QString& userId, qint64 packId) const
{
    // Without this guard a pack id of 0 would delete every bill of the user whose packid is 0.
    if (packId <= 0)
        return {};
    const DbResult<int> n =
        deleteAll({QStringLiteral("userid"), QStringLiteral("packid")}, {userArg(userId), packId});
    if (!n)
        return DbError{n.error()};
    return {};
}

BillBulkDeletion::Selection BillDao::syncedDataSelection(const QString& userId)
{
    // Equality on the status leaves the waiting rows, 0 and 2, in place. No book is named, so the
    // user's rows in all books are taken.
    return {QStringLiteral("userid=? AND status=?"), {userArg(userId), Bill::kStatusSynced}};
}

DbResult<int> BillDao::deleteSyncedData(const QString& userId) const
{
    return BillBulkDeletion(syncedDataSelection(userId)).runToEnd();
}

DbResult<int> BillDao::deleteWrongDeletedImportBills(QSqlDatabase& db, const QString& userId)
{
    // Works on the connection passed in and not on connection(), because the database is still
    // being opened when this runs. Both conditions count: a row with packid 0 stays whatever its
    // status.
    QSqlQuery q(db);
    const DbResult<void> ran =
        exec(q, QStringLiteral("DELETE from user_bill WHERE userid=? AND status>? and packid>0"),
             {userArg(userId), 10086});
    if (!ran)
        return DbError{ran.error()};
    return q.numRowsAffected();
}

} // namespace zv
