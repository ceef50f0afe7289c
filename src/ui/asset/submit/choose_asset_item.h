#pragma once

#include "model/asset.h"

#include <optional>

namespace zv {

/// One row of the account chooser: an account, the single row shown when
/// there are no accounts at all (`isEmpty`), or the no-account choice
/// (`isNone`).
struct ChooseAssetItem
{
    std::optional<Asset> asset;
    bool isEmpty = false;
    bool isNone = false;

    static ChooseAssetItem empty() { return {std::nullopt, true, false}; }
    static ChooseAssetItem none() { return {std::nullopt, false, true}; }
    static ChooseAssetItem of(const Asset& asset) { return {asset, false, false}; }
};

} // namespace zv
