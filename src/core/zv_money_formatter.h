#pragma once

#include "core/money_input_limits.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace zv {

/// The device's two number symbols (decimal and grouping) and their use in
/// both directions: writing the digits of amounts and reading typed amounts
/// back. The symbols are read once at start-up by initFromNative(); until
/// then they are unset and "." and "," stand in for them.
class ZVMoneyFormatter final
{
public:
    ZVMoneyFormatter() = delete;

    /// Fills both symbols from the number format of the formatting library's
    /// default locale (en_US: "." and ","), unless both are already set.
    static void initFromNative();
    /// Sets the symbols directly; unset ones stay unset.
    static void setSeparators(const std::optional<QString>& decimal, const std::optional<QString>& group);
    static std::optional<QString> decimalSep();
    static std::optional<QString> groupSep();

    /// The digits of `value`: "-" for a negative value whose rounded digits
    /// are not all zero, the integer part grouped by three with the grouping
    /// symbol (or ungrouped when `withThousands` is false), the decimal symbol
    /// and `decimals` digits, rounded half away from zero from the exact
    /// binary value. With `keepInt`, a whole number gets no decimals.
    static QString format(double value, bool keepInt, bool withThousands, int decimals = 2);

    /// The amount that typed text stands for: missing or empty text gives 0;
    /// otherwise grouping symbols are dropped, the decimal symbol read as ".",
    /// spaces trimmed, and the rest must be a plain decimal number (sign,
    /// digits, fraction, exponent) with a finite value, else `defValue`.
    static double string2Double(const std::optional<QString>& text, double defValue = 0);

    /// "0", the decimal symbol, "00": the hint of an empty amount field.
    static QString getEmptyMoneyHint();

    static MoneyInputLimits getInputFormatterForMoney(int decimal = 2, int length = 12);

    /// The locale code for number formats: "<language>_<COUNTRY>" when such a
    /// locale is known, else the language code when that is known, else none.
    static std::optional<QString> getLocalCode(const QLocale& platform = QLocale::system());

    /// "DECIMAL_SEP=. GROUP_SEP=, code=en_US lang=en country=US".
    static QString debugInfo(const QLocale& platform = QLocale::system());
};

} // namespace zv
