#include "page_statements.h"

#include "bench_book.h"
#include "bench_timing.h"

#include "db/db_provider.h"
#include "db/sqlite_handle.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace zv::bench {

namespace {

sqlite3* g_handle = nullptr;
QList<QByteArray>* g_list = nullptr;
/// Whether statements are taken now; the list is shared with the workers'
/// connections, whose statements come on their own threads.
bool g_recording = false;
std::mutex g_listMutex;

int onTrace(unsigned int what, void*, void* statement, void* text)
{
    if (what != SQLITE_TRACE_STMT)
        return 0;
    // Statements of triggers come as comments; only the reads are a floor.
    const char* sql = static_cast<const char*>(text);
    if (!sql || qstrncmp(sql, "--", 2) == 0)
        return 0;
    const QByteArray head = QByteArray(sql).trimmed().left(6).toUpper();
    if (head != "SELECT" && !head.startsWith("WITH"))
        return 0;
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (expanded) {
        {
            const std::lock_guard lock(g_listMutex);
            if (g_recording && g_list)
                g_list->append(QByteArray(expanded));
        }
        sqlite3_free(expanded);
    }
    return 0;
}

void setRecording(bool on)
{
    const std::lock_guard lock(g_listMutex);
    g_recording = on;
    if (on && g_list)
        g_list->clear();
}

/// The connection of the provider installed now.
sqlite3* currentHandle()
{
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    return db ? SqliteHandle::of(db.value()) : nullptr;
}

} // namespace

void PageStatements::record(bool on)
{
    if (!g_list)
        return;
    setRecording(on);
    if (on) {
        // The action may have installed the book's provider after the
        // recording began (a floor run first of all): its connection is traced.
        if (sqlite3* const handle = currentHandle(); handle && handle != g_handle) {
            if (g_handle)
                sqlite3_trace_v2(g_handle, 0, nullptr, nullptr);
            g_handle = handle;
        }
        if (g_handle)
            sqlite3_trace_v2(g_handle, SQLITE_TRACE_STMT, onTrace, nullptr);
    } else if (g_handle) {
        sqlite3_trace_v2(g_handle, 0, nullptr, nullptr);
    }
}

const QList<QByteArray>& PageStatements::of(const std::string& family, const BenchBook* book,
                                            const std::function<void()>& action)
{
    static std::map<std::pair<std::string, qint64>, QList<QByteArray>> recorded;
    const std::pair<std::string, qint64> key{family, book->bills()};
    const auto found = recorded.find(key);
    if (found != recorded.end())
        return found->second;
    QList<QByteArray>& list = recorded[key];
    sqlite3* const handle = currentHandle();
    if (!handle)
        return list;
    g_handle = handle;
    {
        const std::lock_guard lock(g_listMutex);
        g_list = &list;
    }
    setRecording(true);
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, onTrace, nullptr);
    // A page that reads on workers' connections too: theirs are traced as
    // they open, into the same list, so the floor replays every read.
    DBProvider::setOpenObserver([](const QSqlDatabase& db) {
        if (sqlite3* const opened = SqliteHandle::of(db))
            sqlite3_trace_v2(opened, SQLITE_TRACE_STMT, onTrace, nullptr);
    });
    action();
    DBProvider::setOpenObserver({});
    sqlite3_trace_v2(g_handle, 0, nullptr, nullptr);
    setRecording(false);
    g_handle = nullptr;
    {
        const std::lock_guard lock(g_listMutex);
        g_list = nullptr;
    }
    // ZV_BENCH_STATEMENTS=1 shows what a floor runs.
    if (qEnvironmentVariableIntValue("ZV_BENCH_STATEMENTS") == 1) {
        for (const QByteArray& sql : list)
            std::fprintf(stderr, "%s: %s\n", family.c_str(), sql.left(300).constData());
    }
    return list;
}

int PageStatements::replay(const RawSqlite& raw, const QList<QByteArray>& statements)
{
    if (statements.isEmpty())
        return -1;
    int rows = 0;
    for (const QByteArray& sql : statements) {
        const int read = raw.readAll(sql.constData(), {});
        if (read < 0)
            return -1;
        rows += read;
    }
    return rows;
}

void replayFloor(benchmark::State& state, BenchBook* book, const char* family, const QList<QByteArray>& statements)
{
    if (statements.isEmpty()) {
        state.SkipWithError("the page's statements were not recorded");
        return;
    }
    RawSqlite raw(book->path());
    loop(
        state, book, family, true, [&] { return PageStatements::replay(raw, statements); }, "rows");
    state.counters["statements"] = double(statements.size());
}

} // namespace zv::bench
