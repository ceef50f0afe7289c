#pragma once

#include <QString>

namespace zv {

/// The texts the currency rows share.
class CurrencyTexts final
{
public:
    CurrencyTexts() = delete;

    /// A price with exactly six decimals, no grouping: "7.100000".
    static QString price6(double price);
    /// "1.0 " + code + "/" + base.
    static QString unitLine(const QString& code, const QString& base);
    /// The shortest decimal text of a number; a whole number ends in ".0" ("7.0", "7.1").
    static QString shortestNumber(double value);
    /// code + "(" + sign + ")".
    static QString codeWithSign(const QString& code, const QString& sign);
};

} // namespace zv
