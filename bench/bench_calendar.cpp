// 11. The calendar view on November 2026: a new page is shown at a phone
// size, loads the month and the selected day's bills and is drawn. The page's
// own start-up delay is left out: the timing starts where the delay ends.

#include "bench_calendar.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"

#include "model/billlist/range_bill_list_day.h"
#include "ui/calendar/calendar_hub_page.h"
#include "ui/calendar/calendar_hub_state.h"
#include "ui/kit/page_navigator.h"

#include <QCoreApplication>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

void calendarHubZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    int rows = 0;
    int dayBills = 0;
    for (auto _ : state) {
        std::unique_ptr<PageNavigator> window;
        CalendarHubPage* page = nullptr;
        page = BasePage::create<CalendarHubPage>(2026, 11);
        window = std::make_unique<PageNavigator>(page);
        window->resize(400, 860);
        window->show();
        while (!page->grid())
            QCoreApplication::processEvents();
        // The grid exists but the month is loaded by the state: measure a
        // fresh month load and the drawing of the page around it.
        const double t = timed([&] {
            page->state().autoRefresh();
            (void)window->grab();
        });
        rows = int(page->state().monthList()->rows.size());
        dayBills = int(page->state().dayBills().size());
        window.reset();
        if (rows <= 0) {
            state.SkipWithError("the month was not loaded");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["rows"] = rows;
    state.counters["day_bills"] = dayBills;
    finish(state, "calendar_hub", book->bills(), total, false);
}

} // namespace

void registerCalendarBenchmarks(BenchBook* book)
{
    add("calendar_hub/zv", book, calendarHubZv);
}

} // namespace zv::bench
