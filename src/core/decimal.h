#pragma once

#include <QList>

namespace zv {

/// Money arithmetic that keeps binary rounding noise out of amounts.
///
/// Each operation does one step in plain floating point and rounds the result
/// from its exact binary value to 2 decimals (8 for `div`), ties away from
/// zero, so that 0.1 + 0.2 is exactly 0.3 while 1.0 + 0.005 (stored just
/// below 1.005) stays 1.0. Results of magnitude 1e21 or more, infinities and
/// not-a-number pass through unchanged; a zero result is +0.0.
class Decimal final
{
public:
    Decimal() = delete;

    static double add(double a, double b);
    static double sub(double a, double b);
    static double multiple(double a, double b);
    /// Rounded to 8 decimals; a zero divisor gives an infinity or not-a-number.
    static double div(double a, double b);
    /// The plain floating-point sum in list order, rounded once at the end.
    static double addM(const QList<double>& values);

    static constexpr int kPlaces = 2;
    static constexpr int kDivPlaces = 8;
};

} // namespace zv
