#pragma once

#include "db/base_dao.h"
#include "model/asset_type_wrapper.h"

namespace zv {

/// The asset type catalogue in "asset_type", replaced as a whole with the
/// server's list (`saveAll` with clearing first). The table's order carries
/// the grouping, so it is read in the store's own order.
class AssetTypeDao final : public BaseDao<AssetTypeWrapper>
{
public:
    AssetTypeDao() : BaseDao(QStringLiteral("asset_type")) {}
};

} // namespace zv
