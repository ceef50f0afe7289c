/*
 * Turns rows of ten chosen columns into bills and attaches to them the sub-bills their extensions
 * name. Values are taken strictly by their stored kind: a row with an unexpected one fails the
 * reading instead of being converted. Rows of a SqliteStatement go through readDirect and those of
 * another source through readRow, so a rule changed in one has to change in the other. While
 * reading, read() notes ids and the positions of owners, which attachSubBills then uses to find
 * sub-bills in the list. Those not found there are fetched by readByIds, with BillDao as the
 * fallback when that declines.
 */
#include "db/bill_outline_reader.h"

#include "db/bill_dao.h"
#include "db/bill_row_reader.h"
#include "db/sqlite_statement.h"
#include "db/sqlite_value.h"
#include "db/statement_cache.h"
#include "db/table_access.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace zv {

// Named as well: a unity build joins this file's helpers with the row reader's.
namespace {
namespace outline {

using Kind = RowSource::Kind;

// The values are positions in the SELECT list of columns(), so both must keep the same order.
// kImages has to stay last, because the column checks expect kImages + 1, that is 10.
enum Column
{
    kId,
    kType,
    kMoney,
    kTime,
    kAssetId,
    kFromId,
    kTargetId,
    kPackId,
    kExtra,
    kImages,
};

// Leaves out untouched when the value is not stored as an integer, NULL included.
bool integerOf(const RowSource& rows, int c, qint64& out)
{
    if (rows.kind(c) != Kind::Integer)
        return false;
    out = rows.integer(c);
    return true;
}

/// NULL reads as -1, as the whole reading does.
bool idOf(const RowSource& rows, int c, qint64& out)
{
    if (rows.kind(c) == Kind::Null) {
        out = -1;
        return true;
    }
    return integerOf(rows, c, out);
}

// A whole amount may be stored as an integer, so 12 reads as 12.0. NULL and text are declined.
bool moneyOf(const RowSource& rows, int c, double& out)
{
    switch (rows.kind(c)) {
    case Kind::Integer:
        out = static_cast<double>(rows.integer(c));
        return true;
    case Kind::Real:
        out = rows.real(c);
        return true;
    default:
        return false;
    }
}

// NULL clears the extension and counts as success, while a kind other than text declines the row.
bool extraOf(const RowSource& rows, int c, std::optional<BillExtra>& out)
{
    const Kind kind = rows.kind(c);
    if (kind == Kind::Null) {
        out.reset();
        return true;
    }
    if (kind != Kind::Text)
        return false;
    return BillRowReader::readExtra(rows.utf8View(c), out);
}

/// The same rules on SQLite's own values: a month holds thousands of rows.
bool readDirect(const SqliteStatement& rows, Bill& b)
{
    const auto value = [&rows](int c) { return SqliteValue(rows.rawValue(c)); };
    return value(kId).integer(b.id) && value(kType).int32(b.type) && value(kTime).integer(b.time) &&
           value(kMoney).number(b.money) && value(kAssetId).integerOr(-1, b.assetid) &&
           value(kFromId).integerOr(-1, b.fromid) && value(kTargetId).integerOr(-1, b.targetid) &&
           value(kPackId).integerOr(-1, b.packId) && BillRowReader::readExtra(value(kExtra), b.extra) &&
           BillRowReader::readImages(value(kImages), b.images);
}

} // namespace outline
} // namespace

QString BillOutlineReader::columns()
{
    return QStringLiteral("id, type, money, time, assetid, fromid, targetid, packid, extra, images");
}

// Stops at the first column it declines, leaving b partly filled, so the caller must drop b on
// false. The id is read first, which lets read() name the row in its error when a later column is
// declined.
bool BillOutlineReader::readRow(const RowSource& rows, Bill& b)
{
    qint64 type = 0;
    if (!outline::integerOf(rows, outline::kId, b.id) || !outline::integerOf(rows, outline::kType, type) ||
        !outline::integerOf(rows, outline::kTime, b.time))
        return false;
    // Checked before narrowing: 4294967297, for example, would otherwise typically become type 1.
    if (type < std::numeric_limits<int>::min() || type > std::numeric_limits<int>::max())
        return false;
    b.type = static_cast<int>(type);
    return outline::moneyOf(rows, outline::kMoney, b.money) &&
           outline::idOf(rows, outline::kAssetId, b.assetid) &&
           outline::idOf(rows, outline::kFromId, b.fromid) &&
           outline::idOf(rows, outline::kTargetId, b.targetid) &&
           outline::idOf(rows, outline::kPackId, b.packId) &&
           outline::extraOf(rows, outline::kExtra, b.extra) &&
           BillRowReader::readImages(rows, outline::kImages, b.images);
}

namespace {

// Also guarantees that an owner has an extension, which attachSubBills dereferences without a
// test.
bool namesSubBills(const Bill& b)
{
    return b.extra && (b.extra->hasRefunded() || b.extra->hasBaoXiaoEdV2());
}

} // namespace

DbResult<QList<std::shared_ptr<Bill>>> BillOutlineReader::read(RowSource& rows)
{
    // Checks just the count; the caller's statement must also select in the order of columns().
    if (rows.columnCount() != outline::kImages + 1)
        return DbError{QStringLiteral("an outline reading needs the columns %1").arg(columns())};
    const auto* direct = dynamic_cast<const SqliteStatement*>(&rows);
    QList<std::shared_ptr<Bill>> bills;
    // Noted while each bill is at hand: the matching of sub-bills then walks
    // these rather than thousands of bills again.
    std::vector<qint64> ids;
    std::vector<qsizetype> owners;
    while (rows.next()) {
        auto bill = std::make_shared<Bill>();
        // One declined row ends the reading with an error, so no partial list is returned.
        if (!(direct ? outline::readDirect(*direct, *bill) : readRow(rows, *bill)))
            return DbError{QStringLiteral("bill row %1 needs the whole reading").arg(bill->id)};
        // The size before the append is the position this bill is about to take, 0 for the first.
        if (namesSubBills(*bill))
            owners.push_back(bills.size());
        ids.push_back(bill->id);
        bills.append(std::move(bill));
    }
    // The loop also ends when stepping fails, so the error text tells a complete list from a cut
    // one.
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    if (const DbResult<void> attached = attachSubBills(bills, ids, owners); !attached)
        return DbError{attached.error()};
    return bills;
}

// False covers a failed statement as well as a declined row, and out may already hold some bills
// by then. Ids without a row add nothing, and the order of ids is not kept.
bool BillOutlineReader::readByIds(const QList<qint64>& ids, QList<Bill>& out)
{
    // The ids travel as one bound JSON array, so the statement text is the same for any number of
    // them and can be kept for reuse.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM user_bill WHERE id IN (SELECT value FROM json_each(?))")
            .arg(columns());
    DbResult<StatementCache::Lease> lease = TableAccess::runKept(sql, {TableAccess::idListArg(ids)});
    if (!lease)
        return false;
    // The rows belong to the lease, which must outlive the loop.
    RowSource& rows = lease.value().rows();
    if (rows.columnCount() != outline::kImages + 1)
        return false;
    const auto* direct = dynamic_cast<const SqliteStatement*>(&rows);
    while (rows.next()) {
        Bill b;
        if (!(direct ? outline::readDirect(*direct, b) : readRow(rows, b)))
            return false;
        out << std::move(b);
    }
    return rows.error().isEmpty();
}

// Expects ids[i] to be the id of bills[i], and owners to hold positions in bills.
DbResult<void> BillOutlineReader::attachSubBills(QList<std::shared_ptr<Bill>>& bills,
                                                 const std::vector<qint64>& ids,
                                                 const std::vector<qsizetype>& owners)
{
    // Few bills name sub-bills: only their ids are looked up, and every
    // bill of the month is matched against them in a short sorted array
    // rather than hashed.
    std::vector<qint64> namedIds;
    for (const qsizetype owner : owners) {
        const Bill& b = *bills.at(owner);
        for (const qint64 id : b.extra->getRefundBillIds())
            namedIds.push_back(id);
        for (const qint64 id : b.extra->getBaoxiaoEDBillIds())
            namedIds.push_back(id);
    }
    if (namedIds.empty())
        return {};
    std::sort(namedIds.begin(), namedIds.end());
    // Removing repeats and the binary search below both need the sorted order: 7, 3, 7 becomes 3,
    // 7.
    namedIds.erase(std::unique(namedIds.begin(), namedIds.end()), namedIds.end());
    QHash<qint64, const Bill*> named;
    named.reserve(qsizetype(namedIds.size()));
    // Null marks an id not found in the list; those still null after the next loop are read from
    // the table.
    for (const qint64 id : namedIds)
        named.insert(id, nullptr);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (std::binary_search(namedIds.begin(), namedIds.end(), ids[i]))
            named[ids[i]] = bills.at(qsizetype(i)).get();
    }
    QList<qint64> outsideIds;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (!it.value())
            outsideIds << it.key();
    }
    QHash<qint64, Bill> outside;
    if (!outsideIds.isEmpty()) {
        // Read in outline as well: the totals take a sub-bill's amounts only.
        QList<Bill> read;
        if (!readByIds(outsideIds, read)) {
            // A row the outline declines: the general reading decides.
            DbResult<QList<Bill>> whole = BillDao().listByIds(outsideIds);
            if (!whole)
                return DbError{whole.error()};
            // Replaces whatever the declined outline reading had already put in the list.
            read = std::move(whole).value();
        }
        for (Bill& b : read)
            outside.insert(b.id, std::move(b));
    }
    // An empty id list gives nullopt, whereas ids that all lack a row give an empty list.
    // Otherwise the order of the ids is kept and one without a row is skipped.
    const auto collect = [&](const QList<qint64>& ids) -> std::optional<QList<Bill>> {
        if (ids.isEmpty())
            return std::nullopt;
        QList<Bill> subs;
        for (const qint64 id : ids) {
            if (const Bill* inList = named.value(id))
                subs << *inList;
            else if (const auto found = outside.constFind(id); found != outside.constEnd())
                subs << *found;
        }
        return subs;
    };
    // Every copy is a bill as read, before any bill gets its sub-bills.
    struct Subs
    {
        Bill* owner;
        std::optional<QList<Bill>> refunds;
        std::optional<QList<Bill>> records;
    };
    std::vector<Subs> subs;
    for (const qsizetype owner : owners) {
        Bill* b = bills.at(owner).get();
        subs.push_back({b, collect(b->extra->getRefundBillIds()), collect(b->extra->getBaoxiaoEDBillIds())});
    }
    // A separate pass is needed: if bill 0 got its sub-bills at once and bill 1 names bill 0, the
    // copy in bill 1 would carry them too.
    for (Subs& s : subs) {
        s.owner->refundBills = std::move(s.refunds);
        s.owner->baoxiaoBills = std::move(s.records);
    }
    return {};
}

} // namespace zv
