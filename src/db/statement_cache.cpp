#include "db/statement_cache.h"

#include <QSqlError>

#include <optional>

namespace zv {

struct StatementCache::Lease::Entries
{
    qsizetype capacity = 0;
    QHash<QString, QSqlQuery> queries;
    /// Least recently given back first.
    QList<QString> order;
    /// Reads the schema cookie, which every change of a table or index moves on.
    std::unique_ptr<QSqlQuery> versionQuery;
    /// The schema version the kept statements were prepared under.
    qint64 version = -1;

    void drop()
    {
        queries.clear();
        order.clear();
    }

    void keep(const QString& sql, QSqlQuery query, qint64 preparedUnder)
    {
        if (capacity <= 0 || preparedUnder != version || queries.contains(sql))
            return;
        if (queries.size() >= capacity)
            queries.remove(order.takeFirst());
        queries.insert(sql, std::move(query));
        order << sql;
    }
};

StatementCache::Lease::Lease(std::weak_ptr<Entries> cache, QString sql, QSqlQuery query, qint64 version)
    : m_cache(std::move(cache)), m_sql(std::move(sql)),
      m_query(std::make_unique<QSqlQuery>(std::move(query))), m_version(version)
{
}

StatementCache::Lease::~Lease()
{
    if (!m_query)
        return;
    // Finished, a statement holds no read lock and keeps its prepared form.
    m_query->finish();
    if (const std::shared_ptr<Entries> cache = m_cache.lock())
        cache->keep(m_sql, std::move(*m_query), m_version);
}

StatementCache::StatementCache(qsizetype capacity) : m_entries(std::make_shared<Lease::Entries>())
{
    m_entries->capacity = capacity;
}

DbResult<qint64> StatementCache::schemaVersion(const QSqlDatabase& db)
{
    if (!m_entries->versionQuery) {
        m_entries->versionQuery = std::make_unique<QSqlQuery>(db);
        m_entries->versionQuery->setForwardOnly(true);
        if (!m_entries->versionQuery->prepare(QStringLiteral("PRAGMA schema_version"))) {
            const QString why = m_entries->versionQuery->lastError().text();
            m_entries->versionQuery.reset();
            return DbError{QStringLiteral("cannot read the schema version: ") + why};
        }
    }
    QSqlQuery& q = *m_entries->versionQuery;
    if (!q.exec() || !q.next())
        return DbError{QStringLiteral("cannot read the schema version: ") + q.lastError().text()};
    const qint64 version = q.value(0).toLongLong();
    q.finish();
    return version;
}

DbResult<StatementCache::Lease> StatementCache::run(const QSqlDatabase& db, const QString& sql,
                                                    const QVariantList& args)
{
    // SQLite prepares a statement again by itself after a change of the
    // schema, but the driver sizes its row buffer from the statement as it
    // was prepared: a "SELECT *" that meets a table with a new column loses
    // values or writes past the buffer. Kept statements therefore serve only
    // the schema they were prepared under, and after a change made through
    // another connection this one loads the new schema (any statement on the
    // schema table does) before it prepares from it.
    const DbResult<qint64> version = schemaVersion(db);
    if (!version)
        return DbError{version.error()};
    if (version.value() != m_entries->version) {
        m_entries->drop();
        m_entries->version = version.value();
        QSqlQuery load(db);
        if (!load.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")))
            return DbError{QStringLiteral("cannot load the schema: ") + load.lastError().text()};
    }
    std::optional<QSqlQuery> query;
    const auto kept = m_entries->queries.find(sql);
    if (kept != m_entries->queries.end()) {
        query.emplace(std::move(*kept));
        m_entries->queries.erase(kept);
        m_entries->order.removeOne(sql);
    } else {
        query.emplace(db);
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            return DbError{query->lastError().text() + QStringLiteral(" in: ") + sql};
    }
    for (const QVariant& v : args)
        query->addBindValue(v);
    if (!query->exec())
        return DbError{query->lastError().text() + QStringLiteral(" in: ") + sql};
    return Lease(m_entries, sql, std::move(*query), version.value());
}

void StatementCache::clear()
{
    m_entries->drop();
    m_entries->versionQuery.reset();
}

qsizetype StatementCache::size() const
{
    return m_entries->queries.size();
}

} // namespace zv
