#pragma once

#include <QString>

namespace zv {

/// Fixed-point rounding of doubles from their exact binary value.
///
/// A double is exactly m * 2^e; rounding that exact value to N decimals with
/// ties away from zero is what both the money arithmetic and the money texts
/// need. printf-style conversion is not used because it rounds exact ties to
/// even (0.125 -> "0.12"), and multiplying by 10^N first adds a rounding error
/// of its own.
class FixedPoint final
{
public:
    /// The largest number of decimals honoured; larger requests are clamped.
    static constexpr int kMaxPlaces = 20;

    /// The exact value of `x` rounded to `places` decimals, ties away from
    /// zero, as plain text: an optional "-", the integer digits, and "."
    /// followed by exactly `places` digits (no "." when `places` is 0). The
    /// "-" is written only when the rounded text is not all zeros. Not-a-number
    /// gives "nan", infinities "inf" and "-inf".
    static QString toFixed(double x, int places);

    /// `x` rounded as toFixed does and read back as the nearest double.
    /// Values that are not finite, or whose magnitude is 1e21 or more, come
    /// back unchanged; a result of zero is always +0.0.
    static double roundTo(double x, int places);
};

} // namespace zv
