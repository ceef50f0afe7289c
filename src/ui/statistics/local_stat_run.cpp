#include "ui/statistics/local_stat_run.h"

#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "model/filter/book_member_filter.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace zv {

namespace {

/// The time of the oldest or the newest bill matching the conditions; none
/// when no bill does.
DbResult<std::optional<qint64>> edgeBillTime(const BillDao::Conditions& where, bool oldest)
{
    ListOptions options;
    options.whereEquals = false;
    options.limit = 1;
    options.columns = {QStringLiteral("time")};
    options.orderCols = {OrderByCol{QStringLiteral("time"), oldest}};
    const DbResult<QList<QVariantMap>> rows = BillDao().listAllRaw(where.wheres, where.args, options);
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return std::optional<qint64>();
    return std::optional<qint64>(rows.value().first().value(QStringLiteral("time")).toLongLong());
}

QDateTime localDateTimeOf(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time);
}

} // namespace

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
    for (const Book& book : m_books.books()) {
        const BillDao::Conditions where = BillDao::timeConditions(m_userId, book.bookid, start, end);
        const DbResult<std::optional<qint64>> first = edgeBillTime(where, true);
        if (!first)
            return DbError{first.error()};
        if (!first.value())
            continue;
        const DbResult<std::optional<qint64>> last = edgeBillTime(where, false);
        if (!last)
            return DbError{last.error()};
        const qint64 o = *first.value();
        const qint64 n = last.value().value_or(o);
        oldest = oldest ? std::min(*oldest, o) : o;
        newest = newest ? std::max(*newest, n) : n;
    }
    if (!oldest || !newest)
        return {};
    const QDate firstMonth = localDateTimeOf(*oldest).date();
    QDate month = localDateTimeOf(*newest).date();
    month = QDate(month.year(), month.month(), 1);
    const QDate stop(firstMonth.year(), firstMonth.month(), 1);
    for (; month >= stop; month = month.addMonths(-1)) {
        const qint64 from = month.startOfDay().toSecsSinceEpoch();
        const qint64 to = month.addMonths(1).startOfDay().toSecsSinceEpoch() - 1;
        if (from >= start && to <= end) {
            // Whole calendar months, whatever the books' month start.
            m_steps << Step{DateFilter::create(month.year(), month.month()), std::nullopt};
        } else {
            DateFilter part;
            part.setTimeRangeFilter(localDateTimeOf(std::max(from, start)),
                                    localDateTimeOf(std::min(to, end)));
            m_steps << Step{part, std::nullopt};
        }
    }
    return {};
}

DbResult<void> LocalStatRun::step()
{
    if (atEnd())
        return {};
    const Step& next = m_steps.at(m_done);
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
