// Benchmarks of the period queries behind the statistics, search and budget
// screens, each right after the same SQL through the raw sqlite3 C API.

#include "bench_queries.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/book_dao.h"
#include "db/user_budget_dao.h"
#include "model/budget/budget_set_v2.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "model/stat/time_range_statistics.h"
#include "net/book_manager.h"
#include "ui/statistics/local_stat_helper.h"

#include <malloc.h>

namespace zv::bench {

namespace {

/// The SQL of BillDao::listByTime for one book (bound: book, start, end, the deleted status).
constexpr const char* kPeriodSql =
    "SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=? AND status!=? "
    "ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";

QString userId()
{
    return QString::fromLatin1(BookGenerator::kUserId);
}

QVariantList periodArgs(qint64 bookId, const DateFilter& period)
{
    return {bookId, period.getStartDayInSec(), period.getEndDayInSec(), Bill::kStatusDeleted};
}

// 2. Statistics through the engine of the statistics screens
// (LocalStatHelper::stat: the bills read by BillDao::listByTime, classified
// in the base currency, the series with its average row, the members and
// the categories), then TimeRangeStatistics::prepare:
// - year_stat: 2026 in the current book, its whole months from the kept
//   totals; its floor runs the statements the engine ran through the C API;
// - all_time_stat: all time in the current book, read month by month;
// - all_time_stat_all_books: all time in the three books, month by month,
//   each month's books merged by time.
// The floors of the all-time runs read the period's bills of each book with
// one statement.

DateFilter statYear()
{
    return DateFilter::newYearFilter(2026);
}

QList<qint64> statBooks(bool all)
{
    if (!all)
        return {BookGenerator::kDailyBook};
    return {BookGenerator::kDailyBook, BookGenerator::kFamilyBook, BookGenerator::kShopBook};
}

/// The books with those ids as the signed-in user holds them.
void chooseBooks(BenchBook* book, bool all, BookFilter& books)
{
    const Book current = book->currentBook();
    if (!all) {
        books.addBook(current);
        return;
    }
    for (qint64 id : statBooks(true)) {
        const DbResult<std::optional<Book>> found = BookDao().findByUserAndId(id, userId());
        if (found && found.value())
            books.addBook(found.value());
    }
}

void statRawLoop(benchmark::State& state, BenchBook* book, const std::string& family,
                 const DateFilter& period, bool all)
{
    RawSqlite raw(book->path());
    loop(state, book, family, true, [&]() -> qsizetype {
        qsizetype rows = 0;
        for (qint64 id : statBooks(all)) {
            const int read = raw.readAll(kPeriodSql, periodArgs(id, period));
            if (read < 0)
                return -1;
            rows += read;
        }
        return rows;
    });
}

void statZvLoop(benchmark::State& state, BenchBook* book, const std::string& family, const DateFilter& period,
                bool all)
{
    BookFilter books;
    chooseBooks(book, all, books);
    qsizetype categories = 0;
    qsizetype periods = 0;
    int steps = 0;
    LocalStatHelper::RunControl control;
    control.progress = [&](int, int total) { steps = total; };
    loop(state, book, family, false, [&]() -> qsizetype {
        DbResult<std::optional<TimeRangeStatistics>> stat =
            LocalStatHelper::stat(&period, &books, nullptr, control);
        if (!stat || !stat.value())
            return -1;
        TimeRangeStatistics& result = *stat.value();
        result.prepare();
        categories = (result.spendCateStats ? result.spendCateStats->size() : 0) +
                     (result.incomeCateStats ? result.incomeCateStats->size() : 0);
        periods = result.timeGroupStats ? result.timeGroupStats->size() : 0;
        // The result holds no bills (whole months come from the kept
        // totals): the spending and income counted stand for what was read.
        return result.stat.spendCount + result.stat.incomeCount;
    }, "counted");
    state.counters["categories"] = static_cast<double>(categories);
    state.counters["periods"] = static_cast<double>(periods);
    state.counters["steps"] = steps;
    // The bills of a long run are many; give them back so that later
    // benchmarks report their own resident set.
    malloc_trim(0);
}

/// The year's statistics read from the kept totals: their floor is the
/// plain read of the statements the engine runs for them (recorded once),
/// not a read of the year's bills, which the engine no longer makes.
void statRaw(benchmark::State& state, BenchBook* book)
{
    const QList<QByteArray>& statements = PageStatements::of("year_stat", book, [book] {
        BookFilter books;
        chooseBooks(book, false, books);
        const DateFilter period = statYear();
        LocalStatHelper::RunControl control;
        PageStatements::record(true);
        (void)LocalStatHelper::stat(&period, &books, nullptr, control);
        PageStatements::record(false);
    });
    replayFloor(state, book, "year_stat", statements);
}

void statZv(benchmark::State& state, BenchBook* book)
{
    statZvLoop(state, book, "year_stat", statYear(), false);
}

void allTimeStatRaw(benchmark::State& state, BenchBook* book)
{
    statRawLoop(state, book, "all_time_stat", DateFilter(), false);
}

void allTimeStatZv(benchmark::State& state, BenchBook* book)
{
    statZvLoop(state, book, "all_time_stat", DateFilter(), false);
}

void allTimeStatAllRaw(benchmark::State& state, BenchBook* book)
{
    statRawLoop(state, book, "all_time_stat_all_books", DateFilter(), true);
}

void allTimeStatAllZv(benchmark::State& state, BenchBook* book)
{
    statZvLoop(state, book, "all_time_stat_all_books", DateFilter(), true);
}

// 3. A keyword search over all time, as the search screen runs it (all
// types, sub-categories of a matching category included, newest first): in
// the current book, which is the screen's default, and in all three books.
// "coffee" is one of the words the generator writes into remarks and names
// no category, so a search finds about one bill in 28: in the personal books
// a person's realistic hundreds to few thousands, in the shop's till import
// as many again per 28 bills of the book.

const QString kKeyword = QStringLiteral("coffee");

constexpr const char* kSearchCategorySql = "SELECT \"id\", \"parentid\", \"level\", \"type\" FROM category "
                                           "WHERE name LIKE ? ESCAPE '/' AND bookid=?";
constexpr const char* kSearchSql = "SELECT * FROM user_bill WHERE bookid=? AND (remark LIKE ? ESCAPE '/') "
                                   "AND status!=? ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";

int rawSearch(const RawSqlite& raw, bool all)
{
    const QString like = QLatin1Char('%') + kKeyword + QLatin1Char('%');
    int rows = 0;
    for (qint64 id : statBooks(all)) {
        if (raw.readAll(kSearchCategorySql, {like, id}) < 0)
            return -1;
        const int found = raw.readAll(kSearchSql, {id, like, Bill::kStatusDeleted});
        if (found < 0)
            return -1;
        rows += found;
    }
    return rows;
}

qsizetype projectSearch(const BookFilter& books)
{
    const DbResult<QList<Bill>> found = BillDao().search(
        userId(), kKeyword, DateFilter(), nullptr, TypesFilter(), books, nullptr, nullptr, false, true, true);
    return found ? found.value().size() : -1;
}

void searchRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    loop(state, book, "search", true, [&] { return rawSearch(raw, false); });
}

void searchZv(benchmark::State& state, BenchBook* book)
{
    const BookFilter books(book->currentBook());
    loop(state, book, "search", false, [&] { return projectSearch(books); });
}

// The floor of the search page (bench_search.cpp): the same statements.
void searchPageRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    loop(state, book, "search_page", true, [&] { return rawSearch(raw, false); });
}

void searchAllRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    loop(state, book, "search_all_books", true, [&] { return rawSearch(raw, true); });
}

void searchAllZv(benchmark::State& state, BenchBook* book)
{
    BookFilter books;
    chooseBooks(book, true, books);
    loop(state, book, "search_all_books", false, [&] { return projectSearch(books); });
    // Tens of thousands of freed bills stay in the heap's free lists; give
    // them back so that later benchmarks report their own resident set.
    malloc_trim(0);
}

// 4. The budget use of November 2026 in the current book, as the budget
// screen gets it: UserBudgetDao::listByDateFilter (the month's budgets with
// the use of the month's bills, read through BillDao::listByMonth), put in
// display order by BudgetSetV2.

DateFilter budgetMonth()
{
    return DateFilter::create(2026, 11);
}

constexpr const char* kBudgetSql = "SELECT * FROM user_budget WHERE bookid=? AND type=? AND typeinfo=? "
                                   "ORDER BY \"flag\" ASC, \"createtime\" ASC";

void budgetRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    const QVariantList budgetArgs{BookGenerator::kDailyBook, UserBudget::kTypeMonth,
                                  UserBudget::buildTypeInfo(budgetMonth()).value_or(QString())};
    qsizetype budgets = 0;
    loop(state, book, "budget_use", true, [&]() -> qsizetype {
        budgets = raw.readAll(kBudgetSql, budgetArgs);
        if (budgets < 0)
            return -1;
        return raw.readAll(kPeriodSql, periodArgs(BookGenerator::kDailyBook, budgetMonth()));
    });
    state.counters["budgets"] = static_cast<double>(budgets);
}

void budgetZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    const DateFilter month = budgetMonth();
    double used = 0;
    loop(
        state, book, "budget_use", false,
        [&]() -> qsizetype {
            const DbResult<QList<UserBudget>> list =
                UserBudgetDao().listByDateFilter(userId(), current, month);
            if (!list)
                return -1;
            BudgetSetV2 set;
            set.refresh(list.value(), month);
            used = set.getFullBudget() ? set.getFullBudget()->used : -1;
            return set.list().size();
        },
        "budgets");
    state.counters["used"] = used;
}

// 5. The budget page's year: the year budgets of 2026 in the current book
// with the use of the year's bills, in display order, as the page shows them.

void budgetYearRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    const DateFilter year = DateFilter::create(2026, -1);
    const QVariantList budgetArgs{BookGenerator::kDailyBook, UserBudget::kTypeYear,
                                  UserBudget::buildTypeInfo(year).value_or(QString())};
    loop(state, book, "budget_year_page", true, [&]() -> qsizetype {
        if (raw.readAll(kBudgetSql, budgetArgs) < 0)
            return -1;
        return raw.readAll(kPeriodSql, periodArgs(BookGenerator::kDailyBook, year));
    });
}

void budgetYearZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    const DateFilter year = DateFilter::create(2026, -1);
    loop(
        state, book, "budget_year_page", false,
        [&]() -> qsizetype {
            const DbResult<QList<UserBudget>> list =
                UserBudgetDao().listByDateFilter(userId(), current, year);
            if (!list)
                return -1;
            BudgetSetV2 set;
            set.refresh(list.value(), year);
            return set.list().size();
        },
        "budgets");
}

// 6. A category budget added on the budget page: the use of a top-level
// category with sub-categories in November 2026 (loadCateBudgetStat).

std::optional<UserBudget> groupBudget(const Book& current)
{
    const DbResult<QList<UserBudget>> list =
        UserBudgetDao().listByDateFilter(userId(), current, budgetMonth());
    if (!list)
        return std::nullopt;
    BudgetSetV2 set;
    set.refresh(list.value(), budgetMonth());
    for (const UserBudget& b : set.list()) {
        if (b.isGroupHeader)
            return b;
    }
    return std::nullopt;
}

/// The floor of a category budget's use: the statement BillDao::listByCategory
/// runs for the group's category and its sub-categories in November 2026.
void cateStatRaw(benchmark::State& state, BenchBook* book)
{
    const std::optional<UserBudget> group = groupBudget(book->currentBook());
    if (!group || !group->category || !group->category->id) {
        state.SkipWithError("no category budget with sub-category budgets");
        return;
    }
    const DbResult<QList<qint64>> subs = CategoryDao().getSubListIds(*group->category->id);
    if (!subs) {
        state.SkipWithError("the sub-categories could not be read");
        return;
    }
    const QList<qint64> ids = QList<qint64>{*group->category->id} + subs.value();
    QVariantList args = periodArgs(BookGenerator::kDailyBook, budgetMonth());
    std::string sql = "SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=? AND status!=? AND cateid IN (";
    for (int i = 0; i < ids.size(); ++i) {
        sql += i == 0 ? "?" : ",?";
        args << ids.at(i);
    }
    sql += ") ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";
    RawSqlite raw(book->path());
    loop(state, book, "budget_cate_stat", true, [&]() -> qsizetype { return raw.readAll(sql.c_str(), args); });
}

void cateStatZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    const std::optional<UserBudget> group = groupBudget(current);
    if (!group || !group->category) {
        state.SkipWithError("no category budget with sub-category budgets");
        return;
    }
    double used = 0;
    loop(state, book, "budget_cate_stat", false, [&]() -> qsizetype {
        UserBudget budget = UserBudget::newCategoryBudget(
            userId(), current.bookid, UserBudget::kTypeMonth,
            UserBudget::buildTypeInfo(budgetMonth()).value_or(QString()), 100, *group->category, 0, 0);
        if (!UserBudgetDao().loadCateBudgetStat(userId(), current, budgetMonth(), budget))
            return -1;
        used = budget.used;
        return budget.count;
    });
    state.counters["used"] = used;
}

} // namespace

void registerQueryBenchmarks(BenchBook* book)
{
    add("year_stat/raw", book, statRaw);
    add("year_stat/zv", book, statZv);
    add("all_time_stat/raw", book, allTimeStatRaw);
    add("all_time_stat/zv", book, allTimeStatZv);
    add("all_time_stat_all_books/raw", book, allTimeStatAllRaw);
    add("all_time_stat_all_books/zv", book, allTimeStatAllZv);
    add("search/raw", book, searchRaw);
    add("search/zv", book, searchZv);
    add("search_page/raw", book, searchPageRaw);
    add("search_all_books/raw", book, searchAllRaw);
    add("search_all_books/zv", book, searchAllZv);
    add("budget_use/raw", book, budgetRaw);
    add("budget_use/zv", book, budgetZv);
    add("budget_year_page/raw", book, budgetYearRaw);
    add("budget_year_page/zv", book, budgetYearZv);
    add("budget_cate_stat/raw", book, cateStatRaw);
    add("budget_cate_stat/zv", book, cateStatZv);
}

} // namespace zv::bench
