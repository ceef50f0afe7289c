// 11. The calendar view on November 2026, as the user opens it: from the
// page made (BasePage::create) at a phone size and shown, through its
// start-up, the month read and grouped by day, the selected day's bills, to
// the grid drawn into a picture. The page's fixed start-up delay (250 ms,
// which lets the opening animation run on a light page) is set to 0 for the
// bench, so it is left out of the timing. The floor runs the reading
// statements the page ran, recorded on its connection.

#include "bench_calendar.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "model/billlist/range_bill_list_day.h"
#include "ui/calendar/calendar_hub_page.h"
#include "ui/calendar/calendar_hub_state.h"
#include "ui/kit/page_navigator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

const std::string kFamily = "calendar_hub";

/// A new page on November 2026, shown until its grid is drawn with the
/// month's bills; null when the month did not load.
CalendarHubPage* openCalendar(std::unique_ptr<PageNavigator>& window)
{
    auto* page = BasePage::create<CalendarHubPage>(2026, 11);
    window = std::make_unique<PageNavigator>(page);
    window->resize(400, 860);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!page->grid() || page->state().monthList()->rows.empty()) {
        if (waited.elapsed() > 30'000)
            return nullptr;
        QCoreApplication::processEvents();
    }
    // What the loop has queued for the next frame runs before the drawing.
    QCoreApplication::processEvents();
    (void)window->grab();
    return page;
}

/// The reading statements of one opening, recorded after a first one.
const QList<QByteArray>& calendarStatements(const BenchBook* book)
{
    return PageStatements::of(kFamily, book, [] {
        CalendarHubPage::setStartDelayMs(0);
        std::unique_ptr<PageNavigator> window;
        openCalendar(window);
        window.reset();
        PageStatements::record(true);
        openCalendar(window);
        PageStatements::record(false);
        window.reset();
        CalendarHubPage::setStartDelayMs(CalendarHubPage::kLazyStartMs);
    });
}

void calendarHubRaw(benchmark::State& state, BenchBook* book)
{
    // Signed in on the book's copy, as the page runs.
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    const QList<QByteArray>& statements = calendarStatements(book);
    if (statements.isEmpty()) {
        state.SkipWithError("the page's statements were not recorded");
        return;
    }
    RawSqlite raw(book->path());
    loop(
        state, book, kFamily, true, [&] { return PageStatements::replay(raw, statements); }, "rows");
    state.counters["statements"] = double(statements.size());
}

void calendarHubZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    CalendarHubPage::setStartDelayMs(0);
    double total = 0;
    int rows = 0;
    int dayBills = 0;
    for (auto _ : state) {
        std::unique_ptr<PageNavigator> window;
        CalendarHubPage* page = nullptr;
        const double t = timed([&] { page = openCalendar(window); });
        if (!page) {
            state.SkipWithError("the month was not loaded");
            break;
        }
        rows = int(page->state().monthList()->rows.size());
        dayBills = int(page->state().dayBills().size());
        window.reset();
        state.SetIterationTime(t);
        total += t;
    }
    CalendarHubPage::setStartDelayMs(CalendarHubPage::kLazyStartMs);
    state.counters["rows"] = rows;
    state.counters["day_bills"] = dayBills;
    finish(state, kFamily, book->bills(), total, false);
}

} // namespace

void registerCalendarBenchmarks(BenchBook* book)
{
    add(kFamily + "/raw", book, calendarHubRaw);
    add(kFamily + "/zv", book, calendarHubZv);
}

} // namespace zv::bench
