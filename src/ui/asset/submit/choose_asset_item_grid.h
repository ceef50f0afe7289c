#pragma once

#include "model/asset.h"

#include <QList>

namespace zv {

/// One section of the account grid: the no-account tile, the no-accounts
/// hint, or consecutive accounts of one kind.
struct ChooseAssetItemGrid
{
    bool isEmpty = false;
    bool isNone = false;
    QList<Asset> assets;
};

} // namespace zv
