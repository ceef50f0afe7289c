/*
 * Reads numbered months on a pool of threads for one consumer. A worker claims the next index
 * under m_mutex, reads it unlocked and stores it in m_done, then wakes threads blocked in take()
 * through the condition variable and coroutines in waitFor() through a queued signal. take() moves
 * a month out and advances m_taken, which lets the workers read further.
 */
#include "ui/export/export_read_ahead.h"

#include "db/db_provider.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace zv {

ExportReadAhead::ExportReadAhead(QString databasePath, int first, int end, int workers, int ahead,
                                 ReadMonth read)
    : m_path(std::move(databasePath)), m_end(end), m_ahead(std::max(ahead, 1)),
      m_read(std::move(read)), m_next(first), m_taken(first)
{
    // Three months with six workers give three threads; an empty range still gets one, which ends
    // at once.
    const int count = std::clamp(workers, 1, std::max(1, end - first));
    m_workers.reserve(count);
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back([this] { work(); });
}

ExportReadAhead::~ExportReadAhead()
{
    // Workers may be asleep waiting for the window to move, and without the stop the joins would
    // not return.
    stop();
    for (std::thread& worker : m_workers)
        worker.join();
}

int ExportReadAhead::workersForThisMachine()
{
    // Eight cores give six (seven, clamped), four give three, and one gives one.
    return std::clamp(QThread::idealThreadCount() - 1, 1, 6);
}

bool ExportReadAhead::isReady(int index) const
{
    const std::lock_guard lock(m_mutex);
    return m_done.count(index) > 0;
}

QCoro::Task<void> ExportReadAhead::waitFor(int index)
{
    QTimer wake;
    wake.setSingleShot(true);
    // A month read restarts the wait at zero, so the caller goes on from the
    // timer; the longer wait only guards against a notification missed.
    connect(this, &ExportReadAhead::monthRead, &wake, [&wake] { wake.start(0); });
    while (!isReady(index)) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopped)
                co_return;
        }
        wake.start(kWaitMs);
        co_await wake;
    }
}

DbResult<ExportMonth> ExportReadAhead::take(int index)
{
    std::unique_lock lock(m_mutex);
    // Blocks the calling thread. Take each month once and in order: one already taken, or one
    // beyond the window, would keep this waiting until stop().
    m_changed.wait(lock, [&] { return m_done.count(index) > 0 || m_stopped; });
    const auto found = m_done.find(index);
    if (found == m_done.end())
        return DbError{QStringLiteral("the export was stopped")};
    DbResult<ExportMonth> bills = std::move(found->second);
    m_done.erase(found);
    m_taken = std::max(m_taken, index + 1);
    lock.unlock();
    m_changed.notify_all();
    return bills;
}

void ExportReadAhead::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so that a thread between testing its condition and falling asleep
        // cannot miss it.
        m_stopped = true;
    }
    m_changed.notify_all();
}

void ExportReadAhead::withReader(const QString& databasePath, const std::function<void()>& work)
{
    // Same file, a connection of this thread's own; it tells the user of
    // nothing, since the UI thread's connection does.
    const QString folder = QFileInfo(databasePath).absolutePath();
    DBProvider provider(folder, folder);
    provider.makeReader();
    DBProvider::setThreadInstance(&provider);
    work();
    // Uninstalled before the local provider is destroyed, or the thread would keep a dangling
    // pointer.
    DBProvider::setThreadInstance(nullptr);
}

QCoro::Task<void> ExportReadAhead::runOnWorker(const std::function<void()>& work)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    QTimer wake;
    wake.setSingleShot(true);
    QTimer* const waker = &wake;
    std::thread worker([work, done, waker] {
        work();
        done->store(true);
        // Dropped by Qt if the timer is gone by then.
        QMetaObject::invokeMethod(waker, [waker] { waker->start(0); }, Qt::QueuedConnection);
    });
    // The longer wait only guards against a wake-up missed.
    while (!done->load()) {
        wake.start(kWaitMs);
        co_await wake;
    }
    worker.join();
}

void ExportReadAhead::work()
{
    withReader(m_path, [this] { readMonths(); });
}

void ExportReadAhead::readMonths()
{
    BillListAssembler::Categories categories;
    for (;;) {
        int index = 0;
        {
            std::unique_lock lock(m_mutex);
            // With nothing taken from 0 on and a window of 3, months 0, 1 and 2 are claimed; month
            // 3 waits until take(0) raises m_taken to 1.
            m_changed.wait(lock, [&] { return m_stopped || m_next >= m_end || m_next < m_taken + m_ahead; });
            if (m_stopped || m_next >= m_end)
                break;
            index = m_next++;
        }
        // Read without the lock, so workers run side by side; the categories belong to this worker
        // alone.
        DbResult<ExportMonth> bills = m_read(index, categories);
        {
            const std::lock_guard lock(m_mutex);
            m_done.emplace(index, std::move(bills));
        }
        m_changed.notify_all();
        QMetaObject::invokeMethod(this, [this] { emit monthRead(); }, Qt::QueuedConnection);
    }
}

} // namespace zv
