// 29. stat_page_all_books_all_time: the statistics page (1280 x 800) on
// November 2026 of the current book; in its side filter panel the user taps
// the all-time chip (the page reloads at once), ticks the family and the
// shop ledgers and taps the ledgers' Confirm, each a click on the panel's
// widget. The iteration is the time from the Confirm tap to the page
// painted with the three books over all time and the main thread idle
// after it (MainThreadWatch): the whole months come from the kept totals,
// the newest month's part from its bills. `period_ms` is the all-time
// chip's reload to the page settled, `choose_ms` the two ledger ticks.
// 30. stat_page_switch: the page on November 2026 of the current book, then
// the side panel's period switched to 2026, to all time and back to the
// month, each from the switch to the page drawn (the result shown before
// freed as the page frees it); the iteration is the three switches.
// 31. derived_build: a file of an earlier build (no kept totals, no word
// index) brought up to date: every bill's remark indexed and every month
// counted from scratch, in the steps the busy dialog's worker runs. Its
// floor groups the same bills by book, local month, member, category and
// type in one plain SELECT ... GROUP BY, with their count and sum;
// count_only_ms is the count from scratch alone, run again on the result;
// longest_step_ms the longest of the steps (a write of the window waits for
// at most one).
// The floors run through the C API the reading statements the page ran
// (PageStatements).

#include "bench_stat_totals.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "main_thread_watch.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "db/bill_derived_schema.h"
#include "db/bill_derived_upkeep.h"
#include "db/bill_stat_build.h"
#include "db/book_dao.h"
#include "model/filter/book_filter.h"
#include "net/account_manager.h"
#include "ui/book/list/book_grid_widget.h"
#include "ui/book/list/book_item_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/filter/bill_stat_filter_list.h"
#include "ui/statistics/filter/stat_filter_book_list.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"
#include "ui/statistics/filter/stat_filter_time_panel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <memory>

namespace zv::bench {

namespace {

/// The CPU time of the whole process so far, in seconds.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

constexpr const char* kAllBooks = "stat_page_all_books_all_time";
constexpr const char* kSwitch = "stat_page_switch";

/// Whether the page's loads reached `count` before the deadline.
bool waitForLoads(BillStatPage* page, int count)
{
    return serveUntil([&] { return page->state().dataCount() >= count; });
}

/// A statistics page in a window of its own, loaded once.
class StatFrame
{
public:
    explicit StatFrame(const DateFilter& period)
    {
        m_page = BasePage::create<BillStatPage>(period);
        m_window = std::make_unique<PageNavigator>(m_page);
        m_window->resize(1280, 800);
        m_window->show();
        m_complete = waitForLoads(m_page, 1);
    }

    BillStatPage* page() const { return m_page; }

    /// Switches the period through the side panel, to the page drawn; seconds.
    double switchTo(const DateFilter& period)
    {
        if (!serveUntil([&] { return m_page->filterPanel() != nullptr; })) {
            m_complete = false;
            return 0;
        }
        StatFilterPanelState& panel = m_page->filterPanel()->state();
        const int loaded = m_page->state().dataCount();
        return timed([&] {
            panel.updateFilter(period);
            m_complete = m_complete && waitForLoads(m_page, loaded + 1);
            (void)m_window->grab();
        });
    }

    double spend() const { return m_page->state().statistics().getTotalSpend(); }
    /// Whether every load waited for came before the deadline.
    bool complete() const { return m_complete; }

private:
    BillStatPage* m_page = nullptr;
    bool m_complete = true;
    std::unique_ptr<PageNavigator> m_window;
};

/// The side panel's choice of every ledger over all time, made with the
/// panel's widgets on a page opened on November 2026 of the current book.
struct PanelChoice
{
    /// Seconds from each tap to the page settled (negative when it did not).
    double period = -1;
    double choose = -1;
    double confirm = -1;
    /// The ledgers the page took with the Confirm.
    qsizetype books = 0;
    double spend = 0;
    QString failure;
};

/// A ledger card of the panel's grid; none while the grid does not show it.
BookItemWidget* ledgerCard(BillStatFilterList* panel, qint64 bookId)
{
    for (BookItemWidget* card : panel->bookList()->grid()->cards()) {
        if (card->book().bookid == bookId && card->isVisible())
            return card;
    }
    return nullptr;
}

/// The user's click in the middle of a widget of the panel, scrolled into view first.
void tap(BillStatFilterList* panel, QWidget* widget)
{
    panel->ensureWidgetVisible(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

/// Chooses all time and the three ledgers through the panel and confirms;
/// with `record` the reading statements of the Confirm's load are recorded.
PanelChoice chooseEveryLedgerInPanel(bool record)
{
    PanelChoice out;
    StatFrame frame(DateFilter::create(2026, 11));
    BillStatPage* page = frame.page();
    MainThreadWatch watch;
    // The page opened, its panel's ledgers read and drawn: where the user starts.
    const bool shown = frame.complete() && serveUntil([&] {
        BillStatFilterList* panel = page->filterPanel();
        return panel && ledgerCard(panel, BookGenerator::kShopBook) && ledgerCard(panel, BookGenerator::kFamilyBook);
    });
    if (!shown || !watch.waitIdle()) {
        out.failure = QStringLiteral("the page or its panel's ledgers did not show");
        return out;
    }
    BillStatFilterList* panel = page->filterPanel();

    FilterDatePeriodButton* allTime = panel->timePanel()->presetChip(StatFilterPanelState::Preset::All);
    if (!allTime) {
        out.failure = QStringLiteral("the panel has no all-time chip");
        return out;
    }
    int loaded = page->state().dataCount();
    watch.begin();
    tap(panel, allTime);
    out.period = watch.settle([&] { return page->state().dataCount() > loaded; });

    watch.begin();
    for (const qint64 bookId : {BookGenerator::kFamilyBook, BookGenerator::kShopBook}) {
        // The grid is built again after each tick: each card is found anew.
        BookItemWidget* card = ledgerCard(panel, bookId);
        if (!card)
            break;
        tap(panel, card);
        serveUntil([&] { return panel->state().books().contains(bookId); }, 5000);
    }
    const auto confirmShown = [&] {
        FilterDatePeriodButton* chip = panel->bookList()->confirmChip();
        return panel->state().books().books().size() == 3 && chip && chip->isVisible();
    };
    out.choose = watch.settle(confirmShown);
    if (out.period < 0 || out.choose < 0) {
        out.failure = QStringLiteral("the period or the ledgers were not chosen in the panel");
        return out;
    }

    loaded = page->state().dataCount();
    if (record)
        PageStatements::record(true);
    watch.begin();
    tap(panel, panel->bookList()->confirmChip());
    out.confirm = watch.settle([&] {
        return page->state().dataCount() > loaded && page->state().selection().bookFilter().books().size() == 3;
    });
    if (record)
        PageStatements::record(false);
    out.books = page->state().selection().bookFilter().books().size();
    out.spend = frame.spend();
    if (out.confirm < 0 || out.books != 3 || out.spend <= 0)
        out.failure = QStringLiteral("the three books over all time were not painted and settled");
    return out;
}

const QList<QByteArray>& allBooksStatements(BenchBook* book)
{
    return PageStatements::of(kAllBooks, book, [book] {
        (void)book->currentBook();
        (void)chooseEveryLedgerInPanel(true);
    });
}

const QList<QByteArray>& switchStatements(BenchBook* book)
{
    return PageStatements::of(kSwitch, book, [book] {
        (void)book->currentBook();
        StatFrame frame(DateFilter::create(2026, 11));
        PageStatements::record(true);
        (void)frame.switchTo(DateFilter::newYearFilter(2026));
        (void)frame.switchTo(DateFilter());
        (void)frame.switchTo(DateFilter::create(2026, 11));
        PageStatements::record(false);
    });
}

void allBooksZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    double period = 0;
    double choose = 0;
    for (auto _ : state) {
        const PanelChoice choice = chooseEveryLedgerInPanel(false);
        if (!choice.failure.isEmpty()) {
            state.SkipWithError(qPrintable(choice.failure));
            return;
        }
        state.SetIterationTime(choice.confirm);
        total += choice.confirm;
        period += choice.period;
        choose += choice.choose;
    }
    const double n = double(state.iterations());
    state.counters["period_ms"] = 1000 * period / n;
    state.counters["choose_ms"] = 1000 * choose / n;
    finish(state, kAllBooks, book->bills(), total, false);
}

void switchZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    double total = 0;
    double year = 0;
    double all = 0;
    double month = 0;
    for (auto _ : state) {
        StatFrame frame(DateFilter::create(2026, 11));
        const double y = frame.switchTo(DateFilter::newYearFilter(2026));
        const double a = frame.switchTo(DateFilter());
        const double m = frame.switchTo(DateFilter::create(2026, 11));
        if (!frame.complete() || frame.spend() <= 0) {
            state.SkipWithError("the period was not loaded");
            return;
        }
        year += y;
        all += a;
        month += m;
        state.SetIterationTime(y + a + m);
        total += y + a + m;
    }
    const double n = double(state.iterations());
    state.counters["to_year_ms"] = 1000 * year / n;
    state.counters["to_all_ms"] = 1000 * all / n;
    state.counters["to_month_ms"] = 1000 * month / n;
    finish(state, kSwitch, book->bills(), total, false);
}

/// A copy of the book as an earlier build left it: without the derived
/// tables, which its opening then makes empty.
void derivedBuildZv(benchmark::State& state, BenchBook* book)
{
    const QString folder = book->folder() + QStringLiteral("-build");
    double total = 0;
    double count = 0;
    double cpu = 0;
    double countCpu = 0;
    qint64 counted = 0;
    double longestStep = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/") + QString::fromLatin1(DBProvider::kFileName);
        if (!QFile::copy(book->path(), path)) {
            state.SkipWithError("the book was not copied");
            return;
        }
        {
            const QString name = QStringLiteral("derived_build_drop");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                if (db.open()) {
                    QSqlQuery q(db);
                    for (const QString& trigger :
                         {QStringLiteral("bill_derived_bi"), QStringLiteral("bill_derived_ai"),
                          QStringLiteral("bill_derived_ad"), QStringLiteral("bill_derived_au"),
                          QStringLiteral("bill_derived_au_text")})
                        q.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger);
                    for (const QString& table : BillDerivedSchema::tableNames())
                        q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
                    q.exec(QStringLiteral("VACUUM"));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        DBProvider provider(folder, folder);
        DBProvider::setInstance(&provider);
        state.ResumeTiming();
        BillDerivedUpkeep build;
        DbResult<void> done;
        const double cpuBefore = processCpuSeconds();
        const double t = timed([&] {
            // The opening makes the empty tables, as at the first start of a new build.
            if (const DbResult<QSqlDatabase> db = provider.database(); !db) {
                done = DbError{db.error()};
                return;
            }
            // Step by step, as the upkeep's worker runs it: a write of the
            // window waits for at most one step (its lock wait is 250 ms).
            done = build.begin();
            while (done && !build.atEnd()) {
                const double s = timed([&] { done = build.step(); });
                longestStep = std::max(longestStep, s);
                ++steps;
            }
        });
        cpu = processCpuSeconds() - cpuBefore;
        counted = build.counted();
        // The kept statistics alone, counted from scratch once more (the word
        // index is left as it is): their share of the whole.
        DbResult<qint64> recounted = DbError{QString()};
        if (done) {
            const double countBefore = processCpuSeconds();
            count = timed([&] { recounted = BillStatBuild::run(); });
            countCpu = processCpuSeconds() - countBefore;
        }
        DBProvider::setInstance(&book->provider());
        if (!done || !recounted) {
            state.SkipWithError(qPrintable(done ? recounted.error() : done.error()));
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    QDir(folder).removeRecursively();
    state.counters["counted"] = double(counted);
    state.counters["count_only_ms"] = 1000 * count;
    state.counters["cpu_ms"] = 1000 * cpu;
    state.counters["count_only_cpu_ms"] = 1000 * countCpu;
    state.counters["steps"] = steps;
    state.counters["longest_step_ms"] = 1000 * longestStep;
    finish(state, "derived_build", book->bills(), total, false);
}

/// The floor of the count from scratch: the month groups of every bill
/// that is not deleted, read to the last row.
void derivedBuildRaw(benchmark::State& state, BenchBook* book)
{
    static const char* const sql =
        "SELECT bookid, strftime('%Y%m', time, 'unixepoch', 'localtime') AS month, userid, cateid, type, "
        "count(*), sum(money) FROM user_bill WHERE status != 0 GROUP BY bookid, month, userid, cateid, type";
    const RawSqlite raw(book->path());
    if (!raw.isOpen()) {
        state.SkipWithError("the book was not opened");
        return;
    }
    double total = 0;
    int groups = 0;
    for (auto _ : state) {
        const double t = timed([&] { groups = raw.readAll(sql, {}); });
        if (groups <= 0) {
            state.SkipWithError("the grouping failed");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["groups"] = double(groups);
    finish(state, "derived_build", book->bills(), total, true);
}

} // namespace

void registerStatTotalsBenchmarks(BenchBook* book)
{
    add(std::string(kAllBooks) + "/raw", book,
        [](benchmark::State& s, BenchBook* b) { replayFloor(s, b, kAllBooks, allBooksStatements(b)); });
    add(std::string(kAllBooks) + "/zv", book, allBooksZv);
    add(std::string(kSwitch) + "/raw", book,
        [](benchmark::State& s, BenchBook* b) { replayFloor(s, b, kSwitch, switchStatements(b)); });
    add(std::string(kSwitch) + "/zv", book, switchZv);
    benchmark::RegisterBenchmark(("derived_build/raw/" + std::to_string(book->bills())).c_str(),
                                 derivedBuildRaw, book)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(("derived_build/zv/" + std::to_string(book->bills())).c_str(),
                                 derivedBuildZv, book)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace zv::bench
