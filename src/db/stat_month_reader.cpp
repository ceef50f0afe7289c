/*
 * Serves one request at a time on a worker thread: ask() leaves it in m_ask, work() takes it,
 * reads with the mutex released and puts the outcome in m_result, which take() waits for and
 * empties. The mutex guards both slots, m_readMs and m_stopped, and one condition variable wakes
 * both sides. A take() with no ask() before it would wait for ever.
 */
#include "db/stat_month_reader.h"

#include "db/db_provider.h"
#include "db/db_transaction.h"

#include <QElapsedTimer>

namespace zv {

StatMonthReader::StatMonthReader(QString folder) : m_folder(std::move(folder))
{
    // Started in the body, when the mutex, the slots and the folder that work() uses are built.
    m_thread = std::thread([this] { work(); });
}

StatMonthReader::~StatMonthReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void StatMonthReader::ask(qint64 bookId, int firstMonth, int lastMonth, const QString& currency)
{
    {
        const std::lock_guard lock(m_mutex);
        m_result.reset();
        m_ask = Ask{bookId, firstMonth, lastMonth, currency};
    }
    m_changed.notify_all();
}

DbResult<BillStatDao::FoldedMonths> StatMonthReader::take(qint64* readMs)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_result.has_value(); });
    if (readMs)
        *readMs = m_readMs;
    DbResult<BillStatDao::FoldedMonths> result = std::move(*m_result);
    // A moved-from optional still holds a value: without the reset ready() would stay true after
    // the result was taken.
    m_result.reset();
    return result;
}

bool StatMonthReader::ready()
{
    const std::lock_guard lock(m_mutex);
    return m_result.has_value();
}

void StatMonthReader::work()
{
    // Made on this thread, because a QtSql connection may be used only by the thread that opened
    // it.
    DBProvider provider(m_folder, m_folder);
    provider.makeReader();
    DBProvider::setThreadInstance(&provider);
    for (;;) {
        Ask ask;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopped || m_ask.has_value(); });
            // Stopping comes before a waiting request, which is then dropped unread.
            if (m_stopped)
                break;
            ask = std::move(*m_ask);
            m_ask.reset();
        }
        QElapsedTimer clock;
        clock.start();
        std::optional<DbResult<BillStatDao::FoldedMonths>> read;
        const DbResult<QSqlDatabase> connected = provider.database();
        if (!connected) {
            read.emplace(DbError{connected.error()});
        } else {
            // One read transaction for the whole reading: its statements
            // see the same bills and take the reading lock once.
            DbTransaction tx(connected.value());
            if (const DbResult<void> begun = tx.begun(); !begun)
                read.emplace(DbError{begun.error()});
            else
                read.emplace(
                    BillStatDao().foldMonths(ask.bookId, ask.firstMonth, ask.lastMonth, ask.currency));
            // Released before the result is handed over: the asker's commit
            // needs every reading lock gone.
            tx.rollback();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_result = std::move(read);
            m_readMs = clock.elapsed();
        }
        m_changed.notify_all();
    }
    // Unset while the provider still exists, as it is destroyed when this function returns.
    DBProvider::setThreadInstance(nullptr);
}

} // namespace zv
