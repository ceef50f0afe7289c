/*
 * Converts a bank between the server's JSON, the table row and the object; an empty object counts
 * as no bank, not as a failure.
 */
#include "model/bank.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<Bank> Bank::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<Bank>::none();
    JsonReader r(json, "Bank");
    Bank b;
    b.icon = r.textOrNull(QStringLiteral("icon"));
    b.name = r.text(QStringLiteral("name"));
    b.c = r.textOrNull(QStringLiteral("c"));
    b.name2 = r.textOrNull(QStringLiteral("name2"));
    b.name3 = r.textOrNull(QStringLiteral("name3"));
    // A present "type" wins over "type2". toJson() writes only "type2", so this fallback is what
    // restores the type when a table row is read back.
    const auto serverType = r.textOrNull(QStringLiteral("type"));
    b.type = serverType ? *serverType : r.textOrNull(QStringLiteral("type2")).value_or(QString());
    return r.finish(std::move(b));
}

QJsonObject Bank::toJson() const
{
    return QJsonObject{
        {QStringLiteral("icon"), json::fromText(icon)},   {QStringLiteral("name"), name},
        {QStringLiteral("c"), json::fromText(c)},         {QStringLiteral("name2"), json::fromText(name2)},
        {QStringLiteral("name3"), json::fromText(name3)}, {QStringLiteral("type2"), type},
    };
}

} // namespace zv
