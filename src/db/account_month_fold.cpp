/*
 * Adds bills up in memory, one row per book, month, account and member. add() finds the local
 * month and passes the bill to addTo() once for each different account it names; addTo() finds or
 * creates the row and lets BillListTotals do the sums. rows() copies the result out in key order:
 * book, month, account, member.
 */
#include "db/account_month_fold.h"

#include "model/billlist/bill_list_totals.h"

#include <QByteArrayView>

namespace zv {

void AccountMonthFold::add(const Bill& bill)
{
    const QDate date = m_days.dateOf(bill.time);
    // Year and month in one number that sorts by time: March 2024 is 202403.
    const int month = date.year() * 100 + date.month();
    // Ids of none (-1) or 0 name no account a list is opened on.
    if (bill.assetid > 0)
        addTo(bill, month, bill.assetid);
    if (bill.fromid > 0 && bill.fromid != bill.assetid)
        addTo(bill, month, bill.fromid);
    if (bill.targetid > 0 && bill.targetid != bill.assetid && bill.targetid != bill.fromid)
        addTo(bill, month, bill.targetid);
}

void AccountMonthFold::addTo(const Bill& bill, int month, qint64 assetId)
{
    // An existing row is left as it is; a new one must get its currency before the totals below
    // are added in it.
    auto [at, added] = m_rows.try_emplace(Key{bill.bookId, month, assetId, bill.userid});
    Row& r = at->second;
    if (added) {
        r.bookId = bill.bookId;
        r.month = month;
        r.assetId = assetId;
        r.userId = bill.userid;
        const auto currency = m_currencies.constFind(assetId);
        r.currency = currency != m_currencies.constEnd() ? *currency : m_base;
    }
    BillListTotals::add(bill, r.stat, nullptr, nullptr, assetId, r.currency);
    ++r.bills;
    ++r.typeCounts[bill.type];
}

QList<AccountMonthFold::Row> AccountMonthFold::rows() const
{
    QList<Row> out;
    out.reserve(qsizetype(m_rows.size()));
    for (const auto& [key, row] : m_rows)
        out << row;
    return out;
}

QByteArray AccountMonthFold::packTypes(const QMap<int, int>& counts)
{
    QByteArray out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (!out.isEmpty())
            out += ',';
        // Two types, 0 with 12 bills and 1 with 3, give "0:12,1:3".
        out += QByteArray::number(it.key()) + ':' + QByteArray::number(it.value());
    }
    return out;
}

bool AccountMonthFold::unpackTypes(QByteArrayView text, QMap<int, int>& counts)
{
    counts.clear();
    if (text.isEmpty())
        return true;
    const QByteArray bytes = text.toByteArray();
    for (const QByteArray& entry : bytes.split(',')) {
        const qsizetype colon = entry.indexOf(':');
        // Refuses an entry without a colon as well as one without a type before it. On false,
        // counts may already hold the entries read so far.
        if (colon <= 0)
            return false;
        bool typeOk = false;
        bool countOk = false;
        const int type = entry.left(colon).toInt(&typeOk);
        const int count = entry.mid(colon + 1).toInt(&countOk);
        if (!typeOk || !countOk || count < 0)
            return false;
        counts[type] += count;
    }
    return true;
}

} // namespace zv
