/*
 * Groups a card's bills by statement period. A bill's local date gives a raw month in which 13
 * stands for January of the next year, and the month and year functions each resolve that
 * roll-over. `isSameGroup` compares both results for two neighbouring bills, so both must be asked
 * with the same day and flag.
 */
#include "model/billlist/range_bill_list_credit.h"

#include "model/billlist/bill_group_credit.h"

#include <QDateTime>

namespace zv {

namespace {

// Statement month before the roll-over of 13 into January.
int rawStatementMonth(const QDate& date, int statedate, bool statein)
{
    const int m = date.month();
    const int d = date.day();
    // With statement day 10, a bill of 10 March gives 3 with `statein` and 4 without. The 9th
    // gives 3 and the 11th gives 4 either way.
    if (statein)
        return statedate < d ? m + 1 : m;
    return d < statedate ? m : m + 1;
}

} // namespace

int RangeBillListCredit::getStartCreditMonth(qint64 time, int statedate, bool statein)
{
    if (time == 0)
        return -1;
    const int month = rawStatementMonth(QDateTime::fromSecsSinceEpoch(time).date(), statedate, statein);
    return month == 13 ? 1 : month;
}

int RangeBillListCredit::getStartCreditYear(qint64 time, int statedate, bool statein)
{
    if (time == 0)
        return -1;
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    // With statement day 10, 20 December 2024 gives raw month 13, hence January 2025.
    return rawStatementMonth(date, statedate, statein) == 13 ? date.year() + 1 : date.year();
}

int RangeBillListCredit::rangeStateDate() const
{
    if (!asset || !asset->creditInfo)
        return 1;
    const int day = asset->creditInfo->statedate.value_or(1);
    // With day 1 and no `statein`, every bill gets the following month, which still groups whole
    // calendar months.
    return day < 1 ? 1 : day;
}

bool RangeBillListCredit::stateIn() const
{
    return asset && asset->creditInfo && asset->creditInfo->statein == 1;
}

bool RangeBillListCredit::isSameGroup(const Bill& bill, const Bill* previous)
{
    const qint64 prevTime = previous ? previous->time : 0;
    // A missing time on either side starts a new group, as does the first bill. Without this test
    // two bills at time 0 would match, both giving -1.
    if (bill.time == 0 || prevTime == 0)
        return false;
    const int day = rangeStateDate();
    const bool in = stateIn();
    return getStartCreditMonth(bill.time, day, in) == getStartCreditMonth(prevTime, day, in) &&
           getStartCreditYear(bill.time, day, in) == getStartCreditYear(prevTime, day, in);
}

std::shared_ptr<AbsBillGroup> RangeBillListCredit::buildNewGroup(const Bill& bill)
{
    // The header shows the card's own statement day, even one below 1.
    const int day = asset && asset->creditInfo ? asset->creditInfo->statedate.value_or(1) : 1;
    auto group = std::make_shared<BillGroupCredit>(bill.time, day, stateIn());
    group->currency = currency;
    return group;
}

} // namespace zv
