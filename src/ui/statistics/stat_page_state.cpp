/*
 * Holds one page's period, ledgers and members, merges the two filters' change signals into
 * selectionChanged, and counts reload requests.
 */
#include "ui/statistics/stat_page_state.h"

#include "net/book_manager.h"

namespace zv {

StatPageState::StatPageState(QObject* parent)
    : QObject(parent), m_date(DateFilter::newMonthFilter()), m_books(BookManager::instance().currentBook())
{
    connect(&m_books, &BookFilter::changed, this, &StatPageState::selectionChanged);
    connect(&m_members, &BookMemberFilter::changed, this, &StatPageState::selectionChanged);
}

DateFilter StatPageState::openingFilter(const DateFilter& given)
{
    DateFilter date;
    date.copy(given);
    return date;
}

void StatPageState::setDateFilter(const DateFilter& date)
{
    // An equal period emits nothing, so listeners that rebuild on the signal are left alone.
    if (date.year == m_date.year && date.month == m_date.month && date.start == m_date.start &&
        date.end == m_date.end)
        return;
    m_date = date;
    Q_EMIT dateFilterChanged();
}

void StatPageState::bumpRefresh()
{
    ++m_refresh;
    Q_EMIT refreshChanged(m_refresh);
}

void StatPageState::applyFilters(const std::optional<DateFilter>& date, const BookFilter* books,
                                 const BookMemberFilter* members)
{
    if (date)
        setDateFilter(*date);
    if (books)
        m_books.copy(*books);
    if (members)
        m_members.copy(members);
    // Comes last, so a reload started by refreshChanged reads every given filter already in place.
    // It also runs when no filter was given.
    bumpRefresh();
}

} // namespace zv
