/*
 * Classifies each bill once and adds that result to two ordered maps, one by month, category and
 * type, the other by day, so both kinds of row rest on the same figures. Bills may arrive in any
 * order, because the newest and oldest are found by comparing keys. The row getters copy the maps
 * out in key order and leave them unchanged. Adding a bill twice counts it twice.
 */
#include "model/stat/stat_totals_fold.h"

#include "model/stat/bill_stat_item.h"

namespace zv {

void StatTotalsFold::add(const Bill& bill)
{
    const BillStatItem item = BillStatItem::fromBill2(bill, false, m_currency);
    const QDate date = m_days.dateOf(bill.time);
    // Year 2024, month 3 gives 202403, and day 5 below then gives 20240305, so numeric order is
    // date order.
    const int month = date.year() * 100 + date.month();
    const qint64 cateId = bill.cateid.value_or(0);
    const StatOrderKey key = StatOrderKey::of(bill);

    auto [row, added] = m_months.try_emplace(MonthKey{bill.bookId, month, bill.userid, cateId, bill.type});
    StatTotalsRow& r = row->second;
    if (added) {
        r.bookId = bill.bookId;
        r.month = month;
        r.userId = bill.userid;
        r.cateId = cateId;
        r.type = bill.type;
        r.newest = key;
        r.oldest = key;
        r.oldestName = bill.userName.value_or(QString());
    } else {
        if (key > r.newest)
            r.newest = key;
        if (key < r.oldest) {
            r.oldest = key;
            r.oldestName = bill.userName.value_or(QString());
        }
    }
    ++r.bills;
    r.stat.copy(item.stat);
    if (const double amount = item.categoryAmount(bill); amount > 0) {
        // While the count is 0, `cateNewest` holds no bill's key, so the first booking must set it
        // without comparing.
        if (r.cateCount == 0 || key > r.cateNewest)
            r.cateNewest = key;
        r.cateAmount += amount;
        ++r.cateCount;
    }

    const int day = month * 100 + date.day();
    auto [dayRow, dayAdded] = m_daysOf.try_emplace(DayKey{bill.bookId, day, bill.userid});
    StatDayRow& d = dayRow->second;
    if (dayAdded) {
        d.bookId = bill.bookId;
        d.day = day;
        d.userId = bill.userid;
        d.newestTime = bill.time;
    } else if (bill.time > d.newestTime) {
        d.newestTime = bill.time;
    }
    ++d.bills;
    d.stat.copy(item.stat);

    // Entries are not merged: a sub-bill named by two bills is listed twice, each time with that
    // bill's book and time.
    if (bill.extra) {
        for (const qint64 id : bill.extra->getRefundBillIds() + bill.extra->getBaoxiaoEDBillIds())
            m_dependencies << Dependency{id, bill.bookId, bill.time};
    }
}

QList<StatTotalsRow> StatTotalsFold::monthRows() const
{
    QList<StatTotalsRow> rows;
    rows.reserve(qsizetype(m_months.size()));
    for (const auto& [key, row] : m_months)
        rows << row;
    return rows;
}

QList<StatDayRow> StatTotalsFold::dayRows() const
{
    QList<StatDayRow> rows;
    rows.reserve(qsizetype(m_daysOf.size()));
    for (const auto& [key, row] : m_daysOf)
        rows << row;
    return rows;
}

} // namespace zv
