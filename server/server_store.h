#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace zv::server {

/// The service's records on disk: one SQLite file in write-ahead mode with
/// full syncing, so a write that was committed survives a killed process.
/// Each record is a JSON object filed under its kind, its owner (a user id,
/// or empty for the service's own values) and a key unique within both.
///
/// The server runs each request's writes in one transaction (`begin` /
/// `commit`); a write outside one commits on its own. Every call reports a
/// failure as false and keeps its text in `error()`.
class ServerStore final
{
public:
    struct Row
    {
        QString owner;
        QString key;
        QJsonObject body;
    };

    ServerStore();
    ~ServerStore();
    Q_DISABLE_COPY_MOVE(ServerStore)

    /// Opens (or makes) the file; false with `error()` when it cannot be used.
    bool open(const QString& path);
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }

    /// When a transaction's commit reaches the disk: `Now` before `commit`
    /// returns (with every commit made `Later` before it); `Later` leaves it
    /// in the write-ahead log for the next `Now` commit, `sync` or the log's
    /// fold into the file. A killed process keeps a `Later` commit; a power
    /// cut may lose it, so it is only for work that goes on where the last
    /// commit left it and answers nobody yet.
    enum class Sync { Now, Later };

    bool begin(Sync sync = Sync::Now);
    bool commit();
    void rollback();
    /// Brings the commits made `Later` to the disk (folding the log into the file).
    bool sync();
    /// Whether a commit made `Later` has not reached the disk yet.
    bool syncPending() const { return m_syncPending; }

    bool put(const QString& kind, const QString& owner, const QString& key, const QJsonObject& body);
    /// `put` of a body already written as compact JSON text (UTF-8).
    bool putText(const QString& kind, const QString& owner, const QString& key, const QByteArray& body);
    bool remove(const QString& kind, const QString& owner, const QString& key);
    /// Removes every record of the kind that the owner holds.
    bool removeOwned(const QString& kind, const QString& owner);
    /// Every record of the kind, in the order they were first written.
    QList<Row> rows(const QString& kind) const;
    /// One record; an empty object when there is none.
    QJsonObject get(const QString& kind, const QString& owner, const QString& key) const;
    /// One record's JSON text (UTF-8), unread; empty when there is none.
    QByteArray getText(const QString& kind, const QString& owner, const QString& key) const;

private:
    bool exec(const QString& sql);
    /// Full syncing back after a transaction made `Later`.
    bool fullSyncAgain();
    /// The statement of `sql`, prepared once per store: a service writes a
    /// record per bill of an import, and preparing each anew cost more
    /// than the write.
    QSqlQuery& statement(std::unique_ptr<QSqlQuery>& held, const QString& sql) const;

    /// `putText` straight through SQLite's own interface when the driver's
    /// connection may be used so: an import keeps a record per bill, and
    /// the driver's binding and stepping cost about as much as the write.
    bool putDirect(const QString& kind, const QString& owner, const QString& key, const QByteArray& body);

    QString m_connection;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_putDirect = nullptr;
    bool m_open = false;
    bool m_inTransaction = false;
    bool m_syncPending = false;
    Sync m_transactionSync = Sync::Now;
    mutable QString m_error;
    mutable std::unique_ptr<QSqlQuery> m_put;
    mutable std::unique_ptr<QSqlQuery> m_get;
    mutable std::unique_ptr<QSqlQuery> m_remove;
};

} // namespace zv::server
