#include "model/stat/time_range_statistics.h"

#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/year_stat.h"

#include <algorithm>

namespace zv {

namespace {

// Totals equal to the cent are equal: sums of the same bills added in
// another order (kept monthly totals, then the bills of a partial month)
// may differ in their last bits, and must not reorder the lists for it.
qint64 cents(double money)
{
    return qRound64(money * 100);
}

} // namespace

void TimeRangeStatistics::prepare()
{
    // Stable, so equal totals keep the order in which the screens added them.
    if (spendCateStats)
        std::stable_sort(spendCateStats->begin(), spendCateStats->end(),
                         [](const CategoryStat& a, const CategoryStat& b) {
                             return cents(a.stat.totalSpend()) > cents(b.stat.totalSpend());
                         });
    if (incomeCateStats)
        std::stable_sort(incomeCateStats->begin(), incomeCateStats->end(),
                         [](const CategoryStat& a, const CategoryStat& b) {
                             return cents(a.stat.totalIncome()) > cents(b.stat.totalIncome());
                         });
    if (memberStats && !memberStats->isEmpty())
        std::stable_sort(memberStats->begin(), memberStats->end(),
                         [](const MemberStat& a, const MemberStat& b) {
                             return cents(a.stat.totalSpend()) > cents(b.stat.totalSpend());
                         });
}

bool TimeRangeStatistics::isEmpty() const
{
    return (!spendCateStats || spendCateStats->isEmpty()) && (!incomeCateStats || incomeCateStats->isEmpty());
}

bool TimeRangeStatistics::hasTimeGroupOfYear() const
{
    return hasTimeGrouplStats() && dynamic_cast<const YearStat*>(timeGroupStats->first().get()) != nullptr;
}

bool TimeRangeStatistics::hasTimeGroupOfMonth() const
{
    return hasTimeGrouplStats() && dynamic_cast<const MonthStat*>(timeGroupStats->first().get()) != nullptr;
}

bool TimeRangeStatistics::hasTimeGroupOfDay() const
{
    return hasTimeGrouplStats() && dynamic_cast<const DayStat*>(timeGroupStats->first().get()) != nullptr;
}

std::shared_ptr<TimeGroupStat> TimeRangeStatistics::getAverageSpend() const
{
    if (!hasTimeGrouplStats())
        return nullptr;
    const auto& last = timeGroupStats->last();
    return last && last->isAverage ? last : nullptr;
}

int TimeRangeStatistics::cateCount(int type) const
{
    const auto& list = type == 1 ? incomeCateStats : spendCateStats;
    return list ? static_cast<int>(list->size()) : 0;
}

int TimeRangeStatistics::timeGroupCount() const
{
    return timeGroupStats ? static_cast<int>(timeGroupStats->size()) : 0;
}

int TimeRangeStatistics::getTimeChartPos() const
{
    return timeGroupCount() > 0 ? getSummaryPos() + 1 : -1;
}

int TimeRangeStatistics::getMemberStatPos() const
{
    if (!memberStats || memberStats->size() < 2)
        return -1;
    const int chart = getTimeChartPos();
    return chart < 0 ? getSummaryPos() + 1 : chart + 1;
}

int TimeRangeStatistics::getCateHeaderPos(int type) const
{
    if (cateCount(type) < 1)
        return -1;
    return getSummaryPos() + 1 + (timeGroupCount() > 0 ? 1 : 0) + (getMemberStatPos() >= 0 ? 1 : 0);
}

int TimeRangeStatistics::getCateStartPos(int type) const
{
    const int header = getCateHeaderPos(type);
    return header < 0 ? -1 : header + 1;
}

int TimeRangeStatistics::getCateEndPos(int type) const
{
    const int start = getCateStartPos(type);
    return start < 0 ? -1 : start + cateCount(type) - 1;
}

int TimeRangeStatistics::getTimeGroupHeaderPos(int type) const
{
    if (timeGroupCount() < 1)
        return -1;
    const int cateEnd = getCateEndPos(type);
    if (cateEnd >= 0)
        return cateEnd + 1;
    // Without category rows the header follows the time chart and, when
    // shown, the member row.
    return getTimeChartPos() + 1 + (getMemberStatPos() >= 0 ? 1 : 0);
}

int TimeRangeStatistics::getTimeGroupStartPos(int type) const
{
    const int header = getTimeGroupHeaderPos(type);
    return header < 0 ? -1 : header + 1;
}

int TimeRangeStatistics::getTimeGroupEndPos(int type) const
{
    const int header = getTimeGroupHeaderPos(type);
    return header < 0 ? -1 : header + timeGroupCount();
}

int TimeRangeStatistics::getListCount(int type) const
{
    const int t = timeGroupCount();
    const int c = cateCount(type);
    // The member row is a row of its own; leaving it out would cut the
    // bottom margin off and report the last time-group row as the margin.
    const int member = getMemberStatPos() >= 0 ? 1 : 0;
    // The hint row, the summary, ..., the bottom margin and the footer.
    return 1 + (t < 1 ? 1 : t + 3) + member + (c < 1 ? 0 : c + 1) + 2;
}

int TimeRangeStatistics::getLastMarginPos(int type) const
{
    return getListCount(type) - 2;
}

int TimeRangeStatistics::getFooterPos(int type) const
{
    return getListCount(type) - 1;
}

} // namespace zv
