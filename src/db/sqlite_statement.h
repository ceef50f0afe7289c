#pragma once

#include "db/sql_statement.h"

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace zv {

/// A statement run straight through the SQLite C API on the connection's
/// own handle (see SqliteHandle). Long lists are read this way: the QtSql
/// driver turns every value of every row into a QVariant first, which costs
/// more than SQLite's own work.
///
/// Values are bound as the QtSql driver binds them, and value() gives what
/// the driver gives, so a reading through either way is the same. Unlike the
/// driver's row buffer, the columns are taken from the statement as it runs:
/// SQLite prepares a statement again after a change of the schema, and the
/// readers find their columns by name on every run.
class SqliteStatement final : public SqlStatement
{
public:
    static DbResult<std::unique_ptr<SqliteStatement>> prepare(sqlite3* db, const QString& sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    DbResult<void> run(const QVariantList& args) override;
    void finish() override;

    bool next() override;
    QString error() const override { return m_error; }
    QStringList columnNames() const override;
    int columnCount() const override;
    Kind kind(int c) const override;
    qint64 integer(int c) const override;
    double real(int c) const override;
    QString text(int c) const override;
    QByteArray utf8(int c) const override;
    QByteArrayView utf8View(int c) const override;
    QByteArrayView blobView(int c) const override;
    QVariant value(int c) const override;

    /// SQLite's own value of column c of the current row (valid until the
    /// next step; null outside the row), for a reader of every column that
    /// reads it straight through the C API.
    sqlite3_value* rawValue(int c) const { return at(c); }

private:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, QString sql);
    /// The connection's last error, worded with the SQL.
    QString failure(const QString& what) const;
    DbResult<void> bind(const QVariantList& args);
    /// Starts the row the statement stands on (its values found as read).
    void takeRow();
    /// The value of column c of the current row; null outside the row.
    sqlite3_value* at(int c) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_error;
    /// run() steps to the first row, so that a statement that fails says so
    /// at once; next() then hands out that row first.
    bool m_rowWaiting = false;
    bool m_done = true;
    /// The current row's values found so far (SQLite's own, valid until
    /// the next step); null where not read yet.
    mutable std::vector<sqlite3_value*> m_row;
};

} // namespace zv
