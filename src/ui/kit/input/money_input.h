#pragma once

#include "core/money_input_limits.h"

class QLineEdit;

namespace zv {

/// Puts the input limits of an amount field on `field`: the precision rule
/// (PrecisionLimitFormatter, owned by the field) with `limits.decimals`
/// places, and `limits.maxLength` characters when it is above 0. A number
/// hint tells input methods to offer digits.
void installMoneyInput(QLineEdit* field, const MoneyInputLimits& limits);

} // namespace zv
