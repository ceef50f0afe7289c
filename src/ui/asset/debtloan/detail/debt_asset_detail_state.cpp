/*
 * Flips an account between open and finished in a fixed order: doFinish() asks the server,
 * storeFinish() then writes the stored row and sends the events, and last the page's own copy is
 * updated. A refusal stops before the second step, so nothing has changed. m_finishing admits one
 * request at a time.
 */
#include "ui/asset/debtloan/detail/debt_asset_detail_state.h"

#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "model/billlist/range_bill_list_debt.h"
#include "net/account_manager.h"
#include "net/api/asset_api.h"

#include <QDebug>
#include <QPointer>

namespace zv {

DebtAssetDetailState::DebtAssetDetailState(const Asset& asset, QObject* parent)
    : AbsAssetDetailState(asset, std::make_unique<RangeBillListDebt>(asset), parent)
{
}

// The current status alone decides the direction: a finished account goes back to normal even if a
// date is passed.
Asset DebtAssetDetailState::applyFinish(Asset asset, const std::optional<QDateTime>& date)
{
    if (asset.status == Asset::kStatusFinished) {
        asset.status = Asset::kStatusNormal;
        return asset;
    }
    asset.status = Asset::kStatusFinished;
    if (!asset.extra)
        asset.extra = AssetExtra();
    // Milliseconds become whole seconds, so 1500 ms gives 1. No date gives 0, which the header
    // shows as "not set".
    asset.extra->ftime = date ? date->toMSecsSinceEpoch() / 1000 : 0;
    return asset;
}

std::optional<Asset> DebtAssetDetailState::storeFinish(const Asset& shown,
                                                       const std::optional<QDateTime>& date)
{
    // The stored row may be newer than the page's copy (a sync, an edit);
    // only the status and finish time are ours to change.
    const AssetDao dao;
    const DbResult<std::optional<Asset>> stored = dao.findById(shown.assetId);
    Asset base = shown;
    if (stored.ok() && stored.value()) {
        // Suppose the page showed an open account and a sync has since stored it as finished:
        // without this line applyFinish() would flip it back to open, the opposite of what the
        // server accepted.
        base = *stored.value();
        // The flip follows what the server was asked, i.e. the shown status.
        base.status = shown.status;
        if (shown.status == Asset::kStatusFinished && !base.extra)
            base.extra = shown.extra;
    }
    const Asset updated = applyFinish(base, date);
    if (stored.ok() && stored.value()) {
        if (const DbResult<bool> written = dao.update(updated); !written.ok())
            qWarning().noquote() << "debt finish: the account" << shown.assetId
                                 << "was not written:" << written.error();
    } else {
        // Deleted on the device meanwhile: nothing to bring back.
        qWarning().noquote() << "debt finish: the account" << shown.assetId << "is no longer stored";
    }
    EventBus& bus = EventBus::eventBus();
    bus.sendEvent(QStringLiteral("asset.refresh_local"));
    bus.sendEvent(QStringLiteral("asset.refresh_debt_local"), updated.stype);
    return updated;
}

QCoro::Task<bool> DebtAssetDetailState::doFinish(std::optional<QDateTime> date)
{
    if (m_finishing)
        co_return false;
    const AccountManager& account = AccountManager::instance();
    if (!account.isLogin())
        co_return false;
    m_finishing = true;
    Q_EMIT finishingChanged();

    // A copy, because the page's account may change while the request runs; the request and the
    // stored result must start from the same one.
    const Asset shown = asset();
    // Taking a finish back sends no date, whatever the caller passed.
    const std::optional<QDateTime> picked = shown.status == Asset::kStatusFinished ? std::nullopt : date;
    const std::optional<QDate> day = picked ? std::optional<QDate>(picked->date()) : std::nullopt;
    QPointer<DebtAssetDetailState> self(this);
    auto task = AssetAPI().finish(account.userId(), shown.assetId, day);
    const APIResult result = co_await std::move(task);

    std::optional<Asset> updated;
    // Comes before the check for a living object. storeFinish() is static and works on local
    // copies, so it needs no page.
    if (result.isSuccess())
        updated = storeFinish(shown, picked);
    if (!self)
        co_return updated.has_value();
    if (updated)
        onChangeAsset(updated);
    // Cleared after the account has been updated, so that listeners to the signal see the new
    // status and the ended request together.
    m_finishing = false;
    Q_EMIT finishingChanged();
    co_return updated.has_value();
}

} // namespace zv
