#pragma once

#include "model/stat/base_stat.h"

#include <QString>

namespace zv {

/// One day, month or year of a statistics period, or (`isAverage`) the
/// average row that follows them.
class TimeGroupStat : public BaseStat
{
public:
    bool isAverage = false;
    double periodCount = 0; // average row: the number of periods averaged over

    /// The caption of an average row of this kind.
    virtual QString getTitleStr() const = 0;

protected:
    TimeGroupStat() = default;
};

} // namespace zv
