/*
 * Reads and writes one catalogue kind as JSON and gives asset types their display names. Both
 * directions use the same five keys, so a key added to one must be added to the other.
 */
#include "model/asset_type.h"

#include "i18n/s.h"
#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<AssetType> AssetType::fromJson(const QJsonObject& json)
{
    // An empty object means no kind at all, as opposed to a kind whose fields are all null.
    if (json.isEmpty())
        return ReadResult<AssetType>::none();
    JsonReader r(json, "AssetType");
    AssetType t;
    t.icon = r.textOrNull(QStringLiteral("icon"));
    t.name = r.textOrNull(QStringLiteral("name"));
    t.type = r.int32OrNull(QStringLiteral("type"));
    t.stype = r.int32OrNull(QStringLiteral("stype"));
    t.c = r.textOrNull(QStringLiteral("c"));
    // The outcome is settled here, after every key has been read.
    return r.finish(std::move(t));
}

QJsonObject AssetType::toJson() const
{
    return QJsonObject{
        {QStringLiteral("icon"), json::fromText(icon)},
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("type"), json::fromInteger(type)},
        {QStringLiteral("stype"), json::fromInteger(stype)},
        {QStringLiteral("c"), json::fromText(c)},
    };
}

QString AssetType::getTypeName(int type)
{
    switch (type) {
    case 1:
        return S::asset_type_money();
    case 2:
        return S::asset_type_credit();
    case 3:
        return S::asset_type_recharge();
    case 4:
        return S::asset_type_invest();
    case 5:
        return S::asset_type_debtloan();
    // Covers every number outside 1 to 5, 0 and negative ones included.
    default:
        return QStringLiteral("--");
    }
}

} // namespace zv
