/*
 * Rounds one end of a bar, chosen by the caller's flag; the untouched corners keep their BarRadius
 * defaults.
 */
#include "ui/kit/chart/chart_helper.h"

namespace zv {

BarRadius ChartHelper::getBarBorderRadius(bool positiveValue)
{
    BarRadius radius;
    if (positiveValue) {
        radius.topLeft = kBarCornerRadius;
        radius.topRight = kBarCornerRadius;
    } else {
        radius.bottomLeft = kBarCornerRadius;
        radius.bottomRight = kBarCornerRadius;
    }
    return radius;
}

} // namespace zv
