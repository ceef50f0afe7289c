/*
 * Keeps the asset list and what is derived from it, the grouped statistics and the month's balance
 * sheet, in step. Events, switch changes and a long absence lead to doRefresh, which reads the
 * local table, the server or both. Each source ends in updateList, which refills the statistics,
 * remakes the sheet and may start convert for fresh rates; changed() then tells the view. Because
 * waits can overlap or outlive the object, doRefresh and convert check a guarded pointer and a
 * counter when they continue.
 */
#include "ui/asset/list/asset_list_state.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/api/asset_api.h"
#include "net/catcher/start_task.h"
#include "net/currency_rate_loader.h"

#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

QString currentUserId()
{
    // An unset hook counts as signed out, the same as an empty id.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

// A failed read gives an empty list, so callers cannot tell it from a user without assets.
QList<Asset> listLocal(int status, bool withDebtLoan)
{
    AssetListOptions options;
    options.withDebtLoan = withDebtLoan;
    const DbResult<QList<Asset>> rows = AssetDao().listAllAssets(currentUserId(), status, options);
    return rows.ok() ? rows.value() : QList<Asset>();
}

// The id is taken by value so that the coroutine owns it across the wait; the caller's temporary
// is gone by then.
QCoro::Task<void> postVisible(QString uid, qint64 assetId)
{
    co_await AssetAPI().visible(uid, assetId);
}

} // namespace

AssetListState::AssetListState(QObject* parent) : QObject(parent)
{
    HomeState& home = HomeState::instance();
    // Watched, so a change made while the list is open holds until it closes.
    m_balanceSheetOn = home.watchBalanceSheetSwitch(this);
    connect(&home, &HomeState::balanceSheetSwitchChanged, this, [this](bool on) {
        m_balanceSheetOn = on;
        Q_EMIT changed();
    });
    // The totals are converted or not by the switch: group again.
    connect(&home, &HomeState::multiCurrencyChanged, this, [this] { startTask(doRefresh(false)); });
    EventBus& bus = EventBus::eventBus();
    const auto local = [this](const QVariant&) { startTask(doRefresh(false)); };
    const auto server = [this](const QVariant&) { startTask(doRefresh(true)); };
    // The listeners hold a bare this; passing the state as owner lets the destructor remove them
    // all with one removeOwner call.
    bus.addListener(QStringLiteral("asset.submit"), local, this);
    bus.addListener(QStringLiteral("asset.refresh_local"), local, this);
    bus.addListener(QStringLiteral("asset.refresh_force"), server, this);
    bus.addListener(QStringLiteral("install_refresh_loc"), server, this);
    bus.addListener(
        QStringLiteral("account.change"),
        [this](const QVariant&) {
            // Read again before the refresh, so the next changed() already carries the new
            // account's switch.
            HomeState::instance().reloadBalanceSheetSwitch();
            m_balanceSheetOn = HomeState::instance().balanceSheetSwitch();
            startTask(doRefresh(true));
        },
        this);
    updateList({}, {});
}

AssetListState::~AssetListState()
{
    HomeState::instance().unwatchSwitches(this);
    EventBus::eventBus().removeOwner(this);
}

QCoro::Task<void> AssetListState::doRefresh(bool force)
{
    const QString userId = currentUserId();
    if (userId.isEmpty()) {
        updateList({}, {});
        Q_EMIT changed();
        co_return;
    }
    beginRefresh();
    // A forced refresh shows stored rows first only while the list is empty; a filled list stays
    // until the reply.
    if (!force || m_stat.assetList().isEmpty())
        refreshLocal();
    if (!force) {
        endRefresh();
        co_return;
    }
    // Numbers follow the order of sending. If request 2 is shown first, a late reply 1 is dropped
    // since 1 < 2; if 2 fails, m_shownRequest is unchanged and reply 1 still counts.
    const quint64 request = ++m_nextRequest;
    QPointer<AssetListState> self(this);
    auto listed = AssetAPI().list(userId, Asset::kStatusNormal, AssetAPI::Failures::Quiet);
    const APIResult result = co_await std::move(listed);
    if (!self)
        co_return;
    // Ended before the reply is judged, so a failed or dropped reply also stops the spinner. The
    // user is compared too, as the account may change during the wait.
    endRefresh();
    // A newer request has been shown already: this reply is older news.
    if (!result.isSuccess() || request < m_shownRequest || currentUserId() != userId)
        co_return;
    m_shownRequest = request;
    QList<Asset> list = result.dataAs<QList<Asset>>();
    // Shown as stored: accounts with bills still waiting for the push keep the device's figures.
    const DbResult<QList<Asset>> saved = AssetDao().savePreviewList(userId, list, Asset::kStatusNormal);
    if (saved.ok())
        list = saved.value();
    else
        qWarning() << "asset list not stored:" << saved.error();
    // Hidden cards still count in the limits they share with shown ones.
    list << listLocal(Asset::kStatusHidden, false);
    updateList(list, CurrencyRateLoader::loadCurrencyMap(list));
    Q_EMIT changed();
}

void AssetListState::refreshLocal()
{
    const QList<Asset> list = listLocal(-1, true);
    updateList(list, CurrencyRateLoader::loadCurrencyMap(list));
    Q_EMIT changed();
}

void AssetListState::updateList(const QList<Asset>& list, const CurrencyConvertor::PriceMap& prices)
{
    // Marks the fill, so that a convert() begun for an earlier list can tell it was overtaken.
    ++m_listVersion;
    m_list = list;
    m_stat.setAssetList(list, Asset::kStatusNormal, true, true, prices);
    makeSheet();
    if (m_stat.needConvertCurrency() || prices.size() > 1)
        startTask(convert(prices, m_listVersion));
}

void AssetListState::makeSheet()
{
    m_sheet = BalanceSheet::newSheetFromAssetStat(m_stat, DateFilter::newMonthFilter());
}

QCoro::Task<void> AssetListState::convert(CurrencyConvertor::PriceMap prices, quint64 listVersion)
{
    QPointer<AssetListState> self(this);
    const std::optional<CurrencyConvertor::PriceMap> fresh =
        co_await CurrencyRateLoader::startConvert(prices);
    if (!self || !fresh)
        co_return;
    // If version 5 started the fetch and the list is now at 6, the fetched map may lack a currency
    // that the new list holds.
    if (listVersion == m_listVersion) {
        m_stat.setPriceMap(*fresh);
    } else {
        // The list moved on while the rates were fetched; they are stored
        // now, so the list shown takes them from the table.
        m_stat.setPriceMap(CurrencyRateLoader::loadCurrencyMap(m_list));
    }
    makeSheet();
    Q_EMIT changed();
}

void AssetListState::toggleGroup(int headerIndex)
{
    m_stat.toggleGroupVisible(headerIndex, true);
    Q_EMIT changed();
}

void AssetListState::onResume(qint64 awayMs)
{
    if (awayMs > kResumeRefreshMs)
        startTask(doRefresh(true));
}

bool AssetListState::hideAsset(Asset asset)
{
    asset.toggleVisible();
    // Written before the event is sent, because the listeners answer it by reading the local
    // table.
    const DbResult<bool> written = AssetDao().insertOrReplace(asset);
    if (!written.ok()) {
        qWarning() << "asset not hidden:" << written.error();
        return false;
    }
    EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_local"));
    startTask(postVisible(currentUserId(), asset.assetId));
    return true;
}

void AssetListState::beginRefresh()
{
    // Only the outer edges are signalled: with two overlapping refreshes the count goes 1, 2, 1, 0
    // and the signal fires at the first 1 and at 0.
    if (m_running++ == 0)
        Q_EMIT refreshingChanged(true);
}

void AssetListState::endRefresh()
{
    if (m_running > 0 && --m_running == 0)
        Q_EMIT refreshingChanged(false);
}

} // namespace zv
