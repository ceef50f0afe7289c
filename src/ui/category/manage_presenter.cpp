#include "ui/category/manage_presenter.h"

#include "core/core_hooks.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "net/api/category_api.h"

namespace zv {

bool ManagePresenter::needRefresh(qint64 bookId, int kind)
{
    return isExpired(KVKeys::getCategoryRefreshTime(bookId, kind), kRefreshIntervalMs);
}

QCoro::Task<ManagePresenter::Lists> ManagePresenter::refresh(qint64 bookId, int kind) const
{
    const QString userId = CoreHooks::userId ? CoreHooks::userId() : QString();
    const APIResult result = co_await CategoryAPI().list(userId, bookId, kind);
    if (result.ec != 200)
        co_return Lists{};
    Lists lists;
    for (const Category& category : result.dataAs<QList<Category>>()) {
        if (category.type == Category::kTypeSpend)
            lists.first.append(category);
        else if (category.type == Category::kTypeIncome)
            lists.second.append(category);
    }
    // The local save is synchronous, so the lists are stored before they
    // are handed back.
    if (!lists.first.isEmpty())
        saveList(lists.first, Category::kTypeSpend, true);
    if (!lists.second.isEmpty())
        saveList(lists.second, Category::kTypeIncome, true);
    if (kind == -1) {
        recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeSpend));
        recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeIncome));
    } else {
        recordExpire(KVKeys::getCategoryRefreshTime(bookId, kind));
    }
    co_return lists;
}

} // namespace zv
