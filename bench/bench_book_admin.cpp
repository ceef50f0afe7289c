// The local deletes of a book's administration on the shop book: clearing a
// year of it (`BillDao::clearBook` for 2025) and the merge's delete of its
// synchronised bills (`BillDao::clearSyncedBook`). The deleted rows are set
// aside before each run and put back after it, outside the timing, so every
// run deletes the same rows.

#include "bench_book_admin.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/bill_bulk_deletion.h"
#include "db/bill_dao.h"
#include "db/bill_derived_schema.h"
#include "model/bill.h"

#include <QDateTime>

namespace zv::bench {

namespace {

QString userId()
{
    return QString::fromLatin1(BookGenerator::kUserId);
}

qint64 yearStart(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
}

/// The statement `BillDao::clearBook` runs for a book other than -1.
const char* kClearSql = "DELETE FROM user_bill WHERE bookid=? AND time>=? AND time<? ";

/// One delete: its rows, how to set them aside and the timed work.
struct Deletion
{
    const char* keepSql; // selects the rows the delete takes
    QVariantList args;
};

Deletion clear2025()
{
    return {"INSERT INTO bench_kept SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<?",
            {BookGenerator::kShopBook, yearStart(2025), yearStart(2026)}};
}

Deletion mergeDelete()
{
    return {"INSERT INTO bench_kept SELECT * FROM user_bill WHERE bookid=? AND status=?",
            {BookGenerator::kShopBook, Bill::kStatusSynced}};
}

/// Sets the rows aside; the number set aside, -1 on failure.
int setAside(BenchBook* book, const Deletion& deletion)
{
    RawSqlite raw(book->path());
    if (!raw.exec("CREATE TABLE IF NOT EXISTS bench_kept AS SELECT * FROM user_bill WHERE 0") ||
        !raw.exec("DELETE FROM bench_kept") || !raw.exec(deletion.keepSql, deletion.args))
        return -1;
    return int(sqlite3_changes(raw.handle()));
}

/// Puts the set-aside rows back the way the app writes a page of bills: the
/// insert triggers held back by the flag row, the days marked and the remarks
/// indexed with one statement each over all the rows. Row by row through the
/// triggers, the 2.9 million rows of the 3,000,000-bill book's merge took
/// longer than twenty minutes a run.
bool putBack(BenchBook* book)
{
    RawSqlite raw(book->path());
    const QVariantList flag{QString::fromLatin1(BillDerivedSchema::kBulkKey)};
    const bool ok =
        raw.exec("BEGIN IMMEDIATE") &&
        raw.exec("INSERT OR IGNORE INTO bill_derived_meta (key, value) VALUES (?, '')", flag) &&
        raw.exec("INSERT INTO user_bill SELECT * FROM bench_kept") &&
        raw.exec("INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) SELECT CAST(coalesce(bookid, -1) AS INTEGER), "
                 "CAST(coalesce(time, 0) AS INTEGER) / 86400 FROM bench_kept") &&
        raw.exec("INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) SELECT bookid, ptime / 86400 FROM bill_stat_dep "
                 "WHERE sub_id IN (SELECT id FROM bench_kept)") &&
        raw.exec("INSERT INTO bill_remark_fts (rowid, remark) SELECT id, remark FROM bench_kept WHERE length(remark) >= 3") &&
        raw.exec("DELETE FROM bill_derived_meta WHERE key = ?", flag) && raw.exec("DELETE FROM bench_kept") &&
        raw.exec("COMMIT");
    if (!ok)
        raw.exec("ROLLBACK");
    return ok;
}

template <typename Fn>
void run(benchmark::State& state, BenchBook* book, const std::string& family, bool isRaw, const Deletion& deletion,
         Fn&& remove)
{
    book->install();
    double total = 0;
    int deleted = 0;
    for (auto _ : state) {
        const int kept = setAside(book, deletion);
        if (kept <= 0) {
            state.SkipWithError("nothing to delete");
            return;
        }
        const double t = timed([&] { deleted = remove(); });
        const bool restored = putBack(book);
        if (deleted != kept || !restored) {
            state.SkipWithError("the delete did not take the rows it should");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["bills"] = deleted;
    finish(state, family, book->bills(), total, isRaw);
}

int rawDelete(BenchBook* book, const char* sql, const QVariantList& args)
{
    RawSqlite raw(book->path());
    if (!raw.exec(sql, args))
        return -1;
    return int(sqlite3_changes(raw.handle()));
}

void clearRaw(benchmark::State& state, BenchBook* book)
{
    const Deletion d = clear2025();
    run(state, book, "clear_book_2025", true, d, [&] { return rawDelete(book, kClearSql, d.args); });
}

void clearZv(benchmark::State& state, BenchBook* book)
{
    run(state, book, "clear_book_2025", false, clear2025(), [] {
        const DbResult<int> n = BillDao().clearBook(userId(), BookGenerator::kShopBook, yearStart(2025), yearStart(2026));
        return n ? n.value() : -1;
    });
}

void mergeRaw(benchmark::State& state, BenchBook* book)
{
    // The rows the steps take, in one statement.
    const QByteArray sql =
        BillBulkDeletion(BillDao::clearSyncedBookSelection(userId(), BookGenerator::kShopBook))
            .deleteSql(false)
            .toUtf8();
    run(state, book, "merge_delete", true, mergeDelete(), [&] {
        return rawDelete(book, sql.constData(), {BookGenerator::kShopBook, Bill::kStatusSynced});
    });
}

void mergeZv(benchmark::State& state, BenchBook* book)
{
    run(state, book, "merge_delete", false, mergeDelete(), [] {
        const DbResult<int> n = BillDao().clearSyncedBook(userId(), BookGenerator::kShopBook);
        return n ? n.value() : -1;
    });
}

} // namespace

void registerBookAdminBenchmarks(BenchBook* book)
{
    using Run = void (*)(benchmark::State&, BenchBook*);
    const std::pair<const char*, Run> runs[] = {{"clear_book_2025/raw", clearRaw},
                                                {"clear_book_2025/zv", clearZv},
                                                {"merge_delete/raw", mergeRaw},
                                                {"merge_delete/zv", mergeZv}};
    for (const auto& [name, fn] : runs) {
        benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(book->bills())).c_str(), fn, book)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace zv::bench
