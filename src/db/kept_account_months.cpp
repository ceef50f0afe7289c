#include "db/kept_account_months.h"

#include "db/account_month_fold.h"
#include "db/bill_dao.h"
#include "db/bill_derived_schema.h"
#include "db/bill_stat_dao.h"
#include "db/stat_set_blob.h"
#include "db/table_access.h"

#include <QDateTime>
#include <QHash>

namespace zv {

namespace {

/// Runs a reading through the connection's kept statements; `read` sees
/// every row and may stop the reading by returning false.
template <typename Read> DbResult<void> readRows(const QString& sql, const QVariantList& args, Read&& read)
{
    DbResult<StatementCache::Lease> lease = TableAccess::runKept(sql, args);
    if (!lease)
        return DbError{lease.error()};
    RowSource& rows = lease.value().rows();
    while (rows.next()) {
        if (!read(rows))
            return {};
    }
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    return {};
}

QString textAt(const RowSource& rows, int c)
{
    return rows.kind(c) == RowSource::Kind::Null ? QString() : rows.text(c);
}

const QString& metaSql()
{
    static const QString sql = QStringLiteral("SELECT key, value FROM bill_derived_meta");
    return sql;
}

const QString& markedSql()
{
    static const QString sql = QStringLiteral("SELECT day FROM bill_stat_dirty WHERE day >= ? AND day <= ?");
    return sql;
}

/// The marked days that may fall in the month in some zone.
QVariantList markedArgs(qint64 first, qint64 last)
{
    return {first / 86400 - 1, last / 86400 + 1};
}

const QString& booklessSql()
{
    static const QString sql = QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM user_bill WHERE bookid IS NULL AND time >= ? AND time <= ?)");
    return sql;
}

const QString& rowsSql()
{
    static const QString sql = QStringLiteral("SELECT currency, bills, types, stats FROM bill_stat_account "
                                              "WHERE assetid = ? AND month = ? AND userid = ?");
    return sql;
}

/// Whether the kept rows were counted from scratch, by the current
/// triggers, in the current base currency and zone.
DbResult<bool> countedNow()
{
    QHash<QString, QString> meta;
    const DbResult<void> read = readRows(metaSql(), {}, [&meta](const RowSource& rows) {
        meta.insert(textAt(rows, 0), textAt(rows, 1));
        return true;
    });
    // A file without the tables (read-only, or of a newer build) is read from its bills.
    if (!read)
        return false;
    const auto is = [&meta](const char* key, const QString& value) {
        return meta.value(QString::fromLatin1(key)) == value;
    };
    return is(BillDerivedSchema::kFormatKey, QString::number(BillDerivedSchema::kFormat)) &&
           is(BillDerivedSchema::kTriggersKey, QString::number(BillDerivedSchema::kTriggers)) &&
           is(BillDerivedSchema::kStatFillKey, QString::fromLatin1(BillDerivedSchema::kDone)) &&
           is(BillDerivedSchema::kCurrencyKey, BillStatDao::currentCurrency()) &&
           is(BillDerivedSchema::kZoneKey, BillStatDao::currentZone());
}

/// Whether a day of the month is marked changed in any book.
DbResult<bool> monthMarked(int month, qint64 first, qint64 last)
{
    bool marked = false;
    const DbResult<void> read =
        readRows(markedSql(), markedArgs(first, last), [&marked, month](const RowSource& rows) {
            marked = BillStatDao::monthsOfDay(rows.integer(0)).contains(month);
            return !marked;
        });
    if (!read)
        return DbError{read.error()};
    return marked;
}

/// Whether a bill of the month has no book: the account's list reads it,
/// the count by book does not.
DbResult<bool> bookless(qint64 first, qint64 last)
{
    bool found = false;
    const DbResult<void> read = readRows(booklessSql(), {first, last}, [&found](const RowSource& rows) {
        found = rows.integer(0) != 0;
        return true;
    });
    if (!read)
        return DbError{read.error()};
    return found;
}

} // namespace

DbResult<std::optional<MonthBillSource::MonthTotals>>
KeptAccountMonths::read(const QString& userId, qint64 assetId, qint64 head, const QString& currency)
{
    using Totals = std::optional<MonthBillSource::MonthTotals>;
    // Only accounts the rows are kept for. Nobody signed in lists the bills
    // of the empty member, which the rows do not tell from those without one.
    if (assetId <= 0 || userId.isEmpty())
        return Totals();
    const QDate date = QDateTime::fromSecsSinceEpoch(head).date();
    const int month = date.year() * 100 + date.month();
    const auto [first, last] = BillStatDao::monthSpan(month);
    // A list reads no bill at time 0 or before; the month that holds it
    // is read from its bills.
    if (first < BillDao::kFirstBillSec)
        return Totals();

    const DbResult<bool> current = countedNow();
    if (!current)
        return DbError{current.error()};
    if (!current.value())
        return Totals();
    const DbResult<bool> marked = monthMarked(month, first, last);
    if (!marked)
        return DbError{marked.error()};
    if (marked.value())
        return Totals();
    const DbResult<bool> outside = bookless(first, last);
    if (!outside)
        return DbError{outside.error()};
    if (outside.value())
        return Totals();

    MonthBillSource::MonthTotals totals;
    bool answers = true;
    QMap<int, int> types;
    StatSet stat;
    const DbResult<void> read =
        readRows(rowsSql(), {assetId, month, TableAccess::userArg(userId)}, [&](const RowSource& rows) {
            // A row in another currency (the account's changed since) or
            // that cannot be read leaves the month to its bills.
            answers = textAt(rows, 0) == currency && rows.kind(1) == RowSource::Kind::Integer &&
                      AccountMonthFold::unpackTypes(rows.utf8View(2), types) &&
                      StatSetBlob::unpackColumn(rows, 3, stat);
            if (!answers)
                return false;
            totals.bills += rows.integer(1);
            for (auto it = types.cbegin(); it != types.cend(); ++it)
                totals.typeCounts[it.key()] += it.value();
            totals.stat.merge(stat);
            return true;
        });
    if (!read)
        return DbError{read.error()};
    if (!answers)
        return Totals();
    return Totals(std::move(totals));
}

QList<std::pair<QString, QVariantList>> KeptAccountMonths::statements(const QString& userId, qint64 assetId,
                                                                      qint64 head)
{
    const QDate date = QDateTime::fromSecsSinceEpoch(head).date();
    const int month = date.year() * 100 + date.month();
    const auto [first, last] = BillStatDao::monthSpan(month);
    return {{metaSql(), {}},
            {markedSql(), markedArgs(first, last)},
            {booklessSql(), {first, last}},
            {rowsSql(), {assetId, month, TableAccess::userArg(userId)}}};
}

} // namespace zv
