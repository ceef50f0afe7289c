/*
 * Reads the usage counts that come back before an asset is deleted; an absent answer leaves both
 * at 0 instead of failing.
 */
#include "model/asset_delete_check.h"

#include "model/json_read.h"

namespace zv {

ReadResult<AssetDeleteCheck> AssetDeleteCheck::fromJson(const std::optional<QJsonObject>& json)
{
    AssetDeleteCheck check;
    if (!json)
        return check;
    JsonReader r(*json, "AssetDeleteCheck");
    check.installcount = r.int32Or(QStringLiteral("installcount"), 0);
    check.repeatcount = r.int32Or(QStringLiteral("repeatcount"), 0);
    return r.finish(check);
}

} // namespace zv
