#pragma once

#include "model/asset.h"
#include "model/bill.h"

#include <optional>

namespace zv {

/// The answer to saving an asset: the asset as the server now holds it and
/// the bill the server made with the save (a balance correction, the opening
/// bill of a new debt or loan), when it made one.
struct SubmitAssetWrapper
{
    Asset asset;
    std::optional<Bill> bindBill;
};

} // namespace zv
