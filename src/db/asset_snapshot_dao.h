#pragma once

#include "db/base_dao.h"
#include "model/asset_snapshot.h"

namespace zv {

/// The month-end balances the user adjusted, in "asset_snapshot", keyed by
/// "dataid" (asset id followed by yyyyMMdd). A user's rows are replaced as a
/// whole with the server's copy (`replaceForUser`); other users' rows on the
/// same device stay.
class AssetSnapshotDao final : public BaseDao<AssetSnapshot>
{
public:
    AssetSnapshotDao() : BaseDao(QStringLiteral("asset_snapshot"), QStringLiteral("dataid")) {}

    /// The user's snapshots of the asset dated from 0 to `endInSec`, both
    /// included, each with the asset attached; in the store's own order.
    DbResult<QList<AssetSnapshot>> loadByAsset(const QString& userId, const Asset& asset,
                                               qint64 endInSec) const;

    /// In one transaction: removes every row of the user, then writes the
    /// given snapshots. Nothing changes when any step fails.
    DbResult<void> replaceForUser(const QString& userId, const QList<AssetSnapshot>& snapshots) const;
};

} // namespace zv
