#pragma once

#include "model/stat/stat_set.h"

namespace zv {

/// The totals of one statistic (a category, a member, a day, month or year).
class BaseStat
{
public:
    StatSet stat;

    virtual ~BaseStat() = default;

    /// The amount shown for the statistic: spending for bill type 0, income
    /// for 1; for any other type spending when there is some, else income.
    double getValue(int billType = -2) const;

protected:
    BaseStat() = default;
    BaseStat(const BaseStat&) = default;
    BaseStat& operator=(const BaseStat&) = default;
};

} // namespace zv
