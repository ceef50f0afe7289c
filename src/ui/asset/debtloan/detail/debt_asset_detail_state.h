#pragma once

#include "model/asset.h"
#include "ui/asset/detail/abs_asset_detail_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <optional>

namespace zv {

/// The logic of a debt or loan's detail page: the account's bills in one
/// group, whether it may be repaid, and finishing it on a date or taking
/// the finish back through the server (`asset/finish`).
///
/// A finish the server accepted is written to the account's stored row,
/// read again first so that nothing written meanwhile is lost, and then
/// "asset.refresh_local" and "asset.refresh_debt_local" (the sub-type) are
/// sent; this happens even when the page has gone meanwhile, since the
/// server already holds the new status.
class DebtAssetDetailState final : public AbsAssetDetailState
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtAssetDetailState)

public:
    explicit DebtAssetDetailState(const Asset& asset, QObject* parent = nullptr);

    bool isDebt() const { return asset().stype == Asset::kSTypeDebt; }
    bool isFinished() const { return asset().status == Asset::kStatusFinished; }
    /// Whether a finish request is running.
    bool isFinishing() const { return m_finishing; }
    /// A balance of exactly 0 leaves nothing to repay or receive.
    bool isCleared() const { return asset().money == 0; }

    /// Finishes the account on `date` (the date part is sent), or with none
    /// takes the finish back. False when the server refused, nobody is
    /// signed in or a request already runs; nothing changes then.
    QCoro::Task<bool> doFinish(std::optional<QDateTime> date);

    /// The stored account with the server's accepted finish applied: status
    /// flipped, and on finishing "ftime" = the picked moment in seconds (a
    /// new extra when it had none). Taking a finish back keeps "ftime".
    static Asset applyFinish(Asset asset, const std::optional<QDateTime>& date);

Q_SIGNALS:
    /// The finishing flag or the account's status changed.
    void finishingChanged();

private:
    static std::optional<Asset> storeFinish(const Asset& shown, const std::optional<QDateTime>& date);

    bool m_finishing = false;
};

} // namespace zv
