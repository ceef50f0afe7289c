#include "db/bill_search_rows.h"

#include "core/date_utils.h"
#include "core/user_api_configs.h"
#include "db/bill_list_assembler.h"
#include "db/bill_outline_reader.h"
#include "db/table_access.h"
#include "model/billlist/bill_group_month.h"
#include "model/billlist/bill_list_totals.h"

#include <QHash>

#include <algorithm>

namespace zv {

BillSearchRows::BillSearchRows(QList<BillDao::Conditions> arms, bool newestFirst,
                                 std::optional<QString> currency)
    : m_arms(std::move(arms)), m_desc(newestFirst), m_currency(std::move(currency))
{
    if (m_arms.isEmpty())
        m_complete = true;
}

DbResult<void> BillSearchRows::findEdges()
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

DbResult<bool> BillSearchRows::readNextMonth()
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
        if (!bills.value().isEmpty()) {
            addMonth(bills.value());
            return true;
        }
    }
    return false;
}

DbResult<QList<std::shared_ptr<Bill>>> BillSearchRows::readMonth(qint64 start, qint64 end) const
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

void BillSearchRows::addMonth(const QList<std::shared_ptr<Bill>>& bills)
{
    const std::optional<QString> convert = m_currency.value_or(UserApiConfigs::getBaseCurrency());
    Month month;
    month.head = bills.first()->time;
    month.row = int(m_rows.size());
    m_rows.push_back(Row{qint32(m_months.size()), 0, Kind::Group, false});
    const Bill* packOpener = nullptr;
    for (const auto& ptr : bills) {
        const Bill& bill = *ptr;
        const qint32 at = qint32(m_ids.size());
        m_ids.push_back(bill.id);
        // Only consecutive records of one pack and account share a row.
        if (bill.type == Bill::kBaoxiaoRecord) {
            if (packOpener && packOpener->packId == bill.packId && packOpener->assetid == bill.assetid) {
                m_rows.back().count += 1;
            } else {
                m_rows.push_back(Row{at, 1, Kind::Pack, false});
                packOpener = &bill;
            }
        } else {
            m_rows.push_back(Row{at, 1, Kind::Bill, false});
            packOpener = nullptr;
        }
        BillListTotals::add(bill, month.stat, &m_total, nullptr, -1, convert);
        m_typeCounts[bill.type] += 1;
    }
    m_rows.back().groupLast = true;
    m_months << std::move(month);
}

std::shared_ptr<AbsBillGroup> BillSearchRows::group(int monthIndex) const
{
    if (monthIndex < 0 || monthIndex >= m_months.size())
        return nullptr;
    std::shared_ptr<AbsBillGroup>& kept = m_groups[monthIndex];
    if (!kept) {
        auto made = std::make_shared<BillGroupMonth>(m_months.at(monthIndex).head);
        made->currency = m_currency;
        made->stat = m_months.at(monthIndex).stat;
        kept = std::move(made);
    }
    return kept;
}

DbResult<QList<std::shared_ptr<Bill>>> BillSearchRows::readRows(int from, int to) const
{
    from = std::max(0, from);
    to = std::min(to, rowCount());
    QList<qint64> ids;
    for (int r = from; r < to; ++r) {
        const Row& row = m_rows[size_t(r)];
        if (row.kind == Kind::Group)
            continue;
        for (qint32 i = 0; i < row.count; ++i)
            ids << m_ids[size_t(row.first + i)];
    }
    QList<std::shared_ptr<Bill>> out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    QHash<qint64, qsizetype> order;
    for (qsizetype i = 0; i < ids.size(); ++i)
        order.insert(ids.at(i), i);
    DbResult<QList<Bill>> read = BillDao().listByIds(ids);
    if (!read)
        return DbError{read.error()};
    QList<Bill> found = std::move(read).value();
    // In the list's order, so that sub-bills resolve as in a list reading.
    std::sort(found.begin(), found.end(),
              [&order](const Bill& a, const Bill& b) { return order.value(a.id) < order.value(b.id); });
    DbResult<QList<Bill>> whole = BillListAssembler({}).assemble(std::move(found));
    if (!whole)
        return DbError{whole.error()};
    QHash<qint64, Bill*> byId;
    for (Bill& b : whole.value())
        byId.insert(b.id, &b);
    for (int r = from; r < to; ++r) {
        const Row& row = m_rows[size_t(r)];
        if (row.kind == Kind::Group) {
            out << nullptr;
            continue;
        }
        Bill* first = byId.value(m_ids[size_t(row.first)]);
        if (!first) {
            out << nullptr;
            continue;
        }
        std::shared_ptr<Bill> shown;
        if (row.kind == Kind::Pack) {
            shown = std::make_shared<Bill>();
            shown->type = Bill::kPack;
            shown->packId = first->packId;
            shown->userid = first->userid;
            shown->status = Bill::kStatusSynced;
            shown->time = first->time;
            shown->updatetime = first->updatetime;
            shown->assetid = first->assetid;
            shown->descinfo = first->descinfo;
            for (qint32 i = 0; i < row.count; ++i) {
                if (const Bill* record = byId.value(m_ids[size_t(row.first + i)]))
                    shown->addPackBill(*record);
            }
        } else {
            shown = std::make_shared<Bill>(*first);
        }
        shown->isGroupLast = row.groupLast;
        out << std::move(shown);
    }
    return out;
}

} // namespace zv
