/*
 * Finds the accounts named by bills still waiting for the push and puts their stored figures over
 * those in a given list. keepLocal asks accountIds first, stops early when no bill waits, and
 * otherwise reads one stored row per affected account.
 */
#include "db/pending_balances.h"

#include "db/asset_dao.h"
#include "db/table_access.h"
#include "model/bill.h"

namespace zv {

// The unary plus on userid keeps SQLite from using an index on that column, which leaves the
// status index to pick. Bills with an empty userid count too.
DbResult<QSet<qint64>> PendingBalances::accountIds(const QString& userId)
{
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    // The waiting bills, as the push reads them: from the status index.
    const DbResult<QList<QVariantMap>> rows = TableAccess::queryRows(
        db.value(),
        QStringLiteral("SELECT assetid, fromid, targetid FROM user_bill WHERE (+userid=? OR +userid='') "
                       "AND (status=? OR status=?) AND type!=?"),
        {TableAccess::userArg(userId), Bill::kStatusDeleted, Bill::kStatusChanged, Bill::kPack});
    if (!rows)
        return DbError{rows.error()};
    QSet<qint64> ids;
    for (const QVariantMap& row : rows.value()) {
        for (const char* column : {"assetid", "fromid", "targetid"}) {
            const qint64 id = row.value(QLatin1String(column)).toLongLong();
            // A NULL column reads as 0 and is dropped here with the other ids that name no
            // account.
            if (id > 0)
                ids.insert(id);
        }
    }
    return ids;
}

DbResult<void> PendingBalances::keepLocal(const QString& userId, QList<Asset>& listed)
{
    const DbResult<QSet<qint64>> waiting = accountIds(userId);
    if (!waiting)
        return DbError{waiting.error()};
    if (waiting.value().isEmpty())
        return {};
    const AssetDao dao;
    for (Asset& asset : listed) {
        if (!waiting.value().contains(asset.assetId))
            continue;
        // A failure returns at once; entries handled before it keep the figures already copied.
        const DbResult<std::optional<Asset>> stored = dao.findById(asset.assetId);
        if (!stored)
            return DbError{stored.error()};
        if (!stored.value())
            continue;
        const Asset& local = *stored.value();
        asset.money = local.money;
        if (asset.loanInfo && local.loanInfo) {
            asset.loanInfo->money = local.loanInfo->money;
            asset.loanInfo->totalpay = local.loanInfo->totalpay;
        }
    }
    return {};
}

} // namespace zv
