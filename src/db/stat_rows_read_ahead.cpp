/*
 * Runs one reading on a thread that the constructor starts and wait() or the destructor joins. The
 * result is written without a lock: the join is what makes it, and whatever the callback filled,
 * ready for the caller to read. sharedFolder() tells beforehand whether a second connection would
 * see the same data.
 */
#include "db/stat_rows_read_ahead.h"

#include "db/bill_stat_dao.h"
#include "db/db_provider.h"
#include "db/sqlite_handle.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace zv {

StatRowsReadAhead::StatRowsReadAhead(const QString& folder, qint64 bookId, int fromMonth, int toMonth,
                                     std::optional<QString> userId, Take take)
{
    // m_result is declared after m_thread, so a thread started in the initializer list could write
    // it before it is built.
    m_thread = std::thread([this, folder, bookId, fromMonth, toMonth, userId = std::move(userId),
                            take = std::move(take)] {
        DBProvider provider(folder, folder);
        provider.makeReader();
        DBProvider::setThreadInstance(&provider);
        m_result = BillStatDao().readMonthRows(bookId, fromMonth, toMonth, userId, take);
        DBProvider::setThreadInstance(nullptr);
    });
}

StatRowsReadAhead::~StatRowsReadAhead()
{
    if (m_thread.joinable())
        m_thread.join();
}

DbResult<void> StatRowsReadAhead::wait()
{
    // A second call finds nothing to join and returns the same result.
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

std::optional<QString> StatRowsReadAhead::sharedFolder()
{
    DBProvider& provider = DBProvider::db();
    if (!provider.unreadableReason().isEmpty())
        return std::nullopt;
    const DbResult<QSqlDatabase> db = provider.database();
    if (!db)
        return std::nullopt;
    // Writes of an open transaction are this connection's alone; and a
    // reader waiting for its lock would wait for the caller, who waits for it.
    sqlite3* handle = SqliteHandle::of(db.value());
    // Autocommit is 0 inside a transaction.
    if (!handle || sqlite3_get_autocommit(handle) == 0)
        return std::nullopt;
    const QFileInfo file(provider.openPath());
    if (file.fileName() != QLatin1String(DBProvider::kFileName))
        return std::nullopt;
    return file.absolutePath();
}

} // namespace zv
