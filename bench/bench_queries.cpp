// Benchmarks of the period queries behind the statistics, search and budget
// screens, each right after the same SQL through the raw sqlite3 C API.

#include "bench_queries.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "core/date_utils.h"
#include "core/user_api_configs.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "db/user_budget_dao.h"
#include "model/budget/budget_set_v2.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "model/stat/bill_stat_item.h"
#include "model/stat/month_stat.h"
#include "model/stat/time_range_statistics.h"
#include "net/book_manager.h"

#include <QHash>
#include <QLocale>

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

// 2. One year's statistics of the current book: the year's bills as the
// statistics load them (BillDao::listByTime of the book, newest first), each
// classified by BillStatItem in the base currency and added into the total,
// the month series with its average row, the members and the top-level
// categories with their sub-categories; then TimeRangeStatistics::prepare.
//
// The statistics engine that does this for the statistics screens is not
// built yet; until it is, the steps below stand in for it, following the
// same steps (one parent-category look-up per top-level entry that no bill
// of its own created), and should then give way to a call of it.

DateFilter statYear()
{
    return DateFilter::newYearFilter(2026);
}

/// The category amount of a bill by type: spending, income, or none.
double categoryAmount(const Bill& bill, const StatSet& s)
{
    if (bill.isAllSpend())
        return s.pureSpend;
    if (bill.isAllIncome())
        return s.pureIncome;
    if (bill.type == Bill::kBaoxiao)
        return s.baoxiaoSpend;
    return 0;
}

void addToCategory(CategoryStat& entry, const Bill& bill, double amount)
{
    if (bill.isAllSpend() || (bill.type == Bill::kBaoxiao && bill.hasBaoxiaoedCompat()))
        entry.stat.addPureSpend(amount);
    else if (bill.isAllIncome())
        entry.stat.addPureIncome(amount);
}

bool isTopLevel(const Category& c)
{
    return c.level.value_or(0) == 1 && c.parentid.value_or(0) == -1;
}

struct CategorySide
{
    QHash<qint64, CategoryStat> top;
    QHash<qint64, QHash<qint64, CategoryStat>> subs;

    CategoryStat& entry(QHash<qint64, CategoryStat>& map, const Bill& bill, double amount)
    {
        auto it = map.find(*bill.cateid);
        if (it == map.end())
            it = map.insert(*bill.cateid, CategoryStat(bill.category));
        addToCategory(*it, bill, amount);
        if (amount != 0 && it->category && isTopLevel(*it->category))
            it->addSelfValue(amount);
        return *it;
    }

    DbResult<void> book(const Bill& bill, double amount)
    {
        if (!bill.category || !bill.cateid)
            return {};
        const Category& c = *bill.category;
        const qint64 parent = c.parentid.value_or(-1);
        if (c.level.value_or(0) == 2 && parent > 0) {
            entry(subs[parent], bill, amount);
            auto it = top.find(parent);
            if (it == top.end()) {
                const DbResult<std::optional<Category>> found = CategoryDao().findById(QVariant(parent));
                if (!found)
                    return DbError{found.error()};
                Category parentCategory(QString::number(parent), bill.type);
                if (found.value()) {
                    parentCategory = *found.value();
                } else {
                    parentCategory.id = parent;
                    parentCategory.parentid = -1;
                    parentCategory.level = 1;
                }
                it = top.insert(parent, CategoryStat(std::make_shared<const Category>(parentCategory)));
            }
            addToCategory(*it, bill, amount);
        } else if (isTopLevel(c)) {
            entry(top, bill, amount);
        }
        return {};
    }

    QList<CategoryStat> output()
    {
        QList<CategoryStat> out;
        for (auto it = top.begin(); it != top.end(); ++it) {
            const auto sub = subs.constFind(it.key());
            if (sub != subs.constEnd())
                it->subList = sub->values();
            out << *it;
        }
        return out;
    }
};

std::shared_ptr<TimeGroupStat> averageMonth(const StatSet& total, int months)
{
    auto average = std::make_shared<MonthStat>(QString(), -1);
    average->isAverage = true;
    average->periodCount = months;
    average->stat.addPureSpend(total.totalSpend() / months);
    average->stat.addPureIncome(total.totalIncome() / months);
    return average;
}

/// The statistics of the year; adds the seconds spent reading the bills to loadSeconds.
DbResult<TimeRangeStatistics> yearStatistics(const Book& current, double& loadSeconds)
{
    BookFilter books(current);
    const auto start = std::chrono::steady_clock::now();
    DbResult<QList<Bill>> loaded = BillDao().listByTime(userId(), books, statYear(), books.getBookConfig());
    loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!loaded)
        return DbError{loaded.error()};

    const std::optional<QString> currency = UserApiConfigs::getBaseCurrency();
    TimeRangeStatistics result;
    QList<std::shared_ptr<TimeGroupStat>> months;
    std::shared_ptr<MonthStat> month;
    QHash<QString, MemberStat> members;
    CategorySide spend;
    CategorySide income;
    const QLocale locale;
    qint64 previous = -1;
    for (const Bill& bill : loaded.value()) {
        if (previous < 0 || !isSameMonth(previous, bill.time)) {
            if (month)
                months << month;
            const int m = QDateTime::fromSecsSinceEpoch(bill.time).date().month();
            month = std::make_shared<MonthStat>(locale.monthName(m, QLocale::ShortFormat), m);
        }
        previous = bill.time;
        const StatSet item = BillStatItem::fromBill2(bill, false, currency).stat;
        month->stat.copy(item);
        result.stat.copy(item);
        MemberStat& member = members[bill.userid];
        member.userid = bill.userid;
        member.userName = bill.userName.value_or(QStringLiteral("None"));
        member.stat.copy(item);
        const double amount = categoryAmount(bill, item);
        if (amount > 0) {
            CategorySide& side = bill.isAllIncome() ? income : spend;
            if (const DbResult<void> booked = side.book(bill, amount); !booked)
                return DbError{booked.error()};
        }
    }
    if (month)
        months << month;
    if (!months.isEmpty())
        months << averageMonth(result.stat, static_cast<int>(months.size()));
    result.timeGroupStats = months;
    result.spendCateStats = spend.output();
    result.incomeCateStats = income.output();
    result.memberStats = members.values();
    result.bills = std::move(loaded).value();
    result.prepare();
    return result;
}

void statRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    loop(state, book, "year_stat", true,
         [&] { return raw.readAll(kPeriodSql, periodArgs(BookGenerator::kDailyBook, statYear())); });
}

void statZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    qsizetype categories = 0;
    double loadSeconds = 0;
    loop(state, book, "year_stat", false, [&]() -> qsizetype {
        const DbResult<TimeRangeStatistics> stat = yearStatistics(current, loadSeconds);
        if (!stat)
            return -1;
        categories = stat.value().spendCateStats->size() + stat.value().incomeCateStats->size();
        return stat.value().bills->size();
    });
    state.counters["categories"] = static_cast<double>(categories);
    // The part of each run spent reading the bills, measured in the same
    // iterations, so that load on the machine cannot skew the split.
    if (state.iterations() > 0)
        state.counters["load_ms"] = loadSeconds * 1000.0 / static_cast<double>(state.iterations());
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

QList<qint64> searchBooks(bool all)
{
    if (!all)
        return {BookGenerator::kDailyBook};
    return {BookGenerator::kDailyBook, BookGenerator::kFamilyBook, BookGenerator::kShopBook};
}

int rawSearch(const RawSqlite& raw, bool all)
{
    const QString like = QLatin1Char('%') + kKeyword + QLatin1Char('%');
    int rows = 0;
    for (qint64 id : searchBooks(all)) {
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

void searchAllRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    loop(state, book, "search_all_books", true, [&] { return rawSearch(raw, true); });
}

void searchAllZv(benchmark::State& state, BenchBook* book)
{
    book->currentBook();
    BookFilter books;
    for (qint64 id : searchBooks(true)) {
        const DbResult<std::optional<Book>> found = BookDao().findByUserAndId(id, userId());
        if (found && found.value())
            books.addBook(found.value());
    }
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

} // namespace

void registerQueryBenchmarks(BenchBook* book)
{
    add("year_stat/raw", book, statRaw);
    add("year_stat/zv", book, statZv);
    add("search/raw", book, searchRaw);
    add("search/zv", book, searchZv);
    add("search_all_books/raw", book, searchAllRaw);
    add("search_all_books/zv", book, searchAllZv);
    add("budget_use/raw", book, budgetRaw);
    add("budget_use/zv", book, budgetZv);
}

} // namespace zv::bench
