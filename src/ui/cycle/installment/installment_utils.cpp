#include "ui/cycle/installment/installment_utils.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "core/installment_schedule.h"
#include "core/format_money.h"
#include "i18n/s.h"

#include <algorithm>

namespace zv {

namespace {

// The (year, month) `steps` months after the given one, months counted from 1.
QPair<int, int> planAddMonths(int year, int month, int steps)
{
    const int index = year * 12 + (month - 1) + steps;
    return {index / 12, index % 12 + 1};
}

QDate planClampedDate(int year, int month, int day)
{
    return QDate(year, month, std::min(day, getLastDateOfMonth(year, month)));
}

} // namespace

QPair<double, double> getInstallmentLeftValue(double total, int count, const QString& leftType)
{
    return InstallmentSchedule::split(total, count, leftType);
}

Bill generatePlanBill(qint64 time, const std::optional<Category>& category,
                      const std::optional<QString>& remark, double principal, double interest)
{
    Bill bill;
    // The words follow the reader's language: the bills the server makes for
    // the plan carry its Chinese words, but this preview is read, not stored.
    const QString principalText = S::installment_plan_principal_word() + QLatin1Char(' ') + formatMoney(principal);
    const QString interestText = S::installment_plan_interest_word() + QLatin1Char(' ') + formatMoney(interest);
    if (principal > 0 && interest > 0)
        bill.descinfo = principalText + QStringLiteral(" + ") + interestText;
    else if (principal > 0)
        bill.descinfo = principalText;
    else if (interest > 0)
        bill.descinfo = interestText;
    if (category)
        bill.category = std::make_shared<const Category>(*category);
    bill.cateid = category && category->id ? *category->id : -1;
    bill.remark = remark;
    bill.money = principal + interest;
    bill.status = Bill::kStatusSynced;
    bill.time = time;
    bill.type = Bill::kSpend;
    return bill;
}

QList<Bill> generatePlanBills(const Installment& plan)
{
    const int total = plan.totalCount.value_or(0);
    const int n = std::min(total, kInstallmentPlanMaxBills);
    QList<Bill> bills;
    if (n <= 0)
        return bills;
    const InstallmentData data = plan.data.value_or(InstallmentData());
    const QString leftType = data.lefttype.value_or(QString());
    const QString feeType = data.feetype.value_or(QString());
    const qint64 start = plan.startInSec.value_or(0);
    bills.reserve(n);
    // Amounts are split over all the periods, also when fewer are shown.
    for (int i = 0; i < n; ++i) {
        const InstallmentSchedule::Period p =
            InstallmentSchedule::period(i, total, plan.totalMoney, plan.totalFee, leftType, feeType);
        bills.append(generatePlanBill(InstallmentSchedule::periodTime(start, i), data.category, data.remark,
                                      p.principal, p.interest));
    }
    return bills;
}

QDateTime getInstallmentNextRepeatDate(qint64 startInSec, const QDateTime& now)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(startInSec);
    const int day = start.date().day();
    const QDate base = now < start ? start.date() : now.date();
    const QPair<int, int> ym = base.day() < day ? QPair<int, int>(base.year(), base.month())
                                                : planAddMonths(base.year(), base.month(), 1);
    return QDateTime(planClampedDate(ym.first, ym.second, day), QTime(0, 0));
}

QDateTime getInstallmentNextRepeatDate(qint64 startInSec)
{
    return getInstallmentNextRepeatDate(startInSec, Clock::instance().now());
}

int countInstallmentExecutedPeriods(const QDate& start, const QDate& today)
{
    if (!start.isValid() || !today.isValid() || today < start)
        return 0;
    int count = 0;
    QDate cursor = today;
    // Each step goes back one calendar month from today itself, so a short
    // month clamps the day instead of rolling it into the next month.
    while (start < cursor) {
        ++count;
        const QPair<int, int> ym = planAddMonths(today.year(), today.month(), -count);
        cursor = planClampedDate(ym.first, ym.second, today.day());
    }
    return count;
}

} // namespace zv
