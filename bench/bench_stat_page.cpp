// 19. The statistics page on November 2026 and on 2026: a new page is shown
// at 1280 x 800 on the current book; once its first load is in, a reload of
// the period runs through the engine (read, classify, series, categories),
// the page rebuilds its sections and is drawn into a picture. The floor
// reads the same rows of the book with one statement.

#include "bench_stat_page.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "model/bill.h"
#include "ui/kit/page_navigator.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"

#include <QCoreApplication>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

/// The SQL of BillDao::listByTime for one book (bound: book, start, end, the deleted status).
constexpr const char* kStatPeriodSql =
    "SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=? AND status!=? "
    "ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";

DateFilter periodOf(bool year)
{
    return year ? DateFilter::newYearFilter(2026) : DateFilter::create(2026, 11);
}

void statPageRaw(benchmark::State& state, BenchBook* book, bool year)
{
    RawSqlite raw(book->path());
    const DateFilter period = periodOf(year);
    loop(state, book, year ? "stat_page_year" : "stat_page", true, [&]() -> qsizetype {
        return raw.readAll(kStatPeriodSql, {BookGenerator::kDailyBook, period.getStartDayInSec(),
                                            period.getEndDayInSec(), Bill::kStatusDeleted});
    });
}

void waitForLoads(BillStatPage* page, int count)
{
    while (page->state().dataCount() < count)
        QCoreApplication::processEvents();
}

void statPageZv(benchmark::State& state, BenchBook* book, bool year)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    int rows = 0;
    double spend = 0;
    for (auto _ : state) {
        auto* page = BasePage::create<BillStatPage>(periodOf(year));
        auto window = std::make_unique<PageNavigator>(page);
        window->resize(1280, 800);
        window->show();
        waitForLoads(page, 1);
        const int loaded = page->state().dataCount();
        const double t = timed([&] {
            page->state().refresh();
            waitForLoads(page, loaded + 1);
            (void)window->grab();
        });
        rows = int(page->rows().size());
        spend = page->state().statistics().getTotalSpend();
        window.reset();
        if (spend <= 0) {
            state.SkipWithError("the period was not loaded");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["rows"] = rows;
    finish(state, year ? "stat_page_year" : "stat_page", book->bills(), total, false);
}

} // namespace

void registerStatPageBenchmarks(BenchBook* book)
{
    add("stat_page/raw", book, [](benchmark::State& s, BenchBook* b) { statPageRaw(s, b, false); });
    add("stat_page/zv", book, [](benchmark::State& s, BenchBook* b) { statPageZv(s, b, false); });
    add("stat_page_year/raw", book, [](benchmark::State& s, BenchBook* b) { statPageRaw(s, b, true); });
    add("stat_page_year/zv", book, [](benchmark::State& s, BenchBook* b) { statPageZv(s, b, true); });
}

} // namespace zv::bench
