/*
 * Reads one user's snapshots of a single account up to a given time, or swaps the user's whole set
 * for a new one. Both rest on the generic statements of BaseDao, with the user's id bound into the
 * condition.
 */
#include "db/asset_snapshot_dao.h"

#include "db/db_transaction.h"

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
    // The snapshots share one copy of the account, so later changes to the caller's object do not
    // reach them.
    const auto shared = std::make_shared<const Asset>(asset);
    for (AssetSnapshot& s : snaps.value())
        s.asset = shared;
    return snaps;
}

DbResult<void> AssetSnapshotDao::replaceForUser(const QString& userId,
                                                const QList<AssetSnapshot>& snapshots) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    DbTransaction transaction(db.value());
    if (const DbResult<void> begun = transaction.begun(); !begun)
        return begun;
    // Must precede the writing, or it would remove the user's new rows too. With an empty list the
    // user simply ends up without rows.
    const DbResult<int> deleted = deleteAll({QStringLiteral("userid")}, {userArg(userId)});
    if (!deleted)
        return DbError{deleted.error()};
    if (const DbResult<void> saved = saveAll(snapshots); !saved)
        return saved;
    return transaction.commit();
}

} // namespace zv
