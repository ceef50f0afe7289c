#pragma once

#include "model/filter/date_filter.h"

#include <QList>
#include <QtGlobal>

namespace zv {

/// The calendar months between two bill times as date filters, for readers
/// that take a long period a month at a time: the memory of one month's bills
/// instead of all of them, and a point between months to report progress,
/// keep the window painting or stop.
class MonthWindows final
{
public:
    /// Every local calendar month from the one holding `oldest` to the one
    /// holding `newest`, cut to the period [start, end] (seconds, both
    /// included): a month inside it is a month filter, an edge month a range
    /// filter. Newest first unless `oldestFirst`.
    static QList<DateFilter> between(qint64 oldest, qint64 newest, qint64 start, qint64 end, bool oldestFirst);
};

} // namespace zv
