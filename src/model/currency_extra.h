#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// A bill's amount in up to three currencies, named by their codes: the
/// source currency the amount was entered in, the target currency of the
/// bill's account and the user's base currency when the amounts were made.
/// Written under the bill extension's "curr" key.
class CurrencyExtra final
{
public:
    std::optional<QString> srcSymbol;    // "ss"
    double srcValue = 0;                 // "sv"
    std::optional<QString> targetSymbol; // "ts"
    double targetValue = 0;              // "tv", 0 when unset
    std::optional<QString> baseSymbol;   // "bs"
    double baseValue = 0;                // "bv", 0 when unset

    /// Codes are texts or null; amounts are read leniently (default 0).
    static ReadResult<CurrencyExtra> fromJson(const QJsonObject& json);
    /// The six keys, always, null codes included.
    QJsonObject toJson() const;
    /// The JSON text of toJson(), for debug output.
    QString toString() const;

    bool operator==(const CurrencyExtra&) const = default;
};

} // namespace zv
