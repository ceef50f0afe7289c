// 9. The search screen: on a new search page of the current book (all time,
// all types, newest first), shown and done with its first search, "coffee"
// is typed into the field; the field reports it (its 200 ms pause after the
// last keystroke left out), the page's search runs, its results are grouped
// by month into the list and the page is drawn.

#include "bench_search.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"

#include "ui/kit/input/search_widget_in_list.h"
#include "ui/search/search_page.h"
#include "ui/search/search_page_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace zv::bench {

namespace {

/// Runs the event loop until the page is idle; false after 10 seconds.
bool waitIdle(const SearchPage& page)
{
    QElapsedTimer guard;
    guard.start();
    while (page.state().isLoading()) {
        if (guard.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

void searchPageZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    if (current.bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    double untilShown = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        // A new page each time, shown and done with its own first search
        // (the whole book), as the user finds it before typing.
        std::unique_ptr<SearchPage> page(BasePage::create<SearchPage>());
        auto* field = page->findChild<SearchWidgetInList*>(QStringLiteral("search_keyword"));
        if (!field) {
            state.SkipWithError("the page has no keyword field");
            return;
        }
        // The field's pause after the last keystroke is left out.
        field->setReportDelayMs(0);
        page->resize(1280, 800);
        page->show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 400 || page->state().isLoading()) {
            if (settle.elapsed() > 30'000) {
                state.SkipWithError("the first search did not end");
                return;
            }
            QCoreApplication::processEvents();
        }
        bool idle = false;
        double shown = 0;
        const double t = timed([&] {
            shown = timed([&] {
                QTest::keyClicks(field->lineEdit(), QStringLiteral("coffee"));
                // The report comes from the field's timer.
                while (page->state().keyword() != QStringLiteral("coffee"))
                    QCoreApplication::processEvents();
                idle = waitIdle(*page);
            });
            (void)page->grab();
        });
        untilShown += shown;
        found = page->state().results().bills.size();
        if (!idle || found == 0) {
            state.SkipWithError("the search did not end with results");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["bills"] = static_cast<double>(found);
    // From the keyword to the results in the list, before the drawing.
    state.counters["listed_ms"] = state.iterations() ? 1000 * untilShown / double(state.iterations()) : 0;
    finish(state, "search_page", book->bills(), total, false);
}

} // namespace

void registerSearchBenchmarks(BenchBook* book)
{
    add("search_page/zv", book, searchPageZv);
}

} // namespace zv::bench
