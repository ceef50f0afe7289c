#pragma once

#include "net/api/asset_diff_params.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zv {

class Asset;

/// Server calls of the "asset" controller: asset, debt and loan lists,
/// saving, hiding, finishing, deleting and ordering assets, and the bank and
/// asset-type catalogues. Stateless: every call builds its own request and
/// completes with the `APIResult` (never an exception); the caller writes
/// the result into its tables only on code 200. `userId` is the signed-in
/// user's id, or the empty text when nobody is signed in.
class AssetAPI final
{
public:
    /// `asset/list`: status 0 shown assets, 2 hidden ones. Data: QList<Asset>.
    /// A background refresh asks for it quietly: its failures show nothing.
    enum class Failures
    {
        Shown,
        Quiet
    };
    QCoro::Task<APIResult> list(const QString& userId, int status, Failures failures = Failures::Shown) const;
    /// `asset/listloan`: sub-type 51 debts, 52 loans; status 0 open, 1
    /// finished. Data: QList<Asset>.
    QCoro::Task<APIResult> listLoan(const QString& userId, int subType, int status) const;
    /// `asset/submit`: "extra" only for a non-empty map, "diffparams" only
    /// when given. Data: SubmitAssetWrapper; a success without "asset" is a
    /// failure (code -1).
    QCoro::Task<APIResult> submit(const QString& userId, const Asset& asset,
                                  const std::optional<QJsonObject>& extra = std::nullopt,
                                  const std::optional<AssetDiffParams>& diffParams = std::nullopt) const;
    /// `asset/delete`. No data.
    QCoro::Task<APIResult> deleteAsset(const QString& userId, qint64 assetId) const;
    /// `asset/deletecheck`. Data: AssetDeleteCheck.
    QCoro::Task<APIResult> deleteCheck(const QString& userId, qint64 assetId) const;
    /// `asset/visible`: the server toggles its copy as the caller already
    /// did locally; callers need not await it. No data.
    QCoro::Task<APIResult> visible(const QString& userId, qint64 assetId) const;
    /// `asset/finish`: with a date ("yyyy-MM-dd") to finish a debt or loan,
    /// without one to reopen it. No data.
    QCoro::Task<APIResult> finish(const QString& userId, qint64 assetId,
                                  const std::optional<QDate>& finishDate) const;
    /// `asset/reorder`: the ids in their new order. No data.
    QCoro::Task<APIResult> reorder(const QString& userId, const QList<qint64>& assetIds) const;
    /// `asset/banklist` (no "uid"). Data: QList<Bank>.
    QCoro::Task<APIResult> bankList() const;
    /// `asset/typelist` (no "uid"). Data: QList<AssetTypeWrapper>.
    QCoro::Task<APIResult> typeList() const;
};

} // namespace zv
