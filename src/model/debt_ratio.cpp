#include "model/debt_ratio.h"

namespace zv {

DebtRatio::Level DebtRatio::getLevel(double ratio)
{
    if (ratio < 0.3)
        return Level::Low;
    if (ratio < 0.5)
        return Level::Normal;
    if (ratio < 0.7)
        return Level::Alert;
    if (ratio < 1)
        return Level::High;
    return Level::Danger;
}

} // namespace zv
