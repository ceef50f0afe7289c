#pragma once

#include <QDate>

namespace zv {

/// The local date of bill times that mostly fall on the day of the time
/// before (a list read in time order): a time inside the last day's bounds
/// needs no time-zone conversion.
class LocalDayCache final
{
public:
    QDate dateOf(qint64 time);
    /// The first second of the day of the last time asked.
    qint64 dayStart() const { return m_from; }

private:
    QDate m_date;
    qint64 m_from = 0;
    qint64 m_to = -1;
};

} // namespace zv
