#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

class User;

/// One member of a shared book, cached per book in the member table.
class BookMember final : public IBean
{
public:
    /// The book id in decimal immediately followed by the member's user id
    /// (book 12, user u9: "12u9"); made by the constructor.
    QString pkey;
    qint64 bookid = -1;
    QString id; // the member's user id
    std::optional<QString> name;
    std::optional<QString> avatar;

    BookMember(qint64 bookid, QString id, std::optional<QString> name = std::nullopt,
               std::optional<QString> avatar = std::nullopt);

    /// "bookid" must be an integer and "id" a text; "name" and "avatar" texts, null or absent. A stored
    /// "pkey" is not read: it always follows from book and user.
    static ReadResult<BookMember> fromJson(const QJsonObject& json);
    /// "pkey", "bookid", "id", "name", "avatar"; also the row form.
    QJsonObject toJson() const override;

    /// The user as a member outside any book (book -1).
    static BookMember fromUser(const User& user);

    /// Whether the signed-in user may leave the book: the user is this
    /// member and not the owner.
    static bool canQuitBook(const QString& ownerId, const QString& memberId);
    /// Whether the signed-in user may remove the member: the user is the
    /// owner and the member is someone else.
    static bool canRemoveMember(const QString& ownerId, const QString& memberId);
};

} // namespace zv
