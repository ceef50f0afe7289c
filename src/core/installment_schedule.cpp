/*
 * Computes each period on its own from the plan's totals, keeping no state between calls. period
 * picks one side of the pair that split returns, for the principal and, under "ave", for the fee
 * too; periodTime works out the date independently of the amounts.
 */
#include "core/installment_schedule.h"

#include "core/date_utils.h"
#include "core/decimal.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

const QString kScheduleFirst = QStringLiteral("first");
const QString kScheduleLast = QStringLiteral("last");
const QString kScheduleRoundFirst = QStringLiteral("rndf");
const QString kScheduleRound = QStringLiteral("rnd");
const QString kScheduleAverage = QStringLiteral("ave");

} // namespace

QPair<double, double> InstallmentSchedule::split(double total, int count, const QString& leftType)
{
    const double q = Decimal::div(total, count);
    // 100 over 3 periods: q is 33.333..., c is 33.33 and e is 100 - 66.66 = 33.34, so "first"
    // gives (33.34, 33.33).
    const double c = std::trunc(q * 100) / 100;
    if (c == q)
        return {q, q};
    const double e = total - c * (count - 1);
    if (leftType == kScheduleFirst)
        return {e, c};
    if (leftType == kScheduleLast)
        return {c, e};
    if (leftType == kScheduleRoundFirst || leftType == kScheduleRound) {
        // 200 over 3 periods: r is 66.67 and m is 66.66. With 0.06 over 10, r is 0.01 and m would
        // be 0.06 - 0.09 = -0.03, so the truncated pair is used: c = 0 and e = 0.06.
        const double r = std::round(q * 100) / 100;
        const double m = total - r * (count - 1);
        if (leftType == kScheduleRoundFirst)
            return m >= 0 ? QPair<double, double>(m, r) : QPair<double, double>(e, c);
        return m >= 0 ? QPair<double, double>(r, m) : QPair<double, double>(c, e);
    }
    return {0, 0};
}

InstallmentSchedule::Period InstallmentSchedule::period(int index, int count, double totalMoney,
                                                        double totalFee, const QString& leftType,
                                                        const QString& feeType)
{
    const bool remainderFirst = leftType == kScheduleFirst || leftType == kScheduleRoundFirst;
    const bool remainderLast = leftType == kScheduleLast || leftType == kScheduleRound;
    Period out;
    if (!remainderFirst && !remainderLast)
        return out;
    // The first position of a split belongs to period 1 under the "first"
    // rules and to every period but the last under the "last" rules.
    const bool firstPosition = remainderFirst ? index == 0 : index != count - 1;
    // In a plan of one period, index 0 is both first and last, and under either kind of rule it
    // takes the remainder side, which is then the whole total.
    const QPair<double, double> p = split(totalMoney, count, leftType);
    out.principal = firstPosition ? p.first : p.second;
    if (feeType == kScheduleAverage) {
        const QPair<double, double> f = split(totalFee, count, leftType);
        out.interest = firstPosition ? f.first : f.second;
    } else if (feeType == kScheduleFirst) {
        out.interest = index == 0 ? totalFee : 0;
    } else if (feeType == kScheduleLast) {
        out.interest = index == count - 1 ? totalFee : 0;
    }
    return out;
}

qint64 InstallmentSchedule::periodTime(qint64 startInSec, int index)
{
    if (index <= 0)
        return startInSec;
    const QDate start = QDateTime::fromSecsSinceEpoch(startInSec).date();
    // Counting months from year 0 carries over year ends: 30 November 2023 plus 3 gives 2023 * 12
    // + 10 + 3 = 24289, which is year 2024, month 2, and the day is clamped to 29. The day is
    // taken from the start each time, so a short month does not shorten later ones.
    const int monthIndex = start.year() * 12 + (start.month() - 1) + index;
    const int year = monthIndex / 12;
    const int month = monthIndex % 12 + 1;
    const QDate date(year, month, std::min(start.day(), getLastDateOfMonth(year, month)));
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

} // namespace zv
