#include "db/asset_month_bill_source.h"

#include "core/date_utils.h"
#include "db/bill_dao.h"
#include "db/bill_list_assembler.h"
#include "db/bill_outline_reader.h"
#include "db/bill_row_reader.h"
#include "db/kept_account_months.h"
#include "db/statement_cache.h"
#include "db/table_access.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <optional>

namespace zv {

namespace {

qint64 firstOfMonth(qint64 head)
{
    // Like the whole list, no bill at time 0 or before.
    return std::max<qint64>(getStartOfMonth(head), BillDao::kFirstBillSec);
}

/// The rows of the ids straight from the columns, in one statement
/// whatever their number; false when a row needs the general reading or
/// the statement fails.
bool readByIds(const QList<qint64>& ids, QList<Bill>& out)
{
    static const QString sql =
        QStringLiteral("SELECT * FROM user_bill WHERE id IN (SELECT value FROM json_each(?))");
    DbResult<StatementCache::Lease> lease = TableAccess::runKept(sql, {TableAccess::idListArg(ids)});
    if (!lease)
        return false;
    SqlStatement& rows = lease.value().rows();
    std::optional<BillRowReader> reader;
    while (rows.next()) {
        if (!reader)
            reader.emplace(rows);
        Bill b;
        if (!reader->read(rows, b))
            return false;
        out << std::move(b);
    }
    return rows.error().isEmpty();
}

} // namespace

QList<qint64> AssetMonthBillSource::monthHeads()
{
    DbResult<QList<qint64>> heads = BillDao().assetMonthHeads(m_userId, m_assetId);
    return heads.ok() ? std::move(heads).value() : QList<qint64>();
}

QList<Bill> AssetMonthBillSource::billsOfMonth(qint64 head)
{
    DbResult<QList<Bill>> bills =
        BillDao().listByAsset(m_userId, m_assetId, firstOfMonth(head), getStartOfNextMonth(head) - 1);
    return bills.ok() ? std::move(bills).value() : QList<Bill>();
}

MonthBillSource::Outline AssetMonthBillSource::outlineOfMonth(qint64 head)
{
    // The statement of listByAsset for one month, with the outline's columns.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? OR targetid=?) "
                       "AND status!=? AND time>=? AND time<=? ORDER BY time DESC, packid DESC, id DESC")
            .arg(BillOutlineReader::columns());
    DbResult<StatementCache::Lease> lease =
        TableAccess::runKept(sql, {TableAccess::userArg(m_userId), m_assetId, m_assetId, m_assetId,
                                   Bill::kStatusDeleted, firstOfMonth(head), getStartOfNextMonth(head) - 1});
    if (lease) {
        DbResult<QList<std::shared_ptr<Bill>>> read = BillOutlineReader::read(lease.value().rows());
        if (read)
            return {std::move(read).value(), false};
    }
    // An odd row (or a failed statement) is left to the whole reading,
    // which skips or reports it as every list does.
    return MonthBillSource::outlineOfMonth(head);
}

QString AssetMonthBillSource::partSql(bool after)
{
    // A bill naming the account in two columns comes out of two ranges as
    // the same row, which the union keeps once. The bill after which the
    // part starts is found again by its id for its pack, which the list
    // orders by with no pack (NULL) last.
    const QString keyset =
        after ? QStringLiteral(" AND (time<? OR ifnull(packid,%1)<ifnull((SELECT packid FROM user_bill "
                               "WHERE id=?),%1) OR (ifnull(packid,%1)=ifnull((SELECT packid FROM user_bill "
                               "WHERE id=?),%1) AND id<?))")
                    .arg(std::numeric_limits<qint64>::min())
              : QString();
    QStringList branches;
    for (const char* column : {"assetid", "fromid", "targetid"}) {
        branches << QStringLiteral(
                        "SELECT %1 FROM user_bill WHERE %2=? AND time>=? AND time<=? AND +userid=? "
                        "AND status!=?%3")
                        .arg(BillOutlineReader::columns(), QLatin1String(column), keyset);
    }
    return branches.join(QStringLiteral(" UNION ")) +
           QStringLiteral(" ORDER BY time DESC, packid DESC, id DESC LIMIT ?");
}

QVariantList AssetMonthBillSource::partArgs(const QString& userId, qint64 assetId, qint64 head,
                                            const std::optional<Position>& after, int count)
{
    const qint64 last = getStartOfNextMonth(head) - 1;
    const qint64 upTo = after ? std::min(last, after->time) : last;
    QVariantList args;
    for (int branch = 0; branch < 3; ++branch) {
        args << assetId << firstOfMonth(head) << upTo << TableAccess::userArg(userId) << Bill::kStatusDeleted;
        if (after)
            args << after->time << after->id << after->id << after->id;
    }
    args << count;
    return args;
}

std::optional<MonthBillSource::Outline>
AssetMonthBillSource::partOfMonth(qint64 head, const std::optional<Position>& after, int count)
{
    static const QString first = partSql(false);
    static const QString next = partSql(true);
    DbResult<StatementCache::Lease> lease =
        TableAccess::runKept(after ? next : first, partArgs(m_userId, m_assetId, head, after, count));
    if (!lease)
        return std::nullopt;
    DbResult<QList<std::shared_ptr<Bill>>> read = BillOutlineReader::read(lease.value().rows());
    // An odd row: the rest of the month comes from the whole reading,
    // which skips or reports it as every list does.
    if (!read)
        return std::nullopt;
    return Outline{std::move(read).value(), false};
}

bool AssetMonthBillSource::complete(const QList<std::shared_ptr<Bill>>& bills)
{
    if (bills.isEmpty())
        return true;
    QList<qint64> ids;
    ids.reserve(bills.size());
    QHash<qint64, qsizetype> order;
    for (const auto& b : bills) {
        order.insert(b->id, ids.size());
        ids << b->id;
    }
    QList<Bill> found;
    if (!readByIds(ids, found)) {
        // A row the direct reading declines: the general reading decides.
        DbResult<QList<Bill>> read = BillDao().listByIds(ids);
        if (!read)
            return false;
        found = std::move(read).value();
    }
    // In the list's order, so that sub-bills resolve as in a list reading.
    std::sort(found.begin(), found.end(),
              [&order](const Bill& a, const Bill& b) { return order.value(a.id) < order.value(b.id); });
    DbResult<QList<Bill>> whole = BillListAssembler({}).assemble(std::move(found));
    if (!whole)
        return false;
    QHash<qint64, Bill*> byId;
    for (Bill& b : whole.value())
        byId.insert(b.id, &b);
    for (const auto& b : bills) {
        Bill* read = byId.value(b->id);
        // A bill gone since the outline was read keeps its outline until
        // the list reads its months again (the change announces itself).
        if (!read)
            continue;
        const bool groupLast = b->isGroupLast;
        *b = std::move(*read);
        b->isGroupLast = groupLast;
    }
    return true;
}

std::optional<MonthBillSource::MonthTotals> AssetMonthBillSource::keptTotals(qint64 head, qint64 listAsset,
                                                                             const QString& currency)
{
    // A failed read leaves the month to its bills, which report it.
    DbResult<std::optional<MonthTotals>> kept = KeptAccountMonths::read(m_userId, listAsset, head, currency);
    return kept.ok() ? std::move(kept).value() : std::nullopt;
}

} // namespace zv
