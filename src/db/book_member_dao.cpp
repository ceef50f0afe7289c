#include "db/book_member_dao.h"

#include "db/db_transaction.h"

namespace zv {

DbResult<void> BookMemberDao::saveAll(const QList<BookMember>& members, qint64 bookId) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    DbTransaction tx(db.value());
    if (!tx.isActive())
        return tx.begun();
    const DbResult<int> deleted = deleteAll({QStringLiteral("bookid")}, {bookId});
    if (!deleted)
        return DbError{deleted.error()};
    const DbResult<void> saved = BaseDao::saveAll(members);
    if (!saved)
        return saved;
    return tx.commit();
}

DbResult<QList<BookMember>> BookMemberDao::listByBook(qint64 bookId) const
{
    return listAll({QStringLiteral("bookid")}, {bookId});
}

} // namespace zv
