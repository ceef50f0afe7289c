#pragma once

#include "server/request_router.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QQueue>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv::server {

/// The bills of every user behind the service's "syncv2/pull" and
/// "bill/syncall".
///
/// A bill belongs to the user who wrote it and lives in a book. Who sees it
/// follows the router's `AccessRule`: the writer always; in a book that
/// exists, every member and the owner too, so a shared book is the same
/// for everyone in it. The book -1 is each user's own.
///
/// Every change takes the next tick of a counter; a pull sends per book the
/// bills and deletions the caller sees that are newer than the tick the
/// client sent for that book ("lasttimes"; none or "null" sends everything),
/// in pages of `pageSize`, book after book. The cursor ("bookid",
/// "pageoffset", "pagesign") must come back unchanged; its sign holds the
/// tick of the last bill sent, where the next page goes on (a bill changed
/// meanwhile comes again at the end, and none is skipped). A book's tick
/// goes out only with its last page, and the account's ("-1") with the last
/// page of all.
///
/// "bill/syncall" checks its "v" ("changelist" a string holding a JSON
/// array, "dellist" an array of ids), stores changed bills and deletes and
/// confirms the deleted ids. A bill of another user is a conflict
/// ("conf_ids"), unless both its book and the book it goes to are books the
/// caller belongs to: then the caller may change or delete it, and it stays
/// its writer's, naming the writer's accounts as the writer set them
/// ("assetid", "fromid", "targetid" and their text "descinfo"), whatever the
/// change says. A bill the caller may not file under its book (a book of
/// others, or the id of a book not made yet) is left out of every list and
/// the reply says "has_failed", so it waits on the device. A bill with an
/// amount that is no number or beyond `AmountLimits` (`BillAmountCheck`) is
/// not kept either: "refused" lists it with its id and the reason
/// ({"id", "reason"}), "has_failed" is set, and the rest of the batch is
/// kept. Faults can be queued for the next calls of either action.
///
/// With the server's store every bill, deletion and the counter are kept
/// there and read back at construction; a deleted account's bills go with
/// it (`AccessRule::removeUser`).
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

    /// Whether a deletion takes the bill's effect off the user's balances.
    enum class Balances { Follow, Keep };

    /// A bill the user writes (another device, or an action of the service).
    void putBill(const QString& userId, QJsonObject bill);
    /// Many bills the user writes at once (a chunk of an import): each kept
    /// as `putBill` keeps it, their changes told together once all are kept.
    void putBills(const QString& userId, const QList<QJsonObject>& bills);
    /// Deletes a bill of the user (leaves a deletion that syncs).
    void deleteBill(const QString& userId, qint64 id, Balances balances = Balances::Follow);

    /// One change of a user's live bill: the bill as it was (none for a new
    /// one) and as it is now (none once deleted).
    struct BillChange
    {
        std::optional<QJsonObject> before;
        std::optional<QJsonObject> after;
    };
    /// Hears of the changes of a user's live bills once they are kept, in
    /// the order they were made; one call for a `putBills`. A deletion that
    /// keeps the balances is not told.
    std::function<void(const QString& userId, const QList<BillChange>& changes)> onBillsChanged;
    /// The display name of a user; a pull names the recording member of
    /// each bill of a shared book by it ("username").
    std::function<QString(const QString& userId)> nameOf;

    /// The user's own live bills by id.
    QMap<qint64, QJsonObject> bills(const QString& userId) const;
    /// One live bill of the user; none when the user holds no such bill.
    std::optional<QJsonObject> bill(const QString& userId, qint64 id) const;
    /// The live bills of a book the user sees, with their writers.
    QList<QPair<QString, QJsonObject>> billsInBook(qint64 bookId, const QString& userId) const;
    /// Every user with bills on the server.
    QStringList users() const { return m_ownedBy.keys(); }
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
        QString owner;
        qint64 bookId = -1;
        qint64 tick = 0;
        bool deleted = false;
    };
    /// The bills of one book in the order of their ticks; the book -1 is kept per user.
    using Ticks = QMap<qint64, qint64>; // tick -> bill id

    static QString signOf(qint64 bookId, qint64 offset, qint64 tick);
    /// The tick a sign of this cursor holds; none for a sign the service did not give.
    static std::optional<qint64> tickOfSign(const QString& sign, qint64 bookId, qint64 offset);
    static QString indexKey(qint64 bookId, const QString& owner);
    /// Files the entry under its id, owner and book (replacing what the id held).
    void place(qint64 id, const Entry& entry);
    void unplace(qint64 id);
    void keep(qint64 id, const Entry& entry);
    void load();
    void removeUser(const QString& userId);
    /// The entries of a book the user sees, in tick order, newer than `after`;
    /// at most `limit` of them when it is not negative.
    QList<qint64> visible(qint64 bookId, const QString& userId, qint64 after, qint64 limit = -1) const;
    /// Whether the user may change the stored bill of another writer, moving it to `bookId`.
    bool mayChangeOthers(const Entry& stored, qint64 bookId, const QString& userId) const;

    AccessRule& m_access;
    QHash<qint64, Entry> m_entries;
    QHash<QString, Ticks> m_index;              // indexKey -> ticks
    QHash<QString, QSet<qint64>> m_ownedBy;     // writer -> bill ids (deleted ones included)
    QHash<QString, QSet<qint64>> m_booksWritten; // writer -> books of the writer's bills
    QSet<qint64> m_claimed;
    QQueue<Fault> m_syncFaults;
    QQueue<Fault> m_pullFaults;
    qint64 m_tick = 1000;
    QList<qint64> m_pullArrivals;
    QElapsedTimer m_monotonic;
    ServerStore* m_disk = nullptr;
};

} // namespace zv::server
