#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// One kind of asset the user can create, from the server's catalogue.
/// Every key may be absent or null.
class AssetType final : public IBean
{
public:
    std::optional<QString> icon;
    std::optional<QString> name;
    std::optional<int> type;  // asset type the kind creates (1 to 5)
    std::optional<int> stype; // sub-kind the kind creates
    std::optional<QString> c; // colour code given to the created asset

    /// None for an empty object; wrong kinds fail.
    static ReadResult<AssetType> fromJson(const QJsonObject& json);
    /// "icon", "name", "type", "stype", "c", nulls included.
    QJsonObject toJson() const override;

    /// Whether the kind is an account held at a bank (sub-kinds 12 and 21),
    /// for which the editor asks for the bank.
    bool needBank() const { return stype == 12 || stype == 21; }

    /// The display name of an asset type; "--" for an unknown one.
    static QString getTypeName(int type);
};

} // namespace zv
