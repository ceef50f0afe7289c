#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::server {

/// The "assetline" actions of the service: the month-end balances a
/// user adjusted by hand, kept per user under their data id.
///
/// - "assetline/list": every stored month of the caller under "list".
/// - "assetline/submit": "v" is a JSON array of months ("dataid", "assetid",
///   "time", "value"); each is stored for the caller (its "userid" is the
///   caller's whatever was sent) and the stored months come back under
///   "list". A data id that is not the asset id followed by eight digits, a
///   month without a whole asset id, time or a numeric value, an empty
///   array, or (with `ownsAsset`) an asset the caller does not have refuses
///   the whole call (code 1001, 1002 for the asset) and stores nothing.
/// - "assetline/reset": "v" is a JSON array of data ids; the caller's months
///   among them go, ids of other users' months are left alone.
///
/// The server's own checks (signature, the token owning "uid") come first;
/// a call without a signed-in caller is refused (1001). With the server's
/// store the months survive a restart.
class AssetLineService final
{
public:
    explicit AssetLineService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(AssetLineService)

    /// Whether the user has the asset; unset accepts every asset.
    std::function<bool(const QString& userId, qint64 assetId)> ownsAsset;

    /// Answers the next calls of every action with this code instead (0: normally).
    void failWith(int code) { m_failCode = code; }
    /// Holds every answer back this long.
    void delayBy(int ms) { m_delayMs = ms; }
    /// Stores a month for the user as a submit would.
    void put(const QString& userId, const QJsonObject& month);

    /// The user's stored months, by data id.
    QMap<QString, QJsonObject> months(const QString& userId) const { return m_months.value(userId); }
    /// The "v" texts of the calls that reached submit and reset.
    const QStringList& submitCalls() const { return m_submitCalls; }
    const QStringList& resetCalls() const { return m_resetCalls; }

private:
    ServerReply submit(const ServerRequest& r);
    ServerReply reset(const ServerRequest& r);
    bool store(const QString& userId, const QJsonObject& month);

    QHash<QString, QMap<QString, QJsonObject>> m_months; // user -> data id -> month
    ServerStore* m_store = nullptr;
    QStringList m_submitCalls;
    QStringList m_resetCalls;
    int m_failCode = 0;
    int m_delayMs = 0;
};

} // namespace zv::server
