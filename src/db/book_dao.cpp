#include "db/book_dao.h"

namespace zv {

DbResult<std::optional<Book>> BookDao::findByUserAndId(std::optional<qint64> bookId,
                                                       const QString& userId) const
{
    if (!bookId)
        return std::optional<Book>();
    ListOptions options;
    options.whereEquals = false;
    options.limit = 1;
    const QVariant uid = userArg(userId);
    const DbResult<QList<QVariantMap>> rows =
        listAllRaw({QStringLiteral("bookid = ?"), QStringLiteral("(userid = ? OR memberid = ?)")},
                   {*bookId, uid, uid}, options);
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return std::optional<Book>();
    return parseFromDB(rows.value().first());
}

DbResult<QList<Book>> BookDao::listByUser(const QString& userId) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = {OrderByCol{QStringLiteral("sort"), true},
                         OrderByCol{QStringLiteral("bookid"), true}};
    const QVariant uid = userArg(userId);
    return listAll({QStringLiteral("(userid = ? OR memberid = ?)")}, {uid, uid}, options);
}

} // namespace zv
