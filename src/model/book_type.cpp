/*
 * Converts a book kind to and from a JSON object with the same four keys.
 */
#include "model/book_type.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<BookType> BookType::fromJson(const QJsonObject& json)
{
    // Only the presence of the key counts here: {"type": null} still goes on to the reader and can
    // give a kind without a number, while an object lacking the key gives none.
    if (!json.contains(QStringLiteral("type")))
        return ReadResult<BookType>::none();
    JsonReader r(json, "BookType");
    BookType t;
    t.type = r.int32OrNull(QStringLiteral("type"));
    t.name = r.textOrNull(QStringLiteral("name"));
    t.desc = r.textOrNull(QStringLiteral("desc"));
    t.icon = r.textOrNull(QStringLiteral("icon"));
    return r.finish(std::move(t));
}

QJsonObject BookType::toJson() const
{
    return QJsonObject{
        {QStringLiteral("type"), json::fromInteger(type)},
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("desc"), json::fromText(desc)},
        {QStringLiteral("icon"), json::fromText(icon)},
    };
}

} // namespace zv
