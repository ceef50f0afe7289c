/*
 * Reads a recurring template from JSON and writes it as a server object or a table row. Reading
 * hands the nested "data" to RepeatTaskData and brings its failure back into the same reader, so a
 * bad nested part fails the whole task. Both writers go through writeJson and differ in the form
 * of "data".
 */
#include "model/repeat_task.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<RepeatTask> RepeatTask::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "RepeatTask");
    RepeatTask t;
    t.taskId = r.integerOrNull(QStringLiteral("id"));
    t.userId = r.textOrNull(QStringLiteral("userid"));
    t.createInSec = r.integerOrNull(QStringLiteral("createtime"));
    t.updateInSec = r.integerOrNull(QStringLiteral("updatetime"));
    t.type = r.int32(QStringLiteral("type"));
    t.count = r.int32OrNull(QStringLiteral("count"));
    t.status = r.int32OrNull(QStringLiteral("status"));
    t.packId = r.integerOrNull(QStringLiteral("packid"));
    if (const auto data = r.nested(QStringLiteral("data"))) {
        auto d = RepeatTaskData::fromJson(*data);
        // A failure of the nested read is reported under "data". optional() then leaves the field
        // empty, where *d would have no value to give.
        r.failWith(QStringLiteral("data"), d);
        t.data = std::move(d).optional();
    }
    return r.finish(std::move(t));
}

QJsonObject RepeatTask::writeJson(bool asText) const
{
    // A key added here reaches both the server object and the table row.
    return QJsonObject{
        {QStringLiteral("id"), json::fromInteger(taskId)},
        {QStringLiteral("userid"), json::fromText(userId)},
        {QStringLiteral("createtime"), json::fromInteger(createInSec)},
        {QStringLiteral("updatetime"), json::fromInteger(updateInSec)},
        {QStringLiteral("type"), type},
        {QStringLiteral("count"), json::fromInteger(count)},
        {QStringLiteral("status"), json::fromInteger(status)},
        {QStringLiteral("packid"), json::fromInteger(packId)},
        {QStringLiteral("data"), convert_to_json(data, asText)},
    };
}

QJsonObject RepeatTask::toJson() const
{
    return writeJson(false);
}

QVariantMap RepeatTask::toDbJson() const
{
    return json::jsonToRow(writeJson(true));
}

} // namespace zv
