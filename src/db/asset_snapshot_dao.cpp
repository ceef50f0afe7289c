#include "db/asset_snapshot_dao.h"

namespace zv {

DbResult<QList<AssetSnapshot>> AssetSnapshotDao::loadByAsset(const QString& userId, const Asset& asset,
                                                             qint64 endInSec) const
{
    ListOptions options;
    options.whereEquals = false;
    DbResult<QList<AssetSnapshot>> snaps = listAll({QStringLiteral("userid=?"), QStringLiteral("assetid=?"),
                                                    QStringLiteral("time>=?"), QStringLiteral("time<=?")},
                                                   {userArg(userId), asset.assetId, 0, endInSec}, options);
    if (!snaps)
        return snaps;
    const auto shared = std::make_shared<const Asset>(asset);
    for (AssetSnapshot& s : snaps.value())
        s.asset = shared;
    return snaps;
}

} // namespace zv
