#include "ui/export/export_bill_source.h"

#include "db/bill_dao.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "model/filter/month_windows.h"

namespace zv {

ExportBillSource::ExportBillSource(QString userId, Book book, const DateFilter& date, bool timeDesc,
                                   std::optional<TypesFilter> types, QSet<qint64> assetIds)
    : m_userId(std::move(userId)), m_book(std::move(book)), m_timeDesc(timeDesc), m_types(std::move(types)),
      m_assetIds(std::move(assetIds))
{
    m_date.copy(date);
}

bool ExportBillSource::keepBill(const Bill& bill, const std::optional<TypesFilter>& types,
                                const QSet<qint64>& assetIds)
{
    if (types && !types->isAll() && !types->contains(bill.type))
        return false;
    if (assetIds.isEmpty())
        return true;
    return assetIds.contains(bill.assetid) || assetIds.contains(bill.fromid) || assetIds.contains(bill.targetid);
}

DbResult<void> ExportBillSource::plan()
{
    m_months.clear();
    m_done = 0;
    m_pending.reset();
    m_read = 0;
    m_categories = std::make_shared<BillListAssembler::Categories>();
    DbResult<ExportAccountNames> names = ExportAccountNames::read(m_userId);
    if (!names)
        return DbError{names.error()};
    m_accountNames = std::move(names).value();
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(m_date, std::nullopt);
    const BillDao::Conditions where = BillDao::timeConditions(m_userId, m_book.bookid, start, end);
    const BillDao dao;
    const DbResult<std::optional<qint64>> oldest = dao.edgeTime(where, true);
    if (!oldest)
        return DbError{oldest.error()};
    if (!oldest.value())
        return {};
    const DbResult<std::optional<qint64>> newest = dao.edgeTime(where, false);
    if (!newest)
        return DbError{newest.error()};
    m_months = MonthWindows::between(*oldest.value(), newest.value().value_or(*oldest.value()), start, end,
                                     !m_timeDesc);
    return {};
}

DbResult<QList<Bill>> ExportBillSource::readMonth(const DateFilter& month) const
{
    BillTimeListOptions options;
    options.loadParentCategory = true;
    if (m_types || !m_assetIds.isEmpty()) {
        options.filter = [types = m_types, assetIds = m_assetIds](const Bill& bill) {
            return keepBill(bill, types, assetIds);
        };
    }
    const bool asc = !m_timeDesc;
    options.order = {{QStringLiteral("time"), asc}, {QStringLiteral("packid"), asc}, {QStringLiteral("id"), asc}};
    options.sortByTimeDesc = m_timeDesc;
    options.categories = m_categories.get();
    const BookFilter books(m_book);
    DbResult<QList<Bill>> bills = BillDao().listByTime(m_userId, books, month, std::nullopt, options);
    if (bills) {
        for (Bill& bill : bills.value())
            m_accountNames.fill(bill);
    }
    return bills;
}

DbResult<QList<Bill>> ExportBillSource::next()
{
    if (m_pending) {
        QList<Bill> bills = std::move(*m_pending);
        m_pending.reset();
        m_read += bills.size();
        return bills;
    }
    if (m_done >= m_months.size())
        return QList<Bill>();
    DbResult<QList<Bill>> bills = readMonth(m_months.at(m_done));
    if (!bills)
        return bills;
    ++m_done;
    m_read += bills.value().size();
    return bills;
}

DbResult<void> ExportBillSource::probe()
{
    if (!probing())
        return {};
    DbResult<QList<Bill>> bills = readMonth(m_months.at(m_done));
    if (!bills)
        return DbError{bills.error()};
    ++m_done;
    if (!bills.value().isEmpty())
        m_pending = std::move(bills).value();
    return {};
}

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
