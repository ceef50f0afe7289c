/*
 * Converts catalogue entries from and to JSON, leaving the nested kind to AssetType.
 */
#include "model/asset_type_wrapper.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<AssetTypeWrapper> AssetTypeWrapper::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "AssetTypeWrapper");
    AssetTypeWrapper w;
    w.name = r.textOrNull(QStringLiteral("name"));
    if (const auto nested = r.nested(QStringLiteral("type"))) {
        auto t = AssetType::fromJson(*nested);
        // Has to come before the next line, which moves `t` away. A nested result without a kind
        // leaves `type` unset, which makes the entry a heading.
        r.failWith(QStringLiteral("type"), t);
        w.type = std::move(t).optional();
    }
    return r.finish(std::move(w));
}

QJsonObject AssetTypeWrapper::toJson() const
{
    return QJsonObject{
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("type"), convert_to_json(type, true)},
    };
}

} // namespace zv
