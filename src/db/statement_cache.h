#pragma once

#include "db/db_result.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

namespace zv {

/// Prepared statements of one connection, kept by their SQL text, so that a
/// list read again (the month list on every visit) skips SQLite's parsing
/// and planning.
///
/// A statement serves one reader at a time: taking it removes it from the
/// cache, and the Lease gives it back, finished, when it goes out of scope.
/// Whoever asks for a text while its statement is leased gets one of its
/// own. Kept statements serve only the schema version they were prepared
/// under. The owner clears the cache before it closes the connection; a
/// lease that outlives the cache simply drops its statement.
class StatementCache final
{
public:
    class Lease final
    {
    public:
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        QSqlQuery& query() { return *m_query; }

    private:
        friend class StatementCache;
        struct Entries;
        Lease(std::weak_ptr<Entries> cache, QString sql, QSqlQuery query, qint64 version);

        std::weak_ptr<Entries> m_cache;
        QString m_sql;
        std::unique_ptr<QSqlQuery> m_query;
        qint64 m_version = -1;
    };

    /// At most `capacity` statements are kept; the least recently used goes first.
    explicit StatementCache(qsizetype capacity = 64);

    /// A forward-only query prepared for the SQL on the connection and run
    /// with the values bound, before its first row.
    DbResult<Lease> run(const QSqlDatabase& db, const QString& sql, const QVariantList& args);
    /// Drops every kept statement.
    void clear();
    /// The number of statements kept (not leased).
    qsizetype size() const;

private:
    DbResult<qint64> schemaVersion(const QSqlDatabase& db);

    std::shared_ptr<Lease::Entries> m_entries;
};

} // namespace zv
