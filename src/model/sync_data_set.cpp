/*
 * Reads the id lists and the failure flag through one shared JsonReader, so a bad entry found in
 * `readIds` reaches the result that `fromJson` returns.
 */
#include "model/sync_data_set.h"

#include "model/json_read.h"

namespace zv {

namespace {

// Nullopt stands for a missing list and for a failed one; only the reader's state tells them
// apart.
std::optional<QList<qint64>> readIds(JsonReader& r, const QString& key)
{
    const auto list = r.listOrNull(key);
    if (!list)
        return std::nullopt;
    QList<qint64> ids;
    ids.reserve(list->size());
    for (const QJsonValue& v : *list) {
        // One bad entry discards the ids already read, so no partial list is passed on.
        const auto id = json::exactInteger(v);
        if (!id) {
            r.fail(key, QStringLiteral("entries must be integer ids, found %1").arg(json::kindName(v)));
            return std::nullopt;
        }
        ids << *id;
    }
    return ids;
}

} // namespace

ReadResult<SyncDataSet> SyncDataSet::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "SyncDataSet");
    SyncDataSet s;
    s.update_ids = readIds(r, QStringLiteral("update_ids"));
    s.new_ids = readIds(r, QStringLiteral("new_ids"));
    s.del_ids = readIds(r, QStringLiteral("del_ids"));
    s.conf_ids = readIds(r, QStringLiteral("conf_ids"));
    s.has_failed = r.boolOrNull(QStringLiteral("has_failed"));
    return r.finish(std::move(s));
}

} // namespace zv
