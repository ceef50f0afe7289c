#pragma once

#include "model/bill.h"
#include "model/stat/time_range_statistics.h"

#include <QList>

#include <memory>

namespace zv {

class DateFilter;

/// Statistics of bills already loaded, computed on the device.
class LocalStatHelper final
{
public:
    LocalStatHelper() = delete;

    /// The totals of the bills and their spending (types 0, 10, 5) and income
    /// (types 1, 11) per top-level category, a sub-category's amount counted
    /// on its parent and kept in the parent's `subList`. Parents the bills
    /// do not carry are read from the category table; a bill whose parent
    /// cannot be found counts on its own category. The lists are unsorted
    /// (`TimeRangeStatistics::prepare` sorts them).
    static TimeRangeStatistics processStat(const DateFilter& filter,
                                           const QList<std::shared_ptr<Bill>>& bills);
};

} // namespace zv
