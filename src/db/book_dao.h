#pragma once

#include "db/base_dao.h"
#include "model/book.h"

namespace zv {

/// The books of the signed-in user in the table "user_book2", one row per
/// book id. A row is the user's when the user owns the book ("userid") or
/// the row was stored for the user as a member ("memberid").
class BookDao final : public BaseDao<Book>
{
public:
    BookDao() : BaseDao(QStringLiteral("user_book2"), QStringLiteral("bookid")) {}

    /// The book with that id when it is the user's (owner or member), else
    /// none; none also for no book id.
    DbResult<std::optional<Book>> findByUserAndId(std::optional<qint64> bookId, const QString& userId) const;
    /// The user's books (owner or member), hidden ones included, ordered by
    /// sort and then book id.
    DbResult<QList<Book>> listByUser(const QString& userId) const;
    /// The number of books the user owns or is a member of; only those with
    /// that `visible` value unless it is -1.
    DbResult<int> totalCount(const QString& userId, int visible) const;
    /// Replaces the user's books (only those with that `visible` value unless
    /// it is -1) with `books`, in one transaction: a failed write keeps the
    /// old rows.
    DbResult<void> replaceUserBooks(const QString& userId, int visible, const QList<Book>& books) const;
};

} // namespace zv
