/*
 * Gives yearly statistics their average-row caption and a debug text of year and totals.
 */
#include "model/stat/year_stat.h"

#include "i18n/s.h"

namespace zv {

QString YearStat::getTitleStr() const
{
    return S::stat_year_average_spend();
}

QString YearStat::toString() const
{
    return QStringLiteral("year=") + QString::number(year) + QLatin1Char(' ') + stat.toString();
}

} // namespace zv
