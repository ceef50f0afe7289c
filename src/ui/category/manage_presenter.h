#pragma once

#include "model/category.h"
#include "model/category_icon.h"
#include "net/api_result.h"
#include "net/parser/delete_category_check_result.h"
#include "ui/category/presenter.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace zv {

/// The one place through which the category screens change a book's
/// category tree: every change goes to the server first and the record of
/// its reply is then written to the local table. No operation throws: a
/// failed call (already shown as a toast by the request layer) gives false,
/// empty lists or none and leaves the table, the stamps and the events as
/// they were. Changes need a signed-in user; signed out they are refused
/// with the sign-in toast before anything is sent.
class ManagePresenter final : public Presenter
{
public:
    /// A fetched tree counts for a day.
    static constexpr qint64 kRefreshIntervalMs = 86'400'000;

    /// The spending list and the income list of a reply.
    using Lists = std::pair<QList<Category>, QList<Category>>;
    /// Whether anything was saved, and the entries the server already had
    /// (none when the reply names none).
    using MultipleResult = std::pair<bool, std::optional<QList<CategoryIcon>>>;

    /// Whether the book's tree of the kind was never fetched or more than a
    /// day ago (`KVKeys::getCategoryRefreshTime`).
    static bool needRefresh(qint64 bookId, int kind);

    /// Asks the server for the book's tree of the kind (-1: both). On
    /// success each kind the reply has rows of replaces the book's local
    /// rows of that kind, the stamp of the kind (of both for -1) is
    /// recorded, and the two lists of the reply come back; other types in
    /// the reply are dropped. A failed call stores nothing and gives two
    /// empty lists. Signed out the call goes without a user, and the
    /// server's defaults land under the local owner id. The local table is
    /// written synchronously, so the rows are stored before the lists come
    /// back whatever `saveSync` says; the flag tells that the caller reads
    /// the table next.
    QCoro::Task<Lists> refresh(qint64 bookId, int kind, bool saveSync = false) const;

    /// Adds a category (categoryId -1), a sub-category under parentId, or
    /// edits categoryId. The reply's record is stored and "category.update"
    /// goes out with its kind. True when saved.
    QCoro::Task<bool> submit(std::optional<qint64> bookId, qint64 parentId, qint64 categoryId,
                             const QString& name, const std::optional<QString>& icon, int kind) const;
    /// Adds one category per chosen icon (group headers are left out); the
    /// saved ones are stored and "category.reorder" goes out with the kind.
    QCoro::Task<MultipleResult> submitMultiple(std::optional<qint64> bookId, qint64 parentId,
                                               const QList<CategoryIcon>& icons, int kind) const;
    /// Deletes the category (with its sub-categories) on the server and
    /// here, and moves the signed-in user's bills of it to newCategoryId (-1:
    /// none), into the replacement's book when that is another one (newBookId,
    /// else the replacement's local row tells). Other members' bills stay as
    /// they are, as on the server. False when the category is not in the
    /// local table (nothing more changes). Sends "bill.main_refresh_local".
    QCoro::Task<bool> deleteCategory(qint64 categoryId, qint64 newCategoryId,
                                     std::optional<qint64> newBookId = std::nullopt) const;
    /// How many bills of the user and of the other members use the category.
    QCoro::Task<std::optional<DeleteCategoryCheckResult>> deleteCheck(qint64 categoryId) const;
    /// Sorts the categories in the given order (sort from 0), sends the order
    /// and rewrites them (the whole tree of the book and kind with
    /// clearFirst); "category.reorder" goes out with the kind.
    QCoro::Task<bool> reOrder(QList<Category> categories, int kind, bool clearFirst) const;

    /// Moves a category between the levels: under the top-level category
    /// parentId (above 0), else to the top. The reply's record is stored and
    /// "category.update" goes out with its kind. True when stored.
    QCoro::Task<bool> changeLevel(qint64 categoryId, qint64 parentId) const;
    /// Moves a sub-category under another top-level category, stored and
    /// announced as `changeLevel` does.
    QCoro::Task<bool> moveSubCategory(qint64 categoryId, qint64 parentId) const;

    /// The parent's sub-categories from the local table, in their order.
    QList<Category> loadSubList(const Category& parent) const;

private:
    /// The signed-in user's id; empty, after the sign-in toast, when nobody is.
    static QString writer();
    /// Stores the changed category of a level change or move and announces it.
    bool storeMoved(const APIResult& result) const;
};

} // namespace zv
