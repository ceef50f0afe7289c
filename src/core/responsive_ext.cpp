/*
 * Picks layout numbers by width class, with phone values as the fallback.
 */
#include "core/responsive_ext.h"

#include "core/responsive.h"

namespace zv {

Pair<int, double> ResponsiveExt::getGridItemColumnAndRatio(const QSizeF& window)
{
    // Must come before the tablet test, which a width of 600 also passes and which would give 4
    // columns.
    if (Responsive::isSmallTablet(window))
        return {3, 2.8};
    if (Responsive::isTablet(window))
        return {4, 3.0};
    if (Responsive::isDesktop(window))
        return {6, 2.4};
    return {2, 3.3};
}

double ResponsiveExt::getChartRatio(const QSizeF& window)
{
    if (Responsive::isTablet(window))
        return 3.6;
    if (Responsive::isDesktop(window))
        return 4.8;
    return 2.0;
}

} // namespace zv
