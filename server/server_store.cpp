#include "server/server_store.h"

#include "server/json_text.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace zv::server {

namespace {

constexpr int kSchemaVersion = 1;

// A null QString binds as SQL NULL; the service's own records have the empty owner.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

/// The connection's SQLite handle, when the driver runs on the very library
/// this program links (a handle is only safe with the library that made
/// it, and the same source id on both sides says it is that one); nullptr
/// otherwise.
sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next() ||
        q.value(0).toString() != QLatin1String(sqlite3_sourceid()))
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

ServerStore::ServerStore()
    : m_connection(QStringLiteral("zv-server-store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

ServerStore::~ServerStore()
{
    // The statements go before their connection does.
    sqlite3_finalize(m_putDirect);
    m_put.reset();
    m_get.reset();
    m_remove.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool ServerStore::open(const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return false;
    }
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        m_error = path + QStringLiteral(" is no readable database: ") + version.lastError().text();
        return false;
    }
    const int found = version.value(0).toInt();
    // An open statement holds a read transaction, in which the journal mode cannot change.
    version.finish();
    if (found > kSchemaVersion) {
        m_error = path + QStringLiteral(" was written by a newer service");
        return false;
    }
    // Write-ahead with a sync at every commit: an answered write is on disk
    // before the answer leaves, whatever happens to the process afterwards.
    if (!exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return false;
    if (found < 1) {
        if (!exec(QStringLiteral("BEGIN IMMEDIATE")) ||
            !exec(QStringLiteral("CREATE TABLE IF NOT EXISTS records (kind TEXT NOT NULL, owner TEXT NOT NULL, "
                                 "key TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (kind, owner, key))")) ||
            !exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion)) || !exec(QStringLiteral("COMMIT"))) {
            exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    m_handle = handleOf(db);
    m_open = true;
    return true;
}

bool ServerStore::exec(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(sql)) {
        m_error = sql + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    return true;
}

bool ServerStore::begin(Sync sync)
{
    if (!m_open || m_inTransaction)
        return false;
    // The log is synced at a commit only with full syncing; the setting
    // cannot change within a transaction, so it is lowered before this one
    // alone.
    if (sync == Sync::Later && !exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return false;
    m_transactionSync = sync;
    m_inTransaction = exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_inTransaction)
        fullSyncAgain();
    return m_inTransaction;
}

bool ServerStore::commit()
{
    if (!m_inTransaction)
        return false;
    m_inTransaction = false;
    const bool committed = exec(QStringLiteral("COMMIT"));
    if (!committed)
        exec(QStringLiteral("ROLLBACK"));
    if (m_transactionSync == Sync::Later) {
        m_syncPending = m_syncPending || committed;
        return fullSyncAgain() && committed;
    }
    return committed && sync();
}

bool ServerStore::sync()
{
    // A commit that wrote nothing syncs nothing: folding the log into the
    // file syncs both, the earlier commits with them.
    if (m_syncPending && !exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        return false;
    m_syncPending = false;
    return true;
}

bool ServerStore::fullSyncAgain()
{
    if (m_transactionSync == Sync::Now)
        return true;
    m_transactionSync = Sync::Now;
    return exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

void ServerStore::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    exec(QStringLiteral("ROLLBACK"));
    fullSyncAgain();
}

QSqlQuery& ServerStore::statement(std::unique_ptr<QSqlQuery>& held, const QString& sql) const
{
    if (!held) {
        held = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        held->setForwardOnly(true);
        if (!held->prepare(sql))
            m_error = held->lastError().text();
    }
    return *held;
}

bool ServerStore::put(const QString& kind, const QString& owner, const QString& key, const QJsonObject& body)
{
    return putText(kind, owner, key, JsonText::compact(body));
}

bool ServerStore::putText(const QString& kind, const QString& owner, const QString& key, const QByteArray& body)
{
    if (!m_open)
        return false;
    if (m_handle)
        return putDirect(kind, owner, key, body);
    // An upsert keeps the row's place, so `rows` keeps the order of first writing.
    // The body goes in as the UTF-8 bytes it is written in, kept as text:
    // bound as a string it was turned to UTF-16 and back, which cost more
    // than the write for an import's chunks.
    QSqlQuery& q = statement(m_put, QStringLiteral("INSERT INTO records (kind, owner, key, body) "
                                                   "VALUES (?, ?, ?, CAST(? AS TEXT)) "
                                                   "ON CONFLICT (kind, owner, key) DO UPDATE SET body = excluded.body"));
    q.bindValue(0, text(kind));
    q.bindValue(1, text(owner));
    q.bindValue(2, text(key));
    q.bindValue(3, body);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

bool ServerStore::putDirect(const QString& kind, const QString& owner, const QString& key, const QByteArray& body)
{
    if (!m_putDirect) {
        // The same upsert as the driver's; the body is bound as text in its UTF-8 bytes.
        const char* sql = "INSERT INTO records (kind, owner, key, body) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT (kind, owner, key) DO UPDATE SET body = excluded.body";
        if (sqlite3_prepare_v3(m_handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_putDirect, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
            sqlite3_finalize(m_putDirect);
            m_putDirect = nullptr;
            return false;
        }
    }
    const QByteArray values[] = {kind.toUtf8(), owner.toUtf8(), key.toUtf8()};
    bool bound = true;
    for (int i = 0; i < 3; ++i)
        bound = bound && sqlite3_bind_text(m_putDirect, i + 1, values[i].constData(), int(values[i].size()), SQLITE_STATIC) == SQLITE_OK;
    bound = bound && sqlite3_bind_text(m_putDirect, 4, body.constData(), int(body.size()), SQLITE_STATIC) == SQLITE_OK;
    const bool done = bound && sqlite3_step(m_putDirect) == SQLITE_DONE;
    if (!done)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
    // Reset at once: the bound bytes go with this call, and a statement left
    // open would hold the connection's write.
    sqlite3_reset(m_putDirect);
    sqlite3_clear_bindings(m_putDirect);
    return done;
}

bool ServerStore::remove(const QString& kind, const QString& owner, const QString& key)
{
    if (!m_open)
        return false;
    QSqlQuery& q = statement(m_remove, QStringLiteral("DELETE FROM records WHERE kind = ? AND owner = ? AND key = ?"));
    q.bindValue(0, text(kind));
    q.bindValue(1, text(owner));
    q.bindValue(2, text(key));
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

bool ServerStore::removeOwned(const QString& kind, const QString& owner)
{
    if (!m_open)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM records WHERE kind = ? AND owner = ?"));
    q.addBindValue(text(kind));
    q.addBindValue(text(owner));
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

QList<ServerStore::Row> ServerStore::rows(const QString& kind) const
{
    QList<Row> out;
    if (!m_open)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT owner, key, CAST(body AS BLOB) FROM records WHERE kind = ? ORDER BY rowid"));
    q.addBindValue(kind);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return out;
    }
    while (q.next())
        out.append(Row{q.value(0).toString(), q.value(1).toString(),
                       QJsonDocument::fromJson(q.value(2).toByteArray()).object()});
    return out;
}

QJsonObject ServerStore::get(const QString& kind, const QString& owner, const QString& key) const
{
    const QByteArray text = getText(kind, owner, key);
    return text.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(text).object();
}

QByteArray ServerStore::getText(const QString& kind, const QString& owner, const QString& key) const
{
    if (!m_open)
        return {};
    // Read back as its UTF-8 bytes, as it was written.
    QSqlQuery& q = statement(m_get, QStringLiteral("SELECT CAST(body AS BLOB) FROM records "
                                                   "WHERE kind = ? AND owner = ? AND key = ?"));
    q.bindValue(0, text(kind));
    q.bindValue(1, text(owner));
    q.bindValue(2, text(key));
    QByteArray body;
    if (q.exec() && q.next())
        body = q.value(0).toByteArray();
    // A statement left open holds its read and keeps the journal from being folded back.
    q.finish();
    return body;
}

} // namespace zv::server
