/*
 * Moves database reading off the thread that owns the object: one worker loops over the months of
 * the current job and queues each result as a step. The job, the queue and the stop flag share one
 * mutex. A new job takes effect when the worker sees an id other than the one it is reading, and a
 * month finished for a replaced search is dropped. The owner waits for a step, then takes the
 * queue by id.
 */
#include "ui/search/search_reader.h"

#include "db/bill_search_reader.h"
#include "db/db_provider.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace zv {

SearchReader::SearchReader(QString databasePath, QObject* parent)
    : QObject(parent), m_folder(QFileInfo(databasePath).absolutePath())
{
}

SearchReader::~SearchReader()
{
    {
        // Set under the mutex, so the worker cannot test its wait condition, miss the flag and
        // then sleep through the notification.
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void SearchReader::start(quint64 id, QList<BillDao::Conditions> arms, bool newestFirst, QString convertCurrency,
                         int quickRows)
{
    {
        const std::lock_guard lock(m_mutex);
        // Job and queue change under one lock, so steps of the old search cannot be taken under
        // the new id.
        m_job = Job{id, std::move(arms), newestFirst, std::move(convertCurrency), quickRows};
        m_steps.clear();
    }
    if (!m_worker.joinable())
        m_worker = std::thread([this] { work(); });
    m_changed.notify_all();
}

std::vector<SearchReader::Step> SearchReader::take(quint64 id)
{
    const std::lock_guard lock(m_mutex);
    if (id != m_job.id)
        return {};
    std::vector<Step> out;
    out.swap(m_steps);
    return out;
}

bool SearchReader::hasSteps() const
{
    const std::lock_guard lock(m_mutex);
    return !m_steps.empty() || m_stopped;
}

QCoro::Task<void> SearchReader::waitForMonths()
{
    QTimer wake;
    wake.setSingleShot(true);
    // A month read restarts the wait at zero; the longer wait only guards
    // against a notification missed.
    connect(this, &SearchReader::monthsRead, &wake, [&wake] { wake.start(0); });
    // The page may close, and the reader with it, while the wait runs.
    QPointer<SearchReader> self(this);
    while (!hasSteps()) {
        wake.start(kWaitMs);
        co_await wake;
        if (!self)
            co_return;
    }
}

void SearchReader::work()
{
    // Same file, a connection of this thread's own; it tells the user of
    // nothing, since the UI thread's connection does.
    DBProvider provider(m_folder, m_folder);
    provider.makeReader();
    DBProvider::setThreadInstance(&provider);
    std::unique_ptr<BillSearchReader> reader;
    quint64 reading = 0;
    bool finished = true;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Sleeps only when the current search is finished and no other came in; during a
            // search the condition already holds and the next month is read at once. Ids must not
            // be 0, the value that stands for no search here.
            m_changed.wait(lock, [&] { return m_stopped || m_job.id != reading || !finished; });
            if (m_stopped)
                break;
            if (m_job.id != reading) {
                reading = m_job.id;
                reader = std::make_unique<BillSearchReader>(m_job.arms, m_job.newestFirst, m_job.currency);
                reader->setQuickRows(m_job.quickRows);
                finished = false;
            }
        }
        Step step;
        DbResult<BillSearchReader::Read> read = reader->readNext();
        if (!read) {
            step.error = read.error();
            step.done = true;
        } else {
            step.part = std::move(read.value().part);
            step.totals = std::move(read.value().totals);
            step.done = reader->isComplete();
        }
        finished = step.done;
        {
            const std::lock_guard lock(m_mutex);
            if (m_job.id != reading)
                continue;
            m_steps.push_back(std::move(step));
        }
        // Queued, so the signal is emitted on the object's thread, not on the worker.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT monthsRead(); }, Qt::QueuedConnection);
    }
    reader.reset();
    DBProvider::setThreadInstance(nullptr);
}

} // namespace zv
