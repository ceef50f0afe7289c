#pragma once

#include "model/bill.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zv::test {

/// Short-hand bills for list and statistics tests.
inline qint64 localTime(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0)).toSecsSinceEpoch();
}

inline Bill makeBill(qint64 id, int type, double money, qint64 time = 0)
{
    Bill b;
    b.id = id;
    b.type = type;
    b.money = money;
    b.time = time;
    return b;
}

/// The ids of the bills, in list order.
inline QList<qint64> idsOf(const QList<Bill>& bills)
{
    QList<qint64> ids;
    for (const Bill& b : bills)
        ids << b.id;
    return ids;
}

/// Attaches refund bills of the given amounts (ids from 9000 + id * 10 on).
inline void addRefunds(Bill& b, const QList<double>& amounts)
{
    if (!b.extra)
        b.extra = BillExtra();
    BillIdAmounts rfds;
    QList<Bill> refunds;
    qint64 next = 9000 + b.id * 10;
    for (double a : amounts) {
        rfds.append({next, a});
        refunds.append(makeBill(next, Bill::kRefund, a, b.time));
        ++next;
    }
    b.extra->rfds = rfds;
    b.refundBills = refunds;
}

/// Marks a reimbursable bill as reimbursed by records of the given amounts.
inline void addReimbursements(Bill& b, const QList<double>& amounts)
{
    if (!b.extra)
        b.extra = BillExtra();
    BillIdAmounts bxs;
    QList<Bill> records;
    qint64 next = 8000 + b.id * 10;
    for (double a : amounts) {
        bxs.append({next, a});
        records.append(makeBill(next, Bill::kBaoxiaoRecord, a, b.time));
        ++next;
    }
    b.extra->bxs = bxs;
    b.baoxiaoBills = records;
}

} // namespace zv::test
