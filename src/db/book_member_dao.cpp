/*
 * Stores and lists the members of a book; saving deletes the book's rows before inserting the new
 * ones.
 */
#include "db/book_member_dao.h"

namespace zv {

DbResult<void> BookMemberDao::saveAll(const QList<BookMember>& members, qint64 bookId) const
{
    return inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        const DbResult<int> deleted = deleteAll({QStringLiteral("bookid")}, {bookId});
        if (!deleted)
            return DbError{deleted.error()};
        // The qualified name is needed: this class's own saveAll hides the inherited one.
        return BaseDao::saveAll(members);
    });
}

DbResult<QList<BookMember>> BookMemberDao::listByBook(qint64 bookId) const
{
    return listAll({QStringLiteral("bookid")}, {bookId});
}

} // namespace zv
