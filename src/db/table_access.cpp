/*
 * Builds and runs the SQL for one table's rows from column names, conditions and bound values.
 * Listings go through select, which checks conditions, order and columns before it fetches the
 * connection; readRows then turns the leased statement into maps. Bulk saves run inside
 * inTransaction and draw multi-row statements from the connection's statement cache, while
 * single-row writes and deletes prepare a query of their own. Placeholders are positional, so each
 * method has to append its values in the order in which its SQL text places the marks.
 */
#include "db/table_access.h"

#include "db/db_log.h"
#include "db/db_provider.h"
#include "db/db_schema.h"
#include "db/db_transaction.h"
#include "db/query_statement.h"
#include "db/sql_guard.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace zv {

namespace {

const QString kBillTable = QStringLiteral("user_bill");

TableDef tableNamed(const QString& name)
{
    // The assertion stops only builds that have assertions enabled; elsewhere an unknown name goes
    // on with a definition made from the name alone.
    const TableDef* def = DbSchema::table(name);
    Q_ASSERT_X(def, "TableAccess", "unknown table");
    return def ? *def : TableDef{name, {}};
}

} // namespace

TableAccess::TableAccess(const QString& tableName, const QString& pkName)
    : m_table(tableNamed(tableName)), m_pkName(pkName)
{
}

DbResult<QSqlDatabase> TableAccess::connection()
{
    return DBProvider::db().database();
}

QString TableAccess::idListArg(const QList<qint64>& ids)
{
    QString text(1, QLatin1Char('['));
    // Room for 19 digits and a comma per id plus the two brackets. It is only a reservation, so a
    // longer negative id still fits. The ids 3 and 7 give [3,7], and no ids give [].
    text.reserve(ids.size() * 20 + 2);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(ids.at(i));
    }
    return text + QLatin1Char(']');
}

DbResult<StatementCache::Lease> TableAccess::runKept(const QString& sql, const QVariantList& args)
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    return DBProvider::db().statements().run(db.value(), sql, args);
}

DbResult<void> TableAccess::inTransaction(const std::function<DbResult<void>(const QSqlDatabase& db)>& work)
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    DbTransaction tx(db.value());
    if (!tx.isActive())
        return tx.begun();
    // There is no explicit rollback on failure: returning without commit leaves the undoing to tx
    // as it goes out of scope.
    const DbResult<void> done = work(db.value());
    if (!done)
        return done;
    return tx.commit();
}

// Adds the quotes and nothing else, so the callers here pass names that checkColumns has already
// accepted.
QString TableAccess::quoted(const QString& column)
{
    return QLatin1Char('"') + column + QLatin1Char('"');
}

DbResult<void> TableAccess::exec(QSqlQuery& query, const QString& sql, const QVariantList& args)
{
    if (!query.prepare(sql))
        return DbError{query.lastError().text() + QStringLiteral(" in: ") + sql};
    // Values are bound by position, the first to the first mark. The caller keeps the query, so it
    // can still ask it for the affected rows or the last row id afterwards.
    for (const QVariant& v : args)
        query.addBindValue(v);
    if (!query.exec()) {
        // A failed prepare has returned by now, so noteError hears only of errors from running a
        // statement.
        DBProvider::noteError(query.lastError());
        return DbError{query.lastError().text() + QStringLiteral(" in: ") + sql};
    }
    return {};
}

// Values are taken by position, so names must be in the column order of the result. Should two
// columns share a name, the later one overwrites the earlier in the map.
QVariantMap TableAccess::currentRow(const RowSource& rows, const QStringList& names)
{
    QVariantMap row;
    for (int i = 0; i < names.size(); ++i) {
        const QVariant v = rows.value(i);
        row.insert(names.at(i), v.isNull() ? QVariant::fromValue(nullptr) : v);
    }
    return row;
}

DbResult<QList<QVariantMap>> TableAccess::readRows(RowSource& rows)
{
    QList<QVariantMap> out;
    QStringList names;
    while (rows.next()) {
        // Read once per result: the names cost more than a row.
        if (names.isEmpty())
            names = rows.columnNames();
        out << currentRow(rows, names);
    }
    // The loop ends on a failure as well as after the last row; the error text tells the two
    // apart, and the rows gathered so far are then discarded.
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    return out;
}

DbResult<QList<QVariantMap>> TableAccess::queryRows(const QSqlDatabase& db, const QString& sql,
                                                    const QVariantList& args)
{
    QSqlQuery q(db);
    // Has to be set before the query runs. It spares the driver from keeping rows already passed,
    // which readRows never goes back to.
    q.setForwardOnly(true);
    const DbResult<void> ran = exec(q, sql, args);
    if (!ran)
        return DbError{ran.error()};
    QueryStatement rows(std::move(q), sql);
    return readRows(rows);
}

DbResult<void> TableAccess::checkColumns(const QStringList& columns) const
{
    for (const QString& c : columns) {
        if (!m_table.hasColumn(c))
            return DbError{QStringLiteral("%1 is not a column of %2").arg(c, m_table.name)};
    }
    return {};
}

// With whereEquals, the entries "a" and "b>" become " a=? AND b>=? ", so the operator suffix
// merges with the appended equals sign. Otherwise the entries are joined as they stand and bring
// their own marks. The first refused entry ends the call, and no partial text is returned.
DbResult<QString> TableAccess::generateWhereAndSQL(const QStringList& wheres, bool whereEquals) const
{
    QString sql;
    for (qsizetype i = 0; i < wheres.size(); ++i) {
        const QString& entry = wheres.at(i);
        const bool safe = whereEquals ? SqlGuard::isColumnWithOperator(entry, m_table)
                                      : SqlGuard::isSafeCondition(entry, m_table);
        if (!safe)
            return DbError{QStringLiteral("condition '%1' refused for %2").arg(entry, m_table.name)};
        sql += i == 0 ? QStringLiteral(" ") : QStringLiteral("AND ");
        sql += entry;
        sql += whereEquals ? QStringLiteral("=? ") : QStringLiteral(" ");
    }
    return sql;
}

DbResult<QString> TableAccess::buildOrderSQL(const QList<OrderByCol>& orderCols) const
{
    QString sql;
    // Each column brings its own leading blank, and a comma follows all but the last, so the
    // result can be appended directly after ORDER BY.
    for (qsizetype i = 0; i < orderCols.size(); ++i) {
        const OrderByCol& col = orderCols.at(i);
        if (!m_table.hasColumn(col.column))
            return DbError{QStringLiteral("order column '%1' refused for %2").arg(col.column, m_table.name)};
        sql += QLatin1Char(' ') + col.toString();
        if (i + 1 < orderCols.size())
            sql += QLatin1Char(',');
    }
    return sql;
}

DbResult<StatementCache::Lease> TableAccess::select(const QStringList& wheres, const QVariantList& whereArgs,
                                                    const ListOptions& options) const
{
    const DbResult<QString> where = generateWhereAndSQL(wheres, options.whereEquals);
    if (!where)
        return DbError{where.error()};
    const DbResult<QString> order = buildOrderSQL(options.orderCols);
    if (!order)
        return DbError{order.error()};
    const DbResult<void> cols = checkColumns(options.columns);
    if (!cols)
        return DbError{cols.error()};
    qCDebug(lcDb).noquote() << "====listAll  " << m_table.name << " where=" << wheres
                            << "  args=" << whereArgs << " orderSQL=" << order.value();

    QStringList select;
    for (const QString& c : options.columns)
        select << quoted(c);
    QString sql =
        QStringLiteral("SELECT %1 FROM %2")
            .arg(select.isEmpty() ? QStringLiteral("*") : select.join(QStringLiteral(", ")), m_table.name);
    // The condition text starts with a blank of its own, so the keyword carries none after it; the
    // order text below works the same way.
    if (!where.value().isEmpty())
        sql += QStringLiteral(" WHERE") + where.value();
    if (!order.value().isEmpty())
        sql += QStringLiteral(" ORDER BY") + order.value();
    QVariantList args = whereArgs;
    // The limit is bound rather than written into the text, so listings that differ only in their
    // limit share one prepared statement. Its mark is the last in the text, hence its value goes
    // after whereArgs. A limit of 0 is sent too and gives no rows.
    if (options.limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        args << options.limit;
    }
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    return DBProvider::db().statements().run(db.value(), sql, args);
}

DbResult<QList<QVariantMap>> TableAccess::listAllRaw(const QStringList& wheres, const QVariantList& whereArgs,
                                                     const ListOptions& options) const
{
    // The lease has to live until readRows has copied the rows; it gives the statement back when
    // this method returns.
    DbResult<StatementCache::Lease> q = select(wheres, whereArgs, options);
    if (!q)
        return DbError{q.error()};
    return readRows(q.value().rows());
}

// A count of 3 with the key id gives "id IN (?,?,?)". This is a complete condition, so it belongs
// in a listing with whereEquals set to false.
QString TableAccess::keyInCondition(qsizetype count) const
{
    QString marks;
    marks.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return m_pkName + QStringLiteral(" IN (") + marks + QLatin1Char(')');
}

QList<QVariantList> TableAccess::keyChunks(const QList<qint64>& ids)
{
    QList<QVariantList> chunks;
    QSet<qint64> seen;
    for (qint64 id : ids) {
        // The first appearance of an id decides its place; later ones are skipped before they can
        // take up room in a run.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (chunks.isEmpty() || chunks.last().size() >= kKeysPerStatement)
            chunks.append(QVariantList());
        chunks.last() << id;
    }
    for (QVariantList& chunk : chunks) {
        // The widths are 8, 32, 128 and 512. For example, 600 distinct ids make one full run of
        // 512 and one of 88, which is padded to 128. The steps land exactly on kKeysPerStatement
        // as it stands; the min below keeps the cap if that constant becomes a number they miss.
        qsizetype width = 8;
        while (width < chunk.size())
            width *= 4;
        while (chunk.size() < std::min(width, kKeysPerStatement))
            chunk << QVariant();
    }
    return chunks;
}

DbResult<std::optional<QVariantMap>> TableAccess::findItemById(const QVariant& id) const
{
    // A comparison with NULL matches no row, so the answer is known without a query. As with a key
    // that is not found, this is a success holding an empty optional, not an error.
    if (id.isNull())
        return std::optional<QVariantMap>();
    const DbResult<QList<QVariantMap>> rows = listAllRaw({m_pkName}, {id}, ListOptions{{}, 1, true, {}});
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return std::optional<QVariantMap>();
    return std::optional<QVariantMap>(rows.value().first());
}

namespace {

/// INSERT OR REPLACE statement for the columns of a row, `rows` rows of values at once.
QString insertSql(const QString& table, const QStringList& columns, qsizetype rows = 1)
{
    QStringList names;
    QStringList marks;
    for (const QString& c : columns) {
        names << TableAccess::quoted(c);
        marks << QStringLiteral("?");
    }
    // Columns a and b with two rows give "VALUES (?, ?),(?, ?)". The values are therefore bound
    // row by row, each row in the order of the columns.
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QString values = row;
    values.reserve(rows * (row.size() + 1));
    for (qsizetype i = 1; i < rows; ++i)
        values += QLatin1Char(',') + row;
    return QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES %3")
        .arg(table, names.join(QStringLiteral(", ")), values);
}

} // namespace

DbResult<bool> TableAccess::insertOrReplaceRow(const QVariantMap& row) const
{
    if (row.isEmpty())
        return false;
    const DbResult<void> cols = checkColumns(row.keys());
    if (!cols)
        return DbError{cols.error()};
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    // A QVariantMap gives both its keys and its values in key order, which is what pairs each
    // value with its column.
    const DbResult<void> ran = exec(q, insertSql(m_table.name, row.keys()), row.values());
    if (!ran)
        return DbError{ran.error()};
    // When the driver reports no row id, the statement has still run without error and counts as
    // written.
    return q.lastInsertId().isValid() ? q.lastInsertId().toLongLong() >= 0 : true;
}

DbResult<void> TableAccess::saveAllRows(const QList<QVariantMap>& rows, bool clearAllAtFirst) const
{
    // An empty list with clearAllAtFirst still goes on, and simply empties the table.
    if (rows.isEmpty() && !clearAllAtFirst)
        return {};
    // All rows are checked before the transaction starts, so an unknown column in the last row
    // fails the save before anything is deleted or written.
    for (const QVariantMap& row : rows) {
        const DbResult<void> cols = checkColumns(row.keys());
        if (!cols)
            return cols;
    }
    return inTransaction([&](const QSqlDatabase& db) -> DbResult<void> {
        QSqlQuery q(db);
        if (clearAllAtFirst) {
            const DbResult<void> cleared = exec(q, QStringLiteral("DELETE FROM ") + m_table.name, {});
            if (!cleared)
                return cleared;
        }
        // Rows of one record type share their keys, so they go in runs of many
        // rows per statement. One statement per row cost the bill table most
        // of its write: SQLite opens a savepoint for each statement (the
        // table's triggers write other tables), and the word index writes
        // out what it holds at every savepoint, a piece per bill. The
        // statements are kept prepared (a long one takes a while to parse),
        // in three lengths only, so the few kept serve every save.
        qsizetype at = 0;
        while (at < rows.size()) {
            // An empty row has no columns to insert; skipping it also keeps the division by
            // keys.size() below away from zero.
            if (rows.at(at).isEmpty()) {
                ++at;
                continue;
            }
            const QStringList keys = rows.at(at).keys();
            // With 12 columns the bound would allow 2500 rows, so the cap of 100 holds; with 400
            // columns it is 75. The lower limit of 1 keeps the loop moving even for a row wider
            // than the bound.
            const qsizetype most = std::clamp<qsizetype>(kBoundValuesPerStatement / keys.size(), 1, kRowsPerStatement);
            // Counts the rows from here on that have the same columns, up to most. The sizes are
            // compared first because building a key list for each row costs more.
            qsizetype alike = 1;
            while (alike < most && at + alike < rows.size() && rows.at(at + alike).size() == keys.size() &&
                   rows.at(at + alike).keys() == keys)
                ++alike;
            // The run is counted anew on each pass, so a long one is used up in falling lengths:
            // 237 rows alike with 12 columns go as two statements of 100, three of 10 and seven of
            // 1.
            const qsizetype count = alike == most ? most : (alike >= kRowsPerShortStatement ? kRowsPerShortStatement : 1);
            QVariantList args;
            args.reserve(count * keys.size());
            // Iterating a map visits its values in key order, the order of the columns in the
            // statement.
            for (qsizetype i = at; i < at + count; ++i) {
                for (const QVariant& v : rows.at(i))
                    args << v;
            }
            // The lease ends with each pass of the loop, which puts the statement back in the
            // cache before the next pass may ask for the same text.
            const DbResult<StatementCache::Lease> ran =
                DBProvider::db().statements().run(db, insertSql(m_table.name, keys, count), args);
            // The error leaves the transaction uncommitted, so earlier statements of this save and
            // the initial DELETE are undone with it.
            if (!ran)
                return DbError{QStringLiteral("saving to %1 failed: %2").arg(m_table.name, ran.error())};
            at += count;
        }
        return {};
    });
}

DbResult<void> TableAccess::saveAllValues(const QStringList& columns, const QList<QVariantList>& rows,
                                          qsizetype longest) const
{
    if (rows.isEmpty() || columns.isEmpty())
        return {};
    const DbResult<void> cols = checkColumns(columns);
    if (!cols)
        return cols;
    // The rows are flattened into one list of values below, so a row that is too short or too long
    // would shift the values of every row after it in the statement.
    for (const QVariantList& row : rows) {
        if (row.size() != columns.size())
            return DbError{QStringLiteral("a row of %1 has %2 values for %3 columns")
                               .arg(m_table.name)
                               .arg(row.size())
                               .arg(columns.size())};
    }
    return inTransaction([&](const QSqlDatabase& db) -> DbResult<void> {
        // The statements of saveAllRows for a run of rows alike, after the
        // longer ones asked for.
        const qsizetype bound = std::max<qsizetype>(kBoundValuesPerStatement / columns.size(), 1);
        const qsizetype most = std::min(bound, kRowsPerStatement);
        // Asking for fewer than most has no effect, and asking for more than bound is cut down to
        // it. With 12 columns, most is 100 and bound is 2500, so a longest of 50 becomes 100 and
        // one of 9999 becomes 2500.
        const qsizetype first = std::clamp<qsizetype>(longest, most, bound);
        qsizetype at = 0;
        while (at < rows.size()) {
            const qsizetype left = rows.size() - at;
            // The longest length that still fits is taken. With 12 columns and a longest of 1000,
            // 2350 rows go as two statements of 1000, three of 100 and five of 10. The short
            // length is tested after most, so it is reached only when most is larger and cannot
            // exceed the bound for very wide rows.
            const qsizetype count = left >= first ? first
                                    : left >= most ? most
                                    : left >= kRowsPerShortStatement ? kRowsPerShortStatement
                                                                     : 1;
            QVariantList args;
            args.reserve(count * columns.size());
            // Streaming one list into another appends its elements, so args stays a flat list of
            // values.
            for (qsizetype i = at; i < at + count; ++i)
                args << rows.at(i);
            const DbResult<StatementCache::Lease> ran =
                DBProvider::db().statements().run(db, insertSql(m_table.name, columns, count), args);
            if (!ran)
                return DbError{QStringLiteral("saving to %1 failed: %2").arg(m_table.name, ran.error())};
            at += count;
        }
        return {};
    });
}

DbResult<int> TableAccess::deleteAll(const QStringList& wheres, const QVariantList& whereArgs,
                                     bool whereEquals) const
{
    const DbResult<QString> where = generateWhereAndSQL(wheres, whereEquals);
    if (!where)
        return DbError{where.error()};
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    QString sql = QStringLiteral("DELETE FROM ") + m_table.name;
    if (!where.value().isEmpty())
        sql += QStringLiteral(" WHERE") + where.value();
    QSqlQuery q(db.value());
    const DbResult<void> ran = exec(q, sql, whereArgs);
    if (!ran)
        return DbError{ran.error()};
    // SQLite counts the rows this statement removed itself, not those its triggers changed.
    return q.numRowsAffected();
}

DbResult<bool> TableAccess::deleteById(const QVariant& id) const
{
    // A null id is bound as NULL, which equals nothing, so the result is false and no row goes.
    const DbResult<int> n = deleteAll({m_pkName}, {id});
    if (!n)
        return DbError{n.error()};
    return n.value() > 0;
}

QString TableAccess::withoutControls(const QString& keyword)
{
    // Control characters never stand in a remark or a name typed by a user;
    // a NUL would end the pattern SQLite sees and match every row.
    QString out;
    out.reserve(keyword.size());
    for (QChar c : keyword) {
        // Tabs and line breaks are in this category as well. They are dropped without a blank in
        // their place, so two words parted only by a tab run together.
        if (c.category() != QChar::Other_Control)
            out.append(c);
    }
    return out;
}

// The keyword a/b% becomes a//b/%. One made up only of control characters comes back as a null
// string, and the surrounding % of a pattern is left for the caller to add.
QString TableAccess::escapeKeyword(const QString& keyword)
{
    QString out = withoutControls(keyword);
    if (out.isEmpty())
        return QString();
    // "/" first, so the slashes added for the other characters are not doubled.
    for (QChar c : QStringLiteral("/'%&_()[]"))
        out.replace(c, QStringLiteral("/") + c);
    return out;
}

DbResult<bool> TableAccess::deleteByIds(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return false;
    const DbResult<void> done = inTransaction([&](const QSqlDatabase& db) -> DbResult<void> {
        QSqlQuery q(db);
        // Prepared once and run for each id; QSqlQuery starts again at the first mark after each
        // run, so one addBindValue per pass is enough.
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kBillTable);
        if (!q.prepare(sql))
            return DbError{q.lastError().text()};
        for (qint64 id : ids) {
            q.addBindValue(id);
            if (!q.exec())
                qCWarning(lcDb).noquote() << "delete of bill" << id << "failed:" << q.lastError().text();
        }
        return {};
    });
    if (!done)
        return DbError{done.error()};
    // True says that the transaction was committed, not that a row was found for each id.
    return true;
}

DbResult<bool> TableAccess::updateFields(qint64 id, const QVariantMap& values)
{
    const DbResult<int> n = updateFieldsBy({QStringLiteral("id")}, {id}, values);
    if (!n)
        return DbError{n.error()};
    return n.value() > 0;
}

DbResult<int> TableAccess::updateFieldsBy(const QStringList& wheres, const QVariantList& whereArgs,
                                          const QVariantMap& values)
{
    // Without values the SET list would be empty, which is not valid SQL.
    if (values.isEmpty())
        return 0;
    // The method is static, so it makes an accessor for the bill table just to check names and
    // conditions against that table's columns.
    const TableAccess bills(kBillTable);
    const DbResult<void> cols = bills.checkColumns(values.keys());
    if (!cols)
        return DbError{cols.error()};
    const DbResult<QString> where = bills.generateWhereAndSQL(wheres, true);
    if (!where)
        return DbError{where.error()};
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << quoted(it.key()) + QStringLiteral(" = ?");
    // With OR REPLACE, a row whose unique key clashes with the new values is deleted instead of
    // making the update fail. Without conditions the statement applies to the whole table.
    QString sql =
        QStringLiteral("UPDATE OR REPLACE %1 SET %2").arg(kBillTable, sets.join(QStringLiteral(", ")));
    if (!where.value().isEmpty())
        sql += QStringLiteral(" WHERE") + where.value();
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    QSqlQuery q(db.value());
    // The SET marks stand before those of WHERE, so the new values are bound first. Both the loop
    // above and values() follow key order: setting a and b where id matches binds a, b, then the
    // id.
    const DbResult<void> ran = exec(q, sql, QVariantList(values.values()) + whereArgs);
    if (!ran)
        return DbError{ran.error()};
    return q.numRowsAffected();
}

} // namespace zv
