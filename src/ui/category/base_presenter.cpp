/*
 * Passes category trees between the screens and the table, with the owner id worked out at each
 * call, so a change of user takes effect on the next read or write.
 */
#include "ui/category/base_presenter.h"

#include "core/core_hooks.h"
#include "db/category_dao.h"
#include "net/api/category_api.h"

#include <QDebug>

namespace zv {

namespace {

// Walks the tree depth first. A row whose book id is missing or -1 takes the owner; one with book
// id 7 keeps the userid it came with, though its sub-categories are still visited.
void ownRows(Category& category, const QString& owner)
{
    if (category.bookId.value_or(-1) == -1)
        category.userid = owner;
    if (category.subList) {
        for (Category& sub : *category.subList)
            ownRows(sub, owner);
    }
}

} // namespace

QString BasePresenter::ownerId()
{
    return CategoryAPI::localOwnerId(CoreHooks::userId ? CoreHooks::userId() : QString());
}

QList<Category> BasePresenter::loadList(qint64 bookId, int kind) const
{
    const DbResult<QList<Category>> read = CategoryDao().getListByType(ownerId(), bookId, kind);
    if (!read) {
        qWarning().noquote() << "categories of book" << bookId << "kind" << kind
                             << "not read:" << read.error();
        return {};
    }
    return read.value();
}

bool BasePresenter::saveList(QList<Category> categories, int kind, bool clearFirst) const
{
    const QString owner = ownerId();
    for (Category& category : categories)
        ownRows(category, owner);
    // The owner ids must be in place by now, as these are the rows handed to the table.
    const DbResult<void> saved = CategoryDao().saveNewList(owner, categories, kind, clearFirst);
    if (!saved)
        qWarning().noquote() << "categories of kind" << kind << "not saved:" << saved.error();
    return static_cast<bool>(saved);
}

} // namespace zv
