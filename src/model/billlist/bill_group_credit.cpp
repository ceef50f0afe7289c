/*
 * Labels a credit-card statement group with a title, an inflow and outflow line, a date range and
 * a collapse key. The title and the range both take their month from
 * RangeBillListCredit::getStartCreditMonth, so they agree, while the key uses the opening bill's
 * own local date. Amounts come from the group's stat, so getTotal shows only what has been
 * totalled by then.
 */
#include "model/billlist/bill_group_credit.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/range_bill_list_credit.h"

#include <QDateTime>
#include <algorithm>

namespace zv {

QString BillGroupCredit::getTitle() const
{
    // Built on the first call and kept: changing time, statedate or statein afterwards leaves the
    // old title.
    if (!m_title)
        m_title =
            twoDigits(RangeBillListCredit::getStartCreditMonth(time, statedate, statein)) + S::common_month();
    return *m_title;
}

double BillGroupCredit::inflowOf(const StatSet& s)
{
    return s.incomeIn + s.baoxiaoIn + s.refundIn + s.transferIn + s.creditHuanKuanIn + s.zhaiwuDebtIn +
           s.zhaiwuShouKuanIn + s.zhaiwuLixiInflow;
}

double BillGroupCredit::outflowOf(const StatSet& s)
{
    return s.spendOut + s.baoxiaoOut + s.transferOut + s.transferFeeOut + s.creditHuanKuanOut +
           s.zhaiwuLoanOut + s.zhaiwuHuanKuanOut + s.zhaiwuLixiOutflow;
}

QString BillGroupCredit::getTotal() const
{
    return S::inflow() + S::common_colon() + formatMoney(inflowOf(stat)) + QLatin1Char(' ') + S::outflow() +
           S::common_colon() + formatMoney(outflowOf(stat));
}

QString BillGroupCredit::getDateRange() const
{
    if (statedate <= 1)
        return QString();
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    const int endMonth = RangeBillListCredit::getStartCreditMonth(time, statedate, statein);
    // A January statement starts in December: endMonth 1 gives startMonth 12.
    const int startMonth = endMonth == 1 ? 12 : endMonth - 1;
    // With statedate 15 and endMonth 3, statein false gives 02/15 - 03/14 and true gives 02/16 -
    // 03/15.
    const int startDay = statein ? statedate + 1 : statedate;
    const int endDay = statein ? statedate : statedate - 1;

    int fromMonth = startMonth;
    int fromDay = startDay;
    // A statement day past the end of the previous month starts the period
    // on the first of the statement month.
    if (getLastDateOfMonth(date.year(), startMonth) < startDay) {
        // For example, a start day of 30 with endMonth 3 does not exist in February, so the range
        // begins at 03/01.
        fromMonth = endMonth;
        fromDay = 1;
    }
    const int toDay = std::min(endDay, date.daysInMonth());
    return twoDigits(fromMonth) + QLatin1Char('/') + twoDigits(fromDay) + QStringLiteral(" - ") +
           twoDigits(endMonth) + QLatin1Char('/') + twoDigits(toDay);
}

QString BillGroupCredit::buildCollapseKey() const
{
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    return QStringLiteral("cr%1_%2_%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace zv
