#pragma once

#include "db/db_result.h"
#include "db/sql_statement.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

namespace zv {

/// Prepared statements of one connection, kept by their SQL text, so that a
/// list read again (the month list on every visit) skips SQLite's parsing
/// and planning.
///
/// Statements go straight to SQLite on the connection's own handle
/// (SqliteStatement) when SqliteHandle allows it, else through the QtSql
/// driver (QueryStatement); both read alike.
///
/// A statement serves one reader at a time: taking it removes it from the
/// cache, and the Lease gives it back, finished, when it goes out of scope.
/// Whoever asks for a text while its statement is leased gets one of its
/// own. The owner clears the cache before it closes the connection; a lease
/// that outlives the cache simply drops its statement.
class StatementCache final
{
    struct Entries;

public:
    class Lease final
    {
    public:
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        /// The statement, run and before its first row.
        SqlStatement& rows() { return *m_statement; }

    private:
        friend class StatementCache;
        Lease(std::weak_ptr<Entries> cache, QString sql, std::unique_ptr<SqlStatement> statement,
              qint64 generation);

        std::weak_ptr<Entries> m_cache;
        QString m_sql;
        std::unique_ptr<SqlStatement> m_statement;
        qint64 m_generation = -1;
    };

    /// At most `capacity` statements are kept; the least recently used goes first.
    explicit StatementCache(qsizetype capacity = 64);

    /// The statement prepared for the SQL on the connection and run with the
    /// values bound, before its first row.
    DbResult<Lease> run(const QSqlDatabase& db, const QString& sql, const QVariantList& args);
    /// Drops every kept statement.
    void clear();
    /// The number of statements kept (not leased).
    qsizetype size() const;

    /// Whether statements may go straight to SQLite (the default); false
    /// sends them all through the QtSql driver. Changing it drops the kept ones.
    void setDirect(bool allowed);
    /// Whether statements on the connection last run go straight to SQLite.
    bool ranDirect() const;

    /// What readings kept between listings are checked against (KeptCategories):
    /// it moves on with every change of the database made through this
    /// connection, every transaction committed by another one (noticed at
    /// this connection's next read) and every new connection.
    struct ContentStamp
    {
        qint64 connection = 0;
        unsigned int dataVersion = 0;
        qint64 changes = 0;
        bool operator==(const ContentStamp&) const = default;
    };
    /// The stamp of the connection last run, when its statements go straight
    /// to SQLite and no transaction is open on it (uncommitted rows may still
    /// be rolled back without moving the stamp); empty otherwise.
    std::optional<ContentStamp> contentStamp() const;
    /// The same stamp inside a transaction of the connection, for a
    /// transaction that has read but not yet written (WriteRecorder); empty
    /// when its statements do not go straight to SQLite.
    std::optional<ContentStamp> contentStampWithin() const;
    /// The SQLite handle the statements go to straight; nullptr otherwise.
    sqlite3* directHandle() const;

private:
    DbResult<qint64> schemaVersion(const QSqlDatabase& db);
    /// Drops the kept statements when the connection, or for the QtSql
    /// driver the schema, is no longer the one they were prepared for.
    DbResult<void> follow(const QSqlDatabase& db);

    std::shared_ptr<Entries> m_entries;
};

} // namespace zv
