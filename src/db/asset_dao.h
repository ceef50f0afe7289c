#pragma once

#include "db/base_dao.h"
#include "model/asset.h"
#include "model/grace_period.h"

#include <optional>

namespace zv {

/// Optional conditions of AssetDao::listAllAssets.
struct AssetListOptions
{
    /// Only assets with this `incount` (0 or more); applied only together
    /// with `withDebtLoan`.
    int incountFlag = -1;
    /// Only assets of this type.
    std::optional<int> type;
    /// Debts and loans (type 5) are listed too; left out otherwise.
    bool withDebtLoan = false;
};

/// The user's assets in "user_asset", the local copy of the server's list
/// from which the asset list, the account choosers, the debt and loan lists,
/// the grace periods, the shared credit limits and the net-worth trend read.
/// Wherever a credit card is read with its installment plans, they are the
/// card owner's plans of that card (`installmentList`).
class AssetDao final : public BaseDao<Asset>
{
public:
    AssetDao() : BaseDao(QStringLiteral("user_asset")) {}

    /// Type, sort, sub type and creation time, all ascending: the asset list's order.
    static const QList<OrderByCol>& assetSortCols();
    /// Sort ascending, then newest first.
    static const QList<OrderByCol>& debtLoanSortCols();

    /// The asset, with its installment plans when it is a credit card; none
    /// for no id, an id below 1 (without reading the table) or no row.
    DbResult<std::optional<Asset>> findById(std::optional<qint64> id) const;
    /// The user's assets of a status (-1 any) in the asset order, each credit
    /// card with its installment plans.
    DbResult<QList<Asset>> listAllAssets(const QString& userId, int status,
                                         const AssetListOptions& options = {}) const;
    /// The user's debts (`isDebt`, sub type 51) or loans (52), finished
    /// (status 1) or open (status 0), in the debt and loan order.
    DbResult<QList<Asset>> listDebtLoan(const QString& userId, bool isDebt, bool finished) const;
    /// The user's assets of a sub type, in the store's own order.
    DbResult<QList<Asset>> listBySType(const QString& userId, int stype) const;
    /// Replaces the user's assets of a status (0 shown, 2 hidden) with the
    /// server's list, in one transaction: a failure keeps the old rows. A
    /// credit card keeps the last repayment time stored on the device. The
    /// cards' installment plans that came with the list are stored too; rows
    /// of other statuses and plans of vanished assets stay. An account that a
    /// bill waiting for the push names keeps its stored figures
    /// (`PendingBalances`). Answers the list as stored.
    DbResult<QList<Asset>> savePreviewList(const QString& userId, QList<Asset> assets, int status) const;
    /// Replaces the user's debts (sub type 51) or loans (52) of one status
    /// with the server's list, in one transaction: a failure keeps the old
    /// rows. Rows of the other kind and status stay; one that a bill waiting
    /// for the push names keeps its stored figures (`PendingBalances`).
    /// Answers the list as stored.
    DbResult<QList<Asset>> replaceDebtLoanList(const QString& userId, int stype, int status,
                                               QList<Asset> assets) const;
    /// Gives each asset its position in the list (from 0) as `sort` and
    /// stores the list in one transaction.
    DbResult<void> reOrder(QList<Asset>& assets) const;
    /// The signed-in user's credit cards that share one credit limit with
    /// `asset`, the owner card first (left out when it is no longer stored),
    /// each with its installment plans, the group's balance in every card's
    /// `sharedBalance` and the owner in the others' `sharedOwner`. Empty when
    /// no card shares; none when the asset has no credit details.
    DbResult<std::optional<QList<Asset>>> loadSharedLimitAsset(const Asset& asset) const;
    /// The grace-period rows of the signed-in user's shown credit cards that
    /// have a statement day and a repayment day, longest current period first;
    /// cards whose reminder is switched off are listed as not enabled.
    DbResult<QList<GracePeriod>> loadGracePeriodList() const;

private:
    DbResult<void> loadInstallments(Asset& asset, const QString& userId) const;
};

} // namespace zv
