#pragma once

#include "db/statement_cache.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

struct sqlite3;

namespace zv {

/// What the last committed transaction of the thread's connection did to
/// the bills, as SQLite told of each row it wrote, with the connection's
/// content stamps just before the transaction wrote and right after its
/// commit. A reader that holds what it read at `before` and finds the
/// connection still at `after` knows that nothing but these rows changed in
/// between; any other write, of this connection or another, moves the stamp
/// and the reader reads again.
struct WriteRecord
{
    /// Rows of more bills than this are not told one by one (`whole` is false).
    static constexpr qsizetype kMaxRows = 64;

    StatementCache::ContentStamp before;
    StatementCache::ContentStamp after;
    /// Bill rows by id, as written: new, changed and removed.
    QList<qint64> inserted;
    QList<qint64> updated;
    QList<qint64> deleted;
    /// False when more bill rows were written than are told, or rows of a
    /// table a bill listing reads beside the bills (the categories).
    bool whole = true;

    /// The last transaction recorded on the thread's connection, if any.
    static std::optional<WriteRecord> last();
    /// Forgets it (tests).
    static void forget();
};

/// Records one outermost transaction on the thread's provider connection
/// (DbTransaction makes one): made right after the transaction began, it
/// listens to SQLite's row changes, takes the stamp before them at the first
/// one (the transaction holds its locks by then), until `committed`
/// publishes the record or the recorder goes without it (a rollback:
/// nothing is published and the last record no longer matches the stamp).
/// Nothing is run on the connection: its locks are taken as before.
class WriteRecorder final
{
public:
    /// Whether `db` has no transaction open: only an outermost one is recorded.
    static bool isOutside(const QSqlDatabase& db);

    explicit WriteRecorder(const QSqlDatabase& db);
    ~WriteRecorder();
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;

    /// Whether the transaction is being recorded.
    bool isRecording() const { return m_handle != nullptr; }
    /// The transaction was committed: publishes its record.
    void committed();

private:
    static void onRowChange(void* self, int op, const char* database, const char* table, long long rowid);
    void stop();

    sqlite3* m_handle = nullptr;
    bool m_began = false;
    WriteRecord m_record;
};

} // namespace zv
