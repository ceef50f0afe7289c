#pragma once

#include "model/stat/stat_set.h"

#include <QString>

namespace zv {

/// Kept statistics of the bills (not deleted) of one book, local day and
/// member, for the day series of a period: what StatTotalsRow keeps for a
/// month, without categories.
class StatDayRow final
{
public:
    qint64 bookId = -1;
    int day = 0; // year * 10000 + month * 100 + day
    QString userId;
    int bills = 0;
    StatSet stat;
    /// The time of the newest bill of the day.
    qint64 newestTime = 0;
};

} // namespace zv
