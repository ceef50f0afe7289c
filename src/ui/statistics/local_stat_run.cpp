#include "ui/statistics/local_stat_run.h"

#include "core/core_hooks.h"
#include "db/bill_stat_dao.h"
#include "db/stat_rows_read_ahead.h"
#include "db/table_access.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/month_windows.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zv {

namespace {

/// Fewer months are read sooner here than a reading connection opens.
constexpr qsizetype kMonthsReadBeside = 24;

} // namespace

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
    struct BookMonths
    {
        qint64 bookId = 0;
        const QSet<int>* months = nullptr;
        int first = 0;
        int last = 0;
        std::optional<QString> user;
    };
    QList<BookMonths> books;
    for (auto it = m_totalMonths.cbegin(); it != m_totalMonths.cend(); ++it) {
        const auto [first, last] = std::minmax_element(it.value().cbegin(), it.value().cend());
        // The local default book holds every signed-out user's bills: only the user's count.
        const std::optional<QString> user =
            it.key() == Book::kDefaultBookId
                ? std::optional<QString>(TableAccess::userArg(m_userId).toString())
                : std::nullopt;
        books << BookMonths{it.key(), &it.value(), *first, *last, user};
    }
    // Read beside each other when the file may be: all time of several books
    // is tens of thousands of rows each. A series of months or years reads
    // each book in two halves of its months; a day series (its day rows are
    // read after each book's) a book at a time.
    qsizetype monthCount = 0;
    for (const BookMonths& b : std::as_const(books))
        monthCount += b.months->size();
    const std::optional<QString> folder = monthCount >= kMonthsReadBeside && (books.size() > 1 || !days)
                                              ? StatRowsReadAhead::sharedFolder()
                                              : std::nullopt;
    QList<BookMonths> parts;
    for (const BookMonths& b : std::as_const(books)) {
        if (!folder || days || b.months->size() < kMonthsReadBeside) {
            parts << b;
            continue;
        }
        QList<int> sorted(b.months->cbegin(), b.months->cend());
        std::sort(sorted.begin(), sorted.end());
        const qsizetype half = sorted.size() / 2;
        parts << BookMonths{b.bookId, b.months, sorted.first(), sorted.at(half - 1), b.user}
              << BookMonths{b.bookId, b.months, sorted.at(half), sorted.last(), b.user};
    }
    // Every part after the first is read on a thread of its own meanwhile,
    // into an accumulator of its own that is added here once it is read.
    struct Beside
    {
        std::unique_ptr<StatAccumulator> rows;
        // After the rows: it goes first, its thread ended before what it fills.
        std::unique_ptr<StatRowsReadAhead> reading;
    };
    std::vector<Beside> beside(size_t(parts.size()));
    for (qsizetype i = 1; folder && i < parts.size(); ++i) {
        const BookMonths& b = parts.at(i);
        Beside& at = beside[size_t(i)];
        at.rows = std::make_unique<StatAccumulator>(m_date, m_books);
        auto take = [rows = at.rows.get(), months = *b.months, members = m_members](const StatTotalsRow& row) {
            if (months.contains(row.month) && (!members || members->contains(row.userId)))
                rows->addRow(row);
        };
        at.reading =
            std::make_unique<StatRowsReadAhead>(*folder, b.bookId, b.first, b.last, b.user, std::move(take));
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const BookMonths& b = parts.at(i);
        const QSet<int>& months = *b.months;
        Beside& at = beside[size_t(i)];
        if (at.reading && at.reading->wait().ok()) {
            m_accumulator.merge(*at.rows);
        } else {
            // Read here: the first part, or one whose reading beside failed
            // (its connection could not open, say), which this connection tells.
            // Added as they are read: the rows of all time are tens of thousands.
            const DbResult<void> rows =
                BillStatDao().readMonthRows(b.bookId, b.first, b.last, b.user, [&](const StatTotalsRow& row) {
                    if (months.contains(row.month) && takesMember(row.userId))
                        m_accumulator.addRow(row);
                });
            if (!rows)
                return DbError{rows.error()};
        }
        if (!days)
            continue;
        const DbResult<QList<StatDayRow>> dayRows =
            BillStatDao().dayRows(b.bookId, b.first * 100, b.last * 100 + 99, b.user);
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
