/*
 * Turns changes of keyword, filters, ledgers or order into numbered searches and takes back their
 * answers. The setters store their value, then `loadFromLocal()` raises the number, copies the
 * inputs into a `SearchQuery` and starts the presenter's coroutine. Answers return through the
 * view callbacks, where `isWanted()` drops stale ones before a member changes. The results object
 * is shared with the presenter, which goes on filling it after a first screen, so `m_shownRows`
 * keeps the row count that was announced.
 */
#include "ui/search/search_page_state.h"

#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/search/search_presenter_impl.h"

namespace zv {

SearchPageState::SearchPageState(QObject* parent)
    : QObject(parent), m_books(BookManager::instance().currentBook()),
      m_presenter(new SearchPresenterImpl(this, this))
{
}

SearchPageState::~SearchPageState()
{
    // The presenter is a child, deleted by the QObject destructor after this object's own members
    // are gone. It has to let go of the view first, since a search may still be waiting to answer.
    m_presenter->detachView();
}

bool SearchPageState::isFilterHighlighted() const
{
    // A negative minimum and a maximum of zero or less count as unset: min -1 with max 0 is no
    // bound, min 0 with max 0 is one.
    const bool bound = m_money && (m_money->min >= 0 || m_money->max > 0);
    return bound || !m_types.isAll();
}

QString SearchPageState::booksLabel() const
{
    const qsizetype n = m_books.books().size();
    if (n < 2)
        return S::book();
    return countedTitle(S::book(), QString::number(n));
}

bool SearchPageState::showsBooksButton()
{
    return AccountManager::instance().isLogin();
}

SearchQuery SearchPageState::query() const
{
    SearchQuery q;
    q.keyword = m_keyword;
    q.date = m_date;
    q.money = m_money;
    q.types = m_types;
    q.books = m_books.books();
    q.source = m_source;
    q.image = m_image;
    q.withoutAsset = m_withoutAsset;
    q.includeSubCategories = m_includeSub;
    q.newestFirst = m_newestFirst;
    q.searchId = m_searchId;
    return q;
}

void SearchPageState::loadFromLocal()
{
    // The number rises before `query()` copies it, so from here on `isWanted()` refuses the
    // answers of earlier searches.
    ++m_searchId;
    m_loading = true;
    Q_EMIT changed();
    startTask(m_presenter->searchFromLocal(query()));
}

void SearchPageState::setKeyword(const QString& text)
{
    m_keyword = text.trimmed();
    loadFromLocal();
}

void SearchPageState::onDateChosen(const DateFilter& date)
{
    m_date = date;
    m_dateOpen = false;
    Q_EMIT panelsChanged();
    loadFromLocal();
}

void SearchPageState::onMoreChosen(const MoreFilterState::Result& result)
{
    TypesFilter types(false);
    for (int t : result.types.types())
        types.add(t);
    // The single choice `kLoanDebt` is widened to six bill types; its own entry stays in the set
    // beside them.
    if (types.contains(MoreFilterState::kLoanDebt)) {
        for (int t : {Bill::kDebtBorrow, Bill::kDebtLend, Bill::kDebtInterestIn, Bill::kDebtInterestOut,
                      Bill::kDebtRepay, Bill::kDebtReceive})
            types.add(t);
    }
    m_types = types;
    m_money = result.money;
    m_source = result.source;
    m_image = result.image;
    m_withoutAsset = result.withoutAsset;
    m_includeSub = result.includeSubCategories;
    m_filterOpen = false;
    Q_EMIT panelsChanged();
    loadFromLocal();
}

bool SearchPageState::setBooks(const QList<Book>& books)
{
    if (books.isEmpty())
        return false;
    m_books.addAll(books);
    loadFromLocal();
    return true;
}

void SearchPageState::toggleSort()
{
    m_newestFirst = !m_newestFirst;
    loadFromLocal();
}

void SearchPageState::setPanels(bool dateOpen, bool filterOpen)
{
    if (dateOpen == m_dateOpen && filterOpen == m_filterOpen)
        return;
    m_dateOpen = dateOpen;
    m_filterOpen = filterOpen;
    Q_EMIT panelsChanged();
    Q_EMIT changed();
}

void SearchPageState::toggleDatePanel()
{
    // Passing false for the other panel keeps at most one of the two open.
    setPanels(!m_dateOpen, false);
}

void SearchPageState::toggleFilterPanel()
{
    setPanels(false, !m_filterOpen);
}

void SearchPageState::closePanels()
{
    setPanels(false, false);
}

bool SearchPageState::isWanted(const QString& keyword, quint64 searchId) const
{
    // An answer to an older search, or to a keyword the field no longer holds, is dropped.
    const QString current = m_fieldText ? m_fieldText().trimmed() : m_keyword;
    return searchId == m_searchId && keyword == current;
}

qint64 SearchPageState::shownBillCount() const
{
    if (!m_results || m_shownRows <= 0)
        return 0;
    // The presenter may have appended rows since the first screen was announced; then the row
    // count exceeds `m_shownRows` and the total would count too many bills.
    if (m_shownRows >= m_results->rowCount())
        return m_results->billCount();
    // A first screen: the bills up to the end of its last bill row.
    for (int r = m_shownRows - 1; r >= 0; --r) {
        // Group rows at the end are passed over. A last bill row with first 8 and count 4 gives
        // 12.
        const BillSearchRows::Row& row = m_results->row(r);
        if (row.kind != BillSearchRows::Kind::Group)
            return row.first + row.count;
    }
    return 0;
}

void SearchPageState::onGetListFromLocal(const QString& keyword, std::shared_ptr<const BillSearchRows> results,
                                         quint64 searchId)
{
    if (!isWanted(keyword, searchId))
        return;
    m_results = std::move(results);
    m_shownRows = m_results ? m_results->rowCount() : 0;
    m_loading = false;
    m_firstScreen = false;
    Q_EMIT resultsChanged();
    Q_EMIT changed();
}

void SearchPageState::onTotalsRead(const QString& keyword, quint64 searchId)
{
    if (!isWanted(keyword, searchId))
        return;
    // Nothing is stored: the totals are already in the shared results object.
    Q_EMIT totalsChanged();
}

void SearchPageState::onGetFirstScreen(const QString& keyword, std::shared_ptr<const BillSearchRows> results,
                                       quint64 searchId)
{
    if (!isWanted(keyword, searchId))
        return;
    m_results = std::move(results);
    m_shownRows = m_results ? m_results->rowCount() : 0;
    // `m_loading` stays set, as the whole list is still to come through `onGetListFromLocal()`.
    m_firstScreen = true;
    Q_EMIT resultsChanged();
    Q_EMIT changed();
}

} // namespace zv
