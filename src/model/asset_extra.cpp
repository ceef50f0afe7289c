/*
 * Reads and writes the extra part nested in an asset's JSON.
 */
#include "model/asset_extra.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<AssetExtra> AssetExtra::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<AssetExtra>::none();
    JsonReader r(json, "AssetExtra");
    AssetExtra e;
    e.initmoney = r.numberOrNull(QStringLiteral("initmoney"));
    e.bank = r.textOrNull(QStringLiteral("bank"));
    e.ftime = r.integerOrNull(QStringLiteral("ftime"));
    return r.finish(std::move(e));
}

QJsonObject AssetExtra::toJson() const
{
    // This key is written even when the amount is unset, so the object is never empty and fromJson
    // does not take it for an absent part.
    QJsonObject o{{QStringLiteral("initmoney"), json::fromNumber(initmoney)}};
    if (bank)
        o.insert(QStringLiteral("bank"), *bank);
    // A time of 0 or below is left out, just like an unset one.
    if (ftime && *ftime > 0)
        o.insert(QStringLiteral("ftime"), *ftime);
    return o;
}

} // namespace zv
