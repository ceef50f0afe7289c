// Benchmarks of the local database on a large generated book. Each project
// benchmark runs right after the same SQL through the raw sqlite3 C API on
// the same file and reports its time as a multiple of that floor (vs_raw).

#include "bench_asset_line.h"
#include "bench_asset_trend.h"
#include "bench_asset_open.h"
#include "bench_assets.h"
#include "bench_baoxiao.h"
#include "bench_bill_list_sheets.h"
#include "bench_book.h"
#include "bench_book_admin.h"
#include "bench_calendar.h"
#include "bench_cycle.h"
#include "bench_stat_page.h"
#include "bench_single_stat.h"
#include "bench_charts.h"
#include "bench_debt_detail.h"
#include "bench_editor.h"
#include "bench_export.h"
#include "bench_home.h"
#include "bench_home_switch.h"
#include "bench_stat_totals.h"
#include "bench_import_service.h"
#include "bench_push.h"
#include "bench_queries.h"
#include "bench_save_repaint.h"
#include "bench_search.h"
#include "bench_service.h"
#include "bench_startup.h"
#include "bench_unsync_list.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"
#include "service_baseline.h"

#include "core/kv.h"
#include "db/bill_dao.h"
#include "db/month_reading.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "model/sync_data_set.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "ui/kit/kit_style.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLockFile>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

using namespace zv;
using namespace zv::bench;

namespace {

// 1. One month's bills of the current book through the month query, and the
// grouped home list built from them. The floor reads the same rows with the
// statement listByMonth runs: the book, the month's time range, not deleted,
// newest first.

constexpr const char* kMonthSql =
    "SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=? AND status!=? "
    "ORDER BY time DESC, packid DESC, id DESC";

DateFilter benchMonth()
{
    return DateFilter::create(2026, 11);
}

QVariantList monthArgs()
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(benchMonth(), std::nullopt);
    return {BookGenerator::kDailyBook, start, end, Bill::kStatusDeleted};
}

DbResult<QList<Bill>> listMonth(const Book& current)
{
    return BillDao().listByMonth(AccountManager::instance().userId(), current, benchMonth());
}

void monthRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    loop(state, book, "month_list", true, [&] { return raw.readAll(kMonthSql, monthArgs()); });
}

void monthZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    if (current.bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    loop(state, book, "month_list", false, [&]() -> qsizetype {
        const DbResult<QList<Bill>> bills = listMonth(current);
        return bills ? bills.value().size() : -1;
    });
}

void homeListZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    if (current.bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    const DateFilter filter = benchMonth();
    // The floor of the grouped list is the same month's rows.
    loop(
        state, book, "month_list", false,
        [&]() -> qsizetype {
            // As the home page loads it (HomePageDataLoader): read straight
            // into shared bills, grouped, and the reading published for the
            // budget card (which lets the previous one go).
            DbResult<MonthReading> read =
                MonthReading::read(AccountManager::instance().userId(), current, filter);
            if (!read)
                return -1;
            HomePageDataList home(filter);
            home.refreshShared(QList(read.value().bills()), filter);
            MonthReading::setLast(std::make_shared<const MonthReading>(std::move(read).value()));
            return home.size();
        },
        "rows");
}

// 5. Opening the database and reading the current book at start-up.

constexpr const char* kFindBookSql =
    "SELECT * FROM user_book2 WHERE bookid = ? AND (userid = ? OR memberid = ?) LIMIT ?";

void openRaw(benchmark::State& state, BenchBook* book)
{
    const QByteArray path = book->path().toUtf8();
    const QString user = QString::fromLatin1(BookGenerator::kUserId);
    double total = 0;
    for (auto _ : state) {
        const double t = timed([&] {
            RawSqlite raw(book->path());
            raw.readAll("PRAGMA user_version", {});
            const int rows = raw.readAll(kFindBookSql, {BookGenerator::kDailyBook, user, user, 1});
            if (rows != 1)
                state.SkipWithError("the current book was not found");
        });
        state.SetIterationTime(t);
        total += t;
    }
    finish(state, "open_current_book", book->bills(), total, true);
}

void openZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    double total = 0;
    for (auto _ : state) {
        const double t = timed([&] {
            DBProvider provider(book->folder(), book->folder());
            DBProvider::setInstance(&provider);
            BookManager::instance().init();
            if (BookManager::instance().getCurrentBookId() != BookGenerator::kDailyBook)
                state.SkipWithError("the current book was not read");
            DBProvider::setInstance(&book->provider());
        });
        state.SetIterationTime(t);
        total += t;
    }
    finish(state, "open_current_book", book->bills(), total, false);
}

// 6. A push round: 200 bills read from the queue and written back as synchronised.

constexpr int kPushLimit = 200;
// The statement of BillDao::listUnSync: the two waiting statuses merged in
// the bill order from the status index.
constexpr const char* kUnsyncSql =
    "SELECT * FROM user_bill WHERE status=? AND (userid=? or userid='' ) AND type!=? UNION ALL "
    "SELECT * FROM user_bill WHERE status=? AND (userid=? or userid='' ) AND type!=? "
    "ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC LIMIT ?";
constexpr const char* kMarkSyncedSql =
    "UPDATE user_bill SET status = ? WHERE id = ? AND status = ? AND updatetime = ?";

/// Puts the pushed bills back in the queue, outside the timed part.
void requeue(const RawSqlite& raw, const QList<qint64>& ids)
{
    raw.execPerKey("UPDATE user_bill SET status = 2 WHERE id = ?", ids);
}

void pushRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    const QString user = QString::fromLatin1(BookGenerator::kUserId);
    double total = 0;
    for (auto _ : state) {
        QList<qint64> ids;
        const double t = timed([&] {
            sqlite3_stmt* select = raw.prepare(kUnsyncSql);
            RawSqlite::bind(select, {Bill::kStatusDeleted, user, Bill::kPack, Bill::kStatusChanged, user,
                                     Bill::kPack, kPushLimit});
            QList<qint64> updatetimes;
            while (sqlite3_step(select) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(select); ++c)
                    (void)sqlite3_column_text(select, c);
                ids << sqlite3_column_int64(select, 0);
                updatetimes << sqlite3_column_int64(select, 9);
            }
            sqlite3_finalize(select);
            raw.exec("BEGIN");
            sqlite3_stmt* update = raw.prepare(kMarkSyncedSql);
            for (int i = 0; i < ids.size(); ++i) {
                RawSqlite::bind(update, {Bill::kStatusSynced, ids[i], Bill::kStatusChanged, updatetimes[i]});
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            sqlite3_finalize(update);
            raw.exec("COMMIT");
        });
        if (ids.size() != kPushLimit)
            state.SkipWithError("the queue holds fewer bills than a push round");
        state.SetIterationTime(t);
        total += t;
        requeue(raw, ids);
    }
    finish(state, "push_round", book->bills(), total, true);
}

void pushZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    RawSqlite raw(book->path());
    const QString user = QString::fromLatin1(BookGenerator::kUserId);
    double total = 0;
    for (auto _ : state) {
        QList<qint64> ids;
        bool ok = true;
        const double t = timed([&] {
            PushedRows rows;
            const DbResult<QList<Bill>> pushed = BillDao().listUnSync(user, kPushLimit, nullptr, &rows);
            if (!pushed) {
                ok = false;
                return;
            }
            for (const Bill& b : pushed.value())
                ids << b.id;
            SyncDataSet reply;
            reply.update_ids = ids;
            ok = BillDao().saveSyncResultV1(reply, rows).ok();
        });
        if (!ok || ids.size() != kPushLimit)
            state.SkipWithError("the push round failed");
        state.SetIterationTime(t);
        total += t;
        requeue(raw, ids);
    }
    finish(state, "push_round", book->bills(), total, false);
}

QList<qint64> sizesFromEnvironment()
{
    QList<qint64> sizes;
    const QByteArray env = qgetenv("ZV_BENCH_SIZES");
    for (const QByteArray& s : (env.isEmpty() ? QByteArray("100000,1000000") : env).split(',')) {
        bool ok = false;
        const qint64 n = s.trimmed().toLongLong(&ok);
        if (ok && n > 0)
            sizes << n;
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    // The same local calendar on every machine, so months and days fall alike.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    benchmark::Initialize(&argc, argv);
    // Sheets, pages, the editor and the home frame are widgets: they are
    // drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Drawn as the application draws them: its own style (thin scroll bars
    // among others), not Qt's default one.
    QApplication::setStyle(new KitStyle);

    // A run empties and fills again the folder's run copies of the books, its
    // settings and its service data. A second run on the same folder would
    // replace the files under the first one's open connections: the first
    // one's reads go on in the replaced file, its writes fail as read-only.
    const QString dataFolder = QString::fromUtf8(ZV_BENCH_DATA_DIR);
    QDir().mkpath(dataFolder);
    QLockFile runLock(dataFolder + QStringLiteral("/zv_bench.lock"));
    // Held for hours by a long run; only the end of its process frees it.
    runLock.setStaleLockTime(0);
    if (!runLock.tryLock()) {
        qint64 pid = 0;
        QString host;
        QString name;
        if (runLock.error() == QLockFile::LockFailedError && runLock.getLockInfo(&pid, &host, &name))
            std::fprintf(stderr,
                         "zv_bench: another run (process %lld) works in %s; wait for its end or use another "
                         "build folder\n",
                         static_cast<long long>(pid), qPrintable(dataFolder));
        else
            std::fprintf(stderr, "zv_bench: cannot take the lock of %s\n", qPrintable(dataFolder));
        return 2;
    }

    const QString settings = dataFolder + QStringLiteral("/settings");
    QDir(settings).removeRecursively();
    KV::initAt(settings);
    AccountManager::installHooks();

    registerChartBenchmarks();
    registerImportServiceBenchmarks();
    std::vector<std::unique_ptr<BenchBook>> books;
    for (qint64 size : sizesFromEnvironment()) {
        std::unique_ptr<BenchBook> book = BenchBook::open(size);
        if (!book)
            return 1;
        BenchBook* b = book.get();
        books.push_back(std::move(book));
        add("month_list/raw", b, monthRaw);
        add("month_list/zv", b, monthZv);
        add("home_list/zv", b, homeListZv);
        add("open_current_book/raw", b, openRaw);
        add("open_current_book/zv", b, openZv);
        add("push_round/raw", b, pushRaw);
        add("push_round/zv", b, pushZv);
        registerQueryBenchmarks(b);
        registerPushBenchmark(b);
        registerBillListSheetBenchmarks(b);
        registerAssetBenchmarks(b);
        registerEditorBenchmarks(b);
        registerHomeBenchmarks(b);
        registerSearchBenchmarks(b);
        registerCalendarBenchmarks(b);
        registerStatPageBenchmarks(b);
        registerSingleStatBenchmarks(b);
        registerDebtDetailBenchmarks(b);
        registerAssetLineBenchmarks(b);
        registerAssetTrendBenchmarks(b);
        registerExportBenchmarks(b);
        registerBaoxiaoBenchmarks(b);
        registerUnsyncListBenchmarks(b);
        registerBookAdminBenchmarks(b);
        registerCycleBenchmarks(b);
        registerAssetOpenBenchmarks(b);
        registerStartupBenchmarks(b);
        registerHomeSwitchBenchmarks(b);
        registerStatTotalsBenchmarks(b);
        registerSaveRepaintBenchmarks(b);
        registerServiceBenchmarks(b);
    }
    // No benchmark reaches a service it did not start (nor the real one).
    pointClientOffline();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    finishPushBenchmarks();
    finishServiceBenchmarks();
    finishImportServiceBenchmarks();
    DBProvider::setInstance(nullptr);
    books.clear();
    return 0;
}
