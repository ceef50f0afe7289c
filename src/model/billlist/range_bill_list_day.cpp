#include "model/billlist/range_bill_list_day.h"

#include "core/date_utils.h"
#include "model/billlist/bill_group_day.h"

#include <QDateTime>

#include <ctime>

namespace zv {

namespace {

/// The local UTC offset at an instant. The C library's own conversion,
/// which QDateTime's local time goes through as well, without the date
/// object around it (three of them a day were most of the grouping).
int offsetAt(qint64 t)
{
    const auto seconds = static_cast<time_t>(t);
    tm parts{};
    if (static_cast<qint64>(seconds) == t && localtime_r(&seconds, &parts))
        return static_cast<int>(parts.tm_gmtoff);
    return QDateTime::fromSecsSinceEpoch(t).offsetFromUtc();
}

} // namespace

void RangeBillListDay::learnDayOf(qint64 time)
{
    constexpr qint64 kDay = 24 * 3600;
    // As QDateTime does before each conversion: a changed TZ is followed.
    tzset();
    const int offset = offsetAt(time);
    const qint64 local = time + offset;
    const qint64 days = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
    m_dayFirst = days * kDay - offset;
    m_dayLast = m_dayFirst + kDay - 1;
    // The span is the day only while the offset holds from the second before
    // it to the second after it: a change inside the day, or a clock set back
    // across midnight, leaves each bill of that day to the full comparison.
    if (offsetAt(m_dayFirst - 1) != offset || offsetAt(m_dayLast + 1) != offset) {
        m_dayFirst = 0;
        m_dayLast = -1;
    }
}

bool RangeBillListDay::isSameGroup(const Bill& bill, const Bill* previous)
{
    // The first bill is compared with time 0, as every bill is compared with
    // the one before it.
    const qint64 other = previous ? previous->time : 0;
    if (!previous || other < m_dayFirst || other > m_dayLast)
        learnDayOf(other);
    if (m_dayFirst <= m_dayLast)
        return bill.time >= m_dayFirst && bill.time <= m_dayLast;
    return isSameDay(bill.time, other);
}

std::shared_ptr<AbsBillGroup> RangeBillListDay::buildNewGroup(const Bill& bill)
{
    return std::make_shared<BillGroupDay>(bill.time, showYear);
}

} // namespace zv
