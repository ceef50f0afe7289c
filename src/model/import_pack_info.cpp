/*
 * Reads the info part of a pack, whose name may be null, through a JsonReader.
 */
#include "model/import_pack_info.h"

#include "model/json_read.h"

namespace zv {

ReadResult<ImportPackInfo> ImportPackInfo::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "ImportPackInfo");
    ImportPackInfo info;
    info.name = r.textOrNull(QStringLiteral("name"));
    return r.finish(std::move(info));
}

} // namespace zv
