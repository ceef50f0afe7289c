#include "ui/search/search_presenter_impl.h"

#include "db/bill_dao.h"
#include "model/filter/book_filter.h"
#include "net/account_manager.h"
#include "net/api/category_api.h"
#include "ui/search/search_view.h"

#include <QCoroTimer>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>
#include <chrono>

namespace zv {

SearchPresenterImpl::SearchPresenterImpl(SearchView* view, QObject* parent) : QObject(parent), m_view(view) {}

std::shared_ptr<BillSearchRows> SearchPresenterImpl::makeIndex(const SearchQuery& query)
{
    const QString userId = AccountManager::instance().userId();
    BookFilter books;
    books.addAll(query.books);
    DbResult<QList<BillDao::Conditions>> arms = BillDao().searchArms(
        userId, query.keyword, query.date, query.money ? &*query.money : nullptr, query.types, books,
        query.source ? &*query.source : nullptr, query.image ? &*query.image : nullptr, query.withoutAsset,
        query.includeSubCategories, CategoryAPI::localOwnerId(userId));
    if (!arms.ok()) {
        qWarning() << "search: the bills could not be read:" << arms.error();
        return std::make_shared<BillSearchRows>(QList<BillDao::Conditions>(), query.newestFirst, std::nullopt);
    }
    return std::make_shared<BillSearchRows>(std::move(arms).value(), query.newestFirst, std::nullopt);
}

QCoro::Task<void> SearchPresenterImpl::searchFromLocal(SearchQuery query)
{
    QPointer<SearchPresenterImpl> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self || !m_view || !m_view->isWanted(query.keyword, query.searchId))
        co_return;
    std::shared_ptr<BillSearchRows> index = makeIndex(query);
    bool firstShown = false;
    for (;;) {
        QElapsedTimer turn;
        turn.start();
        while (!index->isComplete() && turn.elapsed() < kTurnMs &&
               (firstShown || index->rowCount() < kFirstScreenRows)) {
            const DbResult<bool> read = index->readNextMonth();
            if (!read) {
                qWarning() << "search: the bills could not be read:" << read.error();
                index = std::make_shared<BillSearchRows>(QList<BillDao::Conditions>(), query.newestFirst,
                                                          std::nullopt);
                break;
            }
        }
        if (index->isComplete()) {
            m_view->onGetListFromLocal(query.keyword, std::move(index), query.searchId);
            co_return;
        }
        if (!firstShown && index->rowCount() >= kFirstScreenRows) {
            firstShown = true;
            m_view->onGetFirstScreen(query.keyword, index, query.searchId);
        }
        // The window paints and takes input between the months.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self || !m_view || !m_view->isWanted(query.keyword, query.searchId))
            co_return;
    }
}

} // namespace zv
