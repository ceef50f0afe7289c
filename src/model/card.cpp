/*
 * Maps a card between its JSON object and the Card fields. Reading passes the members through one
 * JsonReader, whose finish call turns the filled Card into the result. Writing emits the same nine
 * keys, with an unset optional keeping its key as null.
 */
#include "model/card.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<Card> Card::fromJson(const QJsonObject& json)
{
    // An object without the key ends as none before a reader exists, so the default 0 given to
    // lenientInt below can only apply to an id that is present.
    if (!json.contains(QStringLiteral("id")))
        return ReadResult<Card>::none();
    JsonReader r(json, "Card");
    Card c;
    c.id = r.lenientInt(QStringLiteral("id"), 0);
    c.userid = r.text(QStringLiteral("userid"));
    c.type = r.int32(QStringLiteral("type"));
    c.cardno = r.textOrNull(QStringLiteral("cardno"));
    c.bank = r.textOrNull(QStringLiteral("bank"));
    c.owner = r.textOrNull(QStringLiteral("owner"));
    c.remark = r.textOrNull(QStringLiteral("remark"));
    c.createtime = r.integerOrNull(QStringLiteral("createtime"));
    c.sort = r.int32OrNull(QStringLiteral("sort"));
    return r.finish(std::move(c));
}

QJsonObject Card::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("userid"), userid},
        {QStringLiteral("type"), type},
        {QStringLiteral("cardno"), json::fromText(cardno)},
        {QStringLiteral("bank"), json::fromText(bank)},
        {QStringLiteral("owner"), json::fromText(owner)},
        {QStringLiteral("remark"), json::fromText(remark)},
        {QStringLiteral("createtime"), json::fromInteger(createtime)},
        {QStringLiteral("sort"), json::fromInteger(sort)},
    };
}

} // namespace zv
