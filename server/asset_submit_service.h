#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::server {

/// The "asset/submit" action of the service, with state: the server's
/// copy of each user's assets by id. A submitted asset ("v") without an id
/// of 1 or more gets the next id (from 1000); an id the user does not have
/// is refused (code 1002), as is a call without "uid" or with an unreadable
/// "v" (1001). With "diffparams" the server books the change of the balance
/// against its copy (0 for a new asset) as a correction bill: income for a
/// rise, spending for a fall, the amount positive, with the category,
/// flag bits and remark of the parameters, answered as "bill". The bills
/// made here are told (`onBill`) before the asset is stored, so that the
/// balance sent, which already holds their effect, is the one kept. An asset
/// keeps the creation time it is sent with; a new one sent without (the app
/// sends 0) is made now, an edited one keeps the stored time; a new one
/// sent without an icon gets an empty one.
///
/// A balance beyond what the app can enter is refused (`AmountLimits`).
/// Ids come from the router's id sequences "asset" and "asset_bill". With
/// the server's store the assets are kept there.
class AssetSubmitService final
{
public:
    explicit AssetSubmitService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(AssetSubmitService)

    /// The server's copy of an asset of the user (server JSON form).
    void setAsset(const QString& userId, const QJsonObject& asset);
    std::optional<QJsonObject> asset(const QString& userId, qint64 id) const;
    /// Every asset of the user, oldest id first.
    QList<QJsonObject> assetsOf(const QString& userId) const;

    /// Answers the next calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }
    /// Holds every answer back this long.
    void delay(int ms) { m_delay = ms; }
    /// Changes every answered asset before it is sent (a server that answers
    /// with another record).
    std::function<void(QJsonObject& asset)> tamperAsset;

    /// Hears of every asset stored by a call (the local service shows it in the lists).
    std::function<void(const QString& userId, const QJsonObject& asset)> onStored;
    /// Hears of every correction bill made (the local service keeps it with the user's bills).
    std::function<void(const QString& userId, const QJsonObject& bill)> onBill;
    /// The time (epoch seconds) a correction bill is booked at; a fixed moment
    /// when unset. A new asset is made at this time too (the shared clock's
    /// when unset).
    std::function<qint64()> now;
    /// The bill a new asset submitted with "extra" (and without
    /// "diffparams") opens with, answered as "bill" and told to `onBill`;
    /// none when unset or when it answers none (the local service makes a
    /// debt's or loan's opening bill).
    std::function<std::optional<QJsonObject>(const QString& userId, const QJsonObject& asset,
                                             const QJsonObject& extra)>
        openingBill;
    /// Drops the server's copy (the asset was deleted).
    void forget(const QString& userId, qint64 id);

    /// The requests that reached the action, in order.
    const QList<ServerRequest>& calls() const { return m_calls; }
    /// The correction bills made, in order.
    const QList<QJsonObject>& bills() const { return m_bills; }

    static constexpr qint64 kFirstAssetId = 1000;
    static constexpr qint64 kFirstBillId = 5000;

private:
    ServerReply handle(const ServerRequest& request);

    QHash<QString, QHash<qint64, QJsonObject>> m_assets;
    QList<ServerRequest> m_calls;
    QList<QJsonObject> m_bills;
    int m_failCode = 0;
    int m_delay = 0;
    ServerStore* m_store = nullptr;
    IdSequences& m_ids;
};

} // namespace zv::server
