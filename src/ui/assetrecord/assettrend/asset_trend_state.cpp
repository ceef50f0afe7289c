/*
 * Keeps the balance sheets of one chosen year and refreshes them from two sources. refreshFromDB
 * marks the state busy, yields once to the event loop and lets loadFromDB publish the sheets
 * through changed(); with the server check and an expired stamp it then awaits refreshFromAPI,
 * which stores the downloaded months and loads the year again. Overlapping loads share
 * m_loadSequence, so only the newest one ends the loading state, while m_spinners counts the
 * running work.
 */
#include "ui/assetrecord/assettrend/asset_trend_state.h"

#include "core/app_helper.h"
#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/asset_snapshot_dao.h"
#include "model/asset_snapshot.h"
#include "net/api/asset_line_api.h"
#include "net/catcher/start_task.h"
#include "ui/assetrecord/assettrend/asset_trend_data_loader.h"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace zv {

namespace {

QString trendUserId()
{
    // Empty when no hook is installed.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

AssetTrendState::AssetTrendState(std::optional<BalanceSheet> liveSheet, QObject* parent)
    : QObject(parent), m_liveSheet(std::move(liveSheet)), m_year(Clock::instance().now().date().year())
{
}

bool AssetTrendState::showsTips() const
{
    return m_debtWithoutEndDate && !KV::getUserBool(kTipsKey, false);
}

void AssetTrendState::acknowledgeTips()
{
    KV::saveUserBool(kTipsKey, true);
    Q_EMIT changed();
}

qint64 AssetTrendState::refreshInterval()
{
    // 21,600,000 ms are six hours and 7,200,000 ms two, so downloads are spaced wider in the peak
    // period.
    return isNetworkPeakPeriod() ? kPeakRefreshIntervalMs : kRefreshIntervalMs;
}

bool AssetTrendState::setYear(int year)
{
    if (m_loading || year == m_year || year > Clock::instance().now().date().year() || year < 1)
        return false;
    m_year = year;
    // The coroutine runs up to its first suspension within this call, so m_loading is already set
    // on return and a second setYear is refused until the load ends.
    startTask(refreshFromDB(false));
    return true;
}

void AssetTrendState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

void AssetTrendState::startSpinner()
{
    // Only the step from 0 to 1 is reported, so overlapping work gives a single pair of signals.
    if (m_spinners++ == 0)
        Q_EMIT refreshingChanged(true);
}

void AssetTrendState::stopSpinner()
{
    if (m_spinners == 0)
        return;
    if (--m_spinners == 0)
        Q_EMIT refreshingChanged(false);
}

QCoro::Task<void> AssetTrendState::refreshFromDB(bool withServerCheck)
{
    // The object can be destroyed while the coroutine is suspended, so self is checked after each
    // co_await before a member is touched.
    QPointer<AssetTrendState> self(this);
    const quint64 sequence = ++m_loadSequence;
    const int year = m_year;
    setLoading(true);
    startSpinner();
    // Lets the busy state be drawn before the database work.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    // A newer load, or another year chosen meanwhile, makes this one stale.
    if (sequence == m_loadSequence && year == m_year)
        loadFromDB();
    stopSpinner();
    // m_loading stays set during this download, which keeps setYear refused until it is done.
    if (withServerCheck && isExpired(kRefreshStampKey, refreshInterval())) {
        co_await refreshFromAPI();
        if (!self)
            co_return;
    }
    if (sequence == m_loadSequence)
        setLoading(false);
}

void AssetTrendState::loadFromDB()
{
    const DbResult<QList<BalanceSheet>> loaded = AssetTrendDataLoader().load(m_year);
    if (!loaded) {
        qWarning() << "asset trend not loaded:" << loaded.error();
        return;
    }
    QList<BalanceSheet> sheets = loaded.value();
    if (m_liveSheet && m_year == Clock::instance().now().date().year()) {
        BalanceSheet live = *m_liveSheet;
        // The loaded sheets are still oldest first here, so last() is the newest stored one and
        // becomes the live sheet's predecessor.
        if (!sheets.isEmpty())
            live.previous = std::make_shared<const BalanceSheet>(sheets.last());
        sheets << live;
    }
    // Once found, the flag stays set even when a year without such debts is loaded later.
    if (!m_debtWithoutEndDate)
        m_debtWithoutEndDate = AssetTrendDataLoader::hasDebtWithoutEndDate(sheets);
    std::reverse(sheets.begin(), sheets.end());
    m_sheets = std::move(sheets);
    Q_EMIT changed();
}

QCoro::Task<void> AssetTrendState::refreshFromAPI()
{
    QPointer<AssetTrendState> self(this);
    startSpinner();
    const QString userId = trendUserId();
    const APIResult result = co_await AssetLineAPI().list(userId);
    if (!self)
        co_return;
    if (result.ec == 200) {
        // Only the caller's months go into the table, and only the caller's
        // rows are replaced: other users of this device keep theirs.
        QList<AssetSnapshot> mine;
        for (AssetSnapshot s : result.dataAs<QList<AssetSnapshot>>()) {
            if (s.userid.isEmpty())
                s.userid = userId;
            if (s.userid == userId)
                mine << s;
        }
        const DbResult<void> saved = AssetSnapshotDao().replaceForUser(userId, mine);
        if (saved) {
            // Renewed only once the months are stored, so a failed write asks again next time.
            recordExpire(kRefreshStampKey);
            loadFromDB();
        } else {
            qWarning() << "adjusted months not stored:" << saved.error();
        }
    }
    stopSpinner();
}

} // namespace zv
