// 19. The statistics page on November 2026, on 2026 and on all time: a new
// page is shown at 1280 x 800 on the current book; once its first load is
// in, a reload of the period runs through the engine (read, classify,
// series, categories), the page rebuilds its sections, the time chart and
// the pies included, and is drawn into a picture. The floor reads the same
// rows of the book with one statement.
//
// stat_page_all_paired sets the page beside the engine's own all-time run
// (as all_time_stat times it) in the same iteration, in alternating order:
// the two separate benchmarks drift apart by more than the page adds when
// anything else runs on the machine, the difference within one iteration
// does not.

#include "bench_stat_page.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/book_dao.h"
#include "model/bill.h"
#include "model/filter/book_filter.h"
#include "model/stat/time_range_statistics.h"
#include "net/account_manager.h"
#include "ui/statistics/filter/bill_stat_filter_list.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"
#include "ui/kit/page_navigator.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/local_stat_helper.h"

#include <QCoreApplication>
#include <QPixmap>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zv::bench {

namespace {

/// The SQL of BillDao::listByTime for one book (bound: book, start, end, the deleted status).
constexpr const char* kStatPeriodSql =
    "SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=? AND status!=? "
    "ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";

enum class Period { Month, Year, All };

DateFilter periodOf(Period period)
{
    switch (period) {
    case Period::Year:
        return DateFilter::newYearFilter(2026);
    case Period::All:
        return DateFilter();
    case Period::Month:
        break;
    }
    return DateFilter::create(2026, 11);
}

const char* nameOf(Period period)
{
    return period == Period::Year ? "stat_page_year" : period == Period::All ? "stat_page_all" : "stat_page";
}

void statPageRaw(benchmark::State& state, BenchBook* book, Period which)
{
    RawSqlite raw(book->path());
    const DateFilter period = periodOf(which);
    const bool all = which == Period::All;
    const qint64 start = all ? 0 : period.getStartDayInSec();
    const qint64 end = all ? std::numeric_limits<qint64>::max() : period.getEndDayInSec();
    loop(state, book, nameOf(which), true, [&]() -> qsizetype {
        return raw.readAll(kStatPeriodSql, {BookGenerator::kDailyBook, start, end, Bill::kStatusDeleted});
    });
}

/// Whether the page's loads reached `count` before the deadline.
bool waitForLoads(BillStatPage* page, int count)
{
    return serveUntil([&] { return page->state().dataCount() >= count; });
}

void statPageZv(benchmark::State& state, BenchBook* book, Period which)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    int rows = 0;
    double spend = 0;
    for (auto _ : state) {
        auto* page = BasePage::create<BillStatPage>(periodOf(which));
        auto window = std::make_unique<PageNavigator>(page);
        window->resize(1280, 800);
        window->show();
        bool complete = waitForLoads(page, 1);
        const int loaded = page->state().dataCount();
        const double t = timed([&] {
            page->state().refresh();
            complete = complete && waitForLoads(page, loaded + 1);
            (void)window->grab();
        });
        rows = int(page->rows().size());
        spend = page->state().statistics().getTotalSpend();
        window.reset();
        if (!complete || spend <= 0) {
            state.SkipWithError("the period was not loaded");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["rows"] = rows;
    finish(state, nameOf(which), book->bills(), total, false);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The engine's all-time run of the current book as all_time_stat times it:
/// read, classify, prepare and free. Returns seconds, or -1 on failure.
double engineAllTime(BenchBook* book)
{
    BookFilter books;
    books.addBook(book->currentBook());
    const DateFilter period;
    LocalStatHelper::RunControl control;
    bool ok = false;
    const double t = timed([&] {
        DbResult<std::optional<TimeRangeStatistics>> stat =
            LocalStatHelper::stat(&period, &books, nullptr, control);
        if (stat && stat.value()) {
            stat.value()->prepare();
            ok = true;
        }
    });
    return ok ? t : -1;
}

/// The page's change to all time, each iteration beside one engine run; the
/// iteration time is the page's, `over_engine_ms` the median of the page's
/// time less the engine's within the same iteration.
void statPageAllPairedZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    std::vector<double> engine;
    std::vector<double> over;
    double total = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        auto* page = BasePage::create<BillStatPage>(DateFilter());
        auto window = std::make_unique<PageNavigator>(page);
        window->resize(1280, 800);
        window->show();
        bool complete = waitForLoads(page, 1);
        const int loaded = page->state().dataCount();
        double e = engineFirst ? engineAllTime(book) : 0;
        const double t = timed([&] {
            page->state().refresh();
            complete = complete && waitForLoads(page, loaded + 1);
            (void)window->grab();
        });
        if (!engineFirst)
            e = engineAllTime(book);
        engineFirst = !engineFirst;
        const double spend = page->state().statistics().getTotalSpend();
        window.reset();
        if (!complete || spend <= 0 || e < 0) {
            state.SkipWithError("the period was not loaded");
            return;
        }
        engine.push_back(e * 1000);
        over.push_back((t - e) * 1000);
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["engine_ms"] = median(engine);
    state.counters["over_engine_ms"] = median(over);
    finish(state, "stat_page_all_paired", book->bills(), total, false);
}

/// The side filter panel's ledger Confirm: the daily and the family book
/// over 2026, from the tap to the page drawn with the new statistics.
void statPageFilterZv(benchmark::State& state, BenchBook* book)
{
    std::optional<Book> family;
    const DbResult<QList<Book>> books = BookDao().listByUser(AccountManager::instance().userId());
    if (books) {
        for (const Book& b : books.value()) {
            if (b.bookid == BookGenerator::kFamilyBook)
                family = b;
        }
    }
    if (book->currentBook().bookid != BookGenerator::kDailyBook || !family) {
        state.SkipWithError("the daily and family books were not read");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        auto* page = BasePage::create<BillStatPage>(DateFilter::newYearFilter(2026));
        auto window = std::make_unique<PageNavigator>(page);
        window->resize(1280, 800);
        window->show();
        if (!waitForLoads(page, 1) || !serveUntil([&] { return page->filterPanel() != nullptr; })) {
            state.SkipWithError("the page or its filter panel did not load");
            return;
        }
        StatFilterPanelState& panel = page->filterPanel()->state();
        panel.toggleBook(*family);
        const int loaded = page->state().dataCount();
        bool complete = false;
        const double t = timed([&] {
            panel.confirmBooks();
            complete = waitForLoads(page, loaded + 1);
            (void)window->grab();
        });
        const qsizetype chosen = page->state().selection().bookFilter().books().size();
        window.reset();
        if (!complete || chosen != 2) {
            state.SkipWithError("the ledgers were not handed over");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    finish(state, "stat_page_filter", book->bills(), total, false);
}

} // namespace

void registerStatPageBenchmarks(BenchBook* book)
{
    add("stat_page_filter/zv", book, [](benchmark::State& s, BenchBook* b) { statPageFilterZv(s, b); });
    for (const Period which : {Period::Month, Period::Year, Period::All}) {
        const std::string name = nameOf(which);
        add(name + "/raw", book, [which](benchmark::State& s, BenchBook* b) { statPageRaw(s, b, which); });
        add(name + "/zv", book, [which](benchmark::State& s, BenchBook* b) { statPageZv(s, b, which); });
    }
    // An even number of iterations, so that each order counts as often.
    benchmark::RegisterBenchmark(("stat_page_all_paired/zv/" + std::to_string(book->bills())).c_str(),
                                 statPageAllPairedZv, book)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(12);
}

} // namespace zv::bench
