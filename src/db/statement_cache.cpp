#include "db/statement_cache.h"

#include "db/db_provider.h"

#include "db/query_statement.h"
#include "db/sqlite_handle.h"
#include "db/sqlite_statement.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>
#include <unordered_map>

namespace zv {

namespace {

/// Tells connections apart for ContentStamp across every cache of the
/// process: a new connection may reuse the handle address of a closed one.
qint64 nextConnectionSerial()
{
    static std::atomic<qint64> serial{0};
    return ++serial;
}

} // namespace

struct StatementCache::Entries
{
    qsizetype capacity = 0;
    std::unordered_map<QString, std::unique_ptr<SqlStatement>> statements;
    /// Least recently given back first.
    QList<QString> order;
    /// Moves on whenever the kept statements are dropped: a lease of an
    /// older generation is not kept again.
    qint64 generation = 0;

    bool directAllowed = true;
    /// The connection the kept statements belong to (its handle, else its
    /// driver), and its handle when it may be used straight (see SqliteHandle).
    const void* connection = nullptr;
    sqlite3* direct = nullptr;
    qint64 serial = nextConnectionSerial();

    /// Reads the schema cookie, which every change of a table or index moves on.
    std::unique_ptr<QSqlQuery> versionQuery;
    /// The schema version the kept QtSql statements were prepared under.
    qint64 version = -1;

    void drop()
    {
        statements.clear();
        order.clear();
        ++generation;
    }

    void forgetConnection()
    {
        drop();
        connection = nullptr;
        direct = nullptr;
        serial = nextConnectionSerial();
        versionQuery.reset();
        version = -1;
    }

    void keep(const QString& sql, std::unique_ptr<SqlStatement> statement, qint64 madeIn)
    {
        if (capacity <= 0 || madeIn != generation || statements.count(sql) > 0)
            return;
        if (static_cast<qsizetype>(statements.size()) >= capacity)
            statements.erase(order.takeFirst());
        statements.emplace(sql, std::move(statement));
        order << sql;
    }
};

StatementCache::Lease::Lease(std::weak_ptr<Entries> cache, QString sql, std::unique_ptr<SqlStatement> statement,
                             qint64 generation)
    : m_cache(std::move(cache)), m_sql(std::move(sql)), m_statement(std::move(statement)),
      m_generation(generation)
{
}

StatementCache::Lease::~Lease()
{
    if (!m_statement)
        return;
    // Finished, a statement holds no read lock and keeps its prepared form.
    m_statement->finish();
    if (const std::shared_ptr<Entries> cache = m_cache.lock())
        cache->keep(m_sql, std::move(m_statement), m_generation);
}

StatementCache::StatementCache(qsizetype capacity) : m_entries(std::make_shared<Entries>())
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
    if (!q.exec() || !q.next()) {
        DBProvider::noteError(q.lastError());
        return DbError{QStringLiteral("cannot read the schema version: ") + q.lastError().text()};
    }
    const qint64 version = q.value(0).toLongLong();
    q.finish();
    return version;
}

DbResult<void> StatementCache::follow(const QSqlDatabase& db)
{
    Entries& e = *m_entries;
    sqlite3* const handle = SqliteHandle::pointer(db);
    const void* connection = handle ? static_cast<const void*>(handle) : db.driver();
    if (connection != e.connection) {
        e.forgetConnection();
        e.connection = connection;
        e.direct = handle ? SqliteHandle::of(db) : nullptr;
    }
    if (e.direct && e.directAllowed)
        return {};

    // SQLite prepares a statement again by itself after a change of the
    // schema, but the QtSql driver sizes its row buffer from the statement
    // as it was prepared: a "SELECT *" that meets a table with a new column
    // loses values or writes past the buffer. Its statements therefore serve
    // only the schema they were prepared under, and after a change made
    // through another connection this one loads the new schema (any
    // statement on the schema table does) before it prepares from it.
    const DbResult<qint64> version = schemaVersion(db);
    if (!version)
        return DbError{version.error()};
    if (version.value() != e.version) {
        e.drop();
        e.version = version.value();
        QSqlQuery load(db);
        if (!load.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"))) {
            DBProvider::noteError(load.lastError());
            return DbError{QStringLiteral("cannot load the schema: ") + load.lastError().text()};
        }
    }
    return {};
}

DbResult<StatementCache::Lease> StatementCache::run(const QSqlDatabase& db, const QString& sql,
                                                    const QVariantList& args)
{
    const DbResult<void> followed = follow(db);
    if (!followed)
        return DbError{followed.error()};
    Entries& e = *m_entries;
    const bool direct = ranDirect();

    std::unique_ptr<SqlStatement> statement;
    const auto kept = e.statements.find(sql);
    if (kept != e.statements.end()) {
        statement = std::move(kept->second);
        e.statements.erase(kept);
        e.order.removeOne(sql);
    } else if (direct) {
        DbResult<std::unique_ptr<SqliteStatement>> prepared = SqliteStatement::prepare(e.direct, sql);
        if (!prepared)
            return DbError{prepared.error()};
        statement = std::move(prepared).value();
    } else {
        DbResult<std::unique_ptr<QueryStatement>> prepared = QueryStatement::prepare(db, sql);
        if (!prepared)
            return DbError{prepared.error()};
        statement = std::move(prepared).value();
    }
    const DbResult<void> ran = statement->run(args);
    if (!ran)
        return DbError{ran.error()};
    return Lease(m_entries, sql, std::move(statement), e.generation);
}

void StatementCache::clear()
{
    m_entries->forgetConnection();
}

qsizetype StatementCache::size() const
{
    return static_cast<qsizetype>(m_entries->statements.size());
}

void StatementCache::setDirect(bool allowed)
{
    if (m_entries->directAllowed == allowed)
        return;
    m_entries->directAllowed = allowed;
    m_entries->drop();
    m_entries->version = -1;
}

bool StatementCache::ranDirect() const
{
    return m_entries->direct && m_entries->directAllowed;
}

std::optional<StatementCache::ContentStamp> StatementCache::contentStamp() const
{
    if (!ranDirect() || sqlite3_get_autocommit(m_entries->direct) == 0)
        return std::nullopt;
    return contentStampWithin();
}

sqlite3* StatementCache::directHandle() const
{
    return ranDirect() ? m_entries->direct : nullptr;
}

std::optional<StatementCache::ContentStamp> StatementCache::contentStampWithin() const
{
    if (!ranDirect())
        return std::nullopt;
    sqlite3* const db = m_entries->direct;
    // The pager's data version moves with every commit on this connection
    // and with every change by another one that a read here has noticed; the
    // change count adds this connection's writes.
    unsigned int version = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return ContentStamp{m_entries->serial, version, sqlite3_total_changes64(db)};
}

} // namespace zv
