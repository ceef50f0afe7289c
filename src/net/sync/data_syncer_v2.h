#pragma once

#include "net/sync/data_sync_pull_impl.h"
#include "net/sync/data_sync_push_impl.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>

namespace zv {

class AppState;
class HomeState;

/// The one entry point for bill synchronisation. A full synchronisation
/// (`startSync`) pulls and then pushes; `startPush` pushes alone. Both are
/// refused (false) while nobody is signed in or one runs; `startSync` also
/// within 10 seconds (30 in the network peak period) of the same user's
/// last one. Progress goes to `AppState::syncState`; the end is announced
/// with "bill.on_sync_success" [count] (a run that moved bills first has
/// the kept totals of their months brought up to date, `SyncHooks::keepTotals`),
/// and a run that moved bills also
/// makes the home budget card and the weekly card reload (`HomeState`).
/// A push that did nothing on the device but mark bills synchronised
/// announces [count, the marked ids as a QList<qint64>] and reloads no card:
/// no figure changed, only the bills' "not synchronised" mark.
///
/// Every run has a number: a run stopped by `interrupt` or `reset` ends at
/// its next check and never clears the flags of a run started after it.
class DataSyncerV2 final
{
public:
    static DataSyncerV2& instance();
    /// Fills `SyncHooks::interrupt` and `deleteBook` with the process-wide
    /// instance and forgets its cached pull time on "account.change".
    static void installHooks();

    /// A separate synchroniser (tests); the application uses instance().
    explicit DataSyncerV2(AppState* state = nullptr, HomeState* home = nullptr);
    Q_DISABLE_COPY_MOVE(DataSyncerV2)

    QCoro::Task<bool> startSync(bool force = false);
    /// A full synchronisation that must reach the device (records that
    /// arrived on the server, such as a confirmed import): it keeps no gap,
    /// and while a synchronisation or push runs it is held and runs right
    /// after that one ends, since the running pull may already have passed
    /// them. False only while nobody is signed in.
    QCoro::Task<bool> startSyncNow();
    /// A full synchronisation whose pull goes on while `arriving` holds,
    /// for records the server stores a part at a time (a confirmed import,
    /// whose bills become visible chunk by chunk): the device takes each
    /// part while the next is stored. A pull that brought nothing waits
    /// `kArrivingWaitMs` before the next; the pull that starts after
    /// `arriving` turned false is the last, then the push and the kept
    /// totals run once. A `startSyncNow` held before that last pull starts
    /// is served by it (unless it fails). A pull that fails or is stopped
    /// ends the repeating. False, and nothing started, while nobody is
    /// signed in or another run runs.
    QCoro::Task<bool> startSyncWhile(std::function<bool()> arriving);
    static constexpr int kArrivingWaitMs = 100;
    QCoro::Task<bool> startPush();
    bool needAutoRefreshByTime();
    qint64 getLastSyncTimeInSec() { return m_pull.getLastSyncTimeInSec(); }
    void interrupt();
    void reset();
    /// The book was deleted or left: its pull time goes, and its waiting
    /// bills stay out of the push.
    void deleteBook(qint64 bookId)
    {
        m_pull.deleteBook(bookId);
        DataSyncPushImpl::rememberLeftBook(bookId);
    }
    bool checkStatus() const;
    bool isRunning() const { return m_running; }
    void clearPullCache() { m_pull.clearCache(); }

    /// Publishes a state with `syncing` and count 0.
    void refreshSyncStatus(bool syncing);

private:
    AppState& state() const;
    HomeState& home() const;
    void _onSyncStarted();
    void _onSyncFinished(qint64 count, quint64 run, const std::optional<QList<qint64>>& marks = std::nullopt);
    void _recordSyncInterval(const QString& userId);
    QCoro::Task<void> _runSync(bool force, std::function<bool()> arriving = {});
    /// Starts the held synchronisation once nothing runs.
    void _runHeld();
    qint64 _getSyncInterval(const QString& userId) const;

    AppState* m_state;
    HomeState* m_home;
    bool m_running = false;
    bool m_held = false;
    /// Bills the earlier pulls of the running synchronisation took.
    qint64 m_pulledBefore = 0;
    quint64 m_run = 0;
    DataSyncPullImpl m_pull;
    DataSyncPushImpl m_push;
    QHash<QString, qint64> m_lastStartTimes;
};

} // namespace zv
