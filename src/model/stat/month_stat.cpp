/*
 * Supplies the monthly average label, whatever the month's own title, and a debug line.
 */
#include "model/stat/month_stat.h"

#include "i18n/s.h"

namespace zv {

QString MonthStat::getTitleStr() const
{
    return S::stat_month_average_spend();
}

QString MonthStat::toString() const
{
    return QStringLiteral("month=") + QString::number(month) + QLatin1Char(' ') + stat.toString();
}

} // namespace zv
