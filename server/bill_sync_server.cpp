#include "server/bill_sync_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace zv::server {

namespace {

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

const QString kBillKind = QStringLiteral("bill");

} // namespace

BillSyncServer::BillSyncServer(RequestRouter& server) : m_disk(server.store())
{
    m_monotonic.start();
    load();
    server.setHandler(QStringLiteral("syncv2"), QStringLiteral("pull"),
                      [this](const ServerRequest& r) { return pull(r); });
    server.setHandler(QStringLiteral("bill"), QStringLiteral("syncall"),
                      [this](const ServerRequest& r) { return syncAll(r); });
}

void BillSyncServer::load()
{
    if (!m_disk)
        return;
    for (const ServerStore::Row& row : m_disk->rows(kBillKind)) {
        Entry e;
        e.bill = row.body.value(QStringLiteral("bill")).toObject();
        e.bookId = row.body.value(QStringLiteral("bookid")).toInteger(-1);
        e.tick = row.body.value(QStringLiteral("tick")).toInteger(0);
        e.deleted = row.body.value(QStringLiteral("deleted")).toBool();
        const qint64 id = row.key.toLongLong();
        m_store[row.owner].insert(id, e);
        m_owner.insert(id, row.owner);
        m_tick = std::max(m_tick, e.tick);
    }
}

void BillSyncServer::keep(const QString& userId, qint64 id, const Entry& entry)
{
    if (!m_disk)
        return;
    m_disk->put(kBillKind, userId, QString::number(id),
                 QJsonObject{{QStringLiteral("bill"), entry.bill},
                             {QStringLiteral("bookid"), entry.bookId},
                             {QStringLiteral("tick"), entry.tick},
                             {QStringLiteral("deleted"), entry.deleted}});
}

void BillSyncServer::clearFaults()
{
    m_syncFaults.clear();
    m_pullFaults.clear();
}

void BillSyncServer::claimForOtherUser(qint64 id)
{
    m_owner.insert(id, QStringLiteral("someone-else"));
}

void BillSyncServer::putBill(const QString& userId, QJsonObject bill)
{
    const qint64 id = *idOf(bill.value(QStringLiteral("id")));
    bill.insert(QStringLiteral("status"), 1);
    Entry e;
    e.bill = bill;
    e.bookId = idOf(bill.value(QStringLiteral("bookid"))).value_or(-1);
    e.tick = ++m_tick;
    m_store[userId].insert(id, e);
    m_owner.insert(id, userId);
    keep(userId, id, e);
}

void BillSyncServer::deleteBill(const QString& userId, qint64 id)
{
    auto& bills = m_store[userId];
    auto it = bills.find(id);
    if (it == bills.end() || it->deleted)
        return;
    it->deleted = true;
    it->tick = ++m_tick;
    keep(userId, id, *it);
}

QMap<qint64, QJsonObject> BillSyncServer::bills(const QString& userId) const
{
    QMap<qint64, QJsonObject> out;
    const auto store = m_store.value(userId);
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (!it->deleted)
            out.insert(it.key(), it->bill);
    }
    return out;
}

std::optional<QJsonObject> BillSyncServer::bill(const QString& userId, qint64 id) const
{
    const auto user = m_store.constFind(userId);
    if (user == m_store.constEnd())
        return std::nullopt;
    const auto entry = user->constFind(id);
    if (entry == user->constEnd() || entry->deleted)
        return std::nullopt;
    return entry->bill;
}

QString BillSyncServer::signOf(qint64 bookId, qint64 offset)
{
    return QStringLiteral("s%1x%2").arg(bookId).arg(offset);
}

ServerReply BillSyncServer::pull(const ServerRequest& request)
{
    m_pullArrivals << m_monotonic.elapsed();
    if (request.userId.isEmpty())
        return notSignedIn();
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
    const auto& store = m_store[request.userId];
    QList<qint64> books;
    for (const Entry& e : store) {
        if (!books.contains(e.bookId))
            books << e.bookId;
    }
    std::sort(books.begin(), books.end());

    qint64 book = books.isEmpty() ? -1 : books.first();
    qint64 offset = 0;
    if (request.hasField(QStringLiteral("pagesign"))) {
        book = request.field(QStringLiteral("bookid")).toLongLong();
        offset = request.field(QStringLiteral("pageoffset")).toLongLong();
        if (request.field(QStringLiteral("pagesign")) != signOf(book, offset))
            return badRequest(QStringLiteral("pagesign"));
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

    const qint64 after = since.value(QString::number(book)).toInteger(0);
    QList<const Entry*> items;
    QList<qint64> ids;
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (it->bookId == book && it->tick > after) {
            items << &*it;
            ids << it.key();
        }
    }
    QList<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(items[a]->tick, ids[a]) < std::pair(items[b]->tick, ids[b]);
    });
    QJsonArray changes;
    QJsonArray deletes;
    const qint64 end = std::min<qint64>(offset + pageSize, items.size());
    for (qint64 i = offset; i < end; ++i) {
        const Entry* e = items[order[i]];
        if (e->deleted)
            deletes.append(QJsonValue(ids[order[i]]));
        else
            changes.append(e->bill);
    }
    data.insert(QStringLiteral("changes"), changes);
    data.insert(QStringLiteral("deletes"), deletes);
    data.insert(QStringLiteral("count"), changes.size() + deletes.size());
    QJsonObject lastTimes;
    const int bookIndex = books.indexOf(book);
    if (end < items.size()) {
        data.insert(QStringLiteral("bookid"), book);
        data.insert(QStringLiteral("pageoffset"), end);
        data.insert(QStringLiteral("hasmore"), 1);
        data.insert(QStringLiteral("pagesign"), signOf(book, end));
    } else {
        lastTimes.insert(QString::number(book), m_tick);
        if (bookIndex >= 0 && bookIndex + 1 < books.size()) {
            const qint64 next = books.at(bookIndex + 1);
            data.insert(QStringLiteral("bookid"), next);
            data.insert(QStringLiteral("pageoffset"), 0);
            data.insert(QStringLiteral("hasmore"), 1);
            data.insert(QStringLiteral("pagesign"), signOf(next, 0));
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
    const QJsonValue billsValue = v.object().value(QStringLiteral("bills"));
    if (!billsValue.isObject())
        return badRequest(QStringLiteral("v.bills"));
    const QJsonObject bills = billsValue.toObject();
    QList<QJsonObject> changed;
    if (bills.contains(QStringLiteral("changelist"))) {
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
        changed = changed.mid(0, changed.size() / 2);
        deleted = deleted.mid(0, deleted.size() / 2);
    }
    const QString user = request.userId;
    QJsonArray newIds, updateIds, confIds, delIds;
    for (QJsonObject b : changed) {
        const std::optional<qint64> id = idOf(b.value(QStringLiteral("id")));
        if (!id)
            return badRequest(QStringLiteral("bill id"));
        const QString owner = m_owner.value(*id);
        if (!owner.isEmpty() && owner != user) {
            confIds.append(QJsonValue(*id));
            continue;
        }
        const auto& store = m_store[user];
        const bool exists = store.contains(*id) && !store.value(*id).deleted;
        b.insert(QStringLiteral("userid"), user);
        putBill(user, b);
        (exists ? updateIds : newIds).append(QJsonValue(*id));
    }
    for (qint64 id : deleted) {
        const QString owner = m_owner.value(id);
        if (!owner.isEmpty() && owner != user)
            continue;
        deleteBill(user, id);
        delIds.append(QJsonValue(id));
    }
    QJsonObject set{{QStringLiteral("new_ids"), newIds},
                    {QStringLiteral("update_ids"), updateIds},
                    {QStringLiteral("conf_ids"), confIds},
                    {QStringLiteral("del_ids"), delIds}};
    if (fault == Fault::PartialFailure)
        set.insert(QStringLiteral("has_failed"), true);
    const QJsonObject data{{QStringLiteral("sync_result"), QJsonObject{{QStringLiteral("bill"), set}}}};
    if (fault == Fault::Truncated || fault == Fault::LostReply) {
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("ec"), 200}, {QStringLiteral("data"), data}})
                                    .toJson(QJsonDocument::Compact);
        return fault == Fault::Truncated ? ServerReply::raw(200, body.left(body.size() / 2), "application/json")
                                         : ServerReply::raw(502, "gateway time-out");
    }
    return ServerReply::ok(data);
}

} // namespace zv::server
