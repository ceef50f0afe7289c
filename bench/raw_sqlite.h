#pragma once

#include <sqlite3.h>

#include <QList>
#include <QString>
#include <QVariantList>

#include <cstdint>

namespace zv::bench {

/// The floor of every benchmark: the same SQL through the sqlite3 C API on
/// the same file, reading every column of every row into plain values.
class RawSqlite final
{
public:
    explicit RawSqlite(const QString& path);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    /// Runs the statement with bound values and reads every column of every
    /// row (numbers read as numbers, texts copied); the number of rows, -1 on error.
    int readAll(const char* sql, const QVariantList& args) const;
    /// Runs a statement without rows; false on error.
    bool exec(const char* sql, const QVariantList& args = {}) const;
    /// Runs a statement with one mark once for each key, all in one
    /// transaction; false on error.
    bool execPerKey(const char* sql, const QList<qint64>& keys) const;
    /// A statement prepared once and run many times.
    sqlite3_stmt* prepare(const char* sql) const;
    static void bind(sqlite3_stmt* stmt, const QVariantList& args);
    /// Steps through the rows, reading every column; the row count.
    static int drain(sqlite3_stmt* stmt);

private:
    sqlite3* m_db = nullptr;
};

} // namespace zv::bench
