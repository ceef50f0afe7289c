#include "db/write_record.h"

#include "db/db_provider.h"
#include "db/sqlite_handle.h"

#include <sqlite3.h>

#include <cstring>

namespace zv {

namespace {

std::optional<WriteRecord>& lastRecord()
{
    // Per thread, like the connection it records.
    thread_local std::optional<WriteRecord> record;
    return record;
}

} // namespace

std::optional<WriteRecord> WriteRecord::last()
{
    return lastRecord();
}

void WriteRecord::forget()
{
    lastRecord().reset();
}

bool WriteRecorder::isOutside(const QSqlDatabase& db)
{
    sqlite3* const handle = SqliteHandle::of(db);
    return handle && sqlite3_get_autocommit(handle) != 0;
}

WriteRecorder::WriteRecorder(const QSqlDatabase& db)
{
    // A new transaction ends what the last record said, whatever comes of it.
    lastRecord().reset();
    sqlite3* const handle = DBProvider::db().statements().directHandle();
    if (!handle || handle != SqliteHandle::of(db))
        return;
    m_handle = handle;
    sqlite3_update_hook(m_handle, &WriteRecorder::onRowChange, this);
}

WriteRecorder::~WriteRecorder()
{
    stop();
}

void WriteRecorder::stop()
{
    if (m_handle)
        sqlite3_update_hook(m_handle, nullptr, nullptr);
    m_handle = nullptr;
}

void WriteRecorder::committed()
{
    if (!m_handle)
        return;
    stop();
    // A transaction that wrote no row of a table with row ids says nothing.
    if (!m_began)
        return;
    const std::optional<StatementCache::ContentStamp> after = DBProvider::db().statements().contentStamp();
    if (after) {
        m_record.after = *after;
        lastRecord() = std::move(m_record);
    }
}

void WriteRecorder::onRowChange(void* self, int op, const char* database, const char* table, long long rowid)
{
    auto* recorder = static_cast<WriteRecorder*>(self);
    WriteRecord& record = recorder->m_record;
    if (!recorder->m_began) {
        // The first row written: the transaction holds its locks, so the
        // stamp takes in what other connections committed before it, and
        // this statement's changes are not counted yet. Only reading the
        // connection's counters here, nothing is run on it.
        recorder->m_began = true;
        const std::optional<StatementCache::ContentStamp> before =
            DBProvider::db().statements().contentStampWithin();
        if (before)
            record.before = *before;
        else
            record.whole = false;
    }
    if (!record.whole || std::strcmp(database, "main") != 0)
        return;
    if (std::strcmp(table, "category") == 0) {
        record.whole = false;
        return;
    }
    if (std::strcmp(table, "user_bill") != 0)
        return;
    if (record.inserted.size() + record.updated.size() + record.deleted.size() >= WriteRecord::kMaxRows) {
        record.whole = false;
        return;
    }
    switch (op) {
    case SQLITE_INSERT:
        record.inserted << rowid;
        break;
    case SQLITE_UPDATE:
        record.updated << rowid;
        break;
    default:
        record.deleted << rowid;
        break;
    }
}

} // namespace zv
