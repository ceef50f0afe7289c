#pragma once

#include "db/base_dao.h"
#include "model/category.h"

namespace zv {

/// The categories of every book in the table "category", two levels deep.
/// Rows of the local default book (-1) are told apart by the user as well,
/// since every user's rows of that book share its id; rows of any other book
/// are chosen by the book alone.
class CategoryDao final : public BaseDao<Category>
{
public:
    CategoryDao() : BaseDao(QStringLiteral("category")) {}

    /// Reads the rows straight from the query's columns (CategoryRowReader);
    /// a row it does not accept goes through parseFromDB.
    DbResult<QList<Category>> readRecords(RowSource& rows, const Filter& filter = {}) const override;

    /// The top-level categories of the book and kind, each with its
    /// sub-categories in `subList`, ordered by sort and then id. Rows that do
    /// not fit the tree are dropped (orphan sub-categories silently).
    DbResult<QList<Category>> getListByType(const QString& userId, qint64 bookId, int type) const;
    /// The user's sub-categories of a parent, ordered by sort and then id.
    DbResult<QList<Category>> getSubList(const QString& userId, qint64 parentId) const;
    /// The sub-categories of a parent in its book, ordered by sort and then
    /// id; for the local default book (-1) only the user's.
    DbResult<QList<Category>> getSubListOfBook(const QString& userId, qint64 bookId, qint64 parentId) const;
    /// The ids of a parent's sub-categories of any user, ordered by sort and then id.
    DbResult<QList<qint64>> getSubListIds(qint64 parentId) const;
    /// The first built-in category (editable 0) of the kind in the book, if any.
    DbResult<std::optional<Category>> findDefaultCategory(const QString& userId, qint64 bookId,
                                                          int type) const;
    /// Writes top-level categories each followed by its sub-categories. With
    /// clearFirst the book's categories of that kind (the book of the first
    /// category; for book -1 only the user's) are replaced, in one transaction
    /// with the save, so a failed save leaves the old ones in place.
    DbResult<void> saveNewList(const QString& userId, const QList<Category>& categories, int type,
                               bool clearFirst) const;
};

} // namespace zv
