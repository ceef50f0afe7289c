#include "model/grace_period.h"

#include "core/clock.h"

#include <QDate>
#include <algorithm>

namespace zv {

namespace {

// Day `day` of the month holding `anyDay`, kept inside that month: a
// statement or repayment day of 31 falls on the month's last day.
QDate dayInMonth(const QDate& anyDay, int day)
{
    return QDate(anyDay.year(), anyDay.month(), std::clamp(day, 1, anyDay.daysInMonth()));
}

QDate firstOfNextMonth(const QDate& d)
{
    return QDate(d.year(), d.month(), 1).addMonths(1);
}

// The closing day of the statement that a purchase on `purchase` belongs to.
QDate statementClose(const CreditInfo& credit, const QDate& purchase)
{
    const QDate close = dayInMonth(purchase, *credit.statedate);
    if (purchase < close || (purchase == close && credit.statein == 1))
        return close;
    return dayInMonth(firstOfNextMonth(purchase), *credit.statedate);
}

// The repayment date of the statement closing on `close`.
QDate payDateOf(const CreditInfo& credit, const QDate& close)
{
    const int n = CreditInfo::getPayDateInt(credit.paydate2);
    if (CreditInfo::isLaterPayDate(credit.paydate2))
        return close.addDays(n);
    if (n > close.day())
        return dayInMonth(close, n);
    return dayInMonth(firstOfNextMonth(close), n);
}

bool hasDates(const CreditInfo& credit)
{
    return credit.statedate && *credit.statedate > 0 && credit.paydate2 && !credit.paydate2->isEmpty();
}

} // namespace

int GracePeriod::calculateCurrentGracePeriod(const CreditInfo& credit)
{
    if (!hasDates(credit))
        return 0;
    const QDate today = Clock::instance().now().date();
    return static_cast<int>(today.daysTo(payDateOf(credit, statementClose(credit, today)))) + 1;
}

int GracePeriod::calculateMaxGracePeriod(const CreditInfo& credit)
{
    if (!hasDates(credit))
        return 0;
    const QDate today = Clock::instance().now().date();
    const QDate close = statementClose(credit, today);
    // The previous statement's closing day starts this period (statein 0),
    // or the day after it does (statein 1).
    const QDate previousClose =
        dayInMonth(QDate(close.year(), close.month(), 1).addMonths(-1), *credit.statedate);
    const QDate first = credit.statein == 1 ? previousClose.addDays(1) : previousClose;
    return static_cast<int>(first.daysTo(payDateOf(credit, close))) + 1;
}

void GracePeriod::sort(QList<GracePeriod>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const GracePeriod& a, const GracePeriod& b) {
        return a.currentDays > b.currentDays;
    });
}

} // namespace zv
