// 29. stat_page_all_books_all_time: the statistics page (1280 x 800) with
// the three books chosen, a reload of all time from the tap to the page
// drawn into a picture: the whole months come from the kept totals, the
// newest month's part from its bills.
// 30. stat_page_switch: the page on November 2026 of the current book, then
// the side panel's period switched to 2026, to all time and back to the
// month, each from the switch to the page drawn (the result shown before
// freed as the page frees it); the iteration is the three switches.
// 31. derived_build: a file of an earlier build (no kept totals, no word
// index) brought up to date: every bill's remark indexed and every month
// counted from scratch, in the steps the busy dialog's worker runs. Its
// floor groups the same bills by book, local month, member, category and
// type in one plain SELECT ... GROUP BY, with their count and sum;
// count_only_ms is the count from scratch alone, run again on the result.
// The floors run through the C API the reading statements the page ran
// (PageStatements).

#include "bench_stat_totals.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "db/bill_derived_schema.h"
#include "db/bill_derived_upkeep.h"
#include "db/bill_stat_build.h"
#include "db/book_dao.h"
#include "model/filter/book_filter.h"
#include "net/account_manager.h"
#include "ui/kit/page_navigator.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/filter/bill_stat_filter_list.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSqlQuery>

#include <memory>

namespace zv::bench {

namespace {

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

    /// Chooses the three books, and waits for their load.
    bool chooseAllBooks()
    {
        const DbResult<QList<Book>> books = BookDao().listByUser(AccountManager::instance().userId());
        if (!books || books.value().size() < 3)
            return false;
        BookFilter all;
        all.addAll(books.value());
        const int loaded = m_page->state().dataCount();
        m_page->state().selection().applyFilters(std::nullopt, &all, nullptr);
        m_complete = m_complete && waitForLoads(m_page, loaded + 1);
        return m_complete && m_page->state().selection().bookFilter().books().size() >= 3;
    }

    /// Reloads the period to the page drawn; seconds.
    double reload()
    {
        const int loaded = m_page->state().dataCount();
        return timed([&] {
            m_page->state().refresh();
            m_complete = m_complete && waitForLoads(m_page, loaded + 1);
            (void)m_window->grab();
        });
    }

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

const QList<QByteArray>& allBooksStatements(BenchBook* book)
{
    return PageStatements::of(kAllBooks, [book] {
        (void)book->currentBook();
        StatFrame frame{DateFilter()};
        if (!frame.chooseAllBooks())
            return;
        PageStatements::record(true);
        (void)frame.reload();
        PageStatements::record(false);
    });
}

const QList<QByteArray>& switchStatements(BenchBook* book)
{
    return PageStatements::of(kSwitch, [book] {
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
    for (auto _ : state) {
        StatFrame frame{DateFilter()};
        if (!frame.chooseAllBooks()) {
            state.SkipWithError("the three books were not chosen");
            return;
        }
        const double t = frame.reload();
        if (!frame.complete() || frame.spend() <= 0) {
            state.SkipWithError("the period was not loaded");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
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
    qint64 counted = 0;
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
        const double t = timed([&] {
            // The opening makes the empty tables, as at the first start of a new build.
            if (const DbResult<QSqlDatabase> db = provider.database(); !db) {
                done = DbError{db.error()};
                return;
            }
            done = build.runToEnd();
        });
        counted = build.counted();
        // The kept statistics alone, counted from scratch once more (the word
        // index is left as it is): their share of the whole.
        DbResult<qint64> recounted = DbError{QString()};
        if (done)
            count = timed([&] { recounted = BillStatBuild::run(); });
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
