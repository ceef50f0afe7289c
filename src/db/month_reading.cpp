/*
 * Reads one book's month of bills into a value that remembers its user, book id, time range and
 * content stamp, and holds one published reading for reuse. isListingOf compares a request with
 * those fields, and holdsFor also asks that the connection's present stamp equal the stored one.
 * following copies the identity and swaps in new bills and a new stamp.
 */
#include "db/month_reading.h"

#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "model/book_config.h"
#include "model/filter/date_filter.h"

namespace zv {

namespace {

std::shared_ptr<const MonthReading>& lastReading()
{
    // One thread, like the connection.
    static std::shared_ptr<const MonthReading> reading;
    return reading;
}

} // namespace

DbResult<MonthReading> MonthReading::read(const QString& userId, const Book& book, const DateFilter& month)
{
    DbResult<QList<std::shared_ptr<Bill>>> bills = BillDao().listSharedByMonth(userId, book, month);
    if (!bills)
        return DbError{bills.error()};
    MonthReading reading;
    reading.m_userId = userId;
    reading.m_bookId = book.bookid;
    // The resolved bounds are kept instead of the filter, so a book config that moves the month's
    // start makes isListingOf fail for the same book id.
    const auto range = BookConfig::getTimeRangeByDateFilter(month, book.config);
    reading.m_start = range[0];
    reading.m_end = range[1];
    // Taken after the listing's statement, which noticed any commit of
    // another connection before it.
    reading.m_stamp = DBProvider::db().statements().contentStamp();
    reading.m_bills = std::move(bills).value();
    return reading;
}

std::shared_ptr<const MonthReading> MonthReading::last()
{
    return lastReading();
}

void MonthReading::setLast(std::shared_ptr<const MonthReading> reading)
{
    lastReading() = std::move(reading);
}

bool MonthReading::isListingOf(const QString& userId, const Book& book, const DateFilter& month) const
{
    // Refusing a missing stamp here also keeps holdsFor from taking two empty stamps as equal.
    if (!m_stamp || userId != m_userId || book.bookid != m_bookId)
        return false;
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(month, book.config);
    return start == m_start && end == m_end;
}

bool MonthReading::holdsFor(const QString& userId, const Book& book, const DateFilter& month) const
{
    return isListingOf(userId, book, month) && DBProvider::db().statements().contentStamp() == m_stamp;
}

MonthReading MonthReading::following(QList<std::shared_ptr<Bill>> bills,
                                     const StatementCache::ContentStamp& stamp) const
{
    MonthReading next = *this;
    next.m_stamp = stamp;
    next.m_bills = std::move(bills);
    return next;
}

} // namespace zv
