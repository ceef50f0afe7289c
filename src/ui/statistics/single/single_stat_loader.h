#pragma once

#include "db/db_result.h"
#include "model/billlist/abs_range_bill_list.h"
#include "model/filter/date_filter.h"
#include "ui/statistics/single/single_stat_item.h"

#include <memory>

namespace zv {

/// Reads the local bills of a single-item page for a period and groups
/// them: by day (titles without the year) for a month, else by month.
class SingleStatLoader final
{
public:
    SingleStatLoader() = delete;

    /// The item's bills of the period, newest first.
    static DbResult<QList<Bill>> readBills(const SingleStatItem& item, const DateFilter& date);
    /// The grouped list of the bills for the period.
    static std::shared_ptr<AbsRangeBillList> group(const DateFilter& date, QList<Bill> bills);
    /// Both.
    static DbResult<std::shared_ptr<AbsRangeBillList>> load(const SingleStatItem& item,
                                                            const DateFilter& date);
};

} // namespace zv
