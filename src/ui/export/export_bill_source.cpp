/*
 * Feeds an export with one book's bills, a month at a time, in the file's time order. A plan finds
 * the oldest and newest matching times and cuts the span between them into month windows; it has
 * to come before any month is read. The months are then pulled one by one, either queried on the
 * spot or taken from worker threads that were given copies of the selection and the windows. Both
 * ways share one index of the next unread month, so reading can change from one to the other
 * between months.
 */
#include "ui/export/export_bill_source.h"

#include "db/bill_dao.h"
#include "db/bill_period_scan.h"
#include "db/db_provider.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/filter/month_windows.h"
#include "ui/export/export_read_ahead.h"

#include <algorithm>
#include <vector>

namespace zv {

// Only stores the selection; the account names stay empty until plan() reads them.
ExportBillSource::ExportBillSource(QString userId, Book book, const DateFilter& date, bool timeDesc,
                                   std::optional<TypesFilter> types, QSet<qint64> assetIds)
    : m_selection{std::move(userId), std::move(book),     timeDesc,
                  std::move(types),  std::move(assetIds), ExportAccountNames()}
{
    m_date.copy(date);
}

ExportBillSource::~ExportBillSource() = default;
ExportBillSource::ExportBillSource(ExportBillSource&&) noexcept = default;
ExportBillSource& ExportBillSource::operator=(ExportBillSource&&) noexcept = default;

// Both tests must pass. An absent types filter or an empty account set lets every bill through,
// and one matching id is enough: a transfer from account 3 to account 5 is kept by the set {5}.
bool ExportBillSource::keepBill(const Bill& bill, const std::optional<TypesFilter>& types,
                                const QSet<qint64>& assetIds)
{
    if (types && !types->isAll() && !types->contains(bill.type))
        return false;
    if (assetIds.isEmpty())
        return true;
    return assetIds.contains(bill.assetid) || assetIds.contains(bill.fromid) ||
           assetIds.contains(bill.targetid);
}

DbResult<void> ExportBillSource::plan()
{
    // Workers hold the old windows and count from the old index, so they go before either is
    // reset.
    stopReadAhead();
    m_months.clear();
    m_done = 0;
    m_pending.reset();
    m_read = 0;
    m_categories = std::make_shared<BillListAssembler::Categories>();
    DbResult<ExportAccountNames> names = ExportAccountNames::read(m_selection.userId);
    if (!names)
        return DbError{names.error()};
    m_selection.accountNames = std::move(names).value();
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(m_date, std::nullopt);
    const BillDao::Conditions where =
        BillDao::timeConditions(m_selection.userId, m_selection.book.bookid, start, end);
    const BillDao dao;
    const DbResult<std::optional<qint64>> oldest = dao.edgeTime(where, true);
    if (!oldest)
        return DbError{oldest.error()};
    // A period without bills is a success with no months, not an error.
    if (!oldest.value())
        return {};
    const DbResult<std::optional<qint64>> newest = dao.edgeTime(where, false);
    if (!newest)
        return DbError{newest.error()};
    // If no newest time comes back, the span shrinks to the oldest bill's time. The windows are
    // assigned last, so a plan that fails leaves none to read.
    m_months = MonthWindows::between(*oldest.value(), newest.value().value_or(*oldest.value()), start, end,
                                     !m_selection.timeDesc);
    return {};
}

// Counts by user, book and period only. The type and account filters are not applied, so the
// figure can exceed the number of bills exported.
DbResult<void> ExportBillSource::countRows()
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(m_date, std::nullopt);
    const DbResult<qint64> bound =
        BillDao().countWhere(BillDao::periodBound(m_selection.userId, m_selection.book.bookid, start, end));
    if (!bound)
        return DbError{bound.error()};
    m_rowBound = bound.value();
    return {};
}

// Works from its arguments alone and touches no member, which lets the read-ahead's workers call
// it with their own copies.
DbResult<QList<Bill>> ExportBillSource::readMonth(const Selection& selection, const DateFilter& month,
                                                  BillListAssembler::Categories* categories)
{
    BillTimeListOptions options;
    options.loadParentCategory = true;
    if (selection.types || !selection.assetIds.isEmpty()) {
        options.filter = [types = selection.types, assetIds = selection.assetIds](const Bill& bill) {
            return keepBill(bill, types, assetIds);
        };
    }
    const bool asc = !selection.timeDesc;
    // Bills with the same time are ordered by packid, then by id, all in the same direction.
    options.order = {
        {QStringLiteral("time"), asc}, {QStringLiteral("packid"), asc}, {QStringLiteral("id"), asc}};
    options.sortByTimeDesc = selection.timeDesc;
    options.categories = categories;
    const BookFilter books(selection.book);
    DbResult<QList<Bill>> bills = BillDao().listByTime(selection.userId, books, month, std::nullopt, options);
    if (bills) {
        for (Bill& bill : bills.value())
            selection.accountNames.fill(bill);
    }
    return bills;
}

QByteArray ExportBillSource::textOf(const QList<Bill>& bills, const MonthText& text)
{
    QByteArray out;
    out.reserve(bills.size() * 160);
    const RowText row = text();
    for (const Bill& bill : bills)
        row(out, bill);
    return out;
}

// Makes each row's text during the scan, then puts the texts in order, so no list of bills is
// kept. Rows of 100 and 80 bytes are noted as (0, 100) and (100, 80); if the second sorts first,
// bytes 100 to 179 are copied before bytes 0 to 99.
DbResult<QByteArray> ExportBillSource::readMonthText(const Selection& selection, const DateFilter& month,
                                                     BillListAssembler::Categories* categories,
                                                     const MonthText& text, qsizetype& count)
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(month, std::nullopt);
    // Each row's text as it is read, then the texts in the file's order.
    struct Placed
    {
        BillPeriodScan::Key key;
        qsizetype at;
        qsizetype size;
    };
    std::vector<Placed> placed;
    QByteArray rows;
    const RowText row = text();
    const BillPeriodScan::Each each = [&](Bill& bill, const BillPeriodScan::Key& key) {
        if (!keepBill(bill, selection.types, selection.assetIds))
            return;
        selection.accountNames.fill(bill);
        // An offset stays valid when the buffer grows and moves; a pointer would not.
        const qsizetype at = rows.size();
        row(rows, bill);
        placed.push_back({key, at, rows.size() - at});
    };
    const DbResult<BillPeriodScan::Outcome> scanned =
        BillPeriodScan::read(selection.userId, selection.book.bookid, start, end, categories, each);
    if (!scanned)
        return DbError{scanned.error()};
    // The rows gathered so far are dropped and the whole month is read again as a list, so no bill
    // is written twice.
    if (scanned.value() == BillPeriodScan::Outcome::NeedsList) {
        DbResult<QList<Bill>> bills = readMonth(selection, month, categories);
        if (!bills)
            return DbError{bills.error()};
        count = bills.value().size();
        return textOf(bills.value(), text);
    }
    const bool asc = !selection.timeDesc;
    // Descending order swaps the operands instead of negating the result, because std::sort needs
    // equal keys to compare false both ways.
    std::sort(placed.begin(), placed.end(),
              [asc](const Placed& a, const Placed& b) { return asc ? a.key < b.key : b.key < a.key; });
    QByteArray out;
    out.reserve(rows.size());
    for (const Placed& p : placed)
        out.append(rows.constData() + p.at, p.size);
    count = qsizetype(placed.size());
    return out;
}

// Does nothing when there is no open database path or no month left; months are then read on
// demand and arrive as bills, without text.
void ExportBillSource::readAhead(int workers, MonthText text)
{
    stopReadAhead();
    const QString path = DBProvider::db().openPath();
    if (path.isEmpty() || m_done >= m_months.size())
        return;
    // Each worker keeps the categories it read; the months go to it whole.
    m_ahead = std::make_unique<ExportReadAhead>(
        path, m_done, int(m_months.size()), workers, 2 * workers,
        [selection = m_selection, months = m_months, text = std::move(text)](
            int index, BillListAssembler::Categories& categories) -> DbResult<ExportMonth> {
            ExportMonth month;
            if (text) {
                DbResult<QByteArray> rows =
                    readMonthText(selection, months.at(index), &categories, text, month.count);
                if (!rows)
                    return DbError{rows.error()};
                month.text = std::move(rows).value();
                month.hasText = true;
                return month;
            }
            DbResult<QList<Bill>> bills = readMonth(selection, months.at(index), &categories);
            if (!bills)
                return DbError{bills.error()};
            month.count = bills.value().size();
            month.bills = std::move(bills).value();
            return month;
        });
}

// Also true without a read-ahead, when the next call does the reading itself.
bool ExportBillSource::nextReady() const
{
    return m_pending || m_done >= m_months.size() || !m_ahead || m_ahead->isReady(m_done);
}

QCoro::Task<void> ExportBillSource::waitForNext()
{
    // A false answer implies that a read-ahead exists, so the pointer is valid here.
    if (!nextReady())
        co_await m_ahead->waitFor(m_done);
}

void ExportBillSource::stopReadAhead()
{
    m_ahead.reset();
}

// Months made as text carry no bills, so a read-ahead given a row maker needs nextMonth() instead.
// An empty list does not mean the end.
DbResult<QList<Bill>> ExportBillSource::next()
{
    DbResult<ExportMonth> month = nextMonth();
    if (!month)
        return DbError{month.error()};
    return std::move(month).value().bills;
}

// Needs an unread month. The index moves only after a successful read.
DbResult<ExportMonth> ExportBillSource::readNext()
{
    ExportMonth month;
    if (m_ahead) {
        DbResult<ExportMonth> taken = m_ahead->take(m_done);
        if (!taken)
            return taken;
        month = std::move(taken).value();
    } else {
        DbResult<QList<Bill>> bills = readMonth(m_selection, m_months.at(m_done), m_categories.get());
        if (!bills)
            return DbError{bills.error()};
        month.bills = std::move(bills).value();
    }
    ++m_done;
    if (!month.hasText)
        month.count = month.bills.size();
    return month;
}

// A probed month goes first, since the index has already passed it. Bills are counted here and not
// on reading, so a probed month counts once, when handed out. Past the end the result is an empty
// month.
DbResult<ExportMonth> ExportBillSource::nextMonth()
{
    ExportMonth month;
    if (m_pending) {
        month = std::move(*m_pending);
        m_pending.reset();
    } else if (m_done < m_months.size()) {
        DbResult<ExportMonth> read = readNext();
        if (!read)
            return read;
        month = std::move(read).value();
    }
    m_read += month.count;
    return month;
}

// Reads at most one month per call. An empty one is skipped for good, a filled one is held: with
// bills first in the third month, three calls leave the index at 3 and that month pending.
DbResult<void> ExportBillSource::probe()
{
    if (!probing())
        return {};
    DbResult<ExportMonth> month = readNext();
    if (!month)
        return DbError{month.error()};
    if (month.value().count > 0)
        m_pending = std::move(month).value();
    return {};
}

// Plans afresh, which drops earlier progress and any read-ahead. The first error discards what was
// gathered.
DbResult<QList<Bill>> ExportBillSource::readAll()
{
    const DbResult<void> planned = plan();
    if (!planned)
        return DbError{planned.error()};
    QList<Bill> all;
    while (!atEnd()) {
        DbResult<QList<Bill>> bills = next();
        if (!bills)
            return bills;
        all << std::move(bills).value();
    }
    return all;
}

} // namespace zv
