/*
 * Supplies the daily average label, the same for each DayStat whatever its own title.
 */
#include "model/stat/day_stat.h"

#include "i18n/s.h"

namespace zv {

QString DayStat::getTitleStr() const
{
    return S::stat_daily_average_spend();
}

} // namespace zv
