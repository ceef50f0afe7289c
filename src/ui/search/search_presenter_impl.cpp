/*
 * Runs one search as a coroutine that builds a row index, fills it from a reader step by step and
 * hands it to the view. An index that is complete from the start is answered at once, without the
 * reader. Otherwise the view may get a first screen early, then notices of totals, and at the end
 * the whole list. The reader is shared by all searches of this presenter, so `m_reading` names the
 * search that owns it, and a search that lost it ends silently.
 */
#include "ui/search/search_presenter_impl.h"

#include "core/user_api_configs.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "model/filter/book_filter.h"
#include "net/account_manager.h"
#include "net/api/category_api.h"
#include "ui/search/search_reader.h"
#include "ui/search/search_view.h"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <chrono>

namespace zv {

SearchPresenterImpl::SearchPresenterImpl(SearchView* view, QObject* parent) : QObject(parent), m_view(view) {}

// Filters that are not set are passed on as null. A failed query is logged and gives an index
// without arms.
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
    // The presenter can be destroyed while the coroutine is suspended, so after each wait `self`
    // is tested before a member is touched.
    QPointer<SearchPresenterImpl> self(this);
    // Returning to the event loop first lets a search that is already outdated drop out before it
    // touches the database.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self || !m_view || !m_view->isWanted(query.keyword, query.searchId))
        co_return;
    std::shared_ptr<BillSearchRows> index = makeIndex(query);
    if (index->isComplete()) {
        m_view->onGetListFromLocal(query.keyword, std::move(index), query.searchId);
        co_return;
    }
    if (!m_reader)
        m_reader = new SearchReader(DBProvider::db().openPath(), this);
    const QString convert = index->currency().value_or(UserApiConfigs::getBaseCurrency());
    m_reading = query.searchId;
    // The first screen's months come before their totals, which follow at once.
    m_reader->start(query.searchId, index->arms(), query.newestFirst, convert, kFirstScreenRows);
    bool firstShown = false;
    std::vector<SearchReader::Step> steps;
    size_t next = 0;
    for (;;) {
        if (next >= steps.size()) {
            co_await m_reader->waitForMonths();
            // A later search took the reader: its own call answers.
            if (!self || !m_view || m_reading != query.searchId ||
                !m_view->isWanted(query.keyword, query.searchId))
                co_return;
            steps = m_reader->take(query.searchId);
            next = 0;
            // Goes back to the test above, because the batch taken may be empty.
            continue;
        }
        SearchReader::Step& step = steps[next++];
        if (!step.error.isEmpty()) {
            qWarning() << "search: the bills could not be read:" << step.error;
            // Rows gathered so far are discarded, so a failed read does not pass for a full
            // result.
            index = std::make_shared<BillSearchRows>(QList<BillDao::Conditions>(), query.newestFirst, std::nullopt);
        } else {
            for (const BillSearchRows::MonthTotals& totals : step.totals)
                index->setTotals(totals);
            if (step.part)
                index->append(std::move(*step.part));
            if (step.done)
                index->setComplete();
            // Before the first screen the view has no rows of this search, and a complete index is
            // reported as a whole below.
            if (firstShown && !step.totals.empty() && !index->isComplete())
                m_view->onTotalsRead(query.keyword, query.searchId);
        }
        if (index->isComplete()) {
            m_view->onGetListFromLocal(query.keyword, std::move(index), query.searchId);
            co_return;
        }
        // A search that completes with fewer rows than this skips the first screen and is reported
        // once.
        if (!firstShown && index->rowCount() >= kFirstScreenRows) {
            firstShown = true;
            // The pointer is copied, not moved: view and loop now share one index, and later
            // appends and totals reach the object the view holds.
            m_view->onGetFirstScreen(query.keyword, index, query.searchId);
            // The first screen is painted before the months read since are added.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self || !m_view || m_reading != query.searchId || !m_view->isWanted(query.keyword, query.searchId))
                co_return;
        }
    }
}

} // namespace zv
