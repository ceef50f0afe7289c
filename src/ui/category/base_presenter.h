#pragma once

#include "model/category.h"

#include <QList>
#include <QString>

namespace zv {

/// Reads and writes a book's category tree in the local table for whoever
/// is signed in; rows of a signed-out user are kept under "u10001"
/// (`CategoryAPI::localOwnerId`). A read that fails is logged and gives an
/// empty list, so a screen shows no categories rather than stopping.
class BasePresenter
{
public:
    BasePresenter() = default;
    virtual ~BasePresenter() = default;
    BasePresenter(const BasePresenter&) = default;
    BasePresenter& operator=(const BasePresenter&) = default;

    /// The local owner id of the signed-in user ("u10001" signed out).
    static QString ownerId();

    /// The top-level categories of the book and kind, each with its
    /// sub-categories, in the local order.
    QList<Category> loadList(qint64 bookId, int kind) const;
    /// Writes the tree (with clearFirst replacing the book's rows of the
    /// kind). Rows of the local default book are stored under the local
    /// owner id, since that book's rows are told apart by it. False when
    /// the write failed.
    bool saveList(QList<Category> categories, int kind, bool clearFirst) const;
};

} // namespace zv
