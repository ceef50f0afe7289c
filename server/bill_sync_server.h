#pragma once

#include "server/request_router.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QQueue>
#include <QSet>
#include <QStringList>

namespace zv::server {

/// A stateful bill store behind the service's "syncv2/pull" and
/// "bill/syncall", kept per user and book.
///
/// Every change takes the next tick of a counter; a pull sends per book the
/// bills and deletions newer than the tick the client sent for that book
/// ("lasttimes"; none or "null" sends everything), in pages of `pageSize`,
/// book after book. The cursor ("bookid", "pageoffset", "pagesign") must
/// come back unchanged; a book's tick goes out only with its last page, and
/// the account's ("-1") with the last page of all.
///
/// "bill/syncall" checks its "v" ("changelist" a string holding a JSON
/// array, "dellist" an array of ids), stores changed bills (conflict when
/// another user owns the id), deletes and confirms the deleted ids. Faults
/// can be queued for the next calls of either action.
///
/// With the server's store every bill, deletion and the counter are kept
/// there and read back at construction.
class BillSyncServer final
{
public:
    enum class Fault {
        None,
        ServerError,  // code 500 in the envelope, nothing applied
        Http500,      // HTTP 500, nothing applied
        Truncated,    // applied, the reply body cut in half
        LostReply,    // applied, the reply arrives after the client gave up (HTTP 502)
        PartialFailure // only the first half applied and reported, "has_failed" true
    };

    explicit BillSyncServer(RequestRouter& server);

    int pageSize = 50;

    void queueSyncFault(Fault fault) { m_syncFaults.enqueue(fault); }
    void queuePullFault(Fault fault) { m_pullFaults.enqueue(fault); }
    void clearFaults();

    /// Another user already owns this id on the server.
    void claimForOtherUser(qint64 id);

    /// Changes made on another device.
    void putBill(const QString& userId, QJsonObject bill);
    void deleteBill(const QString& userId, qint64 id);

    /// The user's live bills by id.
    QMap<qint64, QJsonObject> bills(const QString& userId) const;
    /// One live bill of the user; none when the user holds no such bill.
    std::optional<QJsonObject> bill(const QString& userId, qint64 id) const;
    /// Every user with bills on the server.
    QStringList users() const { return m_store.keys(); }
    qint64 tick() const { return m_tick; }
    /// Arrival of every pull request, in milliseconds of a monotonic clock.
    const QList<qint64>& pullArrivals() const { return m_pullArrivals; }

    /// The actions' replies (for handlers that wrap them).
    ServerReply pull(const ServerRequest& request);
    ServerReply syncAll(const ServerRequest& request);

private:
    struct Entry
    {
        QJsonObject bill;
        qint64 bookId = -1;
        qint64 tick = 0;
        bool deleted = false;
    };

    static QString signOf(qint64 bookId, qint64 offset);
    void keep(const QString& userId, qint64 id, const Entry& entry);
    void load();

    QHash<QString, QMap<qint64, Entry>> m_store;
    QHash<qint64, QString> m_owner;
    QQueue<Fault> m_syncFaults;
    QQueue<Fault> m_pullFaults;
    qint64 m_tick = 1000;
    QList<qint64> m_pullArrivals;
    QElapsedTimer m_monotonic;
    ServerStore* m_disk = nullptr;
};

} // namespace zv::server
