// 9. The search screen: on a new search page of the current book (all time,
// all types, newest first), shown and done with its first search, "coffee"
// is typed into the field; the field reports it (its 200 ms pause after the
// last keystroke left out), the page's search runs, its results are grouped
// by month into the list and the page is drawn.
// 32. search_all_books_page: on a new search page of the current book, the
// user taps Books, Select all and Confirm in the ledger chooser (mouse
// clicks; every bill of every book is listed: `choose_ms` from the tap on
// Confirm to that first screen painted with the event loop free again,
// `choose_complete_ms` until every month is read), then types "coffee" with
// the field's real pause: the iteration is the time from the last keystroke
// to the first screen of results painted with the event loop free again
// (the pause included), `complete_ms` until the whole result is in.
// `stall_ms` is the longest the event loop went without a turn from the tap
// on Books on (a 4 ms timer's widest gap), `peak_rss_MiB` the peak resident
// set meanwhile, `rss_all_MiB` the resident set with every bill of every
// book listed and `rss_closed_MiB` the resident set once the page is closed.
// 33. search_page_felt: a new page as the user meets it: `open_ms` from the
// page shown to its opening search's results drawn (its 300 ms wait after
// the first frame included), then "coffee" typed with the field's real
// 200 ms pause: the iteration is the time from the last keystroke to the
// results drawn.

#include "bench_search.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"

#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"

#include "ui/kit/input/search_widget_in_list.h"
#include "ui/search/search_list_model.h"
#include "ui/search/search_page.h"
#include "ui/search/search_page_state.h"
#include "ui/search/search_presenter_impl.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <chrono>
#include <memory>

namespace zv::bench {

namespace {

/// Runs the event loop until the page is idle; false after five minutes (every
/// bill of three million counted on a loaded machine takes about two).
bool waitIdle(const SearchPage& page)
{
    QElapsedTimer guard;
    guard.start();
    while (page.state().isLoading()) {
        if (guard.elapsed() > 300'000)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

/// Counts the paints a widget receives.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_paints = 0;
};

/// Serves the event loop until `widget` has been painted (once more than
/// `paints` counted) and the loop then came round to a timer of no delay:
/// what was asked is on the screen and the main thread is free again.
bool waitPaintedAndFree(const PaintCounter& counter, int paints)
{
    if (!serveUntil([&] { return counter.paints() > paints; }, kWaitMs))
        return false;
    bool free = false;
    QTimer::singleShot(0, [&free] { free = true; });
    return serveUntil([&] { return free; }, kWaitMs);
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
                idle = serveUntil([&] { return page->state().keyword() == QStringLiteral("coffee"); }) &&
                       waitIdle(*page);
            });
            (void)page->grab();
        });
        untilShown += shown;
        found = page->state().shownBillCount();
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

/// A search page shown at 1280 x 800, with a counter of the results it took.
class SearchFrame
{
public:
    /// The field's pause left out when `pause` is false.
    explicit SearchFrame(bool pause)
    {
        m_page.reset(BasePage::create<SearchPage>());
        m_field = m_page->findChild<SearchWidgetInList*>(QStringLiteral("search_keyword"));
        if (m_field && !pause)
            m_field->setReportDelayMs(0);
        QObject::connect(&m_page->state(), &SearchPageState::resultsChanged, m_page.get(), [this] {
            ++m_results;
            m_paintsAtResults = m_paints->paints();
        });
        m_page->resize(1280, 800);
        auto* list = m_page->findChild<QWidget*>(QStringLiteral("search_result_list"));
        if (auto* view = qobject_cast<QAbstractScrollArea*>(list))
            m_paints = std::make_unique<PaintCounter>(view->viewport());
    }

    bool ok() const { return m_field != nullptr && m_paints; }
    SearchPage& page() const { return *m_page; }
    int results() const { return m_results; }

    /// Shows the page and waits for its opening search's first results, drawn; seconds.
    double open()
    {
        return timed([&] {
            m_page->show();
            waitResults(0);
            (void)m_page->grab();
        });
    }
    /// Waits until the page took more results than `seen`.
    void waitResults(int seen) const
    {
        QElapsedTimer guard;
        guard.start();
        while (m_results <= seen && guard.elapsed() < 30'000)
            QCoreApplication::processEvents();
    }
    /// Waits until the page took more results than `seen`, painted them and
    /// the event loop is free again; false when that did not happen.
    bool waitResultsPainted(int seen) const
    {
        waitResults(seen);
        return m_results > seen && waitPaintedAndFree(*m_paints, m_paintsAtResults);
    }
    bool waitIdle() const { return zv::bench::waitIdle(*m_page); }
    /// Chooses the three books and waits for that search to end.
    bool chooseAllBooks()
    {
        const DbResult<QList<Book>> books = BookDao().listByUser(AccountManager::instance().userId());
        if (!books || books.value().size() < 3 || !m_page->state().setBooks(books.value()))
            return false;
        return waitIdle();
    }
    /// Chooses every book as the user does: taps Books, Select all and
    /// Confirm; false when the button, the sheet or its actions are not
    /// found. `confirmed` receives the time of the tap on Confirm.
    bool chooseAllBooksByHand(std::chrono::steady_clock::time_point* confirmed)
    {
        auto* books = m_page->findChild<QWidget*>(QStringLiteral("search_books_button"));
        if (!books)
            return false;
        QTest::mouseClick(books, Qt::LeftButton);
        ChooseBookSheet* sheet = nullptr;
        if (!serveUntil([&] { return (sheet = m_page->findChild<ChooseBookSheet*>()) && sheet->itemCount() >= 3; },
                        5000))
            return false;
        auto* header = qobject_cast<SheetTitleWidget*>(sheet->header());
        if (!header)
            return false;
        const auto action = [header](const QString& text) -> ListSheetActionButton* {
            for (ListSheetActionButton* b : header->actionButtons()) {
                if (b->item().text == text)
                    return b;
            }
            return nullptr;
        };
        ListSheetActionButton* all = action(S::common_select_all());
        ListSheetActionButton* confirm = action(S::common_confirm());
        if (!all || !confirm)
            return false;
        QTest::mouseClick(all, Qt::LeftButton);
        *confirmed = std::chrono::steady_clock::now();
        QTest::mouseClick(confirm, Qt::LeftButton);
        return true;
    }
    /// Types the keyword and waits for its first results, painted with the
    /// event loop free again: seconds from the last keystroke (-1 when they
    /// did not come). `complete` receives the seconds until the whole list
    /// was in.
    double type(const QString& keyword, double* complete)
    {
        const int seen = m_results;
        QTest::keyClicks(m_field->lineEdit(), keyword);
        const auto start = std::chrono::steady_clock::now();
        if (!waitResultsPainted(seen))
            return -1;
        const double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        waitIdle();
        if (complete)
            *complete = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return shown;
    }

private:
    std::unique_ptr<SearchPage> m_page;
    SearchWidgetInList* m_field = nullptr;
    std::unique_ptr<PaintCounter> m_paints;
    int m_results = 0;
    int m_paintsAtResults = 0;
};

constexpr const char* kAllBooksPage = "search_all_books_page";
constexpr const char* kFelt = "search_page_felt";

/// Runs the statements of a search's first screen on this thread's
/// connection: the page reads its months on a worker's connection, which
/// the recording does not see, with the same statements.
void readFirstScreen(const SearchQuery& query)
{
    const std::shared_ptr<BillSearchRows> index = SearchPresenterImpl::makeIndex(query);
    // As the page, the first screen's months before their totals.
    index->setQuickRows(SearchPresenterImpl::kFirstScreenRows);
    while (!index->isComplete() && index->rowCount() < SearchPresenterImpl::kFirstScreenRows) {
        if (!index->readNextMonth())
            return;
    }
    (void)index->readRows(0, SearchListModel::kBlockRows);
}

const QList<QByteArray>& allBooksPageStatements(BenchBook* book)
{
    return PageStatements::of(kAllBooksPage, book, [book] {
        (void)book->currentBook();
        SearchFrame frame(false);
        if (!frame.ok())
            return;
        frame.open();
        frame.waitIdle();
        if (!frame.chooseAllBooks())
            return;
        SearchQuery query = frame.page().state().query();
        query.keyword = QStringLiteral("coffee");
        // The first screen's statements, as the timed part ends there.
        PageStatements::record(true);
        readFirstScreen(query);
        PageStatements::record(false);
    });
}

const QList<QByteArray>& feltStatements(BenchBook* book)
{
    return PageStatements::of(kFelt, book, [book] {
        (void)book->currentBook();
        SearchFrame frame(true);
        if (!frame.ok())
            return;
        SearchQuery query = frame.page().state().query();
        PageStatements::record(true);
        readFirstScreen(query);
        query.keyword = QStringLiteral("coffee");
        readFirstScreen(query);
        PageStatements::record(false);
    });
}

void searchAllBooksPageZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    double chosen = 0;
    double chosenWhole = 0;
    double complete = 0;
    double stall = 0;
    double peak = 0;
    double listedAll = 0;
    double closed = 0;
    qint64 found = 0;
    for (auto _ : state) {
        auto frame = std::make_unique<SearchFrame>(true);
        if (!frame->ok()) {
            state.SkipWithError("the page has no keyword field");
            return;
        }
        frame->open();
        if (!frame->waitIdle()) {
            state.SkipWithError("the opening search did not end");
            return;
        }
        malloc_trim(0);
        BenchBook::resetPeakResident();
        QElapsedTimer lastTurn;
        lastTurn.start();
        qint64 widest = 0;
        QTimer ticks;
        ticks.setInterval(4);
        QObject::connect(&ticks, &QTimer::timeout, [&] { widest = std::max(widest, lastTurn.restart()); });
        ticks.start();
        lastTurn.restart();
        const int before = frame->results();
        auto start = std::chrono::steady_clock::now();
        if (!frame->chooseAllBooksByHand(&start)) {
            state.SkipWithError("the books were not chosen");
            return;
        }
        if (!frame->waitResultsPainted(before)) {
            state.SkipWithError("every book's first screen was not painted");
            return;
        }
        chosen += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!frame->waitIdle() || frame->page().state().bookFilter().books().size() < 3) {
            state.SkipWithError("the books were not searched");
            return;
        }
        chosenWhole += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        listedAll = std::max(listedAll, BenchBook::residentMiB());
        double whole = 0;
        const double t = frame->type(QStringLiteral("coffee"), &whole);
        ticks.stop();
        stall = std::max(stall, double(widest));
        peak = std::max(peak, BenchBook::peakResidentMiB());
        found = frame->page().state().shownBillCount();
        if (t < 0 || found == 0) {
            state.SkipWithError("the search found nothing");
            return;
        }
        complete += whole;
        state.SetIterationTime(t);
        total += t;
        // The page closed: what it held is given back (no trimming asked).
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closed = std::max(closed, BenchBook::residentMiB());
    }
    const double n = double(state.iterations());
    state.counters["bills"] = double(found);
    state.counters["complete_ms"] = 1000 * complete / n;
    state.counters["choose_ms"] = 1000 * chosen / n;
    state.counters["choose_complete_ms"] = 1000 * chosenWhole / n;
    state.counters["stall_ms"] = stall;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["rss_all_MiB"] = listedAll;
    state.counters["rss_closed_MiB"] = closed;
    malloc_trim(0);
    finish(state, kAllBooksPage, book->bills(), total, false);
}

void searchPageFeltZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    double opened = 0;
    double complete = 0;
    for (auto _ : state) {
        SearchFrame frame(true);
        if (!frame.ok()) {
            state.SkipWithError("the page has no keyword field");
            return;
        }
        opened += frame.open();
        frame.waitIdle();
        double whole = 0;
        const double t = frame.type(QStringLiteral("coffee"), &whole);
        if (t < 0 || frame.page().state().shownBillCount() == 0) {
            state.SkipWithError("the search found nothing");
            return;
        }
        complete += whole;
        state.SetIterationTime(t);
        total += t;
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = 1000 * opened / n;
    state.counters["complete_ms"] = 1000 * complete / n;
    finish(state, kFelt, book->bills(), total, false);
}

} // namespace

void registerSearchBenchmarks(BenchBook* book)
{
    add("search_page/zv", book, searchPageZv);
    add(std::string(kAllBooksPage) + "/raw", book,
        [](benchmark::State& s, BenchBook* b) { replayFloor(s, b, kAllBooksPage, allBooksPageStatements(b)); });
    add(std::string(kAllBooksPage) + "/zv", book, searchAllBooksPageZv);
    add(std::string(kFelt) + "/raw", book,
        [](benchmark::State& s, BenchBook* b) { replayFloor(s, b, kFelt, feltStatements(b)); });
    add(std::string(kFelt) + "/zv", book, searchPageFeltZv);
}

} // namespace zv::bench
