#include "ui/statistics/local_stat_run.h"

#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/month_windows.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace zv {

LocalStatRun::LocalStatRun(const DateFilter& date, const BookFilter& books, const BookMemberFilter* members)
    : m_date(date), m_userId(CoreHooks::userId()), m_accumulator(date, books)
{
    m_books.copy(books, false);
    if (members && !members->members().isEmpty()) {
        const QSet<QString> ids = members->asSet();
        m_options.filter = [ids](const Bill& bill) { return ids.contains(bill.userid); };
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

DbResult<void> LocalStatRun::plan()
{
    m_steps.clear();
    m_done = 0;
    if (!readsByMonth(m_date)) {
        m_steps << Step{m_date, m_books.getBookConfig()};
        return {};
    }
    return planMonths();
}

DbResult<void> LocalStatRun::planMonths()
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(m_date, m_books.getBookConfig());
    std::optional<qint64> oldest;
    std::optional<qint64> newest;
    qint64 total = 0;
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
        // The run keeps every bill it reads; one block of the right size
        // spares moving them all again when a growing list reallocates.
        // Deleted bills included, the count is an upper bound that the
        // book's time index gives without visiting the rows.
        const DbResult<qint64> count =
            BillDao().countWhere(BillDao::periodBound(m_userId, book.bookid, start, end));
        if (!count)
            return DbError{count.error()};
        total += count.value();
        const qint64 o = *first.value();
        const qint64 n = last.value().value_or(o);
        oldest = oldest ? std::min(*oldest, o) : o;
        newest = newest ? std::max(*newest, n) : n;
    }
    if (!oldest || !newest)
        return {};
    m_accumulator.reserveBills(total);
    for (const DateFilter& month : MonthWindows::between(*oldest, *newest, start, end, false))
        m_steps << Step{month, std::nullopt};
    return {};
}

DbResult<void> LocalStatRun::step()
{
    if (atEnd())
        return {};
    const Step& next = m_steps.at(m_done);
    // A category is read once for the whole run, not once per month.
    m_options.categories = &m_categories;
    if (m_books.books().size() == 1) {
        // One book's bills come in order: they are read straight into the
        // run's list.
        QList<Bill>& kept = m_accumulator.keptBills();
        const qsizetype from = kept.size();
        const DbResult<void> read = BillDao().appendByTime(kept, m_userId, m_books.books().first(), next.date,
                                                           next.config, m_options);
        if (!read)
            return read;
        m_accumulator.addAppended(from);
        ++m_done;
        return {};
    }
    DbResult<QList<Bill>> read = BillDao().listByTime(m_userId, m_books, next.date, next.config, m_options);
    if (!read)
        return DbError{read.error()};
    QList<Bill> bills = std::move(read).value();
    // The books' lists arrive one after the other.
    if (m_books.books().size() > 1)
        Bill::sortByTime(bills);
    m_accumulator.add(std::move(bills));
    ++m_done;
    return {};
}

DbResult<TimeRangeStatistics> LocalStatRun::finish()
{
    return m_accumulator.finish();
}

} // namespace zv
