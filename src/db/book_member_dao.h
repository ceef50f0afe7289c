#pragma once

#include "db/base_dao.h"
#include "model/book_member.h"

namespace zv {

/// The members of shared books in "book_member", one row per book and user.
class BookMemberDao final : public BaseDao<BookMember>
{
public:
    BookMemberDao() : BaseDao(QStringLiteral("book_member")) {}

    /// Replaces the stored members of the book with `members`, in one
    /// transaction: a failed save keeps the old members. An empty list
    /// removes them all.
    DbResult<void> saveAll(const QList<BookMember>& members, qint64 bookId) const;
    /// The stored members of the book, in the store's own order.
    DbResult<QList<BookMember>> listByBook(qint64 bookId) const;
};

} // namespace zv
