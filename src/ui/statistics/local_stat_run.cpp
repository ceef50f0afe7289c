#include "ui/statistics/local_stat_run.h"

#include "core/core_hooks.h"
#include "db/bill_stat_dao.h"
#include "db/table_access.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/month_windows.h"

#include <algorithm>

namespace zv {

LocalStatRun::LocalStatRun(const DateFilter& date, const BookFilter& books, const BookMemberFilter* members,
                           bool useTotals)
    : m_date(date), m_userId(CoreHooks::userId()), m_useTotals(useTotals), m_accumulator(date, books)
{
    m_books.copy(books, false);
    if (members && !members->members().isEmpty()) {
        m_members = members->asSet();
        m_options.filter = [ids = *m_members](const Bill& bill) { return ids.contains(bill.userid); };
    }
}

bool LocalStatRun::readsByMonth(const DateFilter& date)
{
    if (date.isMonthFilter() || date.isYearFilter())
        return false;
    if (date.isRangeFilter())
        return date.start->date().daysTo(date.end->date()) + 1 > 366;
    return true;
}

bool LocalStatRun::takesMember(const QString& userId) const
{
    return !m_members || m_members->contains(userId);
}

DbResult<void> LocalStatRun::plan()
{
    m_steps.clear();
    m_totalMonths.clear();
    m_done = 0;
    m_readsTotals = false;
    if (m_useTotals) {
        // Totals that cannot be read (a file without them) leave the bills to answer.
        const DbResult<bool> usable = BillStatDao().usable();
        if (usable && usable.value())
            return planWithTotals();
    }
    if (!readsByMonth(m_date)) {
        m_steps << Step{false, m_date, m_books.getBookConfig(), m_books.books()};
        return {};
    }
    return planByMonth();
}

DbResult<std::optional<std::pair<qint64, qint64>>> LocalStatRun::span(qint64 start, qint64 end) const
{
    std::optional<std::pair<qint64, qint64>> found;
    for (const Book& book : m_books.books()) {
        const BillDao::Conditions where = BillDao::timeConditions(m_userId, book.bookid, start, end);
        const DbResult<std::optional<qint64>> first = BillDao().edgeTime(where, true);
        if (!first)
            return DbError{first.error()};
        if (!first.value())
            continue;
        const DbResult<std::optional<qint64>> last = BillDao().edgeTime(where, false);
        if (!last)
            return DbError{last.error()};
        const qint64 o = *first.value();
        const qint64 n = last.value().value_or(o);
        found = found ? std::pair{std::min(found->first, o), std::max(found->second, n)} : std::pair{o, n};
    }
    return found;
}

DbResult<void> LocalStatRun::planByMonth()
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(m_date, m_books.getBookConfig());
    const DbResult<std::optional<std::pair<qint64, qint64>>> edges = span(start, end);
    if (!edges)
        return DbError{edges.error()};
    if (!edges.value())
        return {};
    const auto [oldest, newest] = *edges.value();
    for (const DateFilter& month : MonthWindows::between(oldest, newest, start, end, false))
        m_steps << Step{false, month, std::nullopt, m_books.books()};
    return {};
}

DbResult<void> LocalStatRun::planWithTotals()
{
    // The totals answer even when they find the period empty.
    m_readsTotals = true;
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(m_date, m_books.getBookConfig());
    const DbResult<std::optional<std::pair<qint64, qint64>>> edges = span(start, end);
    if (!edges)
        return DbError{edges.error()};
    if (!edges.value())
        return {};
    QHash<qint64, QSet<int>> changed;
    for (const Book& book : m_books.books()) {
        const DbResult<QSet<int>> months = BillStatDao().changedMonths(book.bookid, start, end);
        if (!months)
            return DbError{months.error()};
        changed.insert(book.bookid, months.value());
    }
    // The same windows as a reading by month: the whole months and the parts
    // at the period's edges.
    const auto [oldest, newest] = *edges.value();
    QList<Step> bills;
    for (const DateFilter& window : MonthWindows::between(oldest, newest, start, end, false)) {
        if (!window.isMonthFilter()) {
            bills << Step{false, window, std::nullopt, m_books.books()};
            continue;
        }
        const int month = window.year * 100 + window.month;
        QList<Book> fromBills;
        for (const Book& book : m_books.books()) {
            if (changed.value(book.bookid).contains(month))
                fromBills << book;
            else
                m_totalMonths[book.bookid].insert(month);
        }
        if (!fromBills.isEmpty())
            bills << Step{false, window, std::nullopt, fromBills};
    }
    if (!m_totalMonths.isEmpty())
        m_steps << Step{true, DateFilter(), std::nullopt, {}};
    m_steps << bills;
    return {};
}

DbResult<void> LocalStatRun::step()
{
    if (atEnd())
        return {};
    const Step& next = m_steps.at(m_done);
    const DbResult<void> read = next.totals ? readTotals() : readBills(next);
    if (!read)
        return read;
    ++m_done;
    return {};
}

DbResult<void> LocalStatRun::readBills(const Step& step)
{
    // A category is read once for the whole run, not once per month.
    m_options.categories = &m_categories;
    BookFilter books;
    books.addAll(step.books);
    DbResult<QList<Bill>> read = BillDao().listByTime(m_userId, books, step.date, step.config, m_options);
    if (!read)
        return DbError{read.error()};
    for (const Bill& bill : std::as_const(read.value()))
        m_accumulator.add(bill);
    return {};
}

DbResult<void> LocalStatRun::readTotals()
{
    const bool days = m_accumulator.series() == StatAccumulator::Series::Days;
    for (auto it = m_totalMonths.cbegin(); it != m_totalMonths.cend(); ++it) {
        const qint64 bookId = it.key();
        const QSet<int>& months = it.value();
        const auto [first, last] = std::minmax_element(months.cbegin(), months.cend());
        // The local default book holds every signed-out user's bills: only the user's count.
        const std::optional<QString> user = bookId == Book::kDefaultBookId
                                                ? std::optional<QString>(TableAccess::userArg(m_userId).toString())
                                                : std::nullopt;
        // Added as they are read: the rows of all time are tens of thousands.
        const DbResult<void> rows =
            BillStatDao().readMonthRows(bookId, *first, *last, user, [&](const StatTotalsRow& row) {
                if (months.contains(row.month) && takesMember(row.userId))
                    m_accumulator.addRow(row);
            });
        if (!rows)
            return DbError{rows.error()};
        if (!days)
            continue;
        const DbResult<QList<StatDayRow>> dayRows =
            BillStatDao().dayRows(bookId, *first * 100, *last * 100 + 99, user);
        if (!dayRows)
            return DbError{dayRows.error()};
        for (const StatDayRow& row : dayRows.value()) {
            if (months.contains(row.day / 100) && takesMember(row.userId))
                m_accumulator.addDay(row);
        }
    }
    return {};
}

DbResult<TimeRangeStatistics> LocalStatRun::finish()
{
    return m_accumulator.finish();
}

} // namespace zv
