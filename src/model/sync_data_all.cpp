/*
 * Reads a push answer whose bill part is either wrapped under a key or is the object itself, and
 * passes that part to SyncDataSet.
 */
#include "model/sync_data_all.h"

#include "model/json_read.h"

namespace zv {

ReadResult<SyncDataAll> SyncDataAll::fromJson(const QJsonObject& json)
{
    SyncDataAll all;
    QJsonObject billPart = json;
    if (json.contains(QStringLiteral("bill"))) {
        JsonReader r(json, "SyncDataAll");
        const auto part = r.objectOrNull(QStringLiteral("bill"));
        if (!r.ok())
            return ReadResult<SyncDataAll>::failure(r.error());
        // An explicit null succeeds with `bill` unset; it does not fall back to the outer object.
        if (!part)
            return all;
        billPart = *part;
    }
    auto set = SyncDataSet::fromJson(billPart);
    if (!set.ok())
        return ReadResult<SyncDataAll>::failure(set);
    all.bill = std::move(set).optional();
    return all;
}

} // namespace zv
