#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace zv::server {

/// The "asset/list" action of the service: per user, a list of shown
/// (status 0) and one of hidden (status 2) assets, answered as the server's
/// "list". Another status is refused (code 1001), as is a call whose "uid"
/// is missing. The server's own checks apply first (the "uid" must be the
/// token's user).
///
/// "asset/visible" toggles one asset of the user between the two lists, as
/// the server does; an id the user does not have is refused (code 1002).
///
/// "asset/reorder" puts the user's assets in the order of the ids it is sent
/// ("v", a JSON list); a list that is not one is refused (code 1001).
///
/// With the server's store both lists of every user, in their order, are
/// kept there, one record per asset (its list and its place), so that a
/// change writes only the asset it changes.
class AssetListService final
{
public:
    explicit AssetListService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(AssetListService)

    /// The assets (server JSON form) the user has with that status.
    void setAssets(const QString& userId, int status, const QList<QJsonObject>& assets);
    /// Answers the next calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }
    /// Holds the next answers back, the first call by the first delay and so
    /// on; later calls answer at once.
    void delayNext(const QList<int>& ms) { m_delays = ms; }

    /// (uid, status) of every call that reached the action.
    const QList<QPair<QString, int>>& calls() const { return m_calls; }

    /// Answers "asset/visible" with this HTTP status and no envelope instead
    /// (0: answer normally); the store is left alone then.
    void failVisibleWithHttp(int status) { m_visibleHttpFailure = status; }
    /// Holds every "asset/visible" answer back this long.
    void delayVisible(int ms) { m_visibleDelay = ms; }
    /// The asset ids of every "asset/visible" call that reached the action.
    const QList<qint64>& visibleCalls() const { return m_visibleCalls; }
    /// Answers "asset/reorder" with this code instead (0: answer normally).
    void failReorderWith(int code) { m_reorderFailCode = code; }
    /// The ids of every "asset/reorder" call that reached the action.
    const QList<QList<qint64>>& reorderCalls() const { return m_reorderCalls; }
    /// The ids in the user's list of that status, in order.
    QList<qint64> idsOf(const QString& userId, int status) const;

    /// Puts the asset in place of the user's asset with its id, or at the end
    /// of the list of its status (0 when it has none).
    void upsert(const QString& userId, const QJsonObject& asset);
    /// Adds an asset no list holds (an id just taken from the sequence) at
    /// the end of the list of its status, without looking for it.
    void addNew(const QString& userId, const QJsonObject& asset);
    /// The user's asset with the id in either list; none when the user has no such asset.
    std::optional<QJsonObject> asset(const QString& userId, qint64 id) const;
    /// Hears of every asset an "asset/delete" call dropped.
    std::function<void(const QString& userId, qint64 id)> onDeleted;

    /// "asset/deletecheck" answers these counts for the asset (0 and 0
    /// when not set); "asset/delete" drops the asset from the user's lists
    /// (an id the user does not have is refused with code 1002).
    void setDeleteCheck(qint64 assetId, int installCount, int repeatCount);
    /// Answers "asset/deletecheck" or "asset/delete" with this code instead (0: normally).
    void failDeleteCheckWith(int code) { m_deleteCheckFailCode = code; }
    void failDeleteWith(int code) { m_deleteFailCode = code; }
    /// Holds every "asset/delete" answer back this long.
    void delayDelete(int ms) { m_deleteDelay = ms; }
    /// The asset ids of the calls that reached each action.
    const QList<qint64>& deleteCheckCalls() const { return m_deleteCheckCalls; }
    const QList<qint64>& deleteCalls() const { return m_deleteCalls; }

private:
    /// Writes the asset's record; `moved` gives it the next place at the end of its list.
    void keepEntry(const QString& userId, const QJsonObject& asset, int status, bool moved = true);
    void dropEntry(const QString& userId, qint64 id);

    /// Where the user's asset with the id is held: its list's status and row.
    struct Spot
    {
        int status = 0;
        qsizetype row = -1;
    };
    /// Finds the asset by the user's index, rebuilt when it points amiss:
    /// the balances of an import's accounts are moved thousands of times,
    /// and a scan of the lists for each made an import quadratic.
    std::optional<Spot> spotOf(const QString& userId, qint64 id) const;

    QHash<QString, QList<QJsonObject>> m_lists; // "<uid>/<status>"
    QHash<QString, qint64> m_nextPlace;         // user -> the next place at the end of a list
    QHash<QString, QHash<qint64, qint64>> m_places; // user -> asset id -> its record's place
    mutable QHash<QString, QHash<qint64, Spot>> m_spots; // user -> asset id -> where held; may be stale
    ServerStore* m_store = nullptr;
    QList<QPair<QString, int>> m_calls;
    int m_failCode = 0;
    QList<int> m_delays;
    QList<qint64> m_visibleCalls;
    int m_visibleHttpFailure = 0;
    int m_visibleDelay = 0;
    int m_reorderFailCode = 0;
    QList<QList<qint64>> m_reorderCalls;
    QHash<qint64, QPair<int, int>> m_deleteChecks;
    QList<qint64> m_deleteCheckCalls;
    QList<qint64> m_deleteCalls;
    int m_deleteCheckFailCode = 0;
    int m_deleteFailCode = 0;
    int m_deleteDelay = 0;
};

} // namespace zv::server
