/*
 * Fetches the signed-in user's normal accounts from the service, stores them and announces the new
 * rows on the event bus. Each listed event starts its own take(), so requests may overlap; request
 * numbers decide which answer is stored. "asset.refresh_local" is not among the events listened to
 * here, since take() sends it and would otherwise start itself again.
 */
#include "ui/asset/service_balances.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "net/api/asset_api.h"
#include "net/catcher/start_task.h"

#include <QDebug>

namespace zv {

namespace {

QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

const QStringList& askingEvents()
{
    static const QStringList names{QStringLiteral("asset.refresh_force"), QStringLiteral("install_refresh_loc"),
                                   QStringLiteral("bill.on_sync_success"), QStringLiteral("account.change")};
    return names;
}

} // namespace

ServiceBalances& ServiceBalances::instance()
{
    // Never destroyed: the event bus may outlive any static order.
    static auto* keeper = new ServiceBalances;
    return *keeper;
}

void ServiceBalances::install()
{
    ServiceBalances& self = instance();
    // Once only, also after a test cleared the bus behind its back.
    EventBus& bus = EventBus::eventBus();
    bus.removeOwner(&self);
    for (const QString& name : askingEvents())
        bus.addListener(name, [&self](const QVariant&) { startTask(self.take()); }, &self);
}

void ServiceBalances::uninstall()
{
    ServiceBalances& self = instance();
    // A request already on its way is not cancelled; its answer can still be stored and announced.
    EventBus::eventBus().removeOwner(&self);
}

QCoro::Task<bool> ServiceBalances::take()
{
    const QString userId = currentUserId();
    if (userId.isEmpty())
        co_return false;
    const quint64 request = ++m_nextRequest;
    ++m_running;
    auto listed = AssetAPI().list(userId, Asset::kStatusNormal, AssetAPI::Failures::Quiet);
    const APIResult result = co_await std::move(listed);
    // Counted down before anything is announced, so isTaking() no longer includes this request
    // when listeners run.
    --m_running;
    // A reply older than the list stored last is older news; another user's is no news.
    const bool current = result.isSuccess() && request > m_storedRequest && currentUserId() == userId;
    bool stored = false;
    if (current) {
        const DbResult<QList<Asset>> saved =
            AssetDao().savePreviewList(userId, result.dataAs<QList<Asset>>(), Asset::kStatusNormal);
        if (saved.ok()) {
            // Raised only after a successful write: if request 2 is stored first, request 1 is
            // dropped later, but if storing 2 failed, 1 may still be stored.
            m_storedRequest = request;
            stored = true;
        } else {
            qWarning().noquote() << "the service's balances were not stored:" << saved.error();
        }
    }
    if (stored)
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_local"));
    Q_EMIT taken(stored);
    co_return stored;
}

} // namespace zv
