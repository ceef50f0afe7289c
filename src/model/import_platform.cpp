/*
 * Reads one import platform through a JsonReader; its fields are all optional, so an entry without
 * an id still parses.
 */
#include "model/import_platform.h"

#include "model/json_read.h"

namespace zv {

ReadResult<ImportPlatform> ImportPlatform::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "ImportPlatform");
    ImportPlatform p;
    p.name = r.textOrNull(QStringLiteral("name"));
    p.icon = r.textOrNull(QStringLiteral("icon"));
    p.id = r.integerOrNull(QStringLiteral("id"));
    return r.finish(std::move(p));
}

} // namespace zv
