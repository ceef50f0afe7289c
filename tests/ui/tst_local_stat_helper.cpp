/*
 * Checks the statistics computed from bills: totals, the series over time with its average row,
 * category trees and member sums. Bills go either straight into LocalStatHelper::processStat
 * through processed(), or into a temporary database that LocalStatHelper::stat reads. The text
 * helpers flatten series, categories and members into strings, so two results can be compared
 * whole. init() gives each test a fixed clock, a new database and a signed-in user, and cleanup()
 * takes them away again. The long test near the end holds the ways of reading, bill by bill, month
 * by month and from kept totals, to the same result.
 */
#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "db/bill_derived_upkeep.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/year_stat.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/zone_guard.h"
#include "ui/statistics/local_stat_helper.h"
#include "ui/statistics/local_stat_run.h"

#include <QSqlQuery>

using namespace zv;
using namespace zv::test;

namespace {

// The signed-in user and the owner of the books. kOther is a second member, whose bills carry no
// name unless a test sets one.
const QString kMe = QStringLiteral("u-me");
const QString kOther = QStringLiteral("u-other");

// A positive parent id makes a level 2 category, the default of -1 a level 1 category. Nothing is
// saved, so a parent is known only from a bill of its own or from a row that the test puts into
// the category table.
std::shared_ptr<const Category> statCategory(qint64 id, const QString& name, int type, qint64 parent = -1)
{
    auto c = std::make_shared<Category>(name, type);
    c->id = id;
    c->level = parent > 0 ? 2 : 1;
    c->parentid = parent;
    return c;
}

// The default book 101 is also the default of processed(), so both fit together when a test names
// no book.
Bill statBill(qint64 id, int type, double money, qint64 time,
              std::shared_ptr<const Category> category = nullptr, const QString& user = kMe,
              qint64 bookId = 101)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = user;
    b.bookId = bookId;
    // The category object and its id are set together so that they agree. Without a category,
    // cateid stays as makeBill left it.
    if (category) {
        b.category = category;
        b.cateid = category->id;
    }
    return b;
}

Book statBook(qint64 id)
{
    Book book(id, kMe);
    book.name = QStringLiteral("Book %1").arg(id);
    return book;
}

// Both ends are midnights, and the last day belongs to the range: 1 January to 31 December 2023
// counts as 365 days.
DateFilter rangeFilter(const QDate& from, const QDate& to)
{
    DateFilter f;
    f.setTimeRangeFilter(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    return f;
}

// Runs processStat on bills held in memory. An error is logged and empty statistics come back, so
// the reason stands in the log beside the comparison that fails.
TimeRangeStatistics processed(const DateFilter& date, const QList<Bill>& bills,
                              const QList<qint64>& books = {101})
{
    BookFilter filter;
    for (qint64 id : books)
        filter.addBook(statBook(id));
    DbResult<TimeRangeStatistics> result = LocalStatHelper::processStat(date, filter, bills);
    if (!result) {
        qWarning() << "processStat failed:" << result.error();
        return {};
    }
    return std::move(result).value();
}

// Looks at the top level and not into the subLists. The pointer leads into the given list and is
// valid no longer than that list. A missing list and an unknown title both give null.
const CategoryStat* findTop(const std::optional<QList<CategoryStat>>& list, const QString& title)
{
    if (!list)
        return nullptr;
    for (const CategoryStat& s : *list) {
        if (s.title() == title)
            return &s;
    }
    return nullptr;
}

/// The series as comparable text: one "title:spend:income" per row, the
/// average row as "avg<count>:spend:income".
QStringList seriesText(const TimeRangeStatistics& stats)
{
    QStringList out;
    if (!stats.timeGroupStats)
        return out;
    for (const auto& row : *stats.timeGroupStats) {
        QString head;
        // Has to be asked first: the average row is a MonthStat or DayStat like its neighbours and
        // would otherwise print its -1 as a month or a time.
        if (row->isAverage)
            head = QStringLiteral("avg%1").arg(row->periodCount);
        else if (auto* y = dynamic_cast<const YearStat*>(row.get()))
            head = QString::number(y->year);
        else if (auto* m = dynamic_cast<const MonthStat*>(row.get()))
            head = QStringLiteral("m%1").arg(m->month);
        else if (auto* d = dynamic_cast<const DayStat*>(row.get()))
            head = QString::number(d->time);
        out << QStringLiteral("%1:%2:%3").arg(head).arg(row->stat.totalSpend()).arg(row->stat.totalIncome());
    }
    return out;
}

// One line per top category, as in "Food=100 self 30 [Dinner=20,Lunch=50]": the value with its
// children, the amount of its own bills, then the children. Both levels are sorted, so the order
// of the lists does not matter. A missing list reads like an empty one.
QStringList categoryText(const std::optional<QList<CategoryStat>>& list)
{
    QStringList out;
    if (!list)
        return out;
    for (const CategoryStat& s : *list) {
        QStringList subs;
        // A category without a subList prints "[]", the same as one whose subList is empty.
        if (s.subList) {
            for (const CategoryStat& sub : *s.subList)
                subs << QStringLiteral("%1=%2").arg(sub.title()).arg(sub.getValue());
            subs.sort();
        }
        out << QStringLiteral("%1=%2 self %3 [%4]")
                   .arg(s.title())
                   .arg(s.getValue())
                   .arg(s.selfValue)
                   .arg(subs.join(QLatin1Char(',')));
    }
    out.sort();
    return out;
}

// One "id/name=spend/income" per member, sorted so that the order of the list does not matter. A
// missing list reads like an empty one.
QStringList memberText(const std::optional<QList<MemberStat>>& list)
{
    QStringList out;
    if (!list)
        return out;
    for (const MemberStat& m : *list)
        out << QStringLiteral("%1/%2=%3/%4")
                   .arg(m.userid, m.userName)
                   .arg(m.stat.totalSpend())
                   .arg(m.stat.totalIncome());
    out.sort();
    return out;
}

} // namespace

class TestLocalStatHelper : public QObject
{
    Q_OBJECT

private:
    // The clock is set up before the database and taken down after it, so the database lives
    // entirely under the fixed time. Keep this order in init() and cleanup().
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;

    // A failed save marks the test as failed, but QVERIFY returns from this helper and the calling
    // test runs on.
    void saveBills(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

private Q_SLOTS:
    // Runs before each test and each row of its table, so no bills or changed hooks carry over.
    void init()
    {
        // Noon on 20 June 2024 is "now". The daily average of the current month depends on it, as
        // it counts the days up to today.
        clock = std::make_unique<FakeClock>(localDateTime(2024, 6, 20, 12).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("localstat"));
        // The signed-in user's id and name. Bills of this id are listed under this name in the
        // member statistics.
        CoreHooks::userId = [] { return kMe; };
        CoreHooks::userName = [] { return QStringLiteral("Me Myself"); };
    }
    // Runs after a failed test too, so hooks that a test replaced do not leak into the next one.
    void cleanup()
    {
        CoreHooks::reset();
        db.reset();
        clock.reset();
    }

    // The filter and the days with bills decide whether the series has days, months, years or no
    // rows at all. The row count includes the average row: bills in March alone give one month and
    // the average, so 2.
    void seriesFollowsThePeriod_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<DateFilter>("date");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");

        // The zone the test process runs in. The times in this table are made in it, also for the
        // Berlin rows.
        const QByteArray here = qgetenv("TZ");
        // Two bills on one day of a month give no series. The year filter below does make one out
        // of a single month.
        QTest::newRow("month, bills on one day")
            << here << DateFilter::create(2024, 5)
            << QList<qint64>{localTime(2024, 5, 3, 18), localTime(2024, 5, 3, 9)} << "none" << 0;
        QTest::newRow("year, bills only in March")
            << here << DateFilter::newYearFilter(2024)
            << QList<qint64>{localTime(2024, 3, 30), localTime(2024, 3, 2)} << "months" << 2;
        // 365 days is the longest range here that is still split into days. The two days with
        // bills and the average make 3 rows.
        QTest::newRow("range of 365 days")
            << here << rangeFilter(QDate(2023, 1, 1), QDate(2023, 12, 31))
            << QList<qint64>{localTime(2023, 12, 31), localTime(2023, 1, 1)} << "days" << 3;
        // One day more, thanks to the leap year, and the rows become years: 2024 and the average.
        QTest::newRow("range of 366 days")
            << here << rangeFilter(QDate(2024, 1, 1), QDate(2024, 12, 31))
            << QList<qint64>{localTime(2024, 12, 31), localTime(2024, 1, 1)} << "years" << 2;
        // 1 April 2023 to 30 March 2024 holds the 25-hour day of October.
        QTest::newRow("Berlin, 365 days across October")
            << QByteArray("Europe/Berlin") << rangeFilter(QDate(2023, 4, 1), QDate(2024, 3, 30))
            << QList<qint64>{localTime(2024, 3, 30), localTime(2023, 4, 1)} << "days" << 3;
        // From midnight on 1 April 2023 to midnight on 31 March 2024 there are 365 days and one
        // hour, because the clocks went back in between. With both ends counted that is 366
        // calendar days, so the rows are years: 2024, 2023 and the average.
        QTest::newRow("Berlin, 366 days across October")
            << QByteArray("Europe/Berlin") << rangeFilter(QDate(2023, 4, 1), QDate(2024, 3, 31))
            << QList<qint64>{localTime(2024, 3, 31), localTime(2023, 4, 1)} << "years" << 3;
        // The two bills of 2022 share a row and 2023 gets none, so the rows are 2024, 2022 and the
        // average.
        QTest::newRow("all time") << here << DateFilter()
                                  << QList<qint64>{localTime(2024, 1, 5), localTime(2022, 7, 1),
                                                   localTime(2022, 2, 1)}
                                  << "years" << 3;
        // A start without an end leaves the length of the range open, and no series is expected.
        DateFilter open;
        open.start = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        QTest::newRow("range with one end")
            << here << open << QList<qint64>{localTime(2024, 3, 1), localTime(2024, 2, 1)} << "none" << 0;
        // Neighbouring days on both sides of a month's end. The range splits them into two days,
        // the year filter in the next row splits the same two bills into two months.
        QTest::newRow("two days across a month, by range")
            << here << rangeFilter(QDate(2024, 1, 1), QDate(2024, 2, 29))
            << QList<qint64>{localTime(2024, 2, 1), localTime(2024, 1, 31)} << "days" << 3;
        QTest::newRow("two days across a month, by year")
            << here << DateFilter::newYearFilter(2024)
            << QList<qint64>{localTime(2024, 2, 1), localTime(2024, 1, 31)} << "months" << 3;
    }
    // Moves the bills into the row's zone, computes the statistics there and checks the kind of
    // the rows, their number and the place of the average.
    void seriesFollowsThePeriod()
    {
        QFETCH(QByteArray, zone);
        QFETCH(DateFilter, date);
        QFETCH(QList<qint64>, times);
        QFETCH(QString, kind);
        QFETCH(int, rows);
        // Must be in place before the dates are read again and the bills are processed, since both
        // depend on the local zone.
        ZoneGuard guard(zone.constData());
        // The times were made in the test's zone; read them again in this one.
        QList<Bill> bills;
        qint64 id = 1;
        for (qint64 t : times) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
            // Noon lies well inside the calendar day, away from midnight and from the night hours
            // in which clocks change.
            const qint64 here = QDateTime(local.date(), QTime(12, 0)).toSecsSinceEpoch();
            bills << statBill(id++, Bill::kSpend, 10, here);
        }
        const TimeRangeStatistics stats = processed(date, bills);
        // Each bill spends 10. The total must hold even where there is no series.
        QCOMPARE(stats.getTotalSpend(), 10.0 * times.size());
        if (kind == QLatin1String("none")) {
            QVERIFY(!stats.timeGroupStats);
            return;
        }
        QVERIFY(stats.timeGroupStats);
        QCOMPARE(stats.timeGroupStats->size(), rows);
        // Exactly one of the three may be true, whichever kind the row names.
        QCOMPARE(stats.hasTimeGroupOfDay(), kind == QLatin1String("days"));
        QCOMPARE(stats.hasTimeGroupOfMonth(), kind == QLatin1String("months"));
        QCOMPARE(stats.hasTimeGroupOfYear(), kind == QLatin1String("years"));
        const auto average = stats.getAverageSpend();
        QVERIFY(average);
        // Months and years are divided by the rows that have bills: 2024 and 2022 give 2, although
        // 2023 lies between them. Days are divided by calendar days instead; that number is
        // checked in dailyAverageCountsCalendarDays, so here it is compared with itself.
        QCOMPARE(average->periodCount,
                 kind == QLatin1String("days") ? average->periodCount : double(rows - 1));
        // Checks all rows but the last, so the average can stand only at the end.
        for (qsizetype i = 0; i + 1 < stats.timeGroupStats->size(); ++i)
            QVERIFY(!stats.timeGroupStats->at(i)->isAverage);
    }

    // With bills in a single month the divisor is 1, and the average must repeat that month's 30
    // spent and 90 received.
    void monthRowsAndTheirAverage()
    {
        const TimeRangeStatistics stats = processed(DateFilter::newYearFilter(2024),
                                                    {statBill(1, Bill::kSpend, 30, localTime(2024, 3, 30)),
                                                     statBill(2, Bill::kIncome, 90, localTime(2024, 3, 2))});
        QCOMPARE(stats.timeGroupStats->size(), 2);
        const auto* march = dynamic_cast<const MonthStat*>(stats.timeGroupStats->at(0).get());
        QVERIFY(march);
        QCOMPARE(march->month, 3);
        QCOMPARE(march->title, QLocale().monthName(3, QLocale::ShortFormat));
        // The average has the type of the rows it belongs to. isAverage and the month -1 tell it
        // from a real month.
        const auto* average = dynamic_cast<const MonthStat*>(stats.timeGroupStats->at(1).get());
        QVERIFY(average);
        QVERIFY(average->isAverage);
        QCOMPARE(average->month, -1);
        QCOMPARE(average->periodCount, 1.0);
        QCOMPARE(average->title, S::average());
        QCOMPARE(average->stat.totalSpend(), 30.0);
        QCOMPARE(average->stat.totalIncome(), 90.0);
    }

    // The divisor counts the days of the month, not those with bills. The current month ends at
    // today, the 20th, or at a later bill if there is one; a past month counts in full.
    void dailyAverageCountsCalendarDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("month");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<double>("divisor");
        const QByteArray here = qgetenv("TZ");
        // Two bills of 62 over 20 days: 124 / 20 = 6.2 a day.
        QTest::newRow("this month, up to today") << here << 6 << QList<int>{18, 3} << 20.0;
        QTest::newRow("a past month, all its days") << here << 4 << QList<int>{18, 3} << 30.0;
        // A bill on the 25th lies ahead of today, the 20th, and stretches the divisor to 25: 186 /
        // 25 = 7.44 a day.
        QTest::newRow("this month, up to a bill ahead") << here << 6 << QList<int>{25, 18, 3} << 25.0;
        // March 2024 holds Berlin's 23-hour day: still 31 days.
        QTest::newRow("Berlin, March") << QByteArray("Europe/Berlin") << 3 << QList<int>{31, 1} << 31.0;
        // October has a 25-hour day in Berlin and must still count 31 days.
        QTest::newRow("Berlin, October") << QByteArray("Europe/Berlin") << 10 << QList<int>{27, 1} << 31.0;
    }
    void dailyAverageCountsCalendarDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, month);
        QFETCH(QList<int>, days);
        QFETCH(double, divisor);
        ZoneGuard guard(zone.constData());
        // October 2024 would lie ahead of the test's clock in June 2024. October 2023 is a past
        // month, so all its days count.
        const int year = month == 10 ? 2023 : 2024;
        // init() set noon in the process's own zone. It is set again here so that today is 20 June
        // in the row's zone as well.
        clock->setNow(QDateTime(QDate(2024, 6, 20), QTime(12, 0)));
        QList<Bill> bills;
        qint64 id = 1;
        for (int d : days)
            bills << statBill(id++, Bill::kSpend, 62, localTime(year, month, d));
        const TimeRangeStatistics stats = processed(DateFilter::create(year, month), bills);
        QVERIFY(stats.hasTimeGroupOfDay());
        // The bills lie on different days, so there is a row for each of them, plus the average.
        QCOMPARE(stats.timeGroupStats->size(), days.size() + 1);
        const auto average = stats.getAverageSpend();
        QVERIFY(average);
        QCOMPARE(average->periodCount, divisor);
        QCOMPARE(average->stat.pureSpend, 62 * days.size() / divisor);
        // The days in the table run from newest to oldest, so the first one must be the first row
        // of the series.
        const auto* newest = dynamic_cast<const DayStat*>(stats.timeGroupStats->first().get());
        QCOMPARE(newest->time, localTime(year, month, days.first()));
        // The average stands for no day of its own, which its time of -1 shows.
        QCOMPARE(std::dynamic_pointer_cast<DayStat>(average)->time, qint64(-1));
    }

    // Divides the amounts of a total by a number of periods: 90 and 30 over 4 give 22.5 and 7.5.
    void averageStatSet()
    {
        StatSet total;
        total.addPureSpend(90);
        total.addPureIncome(30);
        // Zero or fewer periods give no average, so there is no division by zero and no negative
        // amount.
        QVERIFY(!LocalStatHelper::getAverageStatSet(total, 0));
        QVERIFY(!LocalStatHelper::getAverageStatSet(total, -2));
        const std::optional<StatSet> average = LocalStatHelper::getAverageStatSet(total, 4);
        QVERIFY(average);
        QCOMPARE(average->pureSpend, 22.5);
        QCOMPARE(average->pureIncome, 7.5);
        // The count is not divided like the amounts: one entry over four periods stays 1. A side
        // without entries, as income below, stays 0.
        QCOMPARE(average->spendCount, 1);
        StatSet spendOnly;
        spendOnly.addPureSpend(10);
        QCOMPARE(LocalStatHelper::getAverageStatSet(spendOnly, 3)->incomeCount, 0);
    }

    void childUnderAMissingParentGetsAPlaceholder()
    {
        const auto orphan = statCategory(900, QStringLiteral("Orphan"), Category::kTypeSpend, 4711);
        const TimeRangeStatistics stats = processed(
            DateFilter::create(2024, 5), {statBill(1, Bill::kSpend, 12, localTime(2024, 5, 2), orphan)});
        QCOMPARE(stats.spendCateStats->size(), 1);
        const CategoryStat& top = stats.spendCateStats->first();
        QCOMPARE(top.title(), QStringLiteral("4711"));
        QCOMPARE(top.category->id, std::optional<qint64>(4711));
        QCOMPARE(top.category->parentid, std::optional<qint64>(-1));
        QCOMPARE(top.category->level, std::optional<int>(1));
        QCOMPARE(top.category->type, Bill::kSpend);
        // No bill belongs to the placeholder itself, so its own amount is 0 and its value of 12
        // comes from the child.
        QCOMPARE(top.selfValue, 0.0);
        QCOMPARE(top.getValue(), 12.0);
        QVERIFY(top.subList);
        QCOMPARE(top.subList->size(), 1);
        QCOMPARE(top.subList->first().title(), QStringLiteral("Orphan"));
    }

    // No bill is recorded on Travel itself, so its name can come only from the category table. The
    // two taxi bills of 15 and 5 make its 20.
    void parentFromTheCategoryTable()
    {
        Category travel(QStringLiteral("Travel"), Category::kTypeSpend);
        travel.id = 40;
        // User and book match those of the bills, so the saved row belongs to the same account and
        // book.
        travel.userid = kMe;
        travel.bookId = 101;
        QVERIFY(CategoryDao().insertOrReplace(travel).ok());
        const auto taxi = statCategory(41, QStringLiteral("Taxi"), Category::kTypeSpend, 40);
        const TimeRangeStatistics stats = processed(
            DateFilter::create(2024, 5), {statBill(1, Bill::kSpend, 15, localTime(2024, 5, 2), taxi),
                                          statBill(2, Bill::kSpend, 5, localTime(2024, 5, 1), taxi)});
        QCOMPARE(categoryText(stats.spendCateStats),
                 QStringList{QStringLiteral("Travel=20 self 0 [Taxi=20]")});
    }

    // A parent's value is its own bills plus those of its children: 30 + 50 + 20 = 100, with 30 as
    // its own part.
    void parentAndChildrenSum()
    {
        const auto food = statCategory(10, QStringLiteral("Food"), Category::kTypeSpend);
        const auto lunch = statCategory(11, QStringLiteral("Lunch"), Category::kTypeSpend, 10);
        const auto dinner = statCategory(12, QStringLiteral("Dinner"), Category::kTypeSpend, 10);
        // The children come first: the parent's name still comes from its own bill.
        const TimeRangeStatistics stats = processed(
            DateFilter::create(2024, 5), {statBill(1, Bill::kSpend, 50, localTime(2024, 5, 9), lunch),
                                          statBill(2, Bill::kSpend, 20, localTime(2024, 5, 8), dinner),
                                          statBill(3, Bill::kSpend, 30, localTime(2024, 5, 7), food)});
        QCOMPARE(categoryText(stats.spendCateStats),
                 QStringList{QStringLiteral("Food=100 self 30 [Dinner=20,Lunch=50]")});
    }

    // Each row has one bill of 100 and says on which side its category appears and with what
    // amount. Interest goes with spending or income according to its direction; a transfer appears
    // on neither side.
    void categoryAmountsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("reimbursed");
        QTest::addColumn<bool>("notCounted");
        QTest::addColumn<QStringList>("spend");
        QTest::addColumn<QStringList>("income");
        QTest::addColumn<double>("totalSpend");
        const auto none = QStringList{};
        QTest::newRow("spending") << Bill::kSpend << 0.0 << false << QStringList{"Cat=100 self 100 []"}
                                  << none << 100.0;
        QTest::newRow("interest paid")
            << Bill::kDebtInterestOut << 0.0 << false << QStringList{"Cat=100 self 100 []"} << none << 100.0;
        QTest::newRow("income") << Bill::kIncome << 0.0 << false << none << QStringList{"Cat=100 self 100 []"}
                                << 0.0;
        QTest::newRow("interest received")
            << Bill::kDebtInterestIn << 0.0 << false << none << QStringList{"Cat=100 self 100 []"} << 0.0;
        // What was reimbursed is what counts as the category's amount here reduced from the bill:
        // 100 - 60 = 40.
        QTest::newRow("reimbursable, reimbursed 60")
            << Bill::kBaoxiao << 60.0 << false << QStringList{"Cat=40 self 40 []"} << none << 40.0;
        // While nothing has been reimbursed, the bill adds to no category and not to the total
        // either.
        QTest::newRow("reimbursable, not reimbursed")
            << Bill::kBaoxiao << 0.0 << false << none << none << 0.0;
        QTest::newRow("spending not counted") << Bill::kSpend << 0.0 << true << none << none << 0.0;
        QTest::newRow("transfer") << Bill::kTransfer << 0.0 << false << none << none << 0.0;
    }
    void categoryAmountsByType()
    {
        QFETCH(int, type);
        QFETCH(double, reimbursed);
        QFETCH(bool, notCounted);
        QFETCH(QStringList, spend);
        QFETCH(QStringList, income);
        QFETCH(double, totalSpend);
        // The category gets the kind of the side its bill belongs to. A transfer falls under
        // spending here, though it ends up in neither list.
        const int kind = type == Bill::kIncome || type == Bill::kDebtInterestIn ? Category::kTypeIncome
                                                                                : Category::kTypeSpend;
        Bill bill =
            statBill(1, type, 100, localTime(2024, 5, 2), statCategory(7, QStringLiteral("Cat"), kind));
        // 0 means no reimbursement at all, not a reimbursement of nothing.
        if (reimbursed > 0)
            addReimbursements(bill, {reimbursed});
        if (notCounted) {
            // The extra part has to be created before its flag can be set.
            bill.extra = BillExtra();
            bill.extra->flag = BillExtra::kFlagNotCount;
        }
        const TimeRangeStatistics stats = processed(DateFilter::create(2024, 5), {bill});
        QCOMPARE(categoryText(stats.spendCateStats), spend);
        QCOMPARE(categoryText(stats.incomeCateStats), income);
        QCOMPARE(stats.getTotalSpend(), totalSpend);
        // Every bill reaches the members, whatever its category amount.
        QCOMPARE(stats.memberStats->size(), 1);
    }

    // The signed-in user's name comes from the hook and another member's from the bill. A member
    // without a name on the bill becomes "None".
    void memberNames()
    {
        const QList<Bill> bills{
            statBill(1, Bill::kSpend, 10, localTime(2024, 5, 9), nullptr, kMe),
            statBill(2, Bill::kSpend, 20, localTime(2024, 5, 8), nullptr, kOther),
            statBill(3, Bill::kSpend, 30, localTime(2024, 5, 7), nullptr, QStringLiteral("u-third")),
        };
        // A copy, so the name set on the third bill leaves the original list as it was.
        QList<Bill> named = bills;
        named[2].userName = QStringLiteral("Third");
        const TimeRangeStatistics stats = processed(DateFilter::create(2024, 5), named);
        QCOMPARE(memberText(stats.memberStats),
                 (QStringList{"u-me/Me Myself=10/0", "u-other/None=20/0", "u-third/Third=30/0"}));

        // The last bill names the member.
        QList<Bill> renamed{statBill(1, Bill::kSpend, 10, localTime(2024, 5, 9), nullptr, kOther),
                            statBill(2, Bill::kSpend, 5, localTime(2024, 5, 8), nullptr, kOther)};
        // The first bill has a name and the last one has none. The last one decides, so the old
        // name gives way to "None" while both amounts add up to 15.
        renamed[0].userName = QStringLiteral("Old name");
        QCOMPARE(memberText(processed(DateFilter::create(2024, 5), renamed).memberStats),
                 QStringList{"u-other/None=15/0"});

        // Signed out: bills recorded while nobody was signed in are "None".
        CoreHooks::userId = [] { return QString(); };
        CoreHooks::userName = [] { return QString(); };
        // The bill's empty id equals that of the signed-out user, and the empty name from the hook
        // must still come out as "None".
        QCOMPARE(
            memberText(processed(DateFilter::create(2024, 5),
                                 {statBill(1, Bill::kSpend, 10, localTime(2024, 5, 9), nullptr, QString())})
                           .memberStats),
            QStringList{"/None=10/0"});
    }

    // The two lists overlap in time, so days cannot be collected by walking the bills as they
    // come. They have to be merged by time first.
    void twoBooksMergeIntoOneSeries()
    {
        // Each book's list newest first, one after the other.
        const QList<Bill> bills{statBill(1, Bill::kSpend, 1, localTime(2024, 5, 20), nullptr, kMe, 101),
                                statBill(2, Bill::kSpend, 2, localTime(2024, 5, 3), nullptr, kMe, 101),
                                statBill(3, Bill::kSpend, 4, localTime(2024, 5, 21), nullptr, kMe, 102),
                                statBill(4, Bill::kSpend, 8, localTime(2024, 5, 3), nullptr, kMe, 102)};
        const TimeRangeStatistics stats = processed(DateFilter::create(2024, 5), bills, {101, 102});
        // Newest first across both books: the 21st, the 20th, then the two bills of the 3rd, with
        // 4 ahead of 2.
        QCOMPARE(idsOf(*stats.bills), (QList<qint64>{3, 1, 4, 2}));
        // The 3rd is a single row with 2 + 8 = 10 from both books. The average divides 4 + 1 + 10
        // = 15 by the 31 days of May, about 0.48.
        QCOMPARE(seriesText(stats),
                 (QStringList{QStringLiteral("%1:4:0").arg(localTime(2024, 5, 21)),
                              QStringLiteral("%1:1:0").arg(localTime(2024, 5, 20)),
                              QStringLiteral("%1:10:0").arg(localTime(2024, 5, 3)), "avg31:0.48:0"}));
    }

    // A missing date filter, a missing book filter and one without books are no errors: the result
    // is there, with totals of 0 and no lists.
    void statWithoutFiltersIsEmpty()
    {
        const DateFilter month = DateFilter::create(2024, 5);
        const BookFilter noBooks;
        const BookFilter books(statBook(101));
        const std::pair<const DateFilter*, const BookFilter*> cases[] = {
            {nullptr, &books}, {&month, nullptr}, {&month, &noBooks}};
        for (const auto& [date, filter] : cases) {
            const auto result = LocalStatHelper::stat(date, filter);
            QVERIFY(result.ok());
            // The value must be present. A result without one is what a cancelled run gives.
            QVERIFY(result.value());
            const TimeRangeStatistics& stats = *result.value();
            QCOMPARE(stats.getTotalSpend(), 0.0);
            QVERIFY(!stats.spendCateStats && !stats.incomeCateStats && !stats.memberStats && !stats.bills &&
                    !stats.timeGroupStats);
        }
    }

    // Goes through the database, as the member filter is an argument of stat() and not of
    // processStat().
    void memberFilterKeepsThatMembersBills()
    {
        saveBills({statBill(1, Bill::kSpend, 10, localTime(2024, 5, 9), nullptr, kMe),
                   statBill(2, Bill::kSpend, 20, localTime(2024, 5, 8), nullptr, kOther),
                   statBill(3, Bill::kSpend, 40, localTime(2024, 5, 7), nullptr, kOther),
                   statBill(4, Bill::kSpend, 80, localTime(2024, 4, 7), nullptr, kOther)});
        const DateFilter month = DateFilter::create(2024, 5);
        const BookFilter books(statBook(101));
        const BookMemberFilter members(BookMember(101, kOther));
        const auto result = LocalStatHelper::stat(&month, &books, &members);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        // kOther's bills in May are 20 and 40, which makes 60. The 80 falls into April and is cut
        // by the date filter.
        QCOMPARE(memberText(result.value()->memberStats), QStringList{"u-other/None=60/0"});
        QCOMPARE(result.value()->getTotalSpend(), 60.0);

        // An empty member filter keeps every member.
        const BookMemberFilter nobody;
        const auto all = LocalStatHelper::stat(&month, &books, &nobody);
        // With both members, May holds 10 + 20 + 40 = 70.
        QCOMPARE(all.value()->getTotalSpend(), 70.0);
        QCOMPARE(all.value()->memberStats->size(), 2);
    }

    // Saves one set of bills and computes it in several ways: in one reading through processStat,
    // month by month through stat(), and from kept totals. Series, categories and members must
    // agree each time. The reading in one go is the reference for the others.
    void allTimeByMonthEqualsOneReading()
    {
        // Three books over four years, categories on both levels.
        const auto food = statCategory(10, QStringLiteral("Food"), Category::kTypeSpend);
        const auto lunch = statCategory(11, QStringLiteral("Lunch"), Category::kTypeSpend, 10);
        const auto orphan = statCategory(21, QStringLiteral("Orphan"), Category::kTypeSpend, 4711);
        const auto salary = statCategory(30, QStringLiteral("Salary"), Category::kTypeIncome);
        const QList<std::shared_ptr<const Category>> categories{food, lunch, orphan, salary};
        QList<Bill> bills;
        qint64 id = 1;
        for (int year = 2021; year <= 2024; ++year) {
            // Odd years step by two months and even years by one, giving 6 + 12 + 6 + 12 = 36
            // months with bills. The gaps, such as February 2021, make the monthly run pass
            // through empty months.
            for (int month = 1; month <= 12; month += (year % 2) + 1) {
                // k 0 and 1 both give the 1st of the month, and k 2 gives the 10th. That makes 3
                // bills a month and 108 in total.
                for (int k = 0; k < 3; ++k) {
                    // Ids are consecutive, so the three bills of a month fall into three different
                    // books.
                    const qint64 book = 101 + (id % 3);
                    const auto category = categories.at(id % categories.size());
                    // The type follows the category, so salary counts as income and the other
                    // three as spending.
                    const int type = category == salary ? Bill::kIncome : Bill::kSpend;
                    const QString user = (id % 4 == 0) ? kOther : kMe;
                    // Two bills of a month share their time, in different books.
                    const qint64 time = localTime(year, month, 1 + (k / 2) * 9, 8);
                    // The amounts are whole numbers from 3 to 19, so their sums do not depend on
                    // the order in which they are added.
                    bills << statBill(id, type, 3 + id % 17, time, category, user, book);
                    ++id;
                }
            }
        }
        saveBills(bills);
        // Kept totals of another currency do not answer: every month is read from its bills.
        QSqlQuery stale(db->db());
        QVERIFY(stale.exec(QStringLiteral("UPDATE bill_derived_meta SET value = 'XXX' WHERE key = 'stat_currency'")));
        const DateFilter allTime;
        BookFilter books;
        for (qint64 b : {101, 102, 103})
            books.addBook(statBook(b));

        // The bill-by-bill run: one reading of all time, then processStat.
        const DbResult<QList<Bill>> loaded = BillDao().listByTime(kMe, books, allTime, books.getBookConfig());
        QVERIFY(loaded.ok());
        // Makes sure that the reference holds all 108 bills. Otherwise two equally incomplete
        // results could agree.
        QCOMPARE(loaded.value().size(), bills.size());
        const DbResult<TimeRangeStatistics> once =
            LocalStatHelper::processStat(allTime, books, loaded.value());
        QVERIFY(once.ok());

        // Confirms that all time takes the monthly path; the comparison below would otherwise not
        // test it.
        QVERIFY(LocalStatRun::readsByMonth(allTime));
        QList<std::pair<int, int>> progress;
        LocalStatHelper::RunControl control;
        // Notes each step as a pair of steps done and steps in total, which shows how the data was
        // read.
        control.progress = [&](int done, int total) { progress << std::pair{done, total}; };
        const auto stepped = LocalStatHelper::stat(&allTime, &books, nullptr, control);
        QVERIFY2(stepped.ok(), qPrintable(stepped.error()));
        QVERIFY(stepped.value());
        const TimeRangeStatistics& byMonth = *stepped.value();

        // January 2021 to December 2024, newest first, one step a month.
        QCOMPARE(progress.size(), 48);
        QCOMPARE(progress.first(), (std::pair{1, 48}));
        QCOMPARE(progress.last(), (std::pair{48, 48}));

        QCOMPARE(byMonth.getTotalSpend(), once.value().getTotalSpend());
        QCOMPARE(byMonth.getTotalIncome(), once.value().getTotalIncome());
        QCOMPARE(seriesText(byMonth), seriesText(once.value()));
        // Four years and the average.
        QCOMPARE(seriesText(byMonth).size(), 5);
        QCOMPARE(categoryText(byMonth.spendCateStats), categoryText(once.value().spendCateStats));
        QCOMPARE(categoryText(byMonth.incomeCateStats), categoryText(once.value().incomeCateStats));
        // The placeholder for the missing parent must also come out of the monthly run.
        QVERIFY(findTop(byMonth.spendCateStats, QStringLiteral("4711")));
        QCOMPARE(memberText(byMonth.memberStats), memberText(once.value().memberStats));
        // The run keeps no bills: the share card reads its own.
        QVERIFY(!byMonth.bills);

        // A range over a year is read by month too, a year in one step.
        // April 2022 and July 2023 are cut by the range: their bills on the
        // 1st and the 10th fall on both sides.
        const DateFilter twoYears = rangeFilter(QDate(2022, 4, 5), QDate(2023, 7, 5));
        QVERIFY(LocalStatRun::readsByMonth(twoYears));
        progress.clear();
        const auto range = LocalStatHelper::stat(&twoYears, &books, nullptr, control);
        QVERIFY(range.ok());
        // April to December 2022 are 9 months and January to July 2023 are 7, so 16 steps. The two
        // months that are cut count as steps too.
        QCOMPARE(progress.last(), (std::pair{16, 16}));
        const DbResult<QList<Bill>> rangeLoaded = BillDao().listByTime(kMe, books, twoYears);
        const DbResult<TimeRangeStatistics> rangeOnce =
            LocalStatHelper::processStat(twoYears, books, rangeLoaded.value());
        QCOMPARE(range.value()->getTotalSpend(), rangeOnce.value().getTotalSpend());
        QCOMPARE(memberText(range.value()->memberStats), memberText(rangeOnce.value().memberStats));
        QCOMPARE(seriesText(*range.value()), seriesText(rangeOnce.value()));
        QCOMPARE(categoryText(range.value()->spendCateStats), categoryText(rangeOnce.value().spendCateStats));
        // A range open at its end reads from its start on, with no series.
        DateFilter fromStart;
        fromStart.start = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        // No run control is given here, so this also covers a call without progress and cancel.
        const auto open = LocalStatHelper::stat(&fromStart, &books);
        QVERIFY(open.ok());
        QVERIFY(!open.value()->timeGroupStats);
        const DbResult<QList<Bill>> openLoaded = BillDao().listByTime(kMe, books, fromStart);
        // 2024 has bills in all 12 months, 3 in each.
        QCOMPARE(openLoaded.value().size(), 12 * 3);
        QCOMPARE(open.value()->getTotalSpend(),
                 LocalStatHelper::processStat(fromStart, books, openLoaded.value()).value().getTotalSpend());

        // Emptied so that the pairs of the previous run do not mix with those of the next.
        progress.clear();
        const DateFilter year = DateFilter::newYearFilter(2023);
        QVERIFY(!LocalStatRun::readsByMonth(year));
        QVERIFY(LocalStatHelper::stat(&year, &books, nullptr, control).ok());
        // A single step done out of one, which shows that the year was not split into months.
        QCOMPARE(progress, (QList<std::pair<int, int>>{{1, 1}}));

        // Counted in this currency, all time is one step of kept totals.
        QVERIFY(stale.exec(QStringLiteral("UPDATE bill_derived_meta SET value = '' WHERE key = 'stat_currency'")));
        // The upkeep has to reach its end before the next call, which expects to find the kept
        // totals complete.
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        progress.clear();
        const auto counted = LocalStatHelper::stat(&allTime, &books, nullptr, control);
        QVERIFY(counted.ok());
        // One step instead of 48 shows that the kept totals gave the answer and that the months
        // were not read again.
        QCOMPARE(progress, (QList<std::pair<int, int>>{{1, 1}}));
        QCOMPARE(seriesText(*counted.value()), seriesText(once.value()));
        QCOMPARE(categoryText(counted.value()->spendCateStats), categoryText(once.value().spendCateStats));
        QCOMPARE(memberText(counted.value()->memberStats), memberText(once.value().memberStats));
    }

    // The progress callback raises the flag during the run, after the first step. The run must
    // stop there and give neither a result nor an error.
    void cancelAfterTheFirstStepGivesNoResult()
    {
        saveBills({statBill(1, Bill::kSpend, 10, localTime(2024, 5, 9)),
                   statBill(2, Bill::kSpend, 20, localTime(2023, 5, 8)),
                   statBill(3, Bill::kSpend, 40, localTime(2022, 5, 7))});
        const DateFilter allTime;
        const BookFilter books(statBook(101));
        // The control holds a pointer to this flag, so the flag has to live until stat() returns.
        std::atomic_bool cancel = false;
        int steps = 0;
        LocalStatHelper::RunControl control;
        control.cancel = &cancel;
        control.progress = [&](int done, int) {
            steps = done;
            cancel = true;
        };
        const auto result = LocalStatHelper::stat(&allTime, &books, nullptr, control);
        QVERIFY(result.ok());
        // Cancelling is told apart from failing: the result is ok but has no value in it.
        QVERIFY(!result.value());
        QCOMPARE(steps, 1);
    }

    // Tables are dropped one after the other, so that first the parent look-up and then the
    // reading of the bills runs into an error.
    void databaseErrorFailsTheResult()
    {
        // The parent is not among the bills, so it has to be looked up in the category table,
        // which is about to go.
        saveBills({statBill(1, Bill::kSpend, 10, localTime(2024, 5, 9),
                            statCategory(21, QStringLiteral("Orphan"), Category::kTypeSpend, 4711))});
        QSqlQuery drop(db->db());
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE category")));
        const DateFilter month = DateFilter::create(2024, 5);
        const BookFilter books(statBook(101));
        // A failed look-up must fail the whole result. It must not pass as a parent that does not
        // exist, which would give a placeholder.
        const auto loaded = LocalStatHelper::stat(&month, &books);
        QVERIFY(!loaded.ok());
        QVERIFY(!loaded.error().isEmpty());

        // The parent look-up of bills already held fails the same way.
        const auto held = LocalStatHelper::processStat(
            month, books,
            {statBill(1, Bill::kSpend, 10, localTime(2024, 5, 9),
                      statCategory(21, QStringLiteral("Orphan"), Category::kTypeSpend, 4711))});
        QVERIFY(!held.ok());

        QVERIFY(drop.exec(QStringLiteral("DROP TABLE user_bill")));
        const DateFilter allTime;
        // All time takes another path than a single month and has to report the error as well.
        QVERIFY(!LocalStatHelper::stat(&allTime, &books).ok());
    }
};

ZV_TEST_MAIN(TestLocalStatHelper)
#include "tst_local_stat_helper.moc"
