/*
 * Answers with the kept date while the time lies within the kept bounds, both included; otherwise
 * date and bounds are renewed together.
 */
#include "model/stat/local_day_cache.h"

#include "core/date_utils.h"

#include <QDateTime>

namespace zv {

QDate LocalDayCache::dateOf(qint64 time)
{
    // The starting bounds 0 and -1 hold no time, so the first call converts.
    if (time >= m_from && time <= m_to && m_date.isValid())
        return m_date;
    m_date = QDateTime::fromSecsSinceEpoch(time).date();
    m_from = getStartOfDay(time);
    m_to = getEndOfDay(time);
    return m_date;
}

} // namespace zv
