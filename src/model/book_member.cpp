/*
 * Builds member records and decides, by comparing user ids, what the signed-in user may do to a
 * member. Reading JSON and converting a user both end in the constructor, so the key is formed the
 * same way in each case.
 */
#include "model/book_member.h"

#include "core/core_hooks.h"
#include "model/json_read.h"
#include "model/json_utils.h"
#include "model/user.h"

namespace zv {

// The key is built from the parameter id before that is moved away. This relies on pkey being
// declared ahead of id in the class, because members are initialised in declaration order.
BookMember::BookMember(qint64 bookid, QString id, std::optional<QString> name, std::optional<QString> avatar)
    : pkey(QString::number(bookid) + id), bookid(bookid), id(std::move(id)), name(std::move(name)),
      avatar(std::move(avatar))
{
}

ReadResult<BookMember> BookMember::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "BookMember");
    const qint64 bookid = r.integer(QStringLiteral("bookid"));
    QString id = r.text(QStringLiteral("id"));
    auto name = r.textOrNull(QStringLiteral("name"));
    auto avatar = r.textOrNull(QStringLiteral("avatar"));
    return r.finish(BookMember(bookid, std::move(id), std::move(name), std::move(avatar)));
}

QJsonObject BookMember::toJson() const
{
    return QJsonObject{
        {QStringLiteral("pkey"), pkey},
        {QStringLiteral("bookid"), bookid},
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("avatar"), json::fromText(avatar)},
    };
}

BookMember BookMember::fromUser(const User& user)
{
    return BookMember(-1, user.id, user.name, user.avatar);
}

bool BookMember::canQuitBook(const QString& ownerId, const QString& memberId)
{
    const QString me = CoreHooks::userId();
    return me == memberId && ownerId != me;
}

bool BookMember::canRemoveMember(const QString& ownerId, const QString& memberId)
{
    const QString me = CoreHooks::userId();
    // For the same pair of ids this and canQuitBook never both hold: one needs the member to be
    // someone else, the other the signed-in user.
    return me == ownerId && me != memberId;
}

} // namespace zv
