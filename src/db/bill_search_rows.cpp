/*
 * Holds a search result as one array of bill ids and one of small rows pointing into it, so that
 * whole bills are read only for the rows asked for. A month's part, read here or handed in by the
 * caller, has its row indexes shifted onto the shared id array, so months must be added in the
 * list's order. Totals come with the part or later, matched by month start, and enter the running
 * sums once. Headers are built on demand and kept until late totals drop them.
 */
#include "db/bill_search_rows.h"

#include "core/date_utils.h"
#include "core/user_api_configs.h"
#include "db/bill_search_reader.h"
#include "model/billlist/bill_group_month.h"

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

// Defined here because the header only forward-declares the reader, and unique_ptr needs the
// complete type to delete it.
BillSearchRows::~BillSearchRows() = default;

DbResult<bool> BillSearchRows::readNextMonth()
{
    if (m_complete)
        return false;
    if (!m_reader) {
        m_reader = std::make_unique<BillSearchReader>(m_arms, m_desc,
                                                      m_currency.value_or(UserApiConfigs::getBaseCurrency()));
        m_reader->setQuickRows(m_quickRows);
    }
    // A reading may bring only the totals of months added before.
    for (;;) {
        DbResult<BillSearchReader::Read> read = m_reader->readNext();
        if (!read)
            return DbError{read.error()};
        for (const MonthTotals& totals : read.value().totals)
            setTotals(totals);
        if (read.value().part)
            append(std::move(*read.value().part));
        // The last month can arrive together with completion: this call then still returns true,
        // and the next one false.
        if (m_reader->isComplete())
            m_complete = true;
        if (read.value().part || m_complete)
            return bool(read.value().part);
    }
}

void BillSearchRows::append(MonthPart part)
{
    if (part.rows.empty())
        return;
    // Taken before the part's ids are added: with 120 ids held, a row whose first is 3 becomes
    // 123.
    const qint32 base = qint32(m_ids.size());
    Month month;
    month.head = part.head;
    month.monthStart = part.monthStart;
    month.row = int(m_rows.size());
    month.stat = part.stat;
    month.totalsKnown = part.totalsKnown;
    if (!part.totalsKnown)
        ++m_awaitingTotals;
    // A header's first is its month's index, not an id's place, so it is not shifted by base. The
    // month itself is added last, which makes the current size its index.
    m_rows.push_back(Row{qint32(m_months.size()), 0, Kind::Group, false});
    for (Row row : part.rows) {
        row.first += base;
        m_rows.push_back(row);
    }
    m_ids.insert(m_ids.end(), part.ids.begin(), part.ids.end());
    if (part.totalsKnown) {
        m_total.merge(part.stat);
        for (auto it = part.typeCounts.cbegin(); it != part.typeCounts.cend(); ++it)
            m_typeCounts[it.key()] += it.value();
    }
    m_months << std::move(month);
}

void BillSearchRows::setTotals(const MonthTotals& totals)
{
    // The months waiting for their totals are the first few.
    for (qsizetype i = 0; i < m_months.size(); ++i) {
        Month& month = m_months[i];
        // Skipping a month whose totals are in keeps a repeated call from adding them to the sums
        // twice.
        if (month.monthStart != totals.monthStart || month.totalsKnown)
            continue;
        month.stat = totals.stat;
        month.totalsKnown = true;
        --m_awaitingTotals;
        m_total.merge(totals.stat);
        for (auto it = totals.typeCounts.cbegin(); it != totals.typeCounts.cend(); ++it)
            m_typeCounts[it.key()] += it.value();
        // Its header was made without them.
        m_groups.remove(int(i));
        return;
    }
}

std::shared_ptr<AbsBillGroup> BillSearchRows::group(int monthIndex) const
{
    if (monthIndex < 0 || monthIndex >= m_months.size())
        return nullptr;
    // Looking up an absent index inserts a null entry, which is then filled in place through the
    // reference.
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
    DbResult<QList<Bill>> whole = BillListAssembler({}).readInOrder(BillDao(), ids);
    if (!whole)
        return DbError{whole.error()};
    // Looked up by id, since a bill no longer found would shift positions. The pointers lead into
    // whole, which must stay unchanged while they are used.
    QHash<qint64, Bill*> byId;
    for (Bill& b : whole.value())
        byId.insert(b.id, &b);
    for (int r = from; r < to; ++r) {
        const Row& row = m_rows[size_t(r)];
        if (row.kind == Kind::Group) {
            // The null holds the header's place, so that out[i] stays the bill of row from + i.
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
            // The pack is made up here from its records: the first one lends its account, times
            // and description, and records no longer found are left out.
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
