#include "model/grace_period.h"

#include "core/clock.h"

#include <QDate>
#include <algorithm>

namespace zv {

namespace {

// A calendar date from a year, a month and a day that may lie outside their
// ranges, carried over as a calendar does: month 13 is January of the next
// year, day 31 of a 30-day month the 1st of the next month, day 0 the last
// day of the month before. Statement days of 29 to 31 rely on it, so a
// short month's statement closes on the first days of the next one.
QDate calendarDate(int year, int month, int day)
{
    const int monthIndex = year * 12 + (month - 1);
    const int y = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int m = monthIndex - y * 12 + 1;
    return QDate(y, m, 1).addDays(day - 1);
}

// The repayment date of the bill that closes in month `month` of `year`
// (month counted from today's month, possibly beyond 12).
QDate repaymentOf(const CreditInfo& credit, int year, int month)
{
    const int s = *credit.statedate;
    const int n = CreditInfo::getPayDateInt(credit.paydate2);
    if (CreditInfo::isLaterPayDate(credit.paydate2))
        return calendarDate(year, month, s).addDays(n);
    // A fixed repayment day below the statement day falls in the month after.
    return calendarDate(year, n < s ? month + 1 : month, n);
}

bool hasDates(const CreditInfo& credit)
{
    return credit.statedate && *credit.statedate > 0 && credit.paydate2 && !credit.paydate2->isEmpty();
}

int daysCounted(const QDate& from, const QDate& to)
{
    return static_cast<int>(from.daysTo(to)) + 1;
}

} // namespace

int GracePeriod::calculateCurrentGracePeriod(const CreditInfo& credit)
{
    if (!hasDates(credit))
        return 0;
    const QDate today = Clock::instance().now().date();
    const int s = *credit.statedate;
    // Which bill takes a purchase made today: this month's (0) or next month's (1).
    int k = 0;
    if (today.day() > s || (today.day() == s && credit.statein != 1))
        k = 1;
    return daysCounted(today, repaymentOf(credit, today.year(), today.month() + k));
}

int GracePeriod::calculateMaxGracePeriod(const CreditInfo& credit)
{
    if (!hasDates(credit))
        return 0;
    const QDate today = Clock::instance().now().date();
    // The cycle that starts at this month's statement day closes into next
    // month's bill; with statein 1 the statement day itself still belongs to
    // this month's bill.
    QDate first = calendarDate(today.year(), today.month(), *credit.statedate);
    if (credit.statein == 1)
        first = first.addDays(1);
    return daysCounted(first, repaymentOf(credit, today.year(), today.month() + 1));
}

void GracePeriod::sort(QList<GracePeriod>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const GracePeriod& a, const GracePeriod& b) {
        return a.currentDays > b.currentDays;
    });
}

} // namespace zv
