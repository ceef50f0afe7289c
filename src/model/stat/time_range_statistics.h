#pragma once

#include "model/bill.h"
#include "model/stat/category_stat.h"
#include "model/stat/member_stat.h"
#include "model/stat/stat_set.h"
#include "model/stat/time_group_stat.h"

#include <QList>
#include <memory>
#include <optional>

namespace zv {

/// The result of one statistics run over a period: the period's totals,
/// spending and income per category, one statistic per day, month or year
/// (possibly followed by an average row), one per member, and the bills.
///
/// The statistics screens fill the fields, call `prepare`, then lay the page
/// out with the row positions computed here. Row positions take the kind of
/// category rows shown: 1 for income, any other value for spending; a
/// position is -1 when its row is absent.
class TimeRangeStatistics final
{
public:
    StatSet stat;
    std::optional<QList<CategoryStat>> spendCateStats;
    std::optional<QList<CategoryStat>> incomeCateStats;
    /// All of one kind (DayStat, MonthStat or YearStat), maybe ending with an average row.
    std::optional<QList<std::shared_ptr<TimeGroupStat>>> timeGroupStats;
    std::optional<QList<MemberStat>> memberStats;
    std::optional<QList<Bill>> bills;

    /// Sorts the category lists (spending by totalSpend, income by
    /// totalIncome) and the member list (by totalSpend), largest first.
    void prepare();
    /// True when both category lists are none or empty.
    bool isEmpty() const;
    double getTotalIncome() const { return stat.totalIncome(); }
    double getTotalSpend() const { return stat.totalSpend(); }

    bool hasTimeGrouplStats() const { return timeGroupStats && !timeGroupStats->isEmpty(); }
    bool hasTimeGroupOfYear() const;
    bool hasTimeGroupOfMonth() const;
    bool hasTimeGroupOfDay() const;
    /// The average row, when the time-group list ends with one; else none.
    std::shared_ptr<TimeGroupStat> getAverageSpend() const;

    // Row positions of the statistics page: the ledger-range hint (row 0,
    // always present, maybe empty), the summary (row 1), the time chart, the
    // member row, the category header and rows, the time-group header and
    // rows, a bottom margin and the list footer (the last row).
    static constexpr int getHintPos() { return 0; }
    static constexpr int getSummaryPos() { return 1; }
    int getTimeChartPos() const;
    int getMemberStatPos() const;
    int getCateHeaderPos(int type) const;
    int getCateStartPos(int type) const;
    int getCateEndPos(int type) const;
    int getTimeGroupHeaderPos(int type) const;
    int getTimeGroupStartPos(int type) const;
    int getTimeGroupEndPos(int type) const;
    int getListCount(int type) const;
    int getLastMarginPos(int type) const;
    int getFooterPos(int type) const;

private:
    int cateCount(int type) const;
    int timeGroupCount() const;
};

} // namespace zv
