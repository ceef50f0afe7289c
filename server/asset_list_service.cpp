/*
 * Holds two ordered asset lists per user, shown and hidden, and serves the "asset" actions that
 * list, toggle, reorder, check and delete them. The lists in memory are what the handlers read;
 * each change is passed to keepEntry() or dropEntry(), which write one record per asset. A record
 * carries a growing place number, from which the constructor rebuilds the order. Lookups by id
 * from upsert() and asset() go through an index that may be out of date, so spotOf() checks an
 * entry before using it.
 */
#include "server/asset_list_service.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace zv::server {

namespace {

QString listKey(const QString& userId, int status)
{
    // User "u1" with status 2 gives "u1/2". The status here names the list, which can differ from
    // the "status" field inside an asset.
    return userId + QLatin1Char('/') + QString::number(status);
}

// Each asset is a record of its own (its list and place in it), so a change
// writes one asset, never the user's whole list.
const QString kEntryKind = QStringLiteral("assetentry");
// The lists of the service's first form, turned into entries at start.
const QString kListKind = QStringLiteral("assetlist");

qint64 idOf(const QJsonObject& asset)
{
    // Going through a variant takes an id sent as a number or as text; an asset without one gives
    // 0.
    return asset.value(QStringLiteral("id")).toVariant().toLongLong();
}

} // namespace

AssetListService::AssetListService(RequestRouter& server) : m_store(server.store())
{
    if (m_store) {
        struct Placed
        {
            qint64 place;
            QJsonObject asset;
        };
        // Rows are grouped by list and sorted afterwards, so nothing depends on the order in which
        // the store returns them.
        QHash<QString, QList<Placed>> placed;
        for (const ServerStore::Row& row : m_store->rows(kEntryKind)) {
            const int status = row.body.value(QStringLiteral("list")).toInt();
            const qint64 place = row.body.value(QStringLiteral("place")).toInteger();
            placed[listKey(row.owner, status)].append({place, row.body.value(QStringLiteral("asset")).toObject()});
            // One counter serves both lists of a user and ends one above the highest place found:
            // places 4 in one list and 7 in the other make the next one 8.
            m_nextPlace[row.owner] = std::max(m_nextPlace.value(row.owner), place + 1);
            m_places[row.owner].insert(row.key.toLongLong(), place);
        }
        for (auto it = placed.begin(); it != placed.end(); ++it) {
            // Only the order of the places counts. Gaps are normal, since moving or deleting an
            // asset leaves its old number unused.
            std::stable_sort(it->begin(), it->end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
            QList<QJsonObject>& list = m_lists[it.key()];
            for (const Placed& p : std::as_const(*it))
                list << p.asset;
        }
        // Runs after the entries are loaded, so the counter is already past their places and the
        // converted assets line up behind them. Each old list is removed once its assets have
        // entries; otherwise the next start would append them again.
        for (const ServerStore::Row& row : m_store->rows(kListKind)) {
            const int status = row.key.toInt();
            for (const QJsonValue& v : row.body.value(QStringLiteral("list")).toArray()) {
                m_lists[listKey(row.owner, status)] << v.toObject();
                keepEntry(row.owner, v.toObject(), status);
            }
            m_store->remove(kListKind, row.owner, row.key);
        }
    }
    server.access().onUserRemoved([this](const QString& userId) {
        for (int status : {0, 2}) {
            // The lists supply the ids whose records must go, so records are dropped while
            // emptying them and the per-user maps are cleared last.
            for (const QJsonObject& asset : m_lists.take(listKey(userId, status)))
                dropEntry(userId, idOf(asset));
        }
        m_nextPlace.remove(userId);
        m_places.remove(userId);
        m_spots.remove(userId);
    });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("list"), [this](const ServerRequest& r) {
        bool ok = false;
        const int status = r.field(QStringLiteral("status")).toInt(&ok);
        const QString uid = r.field(QStringLiteral("uid"));
        // A status that is not a number is noted as -1. The call is noted before it is checked, so
        // refused calls appear too.
        m_calls.append({uid, ok ? status : -1});
        // Each call uses up one delay, whatever its outcome, which keeps the delays in step with
        // the calls. A bad request uses one up as well, though it is answered at once.
        const int delay = m_delays.isEmpty() ? 0 : m_delays.takeFirst();
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed")).after(delay);
        if (!r.hasField(QStringLiteral("uid")) || !ok || (status != 0 && status != 2))
            return ServerReply::error(1001, QStringLiteral("bad request"));
        QJsonArray items;
        for (const QJsonObject& asset : m_lists.value(listKey(uid, status)))
            items.append(asset);
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), items}}).after(delay);
    });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("visible"), [this](const ServerRequest& r) {
        const QString uid = r.field(QStringLiteral("uid"));
        bool ok = false;
        const qint64 id = r.field(QStringLiteral("did")).toLongLong(&ok);
        m_visibleCalls.append(ok ? id : -1);
        if (m_visibleHttpFailure != 0)
            return ServerReply::raw(m_visibleHttpFailure, QByteArrayLiteral("failed")).after(m_visibleDelay);
        if (!r.hasField(QStringLiteral("uid")) || !ok)
            return ServerReply::error(1001, QStringLiteral("bad request"));
        for (int from : {0, 2}) {
            QList<QJsonObject>& list = m_lists[listKey(uid, from)];
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (list.at(i).value(QStringLiteral("id")).toVariant().toLongLong() != id)
                    continue;
                // The asset is copied out because looking up the other list below may add a key to
                // m_lists, after which the reference to this list must not be used. Returning
                // straight after the move also means the shifted rows are not scanned further.
                QJsonObject asset = list.takeAt(i);
                const int to = from == 0 ? 2 : 0;
                asset.insert(QStringLiteral("status"), to);
                m_lists[listKey(uid, to)].append(asset);
                // The asset gets a fresh place, so after a restart it is again last in the list it
                // was moved to. m_spots is left alone; spotOf() notices the stale entry.
                keepEntry(uid, asset, to);
                return ServerReply::okWithoutData().after(m_visibleDelay);
            }
        }
        return ServerReply::error(1002, QStringLiteral("no such asset")).after(m_visibleDelay);
    });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("reorder"), [this](const ServerRequest& r) {
        const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
        if (!r.hasField(QStringLiteral("uid")) || !doc.isArray())
            return ServerReply::error(1001, QStringLiteral("bad request"));
        QList<qint64> ids;
        for (const QJsonValue& v : doc.array())
            ids << v.toVariant().toLongLong();
        // Noted only for a readable array, but before the failure code is looked at.
        m_reorderCalls.append(ids);
        if (m_reorderFailCode != 0)
            return ServerReply::error(m_reorderFailCode, QStringLiteral("failed"));
        const QString uid = r.field(QStringLiteral("uid"));
        // Assets not named share the rank just past the last id, and the stable sort keeps them in
        // their old order behind the named ones. With ids 7, 3 a list of 3, 5, 7 becomes 7, 3, 5.
        const auto rank = [&ids](const QJsonObject& asset) {
            const qsizetype i = ids.indexOf(asset.value(QStringLiteral("id")).toVariant().toLongLong());
            return i < 0 ? ids.size() : i;
        };
        for (int status : {0, 2}) {
            QList<QJsonObject>& list = m_lists[listKey(uid, status)];
            std::stable_sort(list.begin(), list.end(),
                             [&](const QJsonObject& a, const QJsonObject& b) { return rank(a) < rank(b); });
            // Every asset takes a new place in turn, so the records sort the same way as the list.
            // Ids that belong to the other list are simply not met here.
            for (const QJsonObject& asset : std::as_const(list))
                keepEntry(uid, asset, status);
        }
        return ServerReply::okWithoutData();
    });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("deletecheck"), [this](const ServerRequest& r) {
        bool ok = false;
        const qint64 id = r.field(QStringLiteral("did")).toLongLong(&ok);
        m_deleteCheckCalls.append(ok ? id : -1);
        if (m_deleteCheckFailCode != 0)
            return ServerReply::error(m_deleteCheckFailCode, QStringLiteral("failed"));
        if (!r.hasField(QStringLiteral("uid")) || !ok)
            return ServerReply::error(1001, QStringLiteral("bad request"));
        const QPair<int, int> counts = m_deleteChecks.value(id, {0, 0});
        return ServerReply::ok(QJsonObject{{QStringLiteral("installcount"), counts.first},
                                           {QStringLiteral("repeatcount"), counts.second}});
    });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("delete"), [this](const ServerRequest& r) {
        const QString uid = r.field(QStringLiteral("uid"));
        bool ok = false;
        const qint64 id = r.field(QStringLiteral("did")).toLongLong(&ok);
        m_deleteCalls.append(ok ? id : -1);
        if (m_deleteFailCode != 0)
            return ServerReply::error(m_deleteFailCode, QStringLiteral("failed")).after(m_deleteDelay);
        if (!r.hasField(QStringLiteral("uid")) || !ok)
            return ServerReply::error(1001, QStringLiteral("bad request"));
        for (int status : {0, 2}) {
            QList<QJsonObject>& list = m_lists[listKey(uid, status)];
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (list.at(i).value(QStringLiteral("id")).toVariant().toLongLong() != id)
                    continue;
                list.removeAt(i);
                // The list and the record are changed before onDeleted is called, so a listener
                // that looks the asset up no longer finds this row.
                dropEntry(uid, id);
                if (onDeleted)
                    onDeleted(uid, id);
                return ServerReply::okWithoutData().after(m_deleteDelay);
            }
        }
        return ServerReply::error(1002, QStringLiteral("no such asset")).after(m_deleteDelay);
    });
}

void AssetListService::setDeleteCheck(qint64 assetId, int installCount, int repeatCount)
{
    m_deleteChecks.insert(assetId, {installCount, repeatCount});
}

QList<qint64> AssetListService::idsOf(const QString& userId, int status) const
{
    QList<qint64> ids;
    for (const QJsonObject& asset : m_lists.value(listKey(userId, status)))
        ids << asset.value(QStringLiteral("id")).toVariant().toLongLong();
    return ids;
}

void AssetListService::setAssets(const QString& userId, int status, const QList<QJsonObject>& assets)
{
    // Records of the old list go first; without this, assets absent from the new list would return
    // at the next start. The assets are then kept as given, without setting their "status" to
    // match the list.
    for (const QJsonObject& asset : m_lists.value(listKey(userId, status)))
        dropEntry(userId, idOf(asset));
    m_lists.insert(listKey(userId, status), assets);
    for (const QJsonObject& asset : assets)
        keepEntry(userId, asset, status);
}

std::optional<AssetListService::Spot> AssetListService::spotOf(const QString& userId, qint64 id) const
{
    // An indexed spot counts only if its row still exists and holds this id. Toggling, reordering
    // and deleting shift rows without touching the index, so the row may by now hold another
    // asset.
    const auto held = [this, &userId, id](const Spot& spot) {
        const auto list = m_lists.constFind(listKey(userId, spot.status));
        return list != m_lists.cend() && spot.row >= 0 && spot.row < list->size() && idOf(list->at(spot.row)) == id;
    };
    QHash<qint64, Spot>& spots = m_spots[userId];
    if (const auto it = spots.constFind(id); it != spots.cend() && held(*it))
        return *it;
    // One wrong or absent entry rebuilds the user's whole index, so the lookups that follow are
    // quick again. An id the user does not have costs this scan on each call, which is why
    // addNew() does not look first.
    spots.clear();
    // Filled backwards, so of two assets with one id the first a scan meets is kept.
    for (int status : {2, 0}) {
        const QList<QJsonObject> list = m_lists.value(listKey(userId, status));
        for (qsizetype row = list.size() - 1; row >= 0; --row)
            spots.insert(idOf(list.at(row)), Spot{status, row});
    }
    const auto it = spots.constFind(id);
    return it == spots.cend() ? std::nullopt : std::optional<Spot>(*it);
}

void AssetListService::upsert(const QString& userId, const QJsonObject& asset)
{
    if (const std::optional<Spot> spot = spotOf(userId, idOf(asset))) {
        const int status = spot->status;
        // Replaced in its own row, so the order and the index entries stay right. The reference
        // stays good to the end of the block, as keepEntry() does not touch m_lists.
        QJsonObject& held = m_lists[listKey(userId, status)][spot->row];
        held = asset;
        // The list tells shown from hidden; a debt's own state
        // (finished is 1) stays as the asset has it.
        const int own = asset.value(QStringLiteral("status")).toInt();
        // For an asset held in the hidden list, a sent status of 0 or none is turned into 2, so an
        // update cannot contradict the list; a sent 1 is left as 1.
        if (own == 0 || own == 2 || !asset.contains(QStringLiteral("status")))
            held.insert(QStringLiteral("status"), status);
        // Passing false keeps the record's place; a new one would send the asset to the end of its
        // list after a restart.
        keepEntry(userId, held, status, false);
        return;
    }
    addNew(userId, asset);
}

void AssetListService::addNew(const QString& userId, const QJsonObject& asset)
{
    // Every status other than 2, a finished debt's 1 among them, goes to the shown list.
    const int status = asset.value(QStringLiteral("status")).toInt() == 2 ? 2 : 0;
    QList<QJsonObject>& list = m_lists[listKey(userId, status)];
    list.append(asset);
    // An index that exists is extended, which spares the next lookup a rebuild; one not yet made
    // is left to spotOf(). An id already indexed is not overwritten.
    if (const auto spots = m_spots.find(userId); spots != m_spots.end() && !spots->contains(idOf(asset)))
        spots->insert(idOf(asset), Spot{status, list.size() - 1});
    keepEntry(userId, asset, status);
}

std::optional<QJsonObject> AssetListService::asset(const QString& userId, qint64 id) const
{
    if (const std::optional<Spot> spot = spotOf(userId, id))
        return m_lists.value(listKey(userId, spot->status)).at(spot->row);
    return std::nullopt;
}

// Writes the asset's record with its list and place. A moved asset takes the user's next number,
// so with the counter at 5 it is stored at 5 and the counter becomes 6; an asset changed in place
// keeps the number it had. Without a store nothing is tracked, as places serve only to restore the
// order.
void AssetListService::keepEntry(const QString& userId, const QJsonObject& asset, int status, bool moved)
{
    if (!m_store)
        return;
    const qint64 id = idOf(asset);
    const QString key = QString::number(id);
    qint64 place = 0;
    if (moved) {
        place = m_nextPlace.value(userId);
        m_nextPlace[userId] = place + 1;
    } else if (const auto known = m_places.constFind(userId); known != m_places.cend() && known->contains(id)) {
        place = known->value(id);
    } else {
        // With no place in memory the present record is asked, and a record without one gives 0.
        place = m_store->get(kEntryKind, userId, key).value(QStringLiteral("place")).toInteger();
    }
    m_places[userId].insert(id, place);
    m_store->put(kEntryKind, userId, key,
                 QJsonObject{{QStringLiteral("asset"), asset},
                             {QStringLiteral("list"), status},
                             {QStringLiteral("place"), place}});
}

void AssetListService::dropEntry(const QString& userId, qint64 id)
{
    // The check avoids creating an empty map for an unknown user. The next place is not lowered,
    // so a dropped asset's number is not given out again.
    if (m_places.contains(userId))
        m_places[userId].remove(id);
    if (m_store)
        m_store->remove(kEntryKind, userId, QString::number(id));
}

} // namespace zv::server
