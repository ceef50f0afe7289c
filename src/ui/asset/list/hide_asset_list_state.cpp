/*
 * Shows the stored assets first, then asks the server if the list is empty, the stamp has expired
 * or the user insists. Both steps go through updateList(), which fills the statistic the page
 * reads after changed(). Bus events enter the same path without force, so the
 * "asset.refresh_local" sent by ServiceBalances or a saved sort order makes this list read its
 * rows again.
 */
#include "ui/asset/list/hide_asset_list_state.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "net/api/asset_api.h"
#include "net/catcher/start_task.h"
#include "net/currency_rate_loader.h"

#include <QPointer>

namespace zv {

namespace {

QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

QList<Asset> listLocal(int status)
{
    const DbResult<QList<Asset>> rows = AssetDao().listAllAssets(currentUserId(), status);
    return rows.ok() ? rows.value() : QList<Asset>();
}

} // namespace

HideAssetListState::HideAssetListState(QObject* parent) : QObject(parent)
{
    const auto handler = [this](const QVariant&) { startTask(autoRefresh()); };
    EventBus::eventBus().addListener(QStringLiteral("asset.refresh_local"), handler, this);
    EventBus::eventBus().addListener(QStringLiteral("asset.submit"), handler, this);
}

HideAssetListState::~HideAssetListState()
{
    EventBus::eventBus().removeOwner(this);
}

QString HideAssetListState::refreshTimeKey()
{
    return QStringLiteral("time_last_refresh_asset_") + QString::number(kListStatus);
}

QCoro::Task<void> HideAssetListState::refresh(bool force)
{
    const QString userId = currentUserId();
    if (userId.isEmpty()) {
        // Without a user the list is emptied, so that the rows of whoever was signed in before do
        // not stay.
        updateList({});
        Q_EMIT changed();
        co_return;
    }
    // Refreshes can overlap: with two running, true is sent on the step from 0 to 1 and false on
    // the step from 1 to 0, nothing in between.
    if (m_running++ == 0)
        Q_EMIT refreshingChanged(true);
    if (!force) {
        updateList(listLocal(-1));
        Q_EMIT changed();
    }
    QPointer<HideAssetListState> self(this);
    if (force || m_stat.itemList().isEmpty() || isExpired(refreshTimeKey(), kRefreshIntervalMs)) {
        const quint64 request = ++m_nextRequest;
        auto listed = AssetAPI().list(userId, kListStatus, AssetAPI::Failures::Quiet);
        const APIResult result = co_await std::move(listed);
        // The object may be gone after the wait; then no member may be touched, not even the
        // counter.
        if (!self)
            co_return;
        // An answer overtaken by a newer one, or asked for a user who is no longer signed in, is
        // dropped.
        if (result.isSuccess() && request > m_shownRequest && currentUserId() == userId) {
            m_shownRequest = request;
            QList<Asset> hidden = result.dataAs<QList<Asset>>();
            const DbResult<QList<Asset>> saved = AssetDao().savePreviewList(userId, hidden, kListStatus);
            // If storing fails, the server's rows are still shown, but the stamp is not renewed.
            if (saved.ok()) {
                hidden = saved.value();
                recordExpire(refreshTimeKey());
            }
            updateList(hidden + listLocal(Asset::kStatusNormal));
            Q_EMIT changed();
        }
    }
    if (--m_running == 0)
        Q_EMIT refreshingChanged(false);
}

void HideAssetListState::updateList(const QList<Asset>& list)
{
    m_stat.setAssetList(list, kListStatus, false, true, CurrencyRateLoader::loadCurrencyMap(list), false);
}

void HideAssetListState::toggleGroup(int headerIndex)
{
    m_stat.toggleGroupVisible(headerIndex, false);
    Q_EMIT changed();
}

} // namespace zv
