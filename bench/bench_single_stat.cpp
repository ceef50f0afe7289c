// The single-item statistics of the current book's largest spending category
// (with its sub-categories): the page over 2026, shown at 1280 x 800, timed
// from a reload of the period to the drawn picture (read, grouping, figures,
// charts, list); and the category's bill sheet for November 2026, opened,
// loaded and drawn. The floor reads the same rows with the statement
// listByCategory runs.

#include "bench_single_stat.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "model/filter/book_filter.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/statistics/sheets/bill_list_by_category_sheet.h"
#include "ui/statistics/single/single_stat_page.h"
#include "ui/statistics/single/single_stat_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>

#include <memory>
#include <optional>
#include <string>

namespace zv::bench {

namespace {

/// The top-level spending category of the book with the most spent in 2026.
std::optional<Category> largestSpendCategory(const Book& book)
{
    const QString uid = QString::fromLatin1(BookGenerator::kUserId);
    const DbResult<QList<Category>> tree =
        CategoryDao().getListByType(uid, book.bookid, Category::kTypeSpend);
    if (!tree || tree.value().isEmpty())
        return std::nullopt;
    // Maps each category id to the id of its top-level category, a top-level one to itself. With
    // top 3 holding subs 8 and 9, the keys 3, 8 and 9 all give 3, so a bill on any of them counts
    // for 3.
    QHash<qint64, qint64> topOf;
    for (const Category& top : tree.value()) {
        topOf.insert(top.id.value_or(-1), top.id.value_or(-1));
        for (const Category& sub : top.subList.value_or(QList<Category>()))
            topOf.insert(sub.id.value_or(-1), top.id.value_or(-1));
    }
    const DbResult<QList<Bill>> bills =
        BillDao().listByTime(uid, BookFilter(book), DateFilter::newYearFilter(2026));
    if (!bills)
        return std::nullopt;
    // Sums are kept per top-level id. A bill whose category is not in the tree lands under -1,
    // which the search below passes over.
    QHash<qint64, double> spent;
    for (const Bill& b : bills.value()) {
        if (b.type == Bill::kSpend && b.cateid)
            spent[topOf.value(*b.cateid, -1)] += b.money;
    }
    // Keeps the highest sum seen so far: with 3 at 120 and 7 at 450, best ends as 7 whichever
    // comes first. The comparison is strict, so on a tie the key met first stays. With no eligible
    // sum best stays -1.
    qint64 best = -1;
    for (auto it = spent.cbegin(); it != spent.cend(); ++it) {
        if (it.key() > 0 && (best < 0 || it.value() > spent.value(best)))
            best = it.key();
    }
    // A category without an id never equals best, so the one returned has its id set, and callers
    // may dereference it.
    for (const Category& top : tree.value()) {
        if (top.id == best)
            return top;
    }
    return std::nullopt;
}

// The category lookup, the statement text and the connection are made once before the loop; the
// function handed to loop() only runs the read.
void categoryRaw(benchmark::State& state, BenchBook* book, const char* family, const DateFilter& period)
{
    const Book current = book->currentBook();
    const std::optional<Category> category = largestSpendCategory(current);
    if (!category) {
        state.SkipWithError("no spending category");
        return;
    }
    QList<qint64> ids{*category->id};
    ids << CategoryDao().getSubListIds(*category->id).value();
    std::string sql =
        "SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=? AND status!=? AND cateid IN (";
    // The values follow the order of the question marks: book, start, end, status, then the ids.
    // Three ids give "?,?,?" in the list and seven values in all, so a new condition must be added
    // in both places at the same position.
    QVariantList args{current.bookid, period.getStartDayInSec(), period.getEndDayInSec(),
                      Bill::kStatusDeleted};
    for (int i = 0; i < ids.size(); ++i) {
        sql += i == 0 ? "?" : ",?";
        args << ids.at(i);
    }
    sql += ") ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";
    RawSqlite raw(book->path());
    loop(state, book, family, true, [&]() -> qsizetype { return raw.readAll(sql.c_str(), args); });
}

// Runs the event loop until the page has data and its load count has reached loads. After ten
// seconds it returns all the same, without telling the caller, who must check the result.
void waitLoaded(SingleStatPage* page, int loads)
{
    QElapsedTimer guard;
    guard.start();
    while (!page->state().hasData() || page->state().loadSequence() < loads) {
        if (guard.elapsed() > 10'000)
            return;
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

// Each iteration builds a new window and loads the period once untimed, so the timed part is a
// reload on a page that is already shown.
void pageZv(benchmark::State& state, BenchBook* book)
{
    const std::optional<Category> category = largestSpendCategory(book->currentBook());
    if (!category) {
        state.SkipWithError("no spending category");
        return;
    }
    double total = 0;
    int groups = 0;
    for (auto _ : state) {
        auto* page = BasePage::create<SingleStatPage>(SingleStatItem::ofCategory(*category));
        auto window = std::make_unique<PageNavigator>(page);
        window->resize(1280, 800);
        window->show();
        page->state().setPeriod(DateFilter::newYearFilter(2026));
        waitLoaded(page, page->state().loadSequence());
        int shown = 0;
        // Connected after the first wait, so loads signalled earlier are not counted and the timed
        // wait ends on a load signalled from here on.
        QObject::connect(&page->state(), &SingleStatState::loaded, page, [&shown] { ++shown; });
        const double t = timed([&] {
            page->state().reload();
            // A reload that never ends is told by the empty period below.
            serveUntil([&] { return shown > 0; });
            (void)window->grab();
        });
        // The figures are copied out before the window is destroyed, since page is not to be used
        // after that. Without a list both are 0.
        groups = page->state().list() ? int(page->state().list()->rows.size()) : 0;
        const double spend = page->state().list() ? page->state().list()->stat.totalSpend() : 0;
        window.reset();
        // The check comes before SetIterationTime, so a failed load adds no time to the result.
        if (spend <= 0) {
            state.SkipWithError("the period was not loaded");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["rows"] = groups;
    finish(state, "single_stat_page", book->bills(), total, false);
}

// Unlike the page, the sheet is created, loaded and drawn inside the function given to loop(),
// anew on each call.
void sheetZv(benchmark::State& state, BenchBook* book)
{
    const std::optional<Category> category = largestSpendCategory(book->currentBook());
    if (!category) {
        state.SkipWithError("no spending category");
        return;
    }
    loop(state, book, "category_sheet", false, [&]() -> qsizetype {
        std::unique_ptr<BillListByCategorySheet> sheet(BasePage::create<BillListByCategorySheet>(
            QStringLiteral("Bills"), DateFilter::create(2026, 11), std::nullopt, *category, true));
        sheet->resize(600, 800);
        sheet->show();
        QElapsedTimer guard;
        guard.start();
        // Loading may end before any row widget exists, so a sheet with items also waits for its
        // first built row. An empty sheet builds none and must not wait for one.
        while (sheet->isLoading() || (sheet->itemCount() > 0 && sheet->list()->builtCount() == 0)) {
            if (guard.elapsed() > 10'000)
                return -1;
            QCoreApplication::processEvents();
        }
        return sheet->grab().isNull() ? -1 : sheet->itemCount();
    });
}

} // namespace

void registerSingleStatBenchmarks(BenchBook* book)
{
    // The raw and zv entries of a family use the same period, which keeps the two comparable;
    // change a period here and in the zv function together.
    add("single_stat_page/raw", book, [](benchmark::State& s, BenchBook* b) {
        categoryRaw(s, b, "single_stat_page", DateFilter::newYearFilter(2026));
    });
    add("single_stat_page/zv", book, pageZv);
    add("category_sheet/raw", book, [](benchmark::State& s, BenchBook* b) {
        categoryRaw(s, b, "category_sheet", DateFilter::create(2026, 11));
    });
    add("category_sheet/zv", book, sheetZv);
}

} // namespace zv::bench
