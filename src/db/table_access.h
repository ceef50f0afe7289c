#pragma once

#include "db/db_result.h"
#include "db/order_by_col.h"
#include "db/row_source.h"
#include "db/statement_cache.h"
#include "db/table_def.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zv {

/// Options of a listing query.
struct ListOptions
{
    QList<OrderByCol> orderCols;
    /// At most this many rows; negative for no limit.
    int limit = -1;
    /// Each where entry is a column name (with an optional "!", "<" or ">"
    /// suffix) to which "=?" is appended; false: each entry is a complete condition.
    bool whereEquals = true;
    /// The columns to read; empty for all.
    QStringList columns;
};

/// The row-level operations that every data-access object shares: listing by
/// conditions with order and limit, find and delete by primary key, insert or
/// replace, saving many rows in one transaction, deleting by conditions, and
/// the bill-table helpers. Works on the connection of DBProvider::db().
///
/// Every value is bound. Column names reach SQL text only after they are
/// checked against the table's own column list; a name that is not a column
/// fails the call with an error and runs nothing.
class TableAccess
{
public:
    explicit TableAccess(const QString& tableName, const QString& pkName = QStringLiteral("id"));
    virtual ~TableAccess() = default;

    const QString& getTableName() const { return m_table.name; }
    const QString& getPKName() const { return m_pkName; }
    const TableDef& tableDef() const { return m_table; }

    DbResult<QList<QVariantMap>> listAllRaw(const QStringList& wheres = {},
                                            const QVariantList& whereArgs = {},
                                            const ListOptions& options = {}) const;
    /// Runs the SELECT of a listing with a prepared statement kept for the
    /// connection (StatementCache) and hands out the query before its first
    /// row (forward only), for readers that take the columns straight from it.
    DbResult<StatementCache::Lease> select(const QStringList& wheres, const QVariantList& whereArgs,
                                           const ListOptions& options) const;
    /// "pk IN (?,?,...)" with that many marks.
    QString keyInCondition(qsizetype count) const;
    /// The keys, duplicates dropped, in runs of at most kKeysPerStatement,
    /// which keeps every statement under SQLite's limit of bound values. Each
    /// run is padded with NULL (which matches no key) to one of a few
    /// lengths, so that the statements repeat and their prepared forms serve
    /// again.
    static QList<QVariantList> keyChunks(const QList<qint64>& ids);
    static constexpr qsizetype kKeysPerStatement = 512;
    /// The condition text, framed by one blank on each side; empty for no entries.
    DbResult<QString> generateWhereAndSQL(const QStringList& wheres, bool whereEquals = true) const;
    /// The order text after one leading blank; empty for no columns.
    DbResult<QString> buildOrderSQL(const QList<OrderByCol>& orderCols) const;

    DbResult<std::optional<QVariantMap>> findItemById(const QVariant& id) const;
    /// False when nothing was written.
    DbResult<bool> insertOrReplaceRow(const QVariantMap& row) const;
    /// Writes every row with insert-or-replace in one transaction; with
    /// clearAllAtFirst the table is emptied in the same transaction, so a
    /// failed save never leaves it empty. Consecutive rows with the same
    /// columns share a statement of kRowsPerStatement rows (fewer when they
    /// would bind more than kBoundValuesPerStatement values), then of
    /// kRowsPerShortStatement, then of one, each kept in the connection's
    /// statement cache; a later row with an earlier row's key replaces it, as
    /// it would in a statement of its own.
    DbResult<void> saveAllRows(const QList<QVariantMap>& rows, bool clearAllAtFirst = false) const;
    /// As saveAllRows for rows that all have `columns`, given as their values
    /// in that order (the same statements as rows with those keys), with
    /// statements of up to `longest` rows before those of kRowsPerStatement.
    DbResult<void> saveAllValues(const QStringList& columns, const QList<QVariantList>& rows,
                                 qsizetype longest = kRowsPerStatement) const;
    static constexpr qsizetype kRowsPerStatement = 100;
    /// The length of the statements that take what is left of a run.
    static constexpr qsizetype kRowsPerShortStatement = 10;
    /// Under SQLite's limit of bound values per statement (32766).
    static constexpr qsizetype kBoundValuesPerStatement = 30000;
    /// The number of rows deleted; every row when there is no condition.
    DbResult<int> deleteAll(const QStringList& wheres = {}, const QVariantList& whereArgs = {},
                            bool whereEquals = true) const;
    /// True when at least one row went.
    DbResult<bool> deleteById(const QVariant& id) const;

    /// The keyword made literal for a LIKE pattern declared with ESCAPE '/',
    /// without its control characters (NUL among them).
    static QString escapeKeyword(const QString& keyword);
    /// The keyword without control characters (what escapeKeyword escapes).
    static QString withoutControls(const QString& keyword);

    // Helpers of the bill table: they always address user_bill and its id.
    /// Deletes each id in one transaction, going on past a failing delete;
    /// false for an empty list (nothing runs).
    static DbResult<bool> deleteByIds(const QList<qint64>& ids);
    /// Sets the given columns of the bill row with that id; true when a row changed.
    static DbResult<bool> updateFields(qint64 id, const QVariantMap& values);
    /// Sets the given columns of every bill row where each listed column
    /// equals its argument; the number of rows changed.
    static DbResult<int> updateFieldsBy(const QStringList& wheres, const QVariantList& whereArgs,
                                        const QVariantMap& values);

    /// The open connection of the process.
    static DbResult<QSqlDatabase> connection();
    /// The ids as one JSON array, for a value bound to
    /// "IN (SELECT value FROM json_each(?))": any number of ids in one
    /// statement of one text.
    static QString idListArg(const QList<qint64>& ids);
    /// The statement of the process's connection, kept in its statement
    /// cache, run with the values bound, before its first row.
    static DbResult<StatementCache::Lease> runKept(const QString& sql, const QVariantList& args);
    /// Runs the work in one transaction on the connection: committed when
    /// the work succeeds, rolled back when it fails or cannot begin.
    static DbResult<void> inTransaction(const std::function<DbResult<void>(const QSqlDatabase& db)>& work);
    /// Prepares and runs a statement with bound values.
    static DbResult<void> exec(QSqlQuery& query, const QString& sql, const QVariantList& args);
    /// Runs a statement with bound values and reads every row it gives.
    static DbResult<QList<QVariantMap>> queryRows(const QSqlDatabase& db, const QString& sql,
                                                  const QVariantList& args);
    /// Reads the remaining rows; SQL NULL becomes a null QVariant of
    /// std::nullptr_t. A failure part-way is an error, never a shorter list.
    static DbResult<QList<QVariantMap>> readRows(RowSource& rows);
    /// The current row as readRows gives it, for columns of those names.
    static QVariantMap currentRow(const RowSource& rows, const QStringList& names);
    /// A user id as a bound value: nobody signed in is the empty text, never NULL.
    static QVariant userArg(const QString& userId)
    {
        return userId.isNull() ? QVariant(QStringLiteral("")) : userId;
    }
    /// A column name quoted for SQL text.
    static QString quoted(const QString& column);

protected:
    /// Checks every key of a row (or of set values) against the columns.
    DbResult<void> checkColumns(const QStringList& columns) const;

private:
    TableDef m_table;
    QString m_pkName;
};

} // namespace zv
