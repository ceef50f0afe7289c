/*
 * Reads a switched-off reminder from JSON and writes it back under the same key.
 */
#include "model/grace_period_disable.h"

#include "model/json_read.h"

namespace zv {

ReadResult<GracePeriodDisable> GracePeriodDisable::fromJson(const QJsonObject& json)
{
    // Answered before the reader runs, so an empty object is no record, not one lacking its id.
    if (json.isEmpty())
        return ReadResult<GracePeriodDisable>::none();
    JsonReader r(json, "GracePeriodDisable");
    GracePeriodDisable g;
    g.id = r.integer(QStringLiteral("id"));
    return r.finish(std::move(g));
}

QJsonObject GracePeriodDisable::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), QJsonValue(id)}};
}

} // namespace zv
