#pragma once

#include "model/stat/time_range_statistics.h"

#include <QSet>

namespace zv {

/// What the yearly share card is made from: the year of the statistics
/// period, the statistics result of that year and the ledgers (and members)
/// it covers.
struct ShareCardParams
{
    int year = -1;
    TimeRangeStatistics statistics;
    /// Ids of the ledgers the result covers.
    QSet<qint64> bookIds;
    /// The members whose bills it covers; empty for every member.
    QSet<QString> memberIds;
};

} // namespace zv
