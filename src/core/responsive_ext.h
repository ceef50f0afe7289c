#pragma once

#include "core/pair.h"

#include <QSizeF>

namespace zv {

/// Layout numbers of summary grids and line charts by window size class.
class ResponsiveExt final
{
public:
    ResponsiveExt() = delete;

    /// Column count and cell aspect ratio (width / height) of summary grids:
    /// small tablet 3 and 2.8, other tablet 4 and 3.0, desktop 6 and 2.4,
    /// phone 2 and 3.3.
    static Pair<int, double> getGridItemColumnAndRatio(const QSizeF& window);
    /// Aspect ratio of line charts: tablet 3.6, desktop 4.8, phone 2.0.
    static double getChartRatio(const QSizeF& window);
};

} // namespace zv
