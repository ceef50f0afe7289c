/*
 * Loads and stores two-level category trees kept as flat rows that point to their parent by id.
 * Loading a whole book's tree reads the rows of both levels with one query and nests them in
 * memory, while saving flattens the tree again before writing. Most queries that take a book id
 * add the user to the conditions when that id is -1. Conditions come in two forms, bare column
 * names compared for equality or full expressions with whereEquals off, and the arguments must
 * follow their order.
 */
#include "db/category_dao.h"

#include "db/category_row_reader.h"
#include "db/db_log.h"

#include <QHash>

namespace zv {

namespace {

const QList<OrderByCol> kSortThenId = {{QStringLiteral("sort"), true}, {QStringLiteral("id"), true}};

} // namespace

DbResult<QList<Category>> CategoryDao::readRecords(RowSource& rows, const Filter& filter) const
{
    return readWith<CategoryRowReader>(rows, filter);
}

DbResult<QList<Category>> CategoryDao::getListByType(const QString& userId, qint64 bookId, int type) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = {
        {QStringLiteral("level"), true}, {QStringLiteral("sort"), true}, {QStringLiteral("id"), true}};
    const bool localBook = bookId == -1;
    const QStringList wheres = localBook ? QStringList{QStringLiteral("userid =?"),
                                                       QStringLiteral("bookid=?"), QStringLiteral("type=?")}
                                         : QStringList{QStringLiteral("bookid =?"), QStringLiteral("type=?")};
    // Must mirror the choice made for the conditions: three values with the user first for the
    // local book, two otherwise.
    const QVariantList args =
        localBook ? QVariantList{userArg(userId), bookId, type} : QVariantList{bookId, type};
    const DbResult<QList<QVariantMap>> rows = listAllRaw(wheres, args, options);
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return QList<Category>();
    qCDebug(lcDb).noquote() << "categories loaded res=" << rows.value().size();

    // The order puts every top-level row before every sub-category row.
    QList<Category> result;
    // Maps a top-level id to its position in the result. Positions stay valid while the list
    // grows, whereas pointers to its elements might not.
    QHash<qint64, qsizetype> topIndex;
    for (const QVariantMap& row : rows.value()) {
        if (row.isEmpty())
            continue;
        DbResult<std::optional<Category>> parsed = parseFromDB(row);
        if (!parsed)
            return DbError{parsed.error()};
        // A row that parses to no category is skipped without an error; a parse error above ends
        // the whole load.
        if (!parsed.value())
            continue;
        Category c = std::move(*parsed.value());
        // Both values are copied before the category is moved away below. A missing level or
        // parent becomes 0, which fits neither branch.
        const int level = c.level.value_or(0);
        const qint64 parent = c.parentid.value_or(0);
        // A top-level row needs a stored parent of exactly -1; a missing parent does not compare
        // equal and ends in the warning branch.
        if (level == 1 && c.parentid == -1) {
            // The size before appending is the position the category is about to take. One without
            // an id is still listed, but no sub-category can find it.
            if (c.id)
                topIndex.insert(*c.id, result.size());
            result << std::move(c);
        } else if (level == 2 && parent > 0) {
            // For example, if id 7 was the third top-level row, topIndex gives 2 for parent 7 and
            // the row is appended to result[2].subList. Rows arrive by sort and id, so each
            // sub-list keeps that order.
            const auto it = topIndex.constFind(parent);
            if (it == topIndex.constEnd())
                continue; // its parent is missing or of the other kind
            Category& top = result[*it];
            // The list is created with the first sub-category, so code reading the tree must
            // expect a top-level category without one.
            if (!top.subList)
                top.subList = QList<Category>();
            top.subList->append(std::move(c));
        } else {
            qCWarning(lcDb).noquote() << "==============WRONG CATEGORY:" << row;
        }
    }
    return result;
}

DbResult<QList<Category>> CategoryDao::getSubList(const QString& userId, qint64 parentId) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = kSortThenId;
    // No book is among the conditions, so the parent id and the user alone decide which rows
    // match.
    const DbResult<QList<QVariantMap>> rows =
        listAllRaw({QStringLiteral("userid =?"), QStringLiteral("parentid=?"), QStringLiteral("level=?")},
                   {userArg(userId), parentId, 2}, options);
    if (!rows)
        return DbError{rows.error()};
    if (!rows.value().isEmpty())
        qCDebug(lcDb).noquote() << "categories loaded res=" << rows.value().size();
    return parseDB(rows.value());
}

DbResult<QList<Category>> CategoryDao::getSubListOfBook(const QString& userId, qint64 bookId,
                                                       qint64 parentId) const
{
    ListOptions options;
    options.orderCols = kSortThenId;
    // whereEquals keeps its default here, so these are bare column names and the extra "userid"
    // below needs no operator.
    QStringList wheres{QStringLiteral("bookid"), QStringLiteral("parentid"), QStringLiteral("level")};
    QVariantList args{bookId, parentId, 2};
    if (bookId == -1) {
        wheres << QStringLiteral("userid");
        args << userArg(userId);
    }
    const DbResult<QList<QVariantMap>> rows = listAllRaw(wheres, args, options);
    if (!rows)
        return DbError{rows.error()};
    return parseDB(rows.value());
}

DbResult<QList<qint64>> CategoryDao::getSubListIds(qint64 parentId) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = kSortThenId;
    // Only the id column is fetched, so the rows are read as maps and not parsed into categories.
    options.columns = {QStringLiteral("id")};
    const DbResult<QList<QVariantMap>> rows =
        listAllRaw({QStringLiteral("parentid=?"), QStringLiteral("level=?")}, {parentId, 2}, options);
    if (!rows)
        return DbError{rows.error()};
    QList<qint64> ids;
    if (!rows.value().isEmpty())
        qCDebug(lcDb).noquote() << "categories loaded res=" << rows.value().size();
    for (const QVariantMap& row : rows.value()) {
        const QVariant id = row.value(QStringLiteral("id"));
        // A NULL id is left out, since toLongLong would turn it into 0 and pass it off as a real
        // id.
        if (!id.isNull())
            ids << id.toLongLong();
    }
    return ids;
}

DbResult<std::optional<Category>> CategoryDao::findDefaultCategory(const QString& userId, qint64 bookId,
                                                                   int type) const
{
    const bool localBook = bookId == -1;
    const QStringList wheres =
        localBook ? QStringList{QStringLiteral("bookid"), QStringLiteral("userid"),
                                QStringLiteral("editable"), QStringLiteral("type")}
                  : QStringList{QStringLiteral("bookid"), QStringLiteral("editable"), QStringLiteral("type")};
    const QVariantList args =
        localBook ? QVariantList{bookId, userArg(userId), 0, type} : QVariantList{bookId, 0, type};
    ListOptions options;
    // No order is given, so if several rows match, the database decides which one is returned.
    options.limit = 1;
    const DbResult<QList<Category>> found = listAll(wheres, args, options);
    if (!found)
        return DbError{found.error()};
    if (found.value().isEmpty())
        return std::optional<Category>();
    return std::optional<Category>(found.value().first());
}

DbResult<void> CategoryDao::saveNewList(const QString& userId, const QList<Category>& categories, int type,
                                        bool clearFirst) const
{
    return inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        // An empty list clears nothing even with clearFirst, because the book to clear is taken
        // from its first entry.
        if (clearFirst && !categories.isEmpty()) {
            // A first category without a book counts as one of the local book. The other entries
            // are not checked, so the list should hold a single book's categories.
            const qint64 bookId = categories.first().bookId.value_or(-1);
            // For book -1 the user is part of the condition, since without it the delete would
            // remove the other users' rows of that shared id.
            const DbResult<int> deleted =
                bookId == -1
                    ? deleteAll(
                          {QStringLiteral("userid=?"), QStringLiteral("bookid=?"), QStringLiteral("type=?")},
                          {userArg(userId), -1, type}, false)
                    : deleteAll({QStringLiteral("bookid=?"), QStringLiteral("type=?")}, {bookId, type}, false);
            if (!deleted)
                return DbError{deleted.error()};
            qCDebug(lcDb).noquote() << "deleted count=" << deleted.value() << " userId=" << userId
                                    << " bookId=" << bookId << " type=" << type;
        }
        // Puts each parent directly before its children: A with a1 and a2, then B, becomes A, a1,
        // a2, B. Only one level of sub-lists is followed.
        QList<Category> flat;
        for (const Category& top : categories) {
            flat << top;
            if (top.subList)
                flat << *top.subList;
        }
        return saveAll(flat);
    });
}

} // namespace zv
