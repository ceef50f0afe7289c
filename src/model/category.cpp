/*
 * Converts categories between JSON and the Category fields, counts their children and prints them
 * for debugging. Reading recurses: an object in "sublist" goes through the same fromJson, and a
 * failure there is recorded on the parent's reader, which passes it upwards. Writing is flat, so
 * children are lost in a round trip and parentid is what still links the two levels.
 */
#include "model/category.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

namespace {

QString orNull(const std::optional<QString>& s)
{
    return s ? *s : QStringLiteral("null");
}

// Optional text matches both overloads equally well, and the compiler then prefers the
// non-template one, so this version serves the integer fields.
template <typename I>
QString orNull(const std::optional<I>& i)
{
    return i ? QString::number(*i) : QStringLiteral("null");
}

} // namespace

ReadResult<Category> Category::fromJson(const QJsonObject& json)
{
    if (json.isEmpty() || !json.contains(QStringLiteral("id")))
        return ReadResult<Category>::none();

    JsonReader r(json, "Category");
    Category c;
    // An absent "sublist" leaves subList unset, whereas an empty array gives a list that is set
    // but has no entries.
    if (r.has(QStringLiteral("sublist"))) {
        const QJsonValue v = r.value(QStringLiteral("sublist"));
        if (!v.isArray()) {
            r.fail(QStringLiteral("sublist"), QStringLiteral("must be a list, found %1").arg(json::kindName(v)));
        } else {
            QList<Category> subs;
            for (const QJsonValue& e : v.toArray()) {
                if (e.isNull())
                    continue;
                if (!e.isObject()) {
                    r.fail(QStringLiteral("sublist"),
                           QStringLiteral("entries must be objects, found %1").arg(json::kindName(e)));
                    // Leaves only the loop: the other members are still read, and finish reports
                    // the recorded failure.
                    break;
                }
                auto sub = Category::fromJson(e.toObject());
                if (!sub.ok()) {
                    r.fail(QStringLiteral("sublist"), sub.error());
                    break;
                }
                // An entry object without "id" comes back as none and is skipped like a null
                // entry, so the list can be shorter than the array.
                if (sub.hasValue())
                    subs << std::move(*sub);
            }
            c.subList = std::move(subs);
        }
    }
    c.bookId = r.integerOrTextOr(QStringLiteral("bookid"), -1);
    c.id = r.integerOrNull(QStringLiteral("id"));
    c.name = r.textOrNull(QStringLiteral("name"));
    c.icon = r.textOrNull(QStringLiteral("icon"));
    c.userid = r.textOrNull(QStringLiteral("userid"));
    c.type = r.int32(QStringLiteral("type"));
    c.sort = r.int32OrNull(QStringLiteral("sort"));
    c.editable = r.int32Or(QStringLiteral("editable"), 1);
    c.parentid = r.integerOrNull(QStringLiteral("parentid"), -1);
    c.level = r.int32OrNull(QStringLiteral("level"), 1);
    return r.finish(std::move(c));
}

QJsonObject Category::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), json::fromInteger(id)},
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("type"), type},
        {QStringLiteral("sort"), json::fromInteger(sort)},
        {QStringLiteral("icon"), json::fromText(icon)},
        {QStringLiteral("userid"), json::fromText(userid)},
        {QStringLiteral("parentid"), json::fromInteger(parentid)},
        {QStringLiteral("editable"), json::fromInteger(editable)},
        {QStringLiteral("level"), json::fromInteger(level)},
        {QStringLiteral("bookid"), json::fromInteger(bookId)},
    };
}

int Category::getSubListCount() const
{
    // Comparing an unset optional with a number gives false, so a category whose level or parentid
    // is null counts 0 even if subList is filled.
    if (level == 1 && parentid == -1)
        return subList ? static_cast<int>(subList->size()) : 0;
    return 0;
}

QString Category::toString() const
{
    return QStringLiteral("id=%1;name=%2;level=%3;parent_id=%4;sort=%5;bookid=%6;type=%7")
        .arg(orNull(id), orNull(name), orNull(level), orNull(parentid), orNull(sort), orNull(bookId))
        .arg(type);
}

} // namespace zv
