#pragma once

#include "model/asset.h"
#include "model/bill.h"

#include <QList>
#include <optional>

namespace zv {

/// The reply of a reimbursement: the receiving account as the server saved
/// it (absent when the reply has none) and the bills the server created or
/// changed, in reply order.
struct BaoxiaoResult
{
    std::optional<Asset> asset;
    QList<Bill> bills;
};

} // namespace zv
