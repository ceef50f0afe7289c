#pragma once

#include "model/asset.h"
#include "model/asset_currency_set.h"

#include <optional>

namespace zv {

/// One row of a grouped asset list: a group header (a type, no asset, the
/// group's totals) or an asset row (type -1).
class AssetItem final
{
public:
    /// The group's asset type on a header; -1 on an asset row.
    int type = -1;
    std::optional<Asset> asset;
    /// Header: the group is expanded. Asset row: the row is shown.
    bool visible = true;
    /// The group's totals per currency; headers only.
    std::optional<AssetCurrencySet> currencySet;

    bool isHeader() const { return type > 0 && !asset; }
};

} // namespace zv
