#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The named choices of formatMoney.
struct MoneyFormatOptions
{
    /// Bill type: 0 and 10 are written with "-", 1 and 11 with "+", others bare.
    int billType = -1;
    QString currencySign;
    int decimals = 2;
    /// Whole numbers are written without decimals.
    bool keepInt = false;
    /// Group thousands; unset means the user's thousands switch.
    std::optional<bool> withThousands;
};

/// The money text shown for an amount: the sign, the currency sign and the
/// digits of the absolute value (ZVMoneyFormatter::format). The sign is "-"
/// for a negative amount whatever the bill type, otherwise the bill type's
/// sign. A missing amount counts as 0. A negative amount whose digits round to
/// all zeros is written as zero, never "-0.00".
QString formatMoney(std::optional<double> value, const MoneyFormatOptions& options = {});

} // namespace zv
