#pragma once

#include "db/bill_stat_dao.h"
#include "db/db_result.h"

#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace zv {

/// Reads and folds months of a book (BillStatDao::foldMonths) on a thread of
/// its own, over a reading connection to the database file in the given
/// folder, so that the count from scratch cuts the next words of the word
/// index on its writing connection meanwhile.
///
/// Each reading is one read transaction, ended before its result is handed
/// over. The asker holds the write lock from before it asks until after it
/// wrote the result, so no other connection's write comes between the
/// reading and the writing of the rows.
class StatMonthReader final
{
public:
    explicit StatMonthReader(QString folder);
    /// Waits for a reading under way and stops the thread.
    ~StatMonthReader();
    StatMonthReader(const StatMonthReader&) = delete;
    StatMonthReader& operator=(const StatMonthReader&) = delete;

    /// Begins reading the months from firstMonth to lastMonth (both
    /// included); the previous result must have been taken.
    void ask(qint64 bookId, int firstMonth, int lastMonth, const QString& currency);
    /// Waits for the reading asked for last; `readMs` receives how long the
    /// reading itself took.
    DbResult<BillStatDao::FoldedMonths> take(qint64* readMs = nullptr);
    /// Whether the reading asked for last is over, without waiting.
    bool ready();

private:
    struct Ask
    {
        qint64 bookId = 0;
        int firstMonth = 0;
        int lastMonth = 0;
        QString currency;
    };

    void work();

    QString m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Ask> m_ask;
    std::optional<DbResult<BillStatDao::FoldedMonths>> m_result;
    qint64 m_readMs = 0;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace zv
