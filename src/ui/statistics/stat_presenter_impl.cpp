/*
 * Loads statistics in slices on the event loop. A refresh prepares a run and queues a turn; the
 * first turn plans, later ones step, and each queues the next until the run is at its end. The
 * sequence number ties a queued turn to its load, and every way a load can finish passes through
 * end().
 */
#include "ui/statistics/stat_presenter_impl.h"

#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "net/catcher/error_catcher.h"
#include "ui/statistics/local_stat_run.h"

#include <QElapsedTimer>

namespace zv {

StatPresenterImpl::StatPresenterImpl(StatView* view, QObject* parent) : QObject(parent), StatPresenter(view)
{
    m_busyTimer.setSingleShot(true);
    m_busyTimer.setInterval(kBusyDelayMs);
    connect(&m_busyTimer, &QTimer::timeout, this, [this] {
        m_busy = true;
        Q_EMIT busyChanged(true);
    });
}

// Defined here because the header only declares LocalStatRun, and unique_ptr needs the full type
// to delete it.
StatPresenterImpl::~StatPresenterImpl() = default;

void StatPresenterImpl::refresh(const DateFilter& date, const BookFilter& books, const BookMemberFilter* members)
{
    const int sequence = ++m_sequence;
    m_run.reset();
    m_planned = false;
    m_byMonth = false;
    m_pendingEmpty = books.books().isEmpty();
    if (!m_pendingEmpty) {
        m_run = std::make_unique<LocalStatRun>(date, books, members);
        m_byMonth = LocalStatRun::readsByMonth(date);
    }
    // A refresh during a load does not restart the delay, so quick repeats cannot keep postponing
    // the busy signal.
    if (!m_busyTimer.isActive() && !m_busy)
        m_busyTimer.start();
    scheduleNext(sequence);
}

void StatPresenterImpl::cancel()
{
    if (!isLoading())
        return;
    // A later tick of the dropped load finds a newer number and stops.
    ++m_sequence;
    end();
}

void StatPresenterImpl::scheduleNext(int sequence)
{
    // With this as context, a queued turn is dropped when the presenter is destroyed.
    QTimer::singleShot(0, this, [this, sequence] { advance(sequence); });
}

void StatPresenterImpl::advance(int sequence)
{
    if (sequence != m_sequence)
        return;
    if (m_pendingEmpty) {
        // No ledger chosen: empty statistics, as the engine gives them.
        end();
        if (view())
            view()->onGetData(TimeRangeStatistics());
        return;
    }
    if (!m_run)
        return;
    if (!m_planned) {
        if (const DbResult<void> planned = m_run->plan(); !planned)
            return fail(planned.error());
        m_planned = true;
        if (m_byMonth)
            Q_EMIT progressChanged(0, m_run->stepCount());
    } else if (!m_run->atEnd()) {
        QElapsedTimer turn;
        turn.start();
        // At least one step runs per turn, however long it takes. With steps of 3 ms, the clock
        // reads 3, 6, then 9, so the third ends the turn.
        do {
            if (const DbResult<void> done = m_run->step(); !done)
                return fail(done.error());
        } while (!m_run->atEnd() && turn.elapsed() < kTurnBudgetMs);
        if (m_byMonth)
            Q_EMIT progressChanged(m_run->stepsDone(), m_run->stepCount());
    }
    if (!m_run->atEnd()) {
        scheduleNext(sequence);
        return;
    }
    DbResult<TimeRangeStatistics> result = m_run->finish();
    if (!result)
        return fail(result.error());
    // The state is cleared before delivery, so a refresh started from onGetData is not wiped by
    // this load's clean-up.
    end();
    if (view())
        view()->onGetData(std::move(result).value());
}

void StatPresenterImpl::end()
{
    m_run.reset();
    m_planned = false;
    m_byMonth = false;
    m_pendingEmpty = false;
    m_busyTimer.stop();
    if (m_busy) {
        m_busy = false;
        Q_EMIT busyChanged(false);
    }
    Q_EMIT finished();
}

void StatPresenterImpl::fail(const QString& error)
{
    end();
    const QString text = QStringLiteral("statistics not loaded: ") + error;
    ErrorCatcher::instance().reportError(text, ErrorCatcher::captureStack());
    Q_EMIT failed(text);
}

} // namespace zv
