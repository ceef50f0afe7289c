#pragma once

namespace zv {

/// The two input limits of an amount field, applied by the field in this
/// order: at most `decimals` digits after the decimal symbol (the kit's
/// precision limiter), then at most `maxLength` characters in all.
struct MoneyInputLimits
{
    int decimals = 2;
    int maxLength = 12;
};

} // namespace zv
