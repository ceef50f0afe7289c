#pragma once

#include "model/asset.h"
#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <memory>
#include <optional>

namespace zv {

class DateFilter;

/// The balance of one asset at one date: a stored month-end balance, a
/// month-end balance computed from the asset's bills, or the live balance
/// of the current month. Keyed by the asset id followed by the local date
/// as yyyyMMdd ("720260105": asset 7 on 5 January 2026).
class AssetSnapshot final : public IBean
{
public:
    QString dataId; // "dataid"
    QString userid;
    qint64 assetId = -1; // "assetid"
    qint64 time = 0;     // local 00:00 of the snapshot's date, epoch seconds
    double value = 0;    // balance in the asset's currency

    // Not stored.
    /// The value in the base currency, when the asset's currency is another.
    std::optional<double> valueInBase;
    /// The asset's net change during the month, for a value computed from bills.
    double diff = 0;
    std::shared_ptr<const Asset> asset; // "asset", read only
    /// True for a value computed on the device, false for a stored one or one
    /// the user has just typed.
    bool isComputed = false;
    /// A value typed while adjusting and not yet saved; shown in place of the value.
    std::optional<double> adjustedValue;
    /// The current month's live balance.
    bool isRealtimeValue = false;

    AssetSnapshot() = default;
    AssetSnapshot(qint64 assetId, QString dataId, bool isComputed, qint64 time, QString userid, double value);

    /// None for an empty object and for one without "time" or "assetid";
    /// otherwise the snapshot, with the asset when "asset" holds one. Wrong
    /// kinds fail.
    static ReadResult<AssetSnapshot> fromJson(const QJsonObject& json);
    /// "dataid", "userid", "assetid", "time", "value": also the table row.
    QJsonObject toJson() const override;
    /// The JSON form as text.
    QString toString() const;

    /// The asset id in decimal followed by the local date of the time as yyyyMMdd.
    static QString newDataId(const Asset& asset, qint64 timeInSec);
    /// Local 00:00 of the last day of a month filter's month.
    static qint64 getDataTimeInSec(const DateFilter& filter);
    /// The live snapshot of the current month: dated day 1 at 00:00, valued
    /// at the balance net of open installment plans.
    static AssetSnapshot newRealtimeSnap(const Asset& asset);

    /// The adjusted value when set; else negative for a debt (stype 51) and
    /// positive for a loan given (stype 52), whatever the stored sign; else
    /// the value.
    double getDisplayValue() const;
};

} // namespace zv
