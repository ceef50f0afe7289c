/*
 * Picks one amount to show from the set's totals: with the default type, spending 20 and income 50
 * give 20, while spending 0 gives 50.
 */
#include "model/stat/base_stat.h"

namespace zv {

double BaseStat::getValue(int billType) const
{
    if (billType == 0)
        return stat.totalSpend();
    if (billType == 1)
        return stat.totalIncome();
    const double spend = stat.totalSpend();
    return spend > 0 ? spend : stat.totalIncome();
}

} // namespace zv
