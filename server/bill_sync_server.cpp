/*
 * Holds every user's bills in memory, mirrors them to the store if there is one, and answers pulls
 * and batch writes from memory. Bills written or deleted by users pass through putBills and
 * deleteBill, which take a tick, file the entry, save it and only then tell the listener. The
 * entry table, the per-book tick index and the per-writer sets describe the same bills, so entries
 * enter and leave them through place and unplace. A pull walks the tick index by way of visible,
 * and a batch write first settles whose bill each one is. Loading comes before any write, since it
 * restores the tick counter.
 */
#include "server/bill_sync_server.h"

#include "server/bill_amount_check.h"
#include "server/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace zv::server {

namespace {

// Accepts an id as a JSON number or as text. For numbers -1 doubles as the failure value, so a
// numeric -1 or 1.5 gives none, while the text "-1" gives -1. A missing key, null or "12a" gives
// none too.
std::optional<qint64> idOf(const QJsonValue& v)
{
    if (v.isDouble()) {
        const qint64 i = v.toInteger(-1);
        return i == -1 ? std::nullopt : std::optional<qint64>(i);
    }
    bool ok = false;
    const qint64 i = v.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(i) : std::nullopt;
}

// Bills belong to a user: a call without a login token has none to read or write.
ServerReply notSignedIn()
{
    return ServerReply::nested(40005, QStringLiteral("not signed in"));
}

ServerReply badRequest(const QString& why)
{
    return ServerReply::error(400, why);
}

// A bill moves the accounts of its writer, and only the writer picks them:
// the ids and the text that names them stay as the writer set them.
void keepWritersAccounts(const QJsonObject& writers, QJsonObject& change)
{
    // A key the writer never set is removed, not just left alone. With a stored assetid 5 and no
    // fromid, a change carrying assetid 9 and fromid 3 ends with assetid 5 and no fromid.
    for (const char* key : {"assetid", "fromid", "targetid", "descinfo"}) {
        const QString name = QLatin1String(key);
        const auto kept = writers.constFind(name);
        if (kept == writers.constEnd())
            change.remove(name);
        else
            change.insert(name, *kept);
    }
}

// Rows are saved, loaded and removed under this one kind; a different text would leave the bills
// already kept unread.
const QString kBillKind = QStringLiteral("bill");
// The counter is kept apart from the bills too: a removed account's bills
// must not take it back, or devices would miss the changes after.
const QString kTickSequence = QStringLiteral("bill_tick");

} // namespace

BillSyncServer::BillSyncServer(RequestRouter& server) : m_access(server.access()), m_disk(server.store())
{
    // Must run before the first pull, which reads the elapsed time.
    m_monotonic.start();
    load();
    // The highest tick among the loaded bills may be too low once a removed user's rows are gone,
    // so the larger of it and the separately kept counter wins.
    m_tick = std::max(m_tick, server.ids().peek(kTickSequence, 0) - 1);
    // The counter is saved after the removal, because the removal itself may take new ticks for
    // the deletions it leaves behind.
    m_access.onUserRemoved([this, &server](const QString& userId) {
        removeUser(userId);
        server.ids().passed(kTickSequence, m_tick);
    });
    // The handlers hold this object's address, so it has to stay in place for as long as the
    // router can call them.
    server.setHandler(QStringLiteral("syncv2"), QStringLiteral("pull"),
                      [this](const ServerRequest& r) { return pull(r); });
    server.setHandler(QStringLiteral("bill"), QStringLiteral("syncall"),
                      [this](const ServerRequest& r) { return syncAll(r); });
}

// Own books share the number -1, so the owner is part of their key: user "7" gets "7/-1", while
// book 12 is "12" whoever writes in it.
QString BillSyncServer::indexKey(qint64 bookId, const QString& owner)
{
    return bookId == AccessRule::kOwnBook ? owner + QStringLiteral("/-1") : QString::number(bookId);
}

void BillSyncServer::load()
{
    if (!m_disk)
        return;
    for (const ServerStore::Row& row : m_disk->rows(kBillKind)) {
        Entry e;
        e.bill = row.body.value(QStringLiteral("bill")).toObject();
        e.owner = row.owner;
        e.bookId = row.body.value(QStringLiteral("bookid")).toInteger(-1);
        e.tick = row.body.value(QStringLiteral("tick")).toInteger(0);
        e.deleted = row.body.value(QStringLiteral("deleted")).toBool();
        place(row.key.toLongLong(), e);
        // The next change takes a tick above every loaded one, so a device that has already pulled
        // these bills still sees it as newer.
        m_tick = std::max(m_tick, e.tick);
    }
}

// The entry passed in must be a copy, not a reference into the table, because the old one is
// erased before the new one is inserted. Removing first also clears the old tick and book from the
// index when a bill changes or moves.
void BillSyncServer::place(qint64 id, const Entry& entry)
{
    unplace(id);
    m_entries.insert(id, entry);
    m_index[indexKey(entry.bookId, entry.owner)].insert(entry.tick, id);
    m_ownedBy[entry.owner].insert(id);
    // The own book is not noted, as a pull adds it for everyone.
    if (entry.bookId != AccessRule::kOwnBook)
        m_booksWritten[entry.owner].insert(entry.bookId);
}

// Takes the id out of the index, the owner's set and the table; an unknown id does nothing. The
// books the writer wrote in stay noted, which is harmless because a pull drops books in which
// nothing is visible.
void BillSyncServer::unplace(qint64 id)
{
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend())
        return;
    const QString key = indexKey(it->bookId, it->owner);
    auto ticks = m_index.find(key);
    if (ticks != m_index.end()) {
        ticks->remove(it->tick);
        if (ticks->isEmpty())
            m_index.erase(ticks);
    }
    m_ownedBy[it->owner].remove(id);
    // Erased last, since the steps above still read the owner, book and tick through this
    // iterator.
    m_entries.erase(it);
}

// Without a store this does nothing and the bills live in memory only. The four keys must match
// those load reads; a new bill in the own book ends in "bookid":-1,"deleted":false,"tick":1001
// when the counter stood at 1000.
void BillSyncServer::keep(qint64 id, const Entry& entry)
{
    if (!m_disk)
        return;
    // The record {"bill", "bookid", "deleted", "tick"} written straight
    // around the bill's text, keys in the order a JSON object keeps them:
    // a confirmed import keeps a record per bill.
    QByteArray body;
    body.reserve(512);
    body.append("{\"bill\":");
    JsonText::append(body, entry.bill);
    body.append(",\"bookid\":");
    body.append(QByteArray::number(entry.bookId));
    body.append(entry.deleted ? ",\"deleted\":true,\"tick\":" : ",\"deleted\":false,\"tick\":");
    body.append(QByteArray::number(entry.tick));
    body.append('}');
    m_disk->putText(kBillKind, entry.owner, QString::number(id), body);
}

void BillSyncServer::clearFaults()
{
    m_syncFaults.clear();
    m_pullFaults.clear();
}

// Claims are held in memory only, and clearing the faults does not lift them.
void BillSyncServer::claimForOtherUser(qint64 id)
{
    m_claimed.insert(id);
}

void BillSyncServer::putBill(const QString& userId, QJsonObject bill)
{
    putBills(userId, {std::move(bill)});
}

// Places each bill in turn, so a bill that comes twice in the list has its first form as the
// "before" of its second. An empty list still calls the listener, with no changes.
void BillSyncServer::putBills(const QString& userId, const QList<QJsonObject>& bills)
{
    QList<BillChange> changes;
    changes.reserve(bills.size());
    for (QJsonObject bill : bills) {
        // The id is taken unchecked: callers must pass bills whose id can be read.
        const qint64 id = *idOf(bill.value(QStringLiteral("id")));
        bill.insert(QStringLiteral("status"), 1);
        // Read before place overwrites the entry. A deleted bill counts as none, so writing it
        // again is told as a new bill.
        std::optional<QJsonObject> before = this->bill(userId, id);
        Entry e;
        e.bill = bill;
        e.owner = userId;
        e.bookId = idOf(bill.value(QStringLiteral("bookid"))).value_or(-1);
        e.tick = ++m_tick;
        place(id, e);
        keep(id, e);
        changes.append(BillChange{std::move(before), std::move(bill)});
    }
    // Told after the loop, so a listener that looks up any of these bills finds them all in their
    // new form.
    if (onBillsChanged)
        onBillsChanged(userId, changes);
}

// Does nothing for an unknown id, a bill already deleted or one of another user, so repeating a
// deletion takes no second tick. The entry stays, marked as deleted with a fresh tick, which is
// how pulls learn of it.
void BillSyncServer::deleteBill(const QString& userId, qint64 id, Balances balances)
{
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend() || it->deleted || it->owner != userId)
        return;
    // Both copies are needed because place erases the entry the iterator points to.
    const QJsonObject before = it->bill;
    Entry e = *it;
    e.deleted = true;
    e.tick = ++m_tick;
    place(id, e);
    keep(id, e);
    if (onBillsChanged && balances == Balances::Follow)
        onBillsChanged(userId, {BillChange{before, std::nullopt}});
}

void BillSyncServer::removeUser(const QString& userId)
{
    // A copy of the set, since placing and unplacing below change the original.
    const QSet<qint64> ids = m_ownedBy.value(userId);
    for (qint64 id : ids) {
        Entry e = m_entries.value(id);
        // The row is removed while the entry still names its owner; what is kept below is saved
        // under an empty owner.
        if (m_disk)
            m_disk->remove(kBillKind, e.owner, QString::number(id));
        // Members of a book the user was in drop the bill at their next pull;
        // the deletion keeps nothing of the user but the id.
        if (!e.deleted && m_access.isBook(e.bookId)) {
            e.owner.clear();
            e.bill = QJsonObject{{QStringLiteral("id"), id}};
            e.deleted = true;
            e.tick = ++m_tick;
            place(id, e);
            keep(id, e);
        } else {
            unplace(id);
        }
    }
    m_ownedBy.remove(userId);
    m_booksWritten.remove(userId);
}

QMap<qint64, QJsonObject> BillSyncServer::bills(const QString& userId) const
{
    QMap<qint64, QJsonObject> out;
    for (qint64 id : m_ownedBy.value(userId)) {
        const Entry& e = m_entries[id];
        if (!e.deleted)
            out.insert(id, e.bill);
    }
    return out;
}

std::optional<QJsonObject> BillSyncServer::bill(const QString& userId, qint64 id) const
{
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend() || it->deleted || it->owner != userId)
        return std::nullopt;
    return it->bill;
}

// Lists the bills in the order of their last change, the oldest first.
QList<QPair<QString, QJsonObject>> BillSyncServer::billsInBook(qint64 bookId, const QString& userId) const
{
    QList<QPair<QString, QJsonObject>> out;
    for (qint64 id : visible(bookId, userId, -1)) {
        const Entry& e = m_entries[id];
        if (!e.deleted)
            out.append({e.owner, e.bill});
    }
    return out;
}

// Includes deletions, which callers sort out themselves. Passing -1 as the tick returns
// everything, and a negative limit means no limit.
QList<qint64> BillSyncServer::visible(qint64 bookId, const QString& userId, qint64 after, qint64 limit) const
{
    QList<qint64> out;
    const auto ticks = m_index.constFind(indexKey(bookId, userId));
    if (ticks == m_index.cend())
        return out;
    // A book of the user's: every writer's bills; any other book: the user's own.
    const bool whole = bookId == AccessRule::kOwnBook || m_access.roleIn(bookId, userId) != AccessRule::Role::None;
    // The start is exclusive: after 1050 the first candidate is 1051. The limit counts only the
    // bills taken, so other writers' bills that are passed over do not shorten a page.
    for (auto it = ticks->upperBound(after); it != ticks->cend() && (limit < 0 || out.size() < limit); ++it) {
        if (whole || m_entries[it.value()].owner == userId)
            out.append(it.value());
    }
    return out;
}

bool BillSyncServer::mayChangeOthers(const Entry& stored, qint64 bookId, const QString& userId) const
{
    // Only inside books the caller belongs to: a bill never leaves a shared book for a private one.
    const auto shared = [&](qint64 book) {
        return book != AccessRule::kOwnBook && m_access.roleIn(book, userId) != AccessRule::Role::None;
    };
    // Both the present book and the new one must pass, so a change that moves a member's bill to
    // book -1 is refused even when the caller belongs to the book it is in.
    return shared(stored.bookId) && shared(bookId);
}

// Book 12, offset 50 and tick 1234 give "s12x50t1234".
QString BillSyncServer::signOf(qint64 bookId, qint64 offset, qint64 tick)
{
    return QStringLiteral("s%1x%2t%3").arg(bookId).arg(offset).arg(tick);
}

// Takes the digits after the last "t", then builds the sign again and compares. This ties the tick
// to the same book and offset, and refuses other spellings of a number, such as "t01234".
std::optional<qint64> BillSyncServer::tickOfSign(const QString& sign, qint64 bookId, qint64 offset)
{
    const qsizetype at = sign.lastIndexOf(u't');
    bool ok = false;
    const qint64 tick = at < 0 ? -1 : sign.mid(at + 1).toLongLong(&ok);
    if (!ok || tick < 0 || sign != signOf(bookId, offset, tick))
        return std::nullopt;
    return tick;
}

ServerReply BillSyncServer::pull(const ServerRequest& request)
{
    m_pullArrivals << m_monotonic.elapsed();
    if (request.userId.isEmpty())
        return notSignedIn();
    // Taken after the login check, so a call that is not signed in does not use up a queued fault.
    const Fault fault = m_pullFaults.isEmpty() ? Fault::None : m_pullFaults.dequeue();
    if (fault == Fault::ServerError)
        return ServerReply::error(500, QStringLiteral("busy"));
    if (fault == Fault::Http500)
        return ServerReply::raw(500, "oops");

    const QString times = request.field(QStringLiteral("lasttimes"));
    QJsonObject since;
    if (times != QStringLiteral("null")) {
        const QJsonDocument doc = QJsonDocument::fromJson(times.toUtf8());
        if (!doc.isObject())
            return badRequest(QStringLiteral("lasttimes"));
        since = doc.object();
    }
    const QString& user = request.userId;
    // The books with bills the caller sees: its own book, the books it wrote
    // in, and the books it belongs to.
    QSet<qint64> candidates = m_booksWritten.value(user);
    // A book the user has left can still be a candidate through the bills written there; visible
    // then yields only the user's own.
    candidates.insert(AccessRule::kOwnBook);
    for (qint64 b : m_access.booksOf(user))
        candidates.insert(b);
    QList<qint64> books;
    // One visible entry is enough. Deletions count, so a book with nothing but deletions is still
    // pulled and devices hear of them.
    for (qint64 b : std::as_const(candidates)) {
        if (!visible(b, user, -1, 1).isEmpty())
            books << b;
    }
    // Each page works out the list anew from a set without fixed order; sorting lets the pages
    // agree on which book comes next, with -1 first.
    std::sort(books.begin(), books.end());

    qint64 book = books.isEmpty() ? -1 : books.first();
    qint64 offset = 0;
    // The page goes on after the last bill of the page before, by its tick: a
    // bill changed during the pull moves to the end of the book's order, and
    // counting places from the start would then skip the bill after it.
    qint64 sentUpTo = 0;
    if (request.hasField(QStringLiteral("pagesign"))) {
        book = request.field(QStringLiteral("bookid")).toLongLong();
        offset = request.field(QStringLiteral("pageoffset")).toLongLong();
        const std::optional<qint64> tick = tickOfSign(request.field(QStringLiteral("pagesign")), book, offset);
        if (!tick)
            return badRequest(QStringLiteral("pagesign"));
        sentUpTo = *tick;
    } else if (request.field(QStringLiteral("bookid")) != QStringLiteral("-1") ||
               request.field(QStringLiteral("pageoffset")) != QStringLiteral("0")) {
        return badRequest(QStringLiteral("cursor without sign"));
    }

    QJsonObject data{{QStringLiteral("changes"), QJsonArray()}, {QStringLiteral("deletes"), QJsonArray()},
                     {QStringLiteral("categories"), QJsonValue::Null}};
    if (books.isEmpty()) {
        data.insert(QStringLiteral("bookid"), -1);
        data.insert(QStringLiteral("pageoffset"), 0);
        data.insert(QStringLiteral("hasmore"), 0);
        data.insert(QStringLiteral("count"), 0);
        data.insert(QStringLiteral("pagesign"), QJsonValue::Null);
        data.insert(QStringLiteral("lasttimes"), QJsonObject{{QStringLiteral("-1"), m_tick}});
        return ServerReply::ok(data);
    }

    // The client's tick for the book starts the first page and the sign moves it on: with 1050 in
    // lasttimes and a sign ending in t1100, the page starts after 1100.
    const qint64 after = std::max(since.value(QString::number(book)).toInteger(0), sentUpTo);
    // One more than the page, to know whether more follow.
    const qint64 page = std::max(pageSize, 1);
    // At least one bill goes on each page, which keeps the lookup of the last sent bill valid.
    // With a page of 50, 51 entries found means 50 are sent and more follow.
    const QList<qint64> items = visible(book, user, after, page + 1);
    QJsonArray changes;
    QJsonArray deletes;
    const qint64 sent = std::min<qint64>(page, items.size());
    // A running total for the cursor only; the tick, not this number, picks the bills.
    const qint64 end = std::max<qint64>(offset, 0) + sent;
    // In a shared book every bill says who recorded it, by name.
    const bool shared = nameOf && book != AccessRule::kOwnBook && m_access.usersOf(book).size() > 1;
    QHash<QString, QString> names;
    for (qint64 i = 0; i < sent; ++i) {
        const Entry& e = m_entries[items[i]];
        if (e.deleted) {
            deletes.append(QJsonValue(items[i]));
            continue;
        }
        if (!shared || !e.bill.value(QStringLiteral("username")).toString().isEmpty()) {
            changes.append(e.bill);
            continue;
        }
        // The user id may be stored as a number or as text, and both become the same lookup key.
        // Names are asked for once per writer and page.
        const QString writer = e.bill.value(QStringLiteral("userid")).toVariant().toString();
        auto name = names.find(writer);
        if (name == names.end())
            name = names.insert(writer, nameOf(writer));
        // The name goes into a copy, so it never becomes part of the stored bill.
        QJsonObject bill = e.bill;
        if (!name->isEmpty())
            bill.insert(QStringLiteral("username"), *name);
        changes.append(bill);
    }
    data.insert(QStringLiteral("changes"), changes);
    data.insert(QStringLiteral("deletes"), deletes);
    data.insert(QStringLiteral("count"), changes.size() + deletes.size());
    QJsonObject lastTimes;
    const int bookIndex = books.indexOf(book);
    if (sent < items.size()) {
        data.insert(QStringLiteral("bookid"), book);
        data.insert(QStringLiteral("pageoffset"), end);
        data.insert(QStringLiteral("hasmore"), 1);
        data.insert(QStringLiteral("pagesign"), signOf(book, end, m_entries[items[sent - 1]].tick));
    } else {
        // This page emptied the book up to the present counter, so the counter itself can go out
        // as the book's tick; a later change takes a higher one.
        lastTimes.insert(QString::number(book), m_tick);
        if (bookIndex >= 0 && bookIndex + 1 < books.size()) {
            const qint64 next = books.at(bookIndex + 1);
            data.insert(QStringLiteral("bookid"), next);
            data.insert(QStringLiteral("pageoffset"), 0);
            data.insert(QStringLiteral("hasmore"), 1);
            // Tick 0 leaves the start to the client's own tick for that book, as in "s12x0t0" for
            // book 12.
            data.insert(QStringLiteral("pagesign"), signOf(next, 0, 0));
        } else {
            lastTimes.insert(QStringLiteral("-1"), m_tick);
            data.insert(QStringLiteral("bookid"), book);
            data.insert(QStringLiteral("pageoffset"), end);
            data.insert(QStringLiteral("hasmore"), 0);
            data.insert(QStringLiteral("pagesign"), QJsonValue::Null);
        }
    }
    data.insert(QStringLiteral("lasttimes"), lastTimes.isEmpty() ? QJsonValue(QJsonValue::Null) : lastTimes);
    if (fault == Fault::Truncated || fault == Fault::LostReply) {
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("ec"), 200}, {QStringLiteral("data"), data}})
                                    .toJson(QJsonDocument::Compact);
        return fault == Fault::Truncated ? ServerReply::raw(200, body.left(body.size() / 2), "application/json")
                                         : ServerReply::raw(502, "gateway time-out");
    }
    return ServerReply::ok(data);
}

// Reads both lists before writing anything, then keeps the changed bills and after them the
// deletions.
ServerReply BillSyncServer::syncAll(const ServerRequest& request)
{
    if (request.userId.isEmpty())
        return notSignedIn();
    const Fault fault = m_syncFaults.isEmpty() ? Fault::None : m_syncFaults.dequeue();
    if (fault == Fault::ServerError)
        return ServerReply::error(500, QStringLiteral("busy"));
    if (fault == Fault::Http500)
        return ServerReply::raw(500, "oops");

    const QJsonDocument v = QJsonDocument::fromJson(request.field(QStringLiteral("v")).toUtf8());
    // Text that is no JSON object also ends here, because an unreadable document gives an empty
    // object without "bills".
    const QJsonValue billsValue = v.object().value(QStringLiteral("bills"));
    if (!billsValue.isObject())
        return badRequest(QStringLiteral("v.bills"));
    const QJsonObject bills = billsValue.toObject();
    QList<QJsonObject> changed;
    if (bills.contains(QStringLiteral("changelist"))) {
        // A list that is sent must hold something; a client with no changes leaves the key out.
        const QJsonValue text = bills.value(QStringLiteral("changelist"));
        if (!text.isString())
            return badRequest(QStringLiteral("changelist is not a string"));
        const QJsonDocument list = QJsonDocument::fromJson(text.toString().toUtf8());
        if (!list.isArray() || list.array().isEmpty())
            return badRequest(QStringLiteral("changelist is not a JSON array"));
        for (const QJsonValue& b : list.array())
            changed << b.toObject();
    }
    QList<qint64> deleted;
    if (bills.contains(QStringLiteral("dellist"))) {
        const QJsonValue list = bills.value(QStringLiteral("dellist"));
        if (!list.isArray() || list.toArray().isEmpty())
            return badRequest(QStringLiteral("dellist"));
        for (const QJsonValue& id : list.toArray()) {
            if (!id.isDouble())
                return badRequest(QStringLiteral("dellist id"));
            deleted << id.toInteger();
        }
    }
    if (changed.isEmpty() && deleted.isEmpty())
        return badRequest(QStringLiteral("empty batch"));

    if (fault == Fault::PartialFailure) {
        // Halves round down: of five bills the first two are kept, of a single one none.
        changed = changed.mid(0, changed.size() / 2);
        deleted = deleted.mid(0, deleted.size() / 2);
    }
    const QString user = request.userId;
    QJsonArray newIds, updateIds, confIds, delIds, refused;
    bool failed = fault == Fault::PartialFailure;
    // A batch's bills are kept together, a run of one writer's at a time, so
    // that the balances move each account once for the run rather than once
    // per bill. A bill whose id comes again in the batch is kept first, so
    // its second change finds it stored.
    QString runWriter;
    QList<QJsonObject> run;
    QSet<qint64> inRun;
    const auto keepRun = [&] {
        if (!run.isEmpty())
            putBills(runWriter, run);
        run.clear();
        inRun.clear();
    };
    // Bills of writers A, A, B, A make three runs, so the order of the batch is preserved across
    // writers.
    const auto put = [&](const QString& writer, QJsonObject bill, qint64 id) {
        if (writer != runWriter)
            keepRun();
        runWriter = writer;
        run.append(std::move(bill));
        inRun.insert(id);
    };
    for (QJsonObject b : changed) {
        const std::optional<qint64> id = idOf(b.value(QStringLiteral("id")));
        if (!id)
            return badRequest(QStringLiteral("bill id"));
        // Kept, such an amount would be served to every device of the book
        // and move its accounts beyond anything the app can show or undo.
        if (const std::optional<QString> why = BillAmountCheck::refusalOf(b)) {
            refused.append(QJsonObject{{QStringLiteral("id"), *id}, {QStringLiteral("reason"), *why}});
            failed = true;
            continue;
        }
        // A missing or unreadable book means the caller's own.
        const qint64 bookId = idOf(b.value(QStringLiteral("bookid"))).value_or(AccessRule::kOwnBook);
        // Must come before the lookup, as keeping a run changes the table. A new id sent twice is
        // thus listed first in new_ids and then in update_ids.
        if (inRun.contains(*id))
            keepRun();
        const auto stored = m_entries.constFind(*id);
        const bool ofOther = m_claimed.contains(*id) || (stored != m_entries.cend() && stored->owner != user);
        if (ofOther) {
            // The claim is tested first because a claimed id may have no stored entry to look at.
            // An empty owner marks a bill left by a removed user, whose id stays a conflict.
            if (m_claimed.contains(*id) || stored->owner.isEmpty() || !mayChangeOthers(*stored, bookId, user)) {
                confIds.append(QJsonValue(*id));
                continue;
            }
            // A member's change to another member's bill: the bill stays its writer's.
            const QString writer = stored->owner;
            // The writer and this flag are read before put, which may keep the pending run and so
            // invalidate the stored entry.
            const bool exists = !stored->deleted;
            b.insert(QStringLiteral("userid"), writer);
            keepWritersAccounts(stored->bill, b);
            put(writer, std::move(b), *id);
            (exists ? updateIds : newIds).append(QJsonValue(*id));
            continue;
        }
        if (!m_access.mayFileUnder(bookId, user)) {
            failed = true;
            continue;
        }
        // A deleted bill that its owner sends again counts as new.
        const bool exists = stored != m_entries.cend() && !stored->deleted;
        b.insert(QStringLiteral("userid"), user);
        put(user, std::move(b), *id);
        (exists ? updateIds : newIds).append(QJsonValue(*id));
    }
    // The last run has to be stored before the deletions, so that a bill both changed and deleted
    // in one batch ends up deleted.
    keepRun();
    // Ids the caller may not delete are skipped without a word in the reply. An id that is unknown
    // or already deleted by its owner is still confirmed, so a device repeating a deletion can
    // stop sending it.
    for (qint64 id : deleted) {
        const auto stored = m_entries.constFind(id);
        if (m_claimed.contains(id))
            continue;
        if (stored != m_entries.cend() && stored->owner != user) {
            if (stored->owner.isEmpty() || !mayChangeOthers(*stored, stored->bookId, user))
                continue;
            deleteBill(stored->owner, id);
        } else {
            deleteBill(user, id);
        }
        delIds.append(QJsonValue(id));
    }
    QJsonObject set{{QStringLiteral("new_ids"), newIds},
                    {QStringLiteral("update_ids"), updateIds},
                    {QStringLiteral("conf_ids"), confIds},
                    {QStringLiteral("del_ids"), delIds}};
    if (!refused.isEmpty())
        set.insert(QStringLiteral("refused"), refused);
    if (failed)
        set.insert(QStringLiteral("has_failed"), true);
    const QJsonObject data{{QStringLiteral("sync_result"), QJsonObject{{QStringLiteral("bill"), set}}}};
    // Everything is already applied here, so a client that sends the same batch again gets its new
    // bills back in update_ids.
    if (fault == Fault::Truncated || fault == Fault::LostReply) {
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("ec"), 200}, {QStringLiteral("data"), data}})
                                    .toJson(QJsonDocument::Compact);
        return fault == Fault::Truncated ? ServerReply::raw(200, body.left(body.size() / 2), "application/json")
                                         : ServerReply::raw(502, "gateway time-out");
    }
    return ServerReply::ok(data);
}

} // namespace zv::server
