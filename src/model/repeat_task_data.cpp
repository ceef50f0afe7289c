/*
 * Reads and writes the bill and the schedule of a recurring template. One JsonReader takes the
 * plain fields, while the end, the rule and the category are read by their own classes and their
 * failures passed to that reader. Nothing returns early: finish settles the outcome, and a failure
 * hands out no partly filled data.
 */
#include "model/repeat_task_data.h"

#include "model/json_read.h"
#include "model/json_utils.h"

#include <QJsonArray>

namespace zv {

ReadResult<RepeatTaskData> RepeatTaskData::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "RepeatTaskData");
    RepeatTaskData d;
    d.start = r.textOrNull(QStringLiteral("start"));
    if (const auto end = r.objectOrNull(QStringLiteral("end"))) {
        auto e = RepeatEnd::fromJson(*end);
        r.failWith(QStringLiteral("end"), e);
        d.end = std::move(e).optional();
    }
    // Taken as a raw value because null is not accepted here: a missing key is reported as "no
    // value", a null or a number by its kind.
    const QJsonValue repeat = r.value(QStringLiteral("repeat"));
    if (!repeat.isObject()) {
        r.fail(QStringLiteral("repeat"),
               QStringLiteral("must be an object, found %1")
                   .arg(repeat.isUndefined() ? QStringLiteral("no value") : json::kindName(repeat)));
    } else {
        auto c = RepeatConfig::fromJson(repeat.toObject());
        r.failWith(QStringLiteral("repeat"), c);
        d.repeat = std::move(c).optional();
    }
    d.cateid = r.integerOrNull(QStringLiteral("cateid"));
    d.fromid = r.integerOrNull(QStringLiteral("fromid"));
    d.targetid = r.integerOrNull(QStringLiteral("targetid"));
    d.remark = r.textOrNull(QStringLiteral("remark"));
    d.images = r.images();
    d.bookId = r.integerOrNull(QStringLiteral("bookid"));
    d.money = r.lenientDouble(QStringLiteral("money"));
    d.fee = r.lenientDouble(QStringLiteral("fee"));
    d.time = r.textOrNull(QStringLiteral("time"));
    // Unlike "end", the category may also come as JSON text, hence nested instead of objectOrNull.
    if (const auto category = r.nested(QStringLiteral("category"))) {
        auto c = Category::fromJson(*category);
        r.failWith(QStringLiteral("category"), c);
        d.category = std::move(c).optional();
    }
    d.billflag = r.int32Or(QStringLiteral("billflag"), 0);
    return r.finish(std::move(d));
}

QJsonObject RepeatTaskData::toJson() const
{
    // An unset repeat is written as null, which fromJson refuses, so it must be set if the object
    // is to be read back. Absent images give null and an empty list gives [], which keeps the two
    // apart.
    return QJsonObject{
        {QStringLiteral("start"), json::fromText(start)},
        {QStringLiteral("end"), convert_to_json(end, false)},
        {QStringLiteral("repeat"), convert_to_json(repeat, false)},
        {QStringLiteral("cateid"), json::fromInteger(cateid)},
        {QStringLiteral("fromid"), json::fromInteger(fromid)},
        {QStringLiteral("targetid"), json::fromInteger(targetid)},
        {QStringLiteral("remark"), json::fromText(remark)},
        {QStringLiteral("images"), images ? QJsonValue(QJsonArray::fromStringList(*images)) : QJsonValue()},
        {QStringLiteral("bookid"), json::fromInteger(bookId)},
        {QStringLiteral("money"), money},
        {QStringLiteral("fee"), fee},
        {QStringLiteral("time"), json::fromText(time)},
        {QStringLiteral("category"), convert_to_json(category, false)},
        {QStringLiteral("billflag"), billflag},
    };
}

} // namespace zv
