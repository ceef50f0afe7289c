/*
 * Does each operation in plain double arithmetic and passes the result through FixedPoint::roundTo
 * once.
 */
#include "core/decimal.h"

#include "core/fixed_point.h"

namespace zv {

double Decimal::add(double a, double b)
{
    return FixedPoint::roundTo(a + b, kPlaces);
}

double Decimal::sub(double a, double b)
{
    return FixedPoint::roundTo(a - b, kPlaces);
}

double Decimal::multiple(double a, double b)
{
    return FixedPoint::roundTo(a * b, kPlaces);
}

double Decimal::div(double a, double b)
{
    return FixedPoint::roundTo(a / b, kDivPlaces);
}

double Decimal::addM(const QList<double>& values)
{
    double sum = 0.0;
    // Parts below a cent still count, because rounding waits for the total: 0.004 + 0.004 gives
    // 0.01.
    for (const double v : values)
        sum += v;
    return FixedPoint::roundTo(sum, kPlaces);
}

} // namespace zv
