#pragma once

#include <QString>

namespace zv {

/// The shortest decimal text that reads back as the same double, always with
/// a fraction part: 12.5 -> "12.5", -1 -> "-1.0", 100 -> "100.0". Used where
/// a number is written into a text that other code or people read back (the
/// amount range of a query, user-log messages). NaN and infinities give
/// "NaN", "Infinity" and "-Infinity".
QString shortestDoubleText(double value);

} // namespace zv
