#pragma once

#include "model/category.h"
#include "ui/category/base_presenter.h"

#include <QCoroTask>
#include <QList>
#include <utility>

namespace zv {

/// Category work of one book: when the local tree is due for a fetch and
/// the fetch itself.
class ManagePresenter final : public BasePresenter
{
public:
    /// A fetched tree counts for a day.
    static constexpr qint64 kRefreshIntervalMs = 86'400'000;

    /// The spending list and the income list of a reply.
    using Lists = std::pair<QList<Category>, QList<Category>>;

    /// Whether the book's tree of the kind was never fetched or more than a
    /// day ago (`KVKeys::getCategoryRefreshTime`).
    static bool needRefresh(qint64 bookId, int kind);

    /// Asks the server for the book's tree of the kind (-1: both). On
    /// success each kind the reply has rows of replaces the book's local
    /// rows of that kind, the stamp of the kind (of both for -1) is
    /// recorded, and the two lists come back; other types in the reply are
    /// dropped. A failed call stores nothing and gives two empty lists.
    /// Signed out the call goes without a user, and the server's defaults
    /// land under the local owner id.
    QCoro::Task<Lists> refresh(qint64 bookId, int kind) const;
};

} // namespace zv
