/*
 * Builds balance snapshots from JSON or from a live asset and works out the figure to show. The id
 * contains the snapshot's date, so the time has to be settled before the id is made. An attached
 * asset is read but not written back; without one, getDisplayValue cannot tell a debt from a loan
 * and keeps the value's own sign.
 */
#include "model/asset_snapshot.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "model/filter/date_filter.h"
#include "model/json_read.h"
#include "model/json_utils.h"

#include <cmath>

namespace zv {

AssetSnapshot::AssetSnapshot(qint64 assetId, QString dataId, bool isComputed, qint64 time, QString userid,
                             double value)
    : dataId(std::move(dataId)), userid(std::move(userid)), assetId(assetId), time(time), value(value),
      isComputed(isComputed)
{
}

ReadResult<AssetSnapshot> AssetSnapshot::fromJson(const QJsonObject& json)
{
    if (!json.contains(QStringLiteral("time")) || !json.contains(QStringLiteral("assetid")))
        return ReadResult<AssetSnapshot>::none();
    JsonReader r(json, "AssetSnapshot");
    AssetSnapshot s;
    s.dataId = r.text(QStringLiteral("dataid"));
    s.userid = r.textOrNull(QStringLiteral("userid")).value_or(QString());
    s.assetId = r.integer(QStringLiteral("assetid"));
    s.time = r.integer(QStringLiteral("time"));
    s.value = r.number(QStringLiteral("value"));
    if (const auto object = r.objectOrNull(QStringLiteral("asset"))) {
        auto a = Asset::fromJson(*object);
        r.failWith(QStringLiteral("asset"), a);
        // Copies of the snapshot share this one read-only asset.
        if (a.hasValue())
            s.asset = std::make_shared<const Asset>(std::move(*a));
    }
    return r.finish(std::move(s));
}

QJsonObject AssetSnapshot::toJson() const
{
    return QJsonObject{
        {QStringLiteral("dataid"), dataId},   {QStringLiteral("userid"), userid},
        {QStringLiteral("assetid"), assetId}, {QStringLiteral("time"), time},
        {QStringLiteral("value"), value},
    };
}

QString AssetSnapshot::toString() const
{
    return json::toText(toJson());
}

QString AssetSnapshot::newDataId(const Asset& asset, qint64 timeInSec)
{
    return QString::number(asset.assetId) + time2Date(timeInSec, QString());
}

qint64 AssetSnapshot::getDataTimeInSec(const DateFilter& filter)
{
    // Year 2024 and month 2 give 29 February 2024.
    const QDate last(filter.year, filter.month, getLastDateOfMonth(filter.year, filter.month));
    return last.startOfDay().toSecsSinceEpoch();
}

AssetSnapshot AssetSnapshot::newRealtimeSnap(const Asset& asset)
{
    const QDate today = Clock::instance().now().date();
    // Day 1 keeps the live id apart from one made with getDataTimeInSec: for asset 7 in January
    // 2026 they are 720260101 and 720260131.
    const qint64 time = QDate(today.year(), today.month(), 1).startOfDay().toSecsSinceEpoch();
    AssetSnapshot s(asset.assetId, newDataId(asset, time), true, time, asset.userid,
                    asset.getMoneyWithInstalment());
    // The snapshot holds its own copy, so later changes to the caller's asset do not reach it.
    s.asset = std::make_shared<const Asset>(asset);
    s.isRealtimeValue = true;
    return s;
}

double AssetSnapshot::getDisplayValue() const
{
    // A typed value wins and keeps its sign, even for a debt. Otherwise a debt stored as 50 shows
    // as -50.
    if (adjustedValue)
        return *adjustedValue;
    if (asset && asset->stype == Asset::kSTypeDebt)
        return -std::abs(value);
    if (asset && asset->stype == Asset::kSTypeLoan)
        return std::abs(value);
    return value;
}

} // namespace zv
