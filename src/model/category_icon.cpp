/*
 * Converts icon catalogue entries to and from JSON, reading the group name from either of two keys
 * but writing it under just one, so an entry written by toJson is read back through the second
 * key.
 */
#include "model/category_icon.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<CategoryIcon> CategoryIcon::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "CategoryIcon");
    CategoryIcon c;
    // A null "group" counts as absent: {"group": null, "groupname": "Food"} gives "Food".
    const QJsonValue group = r.value(QStringLiteral("group"));
    c.groupname = (!group.isUndefined() && !group.isNull()) ? r.textOrNull(QStringLiteral("group"))
                                                             : r.textOrNull(QStringLiteral("groupname"));
    c.name = r.textOrNull(QStringLiteral("name"));
    c.icon = r.textOrNull(QStringLiteral("icon"));
    return r.finish(std::move(c));
}

QJsonObject CategoryIcon::toJson() const
{
    QJsonObject o{{QStringLiteral("icon"), json::fromText(icon)}};
    if (groupname)
        o.insert(QStringLiteral("groupname"), *groupname);
    if (name)
        o.insert(QStringLiteral("name"), *name);
    return o;
}

} // namespace zv
