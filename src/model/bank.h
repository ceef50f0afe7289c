#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// A bank of the server's bank list, which a bank card can belong to.
class Bank final : public IBean
{
public:
    std::optional<QString> icon;  // logo
    QString name;                 // copied into an asset's extra data
    std::optional<QString> c;     // colour code given to the asset
    std::optional<QString> name2; // further names matched by the bank search
    std::optional<QString> name3;
    /// The server's type text, stored only; "type" from the server, "type2"
    /// in the table row.
    QString type;

    /// None for an empty object. "name" must be a text; the type is "type",
    /// else "type2", else empty. Wrong kinds fail.
    static ReadResult<Bank> fromJson(const QJsonObject& json);
    /// "icon", "name", "c", "name2", "name3", "type2": the table row.
    QJsonObject toJson() const override;
};

} // namespace zv
