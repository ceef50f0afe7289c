/*
 * Runs bill pulls and pushes one run at a time and publishes their progress and end. The full
 * synchronisations meet in _runSync, which pulls, then pushes; startPush puts the same start and
 * finish steps around a push alone. A run can be interrupted while it waits in a co_await, so it
 * compares its number with m_run before it changes the running flag or the pull count.
 */
#include "net/sync/data_syncer_v2.h"

#include "core/app_helper.h"
#include "core/app_state.h"
#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "model/home/home_state.h"
#include "net/catcher/start_task.h"
#include "net/sync_hooks.h"

#include <QCoroTimer>
#include <QVariantList>

#include <chrono>
#include <utility>

namespace zv {

namespace {

QString currentUser()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

DataSyncerV2& DataSyncerV2::instance()
{
    static DataSyncerV2 syncer;
    return syncer;
}

void DataSyncerV2::installHooks()
{
    SyncHooks::interrupt = [] { instance().interrupt(); };
    SyncHooks::deleteBook = [](qint64 bookId) { instance().deleteBook(bookId); };
    EventBus::eventBus().addListener(QStringLiteral("account.change"),
                                     [](const QVariant&) { instance().clearPullCache(); });
}

DataSyncerV2::DataSyncerV2(AppState* state, HomeState* home) : m_state(state), m_home(home)
{
    // Adds what earlier pulls of the same run took, so the published figure carries on over
    // repeated pulls: 120 before and 30 now give 150.
    m_pull.onProgress = [this](qint64 count) {
        this->state().setSyncState(SyncState{true, m_pulledBefore + count});
    };
}

AppState& DataSyncerV2::state() const
{
    return m_state ? *m_state : AppState::instance();
}

HomeState& DataSyncerV2::home() const
{
    return m_home ? *m_home : HomeState::instance();
}

bool DataSyncerV2::checkStatus() const
{
    return !currentUser().isEmpty() && !m_running;
}

void DataSyncerV2::refreshSyncStatus(bool syncing)
{
    state().setSyncState(SyncState{syncing, 0});
}

qint64 DataSyncerV2::_getSyncInterval(const QString& userId) const
{
    return m_lastStartTimes.value(userId, 0);
}

void DataSyncerV2::_recordSyncInterval(const QString& userId)
{
    m_lastStartTimes.insert(userId, Clock::instance().nowSec());
}

void DataSyncerV2::_onSyncStarted()
{
    m_running = true;
    refreshSyncStatus(true);
}

// An interrupted run still announces its count. With count 3 and three marked ids the event
// carries [3, ids] and no card reloads; with count 3 and no marks it carries [3] and both cards
// reload.
void DataSyncerV2::_onSyncFinished(qint64 count, quint64 run, const std::optional<QList<qint64>>& marks)
{
    // A run that was interrupted does not touch the state of a newer run.
    if (m_run == run) {
        m_running = false;
        refreshSyncStatus(false);
    }
    // Bills that only became synchronised change no figure: the views that
    // show the mark take it in place instead of reading their bills again.
    const bool marksOnly = count > 0 && marks && !marks->isEmpty();
    QVariantList args{count};
    if (marksOnly)
        args << QVariant::fromValue(*marks);
    EventBus::eventBus().sendEvent(QStringLiteral("bill.on_sync_success"), args);
    if (count > 0 && !marksOnly) {
        home().bumpHomeBudgetRefresh();
        home().refreshWeekly();
    }
}

QCoro::Task<bool> DataSyncerV2::startSync(bool force)
{
    if (!checkStatus())
        co_return false;
    const QString userId = currentUser();
    const qint64 now = Clock::instance().nowSec();
    const qint64 gap = isNetworkPeakPeriod() ? 30 : 10;
    // _runSync records the time at its start and again at its end, so after a finished run the gap
    // counts from the end: with a gap of 10 and an end at 1000, a call at 1009 is refused and one
    // at 1010 runs.
    if (now - _getSyncInterval(userId) < gap)
        co_return false;
    co_await _runSync(force);
    co_return true;
}

QCoro::Task<bool> DataSyncerV2::startSyncNow()
{
    if (currentUser().isEmpty())
        co_return false;
    if (m_running) {
        // Several calls during one run set the same flag and lead to one later synchronisation;
        // the caller gets true without waiting for it.
        m_held = true;
        co_return true;
    }
    co_await _runSync(false);
    co_return true;
}

QCoro::Task<bool> DataSyncerV2::startSyncWhile(std::function<bool()> arriving)
{
    if (!checkStatus())
        co_return false;
    co_await _runSync(false, std::move(arriving));
    co_return true;
}

QCoro::Task<void> DataSyncerV2::_runSync(bool force, std::function<bool()> arriving)
{
    _recordSyncInterval(currentUser());
    const quint64 run = ++m_run;
    _onSyncStarted();
    m_pulledBefore = 0;
    qint64 pulledCount = 0;
    for (;;) {
        // Asked before the pull starts: records stored while a pull runs may come too late for it,
        // so one more pull must follow. Without `arriving` the first pull is the last.
        const bool last = !arriving || !arriving();
        // A synchronisation asked for meanwhile is served by the last pull,
        // which starts after it was asked for, unless that pull fails.
        const bool served = arriving && last && std::exchange(m_held, false);
        const PullResult pulled = co_await m_pull.start(force);
        pulledCount += pulled.count;
        if (served && !pulled.complete)
            m_held = true;
        if (last || !pulled.complete || m_run != run)
            break;
        // Raised only after the run check, because a newer run may already be using this member
        // for its own progress.
        m_pulledBefore = pulledCount;
        if (pulled.count == 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(kArrivingWaitMs));
        if (m_run != run)
            break;
    }
    if (m_run == run)
        m_pulledBefore = 0;
    qint64 pushed = 0;
    // A pull that failed still leads to the push; an interruption skips it.
    if (m_run == run)
        pushed = co_await m_push.start();
    if (pulledCount + pushed > 0 && SyncHooks::keepTotals)
        co_await SyncHooks::keepTotals();
    _onSyncFinished(pulledCount + pushed, run);
    _recordSyncInterval(currentUser());
    _runHeld();
}

void DataSyncerV2::_runHeld()
{
    // When a newer run has already started, the flag stays set and is looked at again when that
    // run ends.
    if (!m_held || m_running)
        return;
    m_held = false;
    startTask(startSyncNow());
}

// Records no start time, so a push does not delay the next startSync.
QCoro::Task<bool> DataSyncerV2::startPush()
{
    if (!checkStatus())
        co_return false;
    const quint64 run = ++m_run;
    _onSyncStarted();
    const qint64 pushed = co_await m_push.start();
    _onSyncFinished(pushed, run, m_push.lastMarks());
    _runHeld();
    co_return true;
}

bool DataSyncerV2::needAutoRefreshByTime()
{
    // Six hours in the peak period, otherwise one hour; an age of exactly the limit does not yet
    // count.
    const qint64 limit = isNetworkPeakPeriod() ? 21600 : 3600;
    return Clock::instance().nowSec() - getLastSyncTimeInSec() > limit;
}

void DataSyncerV2::interrupt()
{
    if (m_running) {
        m_pull.stop();
        m_push.stop();
        // Cleared at once, so a new run can start while the stopped one is still unwinding; the
        // raised number then keeps the old run from clearing the new run's flag.
        m_running = false;
        m_pulledBefore = 0;
        ++m_run;
        refreshSyncStatus(false);
    } else {
        m_pull.stop();
    }
}

void DataSyncerV2::reset()
{
    interrupt();
    m_lastStartTimes.remove(currentUser());
    m_pull.reset();
}

} // namespace zv
