/*
 * Turns the bills of a date range into one chart point per day. The constructor fills the
 * day-grouped list and derives the chart from it; `update` and `remove` change the list first and
 * then rebuild the chart, while `add` touches the list alone. The static helpers form a chain: a
 * code maps to a value kind, which picks both the type text and the total taken from a day's
 * statistics.
 */
#include "model/home/weekly_entry_data.h"

#include "core/core_hooks.h"
#include "model/billlist/bill_group_day.h"

#include <QHash>

namespace zv {

WeeklyEntryData::WeeklyEntryData(int code, const QDateTime& start, const QDateTime& end,
                                 const QList<Bill>& bills)
    : m_code(code), m_start(start), m_end(end)
{
    // The chart is computed from the rows of `m_list`, so the list has to be filled first.
    m_list.refresh(bills);
    m_chart = chartPoints(m_code, m_start, m_end, m_list);
}

namespace {

qint64 weeklyCurrentBook()
{
    return CoreHooks::currentBookId ? CoreHooks::currentBookId() : -1;
}

} // namespace

bool WeeklyEntryData::add(const Bill& bill)
{
    if (bill.bookId != weeklyCurrentBook())
        return false;
    // Both ends belong to the range, compared in whole seconds.
    if (bill.time < m_start.toSecsSinceEpoch() || bill.time > m_end.toSecsSinceEpoch())
        return false;
    m_list.append({bill});
    return true;
}

bool WeeklyEntryData::update(const Bill& bill)
{
    if (bill.bookId != weeklyCurrentBook())
        return false;
    if (!m_list.update(bill))
        return false;
    m_chart = chartPoints(m_code, m_start, m_end, m_list);
    return true;
}

bool WeeklyEntryData::remove(const Bill& bill)
{
    if (!m_list.remove(bill))
        return false;
    m_chart = chartPoints(m_code, m_start, m_end, m_list);
    return true;
}

WeeklyEntryData::ValueKind WeeklyEntryData::valueKind(int code)
{
    switch (code) {
    case 1:
    case 2:
        return ValueKind::Spend;
    case 12:
    case 22:
        return ValueKind::Income;
    case 13:
    case 23:
        return ValueKind::Balance;
    default:
        return ValueKind::None;
    }
}

QString WeeklyEntryData::valueType(int code)
{
    switch (valueKind(code)) {
    case ValueKind::Spend:
        return QStringLiteral("spend");
    case ValueKind::Income:
        return QStringLiteral("income");
    case ValueKind::Balance:
        return QStringLiteral("balance");
    case ValueKind::None:
        break;
    }
    return {};
}

double WeeklyEntryData::totalOf(int code, const StatSet& stat)
{
    switch (valueKind(code)) {
    case ValueKind::Spend:
        return stat.totalSpend();
    case ValueKind::Income:
        return stat.totalIncome();
    case ValueKind::Balance:
        return stat.jieYu();
    case ValueKind::None:
        break;
    }
    return 0;
}

QList<WeeklyChartPoint> WeeklyEntryData::chartPoints(int code, const QDateTime& start, const QDateTime& end,
                                                     const AbsRangeBillList& list)
{
    const QString type = valueType(code);
    if (type.isEmpty())
        return {};
    const QString keyFormat = QStringLiteral("yyyyMMdd");
    // Maps a date key to that day's statistics. The pointers lead into `list`, which must stay
    // unchanged while the points are built.
    QHash<QString, const StatSet*> days;
    for (const BillListRow& row : list.rows) {
        const auto* group = dynamic_cast<const BillGroupDay*>(row.group.get());
        if (group)
            days.insert(QDateTime::fromSecsSinceEpoch(group->time).date().toString(keyFormat), &group->stat);
    }
    const QDate first = start.date();
    // Days between the two dates; the loop's `<=` includes both ends, so 3 March to 9 March gives
    // 6 and seven points, with indexes 0 to 6. An end date before the start gives a negative count
    // and no points.
    const qint64 count = first.daysTo(end.date());
    const StatSet empty;
    QList<WeeklyChartPoint> points;
    for (qint64 j = 0; j <= count; ++j) {
        const QDate date = first.addDays(j);
        // A date without a day group reads `empty`, so it still gets its point.
        const StatSet* stat = days.value(date.toString(keyFormat), &empty);
        points.append({int(j), type, totalOf(code, *stat), date.dayOfWeek()});
    }
    return points;
}

} // namespace zv
