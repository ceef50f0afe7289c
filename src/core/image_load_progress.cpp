/*
 * Writes the share as a percentage with two decimals, ties rounded away from zero: 0.5 gives
 * "50.00%".
 */
#include "core/image_load_progress.h"

#include "core/fixed_point.h"

namespace zv {

QString ImageLoadProgress::toString() const
{
    return QStringLiteral("percent=%1%; download: %2; total: %3")
        .arg(FixedPoint::toFixed(fraction * 100, 2), QString::number(received),
             total ? QString::number(*total) : QStringLiteral("--"));
}

} // namespace zv
