#pragma once

#include <QJsonValue>

#include <limits>

#include <optional>

namespace zv {

/// Reads a JSON number as a whole number, cut toward zero. Integral values
/// keep all their digits (19-digit ids never pass through a double); none
/// when the value is not a number.
inline std::optional<qint64> jsonWholeNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    constexpr qint64 kMissing = std::numeric_limits<qint64>::min();
    const qint64 exact = v.toInteger(kMissing);
    if (exact != kMissing)
        return exact;
    const double d = v.toDouble();
    if (d != d || d >= 9.2e18 || d <= -9.2e18)
        return std::nullopt;
    return static_cast<qint64>(d);
}

} // namespace zv
