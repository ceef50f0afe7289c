#include "db/bill_search_reader.h"

#include "core/date_utils.h"
#include "db/bill_list_assembler.h"
#include "db/bill_outline_reader.h"
#include "db/table_access.h"
#include "model/billlist/bill_list_totals.h"

#include <QHash>

#include <algorithm>

namespace zv {

BillSearchReader::BillSearchReader(QList<BillDao::Conditions> arms, bool newestFirst, QString convertCurrency)
    : m_arms(std::move(arms)), m_desc(newestFirst), m_convert(std::move(convertCurrency))
{
    if (m_arms.isEmpty())
        m_complete = true;
}

DbResult<void> BillSearchReader::findEdges()
{
    const BillDao dao;
    std::optional<qint64> oldest;
    std::optional<qint64> newest;
    for (const BillDao::Conditions& whole : std::as_const(m_arms)) {
        // The book's own edges, from its time index: the keyword's would
        // scan the book for a rare word. Months of the book without a
        // result are each passed with a short statement.
        BillDao::Conditions arm;
        for (qsizetype i = 0; i < whole.wheres.size() && i < whole.args.size(); ++i) {
            const QString& where = whole.wheres.at(i);
            if (where != QLatin1String("bookid=?") && where != QLatin1String("userid=?"))
                break;
            arm.add(where, {whole.args.at(i)});
        }
        arm.add(QStringLiteral("status!=?"), {Bill::kStatusDeleted});
        const DbResult<std::optional<qint64>> first = dao.edgeTime(arm, true);
        if (!first)
            return DbError{first.error()};
        if (!first.value())
            continue;
        const DbResult<std::optional<qint64>> last = dao.edgeTime(arm, false);
        if (!last)
            return DbError{last.error()};
        const qint64 low = *first.value();
        const qint64 high = last.value().value_or(low);
        oldest = oldest ? std::min(*oldest, low) : low;
        newest = newest ? std::max(*newest, high) : high;
    }
    m_edgesKnown = true;
    if (!oldest) {
        m_complete = true;
        return {};
    }
    m_oldest = *oldest;
    m_newest = *newest;
    m_next = m_desc ? m_newest : m_oldest;
    return {};
}

DbResult<std::optional<BillSearchRows::MonthPart>> BillSearchReader::readNext()
{
    if (!m_edgesKnown) {
        if (const DbResult<void> found = findEdges(); !found)
            return DbError{found.error()};
    }
    // Months without a result cost one short statement on the books' time
    // index each; the loop ends at the month of the last result.
    while (!m_complete) {
        const qint64 start = getStartOfMonth(m_next);
        const qint64 end = getStartOfNextMonth(m_next);
        if (end <= start) {
            m_complete = true;
            break;
        }
        if (m_desc) {
            m_complete = start <= m_oldest;
            m_next = start - 1;
        } else {
            m_complete = end > m_newest;
            m_next = end;
        }
        DbResult<QList<std::shared_ptr<Bill>>> bills = readMonth(start, end);
        if (!bills)
            return DbError{bills.error()};
        if (!bills.value().isEmpty())
            return std::optional<BillSearchRows::MonthPart>(fold(bills.value(), m_convert));
    }
    return std::optional<BillSearchRows::MonthPart>();
}

DbResult<QList<std::shared_ptr<Bill>>> BillSearchReader::readMonth(qint64 start, qint64 end) const
{
    QList<BillDao::Conditions> arms = m_arms;
    QVariantList args;
    for (BillDao::Conditions& arm : arms) {
        arm.add(QStringLiteral("time>=?"), {start});
        arm.add(QStringLiteral("time<?"), {end});
        args << arm.args;
    }
    const BillDao dao;
    const DbResult<QString> sql = dao.searchArmsSql(arms, BillOutlineReader::columns(), m_desc);
    if (!sql)
        return DbError{sql.error()};
    {
        DbResult<StatementCache::Lease> lease = TableAccess::runKept(sql.value(), args);
        if (!lease)
            return DbError{lease.error()};
        DbResult<QList<std::shared_ptr<Bill>>> outlines = BillOutlineReader::read(lease.value().rows());
        if (outlines)
            return outlines;
    }
    // A row the outline declines: the month's bills are read whole by the
    // general reading, which skips or reports it as every list does.
    const DbResult<QString> idSql = dao.searchArmsSql(arms, QStringLiteral("id"), m_desc);
    if (!idSql)
        return DbError{idSql.error()};
    QList<qint64> ids;
    {
        DbResult<StatementCache::Lease> lease = TableAccess::runKept(idSql.value(), args);
        if (!lease)
            return DbError{lease.error()};
        RowSource& rows = lease.value().rows();
        while (rows.next())
            ids << rows.integer(0);
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
    }
    DbResult<QList<Bill>> read = dao.listByIds(ids);
    if (!read)
        return DbError{read.error()};
    QHash<qint64, qsizetype> order;
    for (qsizetype i = 0; i < ids.size(); ++i)
        order.insert(ids.at(i), i);
    QList<Bill> found = std::move(read).value();
    std::sort(found.begin(), found.end(),
              [&order](const Bill& a, const Bill& b) { return order.value(a.id) < order.value(b.id); });
    DbResult<QList<Bill>> whole = BillListAssembler({}).assemble(std::move(found));
    if (!whole)
        return DbError{whole.error()};
    QList<std::shared_ptr<Bill>> out;
    out.reserve(whole.value().size());
    for (Bill& b : whole.value())
        out << std::make_shared<Bill>(std::move(b));
    return out;
}

BillSearchRows::MonthPart BillSearchReader::fold(const QList<std::shared_ptr<Bill>>& bills,
                                                 const std::optional<QString>& convertCurrency)
{
    using Row = BillSearchRows::Row;
    using Kind = BillSearchRows::Kind;
    BillSearchRows::MonthPart part;
    if (bills.isEmpty())
        return part;
    part.head = bills.first()->time;
    part.ids.reserve(size_t(bills.size()));
    const Bill* packOpener = nullptr;
    for (const auto& ptr : bills) {
        const Bill& bill = *ptr;
        const qint32 at = qint32(part.ids.size());
        part.ids.push_back(bill.id);
        // Only consecutive records of one pack and account share a row.
        if (bill.type == Bill::kBaoxiaoRecord) {
            if (packOpener && packOpener->packId == bill.packId && packOpener->assetid == bill.assetid) {
                part.rows.back().count += 1;
            } else {
                part.rows.push_back(Row{at, 1, Kind::Pack, false});
                packOpener = &bill;
            }
        } else {
            part.rows.push_back(Row{at, 1, Kind::Bill, false});
            packOpener = nullptr;
        }
        BillListTotals::add(bill, part.stat, nullptr, nullptr, -1, convertCurrency);
        part.typeCounts[bill.type] += 1;
    }
    part.rows.back().groupLast = true;
    return part;
}

} // namespace zv
