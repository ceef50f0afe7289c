/*
 * Converts one key-value row to and from JSON, writing both keys even when their texts are null.
 */
#include "model/key_value.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<KeyValue> KeyValue::fromJson(const QJsonObject& json)
{
    // Only a missing "key" gives none; a null one still yields a record.
    if (!json.contains(QStringLiteral("key")))
        return ReadResult<KeyValue>::none();
    JsonReader r(json, "KeyValue");
    KeyValue kv;
    kv.key = r.textOrNull(QStringLiteral("key"));
    kv.value = r.textOrNull(QStringLiteral("value"));
    return r.finish(std::move(kv));
}

QJsonObject KeyValue::toJson() const
{
    return QJsonObject{{QStringLiteral("key"), json::fromText(key)}, {QStringLiteral("value"), json::fromText(value)}};
}

} // namespace zv
