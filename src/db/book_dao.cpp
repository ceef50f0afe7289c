/*
 * Queries and replaces one user's rows in the book table, where a row counts as the user's if the
 * id matches either the owner or the member column. The same converted user id is therefore bound
 * twice in each method. Reads hand back a failed result as an error, apart from an empty one.
 * Replacing runs delete and save between the start and commit of one transaction, in that order.
 */
#include "db/book_dao.h"

#include "db/db_transaction.h"

namespace zv {

DbResult<std::optional<Book>> BookDao::findByUserAndId(std::optional<qint64> bookId,
                                                       const QString& userId) const
{
    if (!bookId)
        return std::optional<Book>();
    ListOptions options;
    // With whereEquals off, each condition is written out with its own operator and placeholder,
    // which the OR below needs.
    options.whereEquals = false;
    options.limit = 1;
    const QVariant uid = userArg(userId);
    // The parentheses keep the OR together next to the book id condition; the arguments follow the
    // placeholders: book id, owner, member.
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

DbResult<int> BookDao::totalCount(const QString& userId, int visible) const
{
    ListOptions options;
    options.whereEquals = false;
    options.columns = {QStringLiteral("bookid")};
    const QVariant uid = userArg(userId);
    QStringList wheres{QStringLiteral("(userid=? OR memberid=?)")};
    QVariantList args{uid, uid};
    // -1 means no filter; with 0, for example, "visible=?" and the value 0 are added together, so
    // placeholders and arguments stay paired.
    if (visible != -1) {
        wheres << QStringLiteral("visible=?");
        args << visible;
    }
    const DbResult<QList<QVariantMap>> rows = listAllRaw(wheres, args, options);
    if (!rows)
        return DbError{rows.error()};
    return static_cast<int>(rows.value().size());
}

DbResult<void> BookDao::replaceUserBooks(const QString& userId, int visible, const QList<Book>& books) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    DbTransaction transaction(db.value());
    // Checked before the delete, so no row is removed unless the transaction has started.
    if (const DbResult<void> begun = transaction.begun(); !begun)
        return begun;
    const QVariant uid = userArg(userId);
    QStringList wheres{QStringLiteral("(userid=? OR memberid=?)")};
    QVariantList args{uid, uid};
    if (visible != -1) {
        wheres << QStringLiteral("visible=?");
        args << visible;
    }
    const DbResult<int> deleted = deleteAll(wheres, args, false);
    if (!deleted)
        return DbError{deleted.error()};
    if (const DbResult<void> saved = saveAll(books); !saved)
        return saved;
    return transaction.commit();
}

} // namespace zv
