/*
 * Reads and writes the end of a recurring template as an object of two keys. Both keys are written
 * each time, so an absent count comes back as 0.
 */
#include "model/repeat_end.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<RepeatEnd> RepeatEnd::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "RepeatEnd");
    RepeatEnd e;
    e.date = r.textOrNull(QStringLiteral("date"));
    e.count = r.int32Or(QStringLiteral("count"), 0);
    return r.finish(std::move(e));
}

QJsonObject RepeatEnd::toJson() const
{
    return QJsonObject{{QStringLiteral("date"), json::fromText(date)}, {QStringLiteral("count"), count}};
}

} // namespace zv
