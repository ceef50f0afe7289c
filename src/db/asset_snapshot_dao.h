#pragma once

#include "db/base_dao.h"
#include "model/asset_snapshot.h"

namespace zv {

/// The month-end balances the user adjusted, in "asset_snapshot", keyed by
/// "dataid" (asset id followed by yyyyMMdd). Replaced as a whole with the
/// server's copy (`saveAll` with clearing first).
class AssetSnapshotDao final : public BaseDao<AssetSnapshot>
{
public:
    AssetSnapshotDao() : BaseDao(QStringLiteral("asset_snapshot"), QStringLiteral("dataid")) {}

    /// The user's snapshots of the asset dated from 0 to `endInSec`, both
    /// included, each with the asset attached; in the store's own order.
    DbResult<QList<AssetSnapshot>> loadByAsset(const QString& userId, const Asset& asset,
                                               qint64 endInSec) const;
};

} // namespace zv
