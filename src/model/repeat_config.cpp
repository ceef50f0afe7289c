/*
 * Turns a repetition rule into JSON and back. The type is kept as read, with no check against the
 * known kinds.
 */
#include "model/repeat_config.h"

#include "model/json_read.h"
#include "model/json_utils.h"

#include <QJsonArray>

namespace zv {

ReadResult<RepeatConfig> RepeatConfig::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "RepeatConfig");
    RepeatConfig c;
    c.type = r.text(QStringLiteral("type"));
    if (const auto list = r.listOrNull(QStringLiteral("value"))) {
        // Order and duplicates are kept; the list ["1", 3] gives "1" and "3", and toJson writes
        // both back as texts.
        for (const QJsonValue& e : *list)
            c.value << (e.isString() ? e.toString() : json::toText(e));
    }
    return r.finish(std::move(c));
}

QJsonObject RepeatConfig::toJson() const
{
    return QJsonObject{
        {QStringLiteral("type"), type},
        {QStringLiteral("value"), QJsonArray::fromStringList(value)},
    };
}

} // namespace zv
