#pragma once

#include "model/asset_type.h"
#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// One entry of the asset type catalogue as the server and the table carry
/// it: a group heading (no type) or a kind. The kinds that follow a heading,
/// up to the next one, belong to its group; the catalogue's order carries
/// the grouping.
class AssetTypeWrapper final : public IBean
{
public:
    std::optional<QString> name;
    std::optional<AssetType> type;

    bool isHeading() const { return !type.has_value(); }

    /// "type" may be an object or its JSON text; absent, null, "null" or an
    /// empty list give a heading.
    static ReadResult<AssetTypeWrapper> fromJson(const QJsonObject& json);
    /// {"name", "type": JSON text of the kind, "null" for a heading}; also
    /// the table row.
    QJsonObject toJson() const override;
};

} // namespace zv
