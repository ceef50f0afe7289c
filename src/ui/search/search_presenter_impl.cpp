#include "ui/search/search_presenter_impl.h"

#include "db/bill_dao.h"
#include "model/filter/book_filter.h"
#include "net/account_manager.h"
#include "net/api/category_api.h"
#include "ui/search/search_view.h"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <chrono>

namespace zv {

SearchPresenterImpl::SearchPresenterImpl(SearchView* view, QObject* parent) : QObject(parent), m_view(view) {}

QList<Bill> SearchPresenterImpl::runQuery(const SearchQuery& query, int limit)
{
    const QString userId = AccountManager::instance().userId();
    BookFilter books;
    books.addAll(query.books);
    DbResult<QList<Bill>> found = BillDao().search(
        userId, query.keyword, query.date, query.money ? &*query.money : nullptr, query.types, books,
        query.source ? &*query.source : nullptr, query.image ? &*query.image : nullptr, query.withoutAsset,
        query.includeSubCategories, query.newestFirst, CategoryAPI::localOwnerId(userId), limit);
    if (!found.ok()) {
        qWarning() << "search: the bills could not be read:" << found.error();
        return {};
    }
    return std::move(found).value();
}

QCoro::Task<void> SearchPresenterImpl::searchFromLocal(SearchQuery query)
{
    QPointer<SearchPresenterImpl> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self || !m_view || !m_view->isWanted(query.keyword, query.searchId))
        co_return;
    QList<Bill> first = runQuery(query, kFirstScreenBills);
    if (first.size() < kFirstScreenBills) {
        // That is every bill found.
        m_view->onGetListFromLocal(query.keyword, std::move(first), query.searchId);
        co_return;
    }
    m_view->onGetFirstScreen(query.keyword, std::move(first), query.searchId);
    co_await QCoro::sleepFor(std::chrono::milliseconds(kFirstScreenPaintMs));
    if (!self || !m_view || !m_view->isWanted(query.keyword, query.searchId))
        co_return;
    QList<Bill> bills = runQuery(query);
    if (self && m_view)
        m_view->onGetListFromLocal(query.keyword, std::move(bills), query.searchId);
}

} // namespace zv
