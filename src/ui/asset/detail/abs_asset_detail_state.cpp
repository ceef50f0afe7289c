/*
 * Holds one account with its grouped bills and reloads them when the event bus reports a change.
 * Asset events first pass a filter on the asset's id, which also swaps in the new copy; bill
 * events go straight to `doRefresh`. Each reload ends with `changed`, on which the page rebuilds.
 */
#include "ui/asset/detail/abs_asset_detail_state.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_month_bill_source.h"
#include "db/bill_dao.h"

namespace zv {

AbsAssetDetailState::AbsAssetDetailState(Asset asset, std::unique_ptr<AbsRangeBillList> list, QObject* parent)
    : QObject(parent), m_asset(std::move(asset)), m_list(std::move(list))
{
    Q_ASSERT(m_list);
    EventBus& bus = EventBus::eventBus();
    const auto assetEvent = [this](const QVariant& value) { onAssetEvent(value); };
    const auto billEvent = [this](const QVariant&) { doRefresh(); };
    bus.addListener(QStringLiteral("asset.submit"), assetEvent, this);
    bus.addListener(QStringLiteral("asset.detail_change_single"), assetEvent, this);
    bus.addListener(QStringLiteral("bill.on_sync_success"), billEvent, this);
    bus.addListener(QStringLiteral("bill.add"), billEvent, this);
    bus.addListener(QStringLiteral("bill.edit"), billEvent, this);
}

AbsAssetDetailState::~AbsAssetDetailState()
{
    // The listeners capture a bare `this`, so they must leave the bus before the object does; the
    // owner passed at registration finds them all.
    EventBus::eventBus().removeOwner(this);
}

// A value of another type leaves `changed` empty, which `onChangeAsset` turns down, so no reload
// follows.
void AbsAssetDetailState::onAssetEvent(const QVariant& value)
{
    std::optional<Asset> changed;
    if (value.canConvert<Asset>())
        changed = value.value<Asset>();
    if (onChangeAsset(changed))
        doRefresh();
}

bool AbsAssetDetailState::onChangeAsset(const std::optional<Asset>& changed)
{
    if (!changed || changed->assetId != m_asset.assetId)
        return false;
    Asset next = *changed;
    // The event's copy comes without the card's plans (the server never
    // writes them); the page's own copy has them from the table.
    next.installmentList = m_asset.installmentList;
    m_asset = std::move(next);
    // The list has its own `asset`; both copies must be new before `doRefresh` regroups.
    m_list->asset = m_asset;
    return true;
}

QList<Bill> AbsAssetDetailState::loadFromDB() const
{
    const QString userId = CoreHooks::userId ? CoreHooks::userId() : QString();
    DbResult<QList<Bill>> bills = BillDao().listByAsset(userId, m_asset.assetId);
    return bills.ok() ? std::move(bills).value() : QList<Bill>();
}

std::shared_ptr<MonthBillSource> AbsAssetDetailState::monthSource() const
{
    const QString userId = CoreHooks::userId ? CoreHooks::userId() : QString();
    return std::make_shared<AssetMonthBillSource>(userId, m_asset.assetId);
}

void AbsAssetDetailState::doRefresh()
{
    ++m_refreshCount;
    if (m_list->groupsByMonth())
        m_list->refreshByMonth(monthSource());
    else
        m_list->refresh(loadFromDB());
    // Emitted last, because the connected rebuild reads the list's rows directly.
    Q_EMIT changed();
}

} // namespace zv
