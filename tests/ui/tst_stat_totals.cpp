// The statistics engine reading kept totals gives what it gives reading
// every bill: over random books, for every kind of period, book and member
// choice, with months counted, months changed since and months at the
// period's edges.
#include "core/core_hooks.h"
#include "db/bill_derived_upkeep.h"
#include "db/bill_stat_dao.h"
#include "db/db_transaction.h"
#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/year_stat.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/random_bill_book.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/statistics/local_stat_run.h"

#include <QSqlQuery>

#include <atomic>
#include <cmath>

using namespace zv;
using namespace zv::test;

namespace {

// One id serves as the signed-in user, the owner of the books in `run` and the spender of the
// hand-made bills.
const QString kMe = QStringLiteral("u-me");

/// Amounts are equal when they differ by less than summing in another order can make them.
bool near(double a, double b)
{
    // The allowed gap grows with the larger amount: at 50000 it is 0.05. Below 1 it stays at 1e-6,
    // so amounts near zero are not held to an impossibly small gap.
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

// Walks the field table of `StatSet`, so a field added there is compared here too. Each entry
// points either at an amount or at a count, and a set `money` pointer decides which. Amounts go
// through `near`, counts must match exactly.
QString statDiff(const StatSet& a, const StatSet& b)
{
    // Stops at the first unequal field. Amounts are printed with 17 significant digits, enough for
    // two different doubles to read differently in the message.
    for (const StatSet::Field& f : StatSet::fields()) {
        if (f.money ? !near(a.*f.money, b.*f.money) : a.*f.count != b.*f.count)
            return QStringLiteral("%1: %2 != %3")
                .arg(QLatin1String(f.name))
                .arg(f.money ? QString::number(a.*f.money, 'g', 17) : QString::number(a.*f.count))
                .arg(f.money ? QString::number(b.*f.money, 'g', 17) : QString::number(b.*f.count));
    }
    return QString();
}

// Flattens a category to one line, so that two of them can be compared and printed by the same
// means.
QString categoryText(const std::shared_ptr<const Category>& c)
{
    // A missing category is a valid case and equals only another missing one.
    if (!c)
        return QStringLiteral("none");
    // An absent id, level or parent is written as -7, so it does not read the same as 0 or as the
    // local -1. An absent name and an empty one read alike.
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(c->id.value_or(-7))
        .arg(c->name.value_or(QString()))
        .arg(c->type)
        .arg(c->level.value_or(-7))
        .arg(c->parentid.value_or(-7));
}

// Compares two category lists entry by entry and goes down into their sub-lists. Position counts:
// the same categories in another order are a difference. `where` grows on the way down, so a
// message can start with "spend[0].sub[2]".
QString categoriesDiff(const std::optional<QList<CategoryStat>>& a, const std::optional<QList<CategoryStat>>& b,
                       const QString& where)
{
    // Once this has passed, both lists are there or both are absent, which is why the next check
    // looks at `a` alone.
    if (a.has_value() != b.has_value())
        return where + QStringLiteral(": one list is missing");
    if (!a)
        return QString();
    // Equal sizes must be settled first, as the loop runs to the size of `a` and reads `b` at the
    // same index.
    if (a->size() != b->size())
        return where + QStringLiteral(": %1 != %2 entries").arg(a->size()).arg(b->size());
    for (qsizetype i = 0; i < a->size(); ++i) {
        const CategoryStat& x = a->at(i);
        const CategoryStat& y = b->at(i);
        const QString at = where + QStringLiteral("[%1]").arg(i);
        // The identity is checked before the numbers, so a swapped order is reported as two
        // different categories with their spending and not as a wrong amount.
        if (categoryText(x.category) != categoryText(y.category))
            return at + QStringLiteral(": ") + categoryText(x.category) + QStringLiteral(" (%1) != ").arg(x.stat.totalSpend(), 0, 'f', 2) +
                   categoryText(y.category) + QStringLiteral(" (%1)").arg(y.stat.totalSpend(), 0, 'f', 2);
        if (!near(x.selfValue, y.selfValue))
            return at + QStringLiteral(": self value");
        if (const QString d = statDiff(x.stat, y.stat); !d.isEmpty())
            return at + QStringLiteral(": ") + d;
        // The message from below already carries its whole path and is handed up unchanged.
        if (const QString d = categoriesDiff(x.subList, y.subList, at + QStringLiteral(".sub")); !d.isEmpty())
            return d;
    }
    return QString();
}

// Gives a period as its kind, title and start value. The kind is part of the text, so a day and a
// month with the same title still differ.
QString periodText(const TimeGroupStat& p)
{
    // The average entry has to be caught before the casts, because it may be an object of any
    // period type; what identifies it is the number of periods it was taken over.
    if (p.isAverage)
        return QStringLiteral("avg %1").arg(p.periodCount);
    if (auto* d = dynamic_cast<const DayStat*>(&p))
        return QStringLiteral("day %1 %2").arg(d->title).arg(d->time);
    if (auto* m = dynamic_cast<const MonthStat*>(&p))
        return QStringLiteral("month %1 %2").arg(m->title).arg(m->month);
    if (auto* y = dynamic_cast<const YearStat*>(&p))
        return QStringLiteral("year %1 %2").arg(y->title).arg(y->year);
    return QStringLiteral("?");
}

/// The first difference between two results; empty when they are the same.
QString difference(const TimeRangeStatistics& a, const TimeRangeStatistics& b)
{
    // The grand total comes first: if it is off, that is the shortest message. Series, categories
    // and members follow, and the first difference ends the comparison.
    if (const QString d = statDiff(a.stat, b.stat); !d.isEmpty())
        return QStringLiteral("total: ") + d;
    if (a.timeGroupStats.has_value() != b.timeGroupStats.has_value())
        return QStringLiteral("series: one is missing");
    if (a.timeGroupStats) {
        if (a.timeGroupStats->size() != b.timeGroupStats->size())
            return QStringLiteral("series: %1 != %2").arg(a.timeGroupStats->size()).arg(b.timeGroupStats->size());
        for (qsizetype i = 0; i < a.timeGroupStats->size(); ++i) {
            // The series holds pointers, so the objects behind them are compared and not the
            // addresses.
            const TimeGroupStat& x = *a.timeGroupStats->at(i);
            const TimeGroupStat& y = *b.timeGroupStats->at(i);
            // Periods are matched by position, which makes a missing or shifted month show up here
            // even if its numbers happen to agree.
            if (periodText(x) != periodText(y))
                return QStringLiteral("series[%1]: ").arg(i) + periodText(x) + QStringLiteral(" != ") + periodText(y);
            if (const QString d = statDiff(x.stat, y.stat); !d.isEmpty())
                return QStringLiteral("series[%1]: ").arg(i) + d;
        }
    }
    // Both category trees share one comparison and differ only in the word their path starts with.
    if (const QString d = categoriesDiff(a.spendCateStats, b.spendCateStats, QStringLiteral("spend")); !d.isEmpty())
        return d;
    if (const QString d = categoriesDiff(a.incomeCateStats, b.incomeCateStats, QStringLiteral("income"));
        !d.isEmpty())
        return d;
    if (a.memberStats.has_value() != b.memberStats.has_value())
        return QStringLiteral("members: one list is missing");
    if (a.memberStats) {
        if (a.memberStats->size() != b.memberStats->size())
            return QStringLiteral("members: %1 != %2").arg(a.memberStats->size()).arg(b.memberStats->size());
        for (qsizetype i = 0; i < a.memberStats->size(); ++i) {
            const MemberStat& x = a.memberStats->at(i);
            const MemberStat& y = b.memberStats->at(i);
            // Members too are matched by position, and the name shown must agree as well as the
            // id.
            if (x.userid != y.userid || x.userName != y.userName)
                return QStringLiteral("members[%1]: %2/%3 != %4/%5").arg(i).arg(x.userid, x.userName, y.userid,
                                                                            y.userName);
            if (const QString d = statDiff(x.stat, y.stat); !d.isEmpty())
                return QStringLiteral("members[%1]: ").arg(i) + d;
        }
    }
    return QString();
}

// Both ends are given as local midnight at the start of their day.
DateFilter range(const QDate& from, const QDate& to)
{
    DateFilter f;
    f.setTimeRangeFilter(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    return f;
}

// A date filter with the name that failure messages show for it.
struct Period
{
    QString name;
    DateFilter date;
};

QList<Period> periods()
{
    // The list mixes periods made of whole months with ones that cut months. 17 March to 2 April
    // 2023 holds no whole month at all. 5 November 2022 to 20 August 2023 holds December to July
    // whole, with a cut month at each end. The last range ends ten days after the fake clock's
    // today.
    return {{QStringLiteral("all time"), DateFilter()},
            {QStringLiteral("2022"), DateFilter::newYearFilter(2022)},
            {QStringLiteral("2023"), DateFilter::newYearFilter(2023)},
            {QStringLiteral("2024-02"), DateFilter::create(2024, 2)},
            {QStringLiteral("2023-07"), DateFilter::create(2023, 7)},
            {QStringLiteral("range of days"), range(QDate(2023, 3, 17), QDate(2023, 4, 2))},
            {QStringLiteral("range of months"), range(QDate(2022, 11, 5), QDate(2023, 8, 20))},
            {QStringLiteral("range of years"), range(QDate(2022, 2, 10), QDate(2024, 6, 30))}};
}

// Books and members to ask for. `books` must not be empty when `members` is filled, since `run`
// ties the members to the first book.
struct Choice
{
    QString name;
    QList<qint64> books;
    QStringList members;
};

QList<Choice> choices()
{
    // An empty member list leaves the member filter without entries. In "two books, one member"
    // the member is added under book 502 only.
    return {{QStringLiteral("one book"), {501}, {}},
            {QStringLiteral("the local book"), {-1}, {}},
            {QStringLiteral("all books"), {501, 502, 503, -1}, {}},
            {QStringLiteral("two books, one member"), {502, 503}, {QStringLiteral("u-other")}},
            {QStringLiteral("one book, two members"), {501}, {QStringLiteral("u-me"), QStringLiteral("u-third")}}};
}

/// Runs the engine to its end, with or without the kept totals.
std::optional<TimeRangeStatistics> run(const DateFilter& date, const Choice& choice, bool totals, bool* usedTotals)
{
    // Builds the filters, then drives the engine in its fixed order: `plan`, `step` until the end,
    // `finish`. A failure at any stage is logged and gives an empty result, which the callers
    // check before they look at anything else.
    BookFilter books;
    for (const qint64 id : choice.books)
        books.addBook(Book(id, kMe));
    BookMemberFilter members;
    for (const QString& m : choice.members)
        members.addMember(BookMember(choice.books.first(), m));
    // The run gets a pointer to `members`, so that filter is declared before it and outlives it.
    LocalStatRun statRun(date, books, &members, totals);
    if (const DbResult<void> planned = statRun.plan(); !planned) {
        qWarning() << "plan failed:" << planned.error();
        return std::nullopt;
    }
    while (!statRun.atEnd()) {
        if (const DbResult<void> done = statRun.step(); !done) {
            qWarning() << "step failed:" << done.error();
            return std::nullopt;
        }
    }
    // Written only after every step has succeeded. After a failed run the caller's flag keeps its
    // old value.
    if (usedTotals)
        *usedTotals = statRun.readsTotals();
    DbResult<TimeRangeStatistics> result = statRun.finish();
    if (!result) {
        qWarning() << "finish failed:" << result.error();
        return std::nullopt;
    }
    return std::move(result).value();
}

} // namespace

// Each test fills a fresh database, brings the kept totals to some state and lets the engine
// answer the same question twice, once allowed to use them and once not. The bills are the
// reference.
class TestStatTotals : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TempDatabase> m_db;

    // Counts the rows that mark months as changed since they were counted. A failed query gives
    // -1, which fails both the checks for 0 and the check for more than 0.
    qint64 changedMarks()
    {
        QSqlQuery q(m_db->db());
        return q.exec(QStringLiteral("SELECT count(*) FROM bill_stat_dirty")) && q.next() ? q.value(0).toLongLong()
                                                                                            : -1;
    }

    /// Every period and choice read both ways; `expectTotals`: whether the
    /// totals must have answered.
    void compareAll(bool expectTotals)
    {
        // Eight periods times five choices give 40 comparisons, each of two full runs. A failed
        // check returns from this helper only, but the test is still recorded as failed.
        for (const Period& period : periods()) {
            for (const Choice& choice : choices()) {
                bool usedTotals = false;
                const std::optional<TimeRangeStatistics> withTotals = run(period.date, choice, true, &usedTotals);
                const std::optional<TimeRangeStatistics> fromBills = run(period.date, choice, false, nullptr);
                QVERIFY2(withTotals && fromBills, qPrintable(period.name + QStringLiteral(", ") + choice.name));
                // Without this check an engine that quietly went back to the bills would agree
                // with itself and pass.
                QCOMPARE(usedTotals, expectTotals);
                const QString diff = difference(*withTotals, *fromBills);
                QVERIFY2(diff.isEmpty(), qPrintable(period.name + QStringLiteral(", ") + choice.name +
                                                     QStringLiteral(": ") + diff));
            }
        }
    }

private Q_SLOTS:
    void init()
    {
        // The clock is set before the database is opened and, in `cleanup`, removed after it is
        // closed. A fixed noon in June 2024 keeps the results independent of the day the tests
        // run.
        m_clock = std::make_unique<FakeClock>(localDateTime(2024, 6, 20, 12).toMSecsSinceEpoch());
        m_db = std::make_unique<TempDatabase>(QStringLiteral("stat_totals"));
        CoreHooks::userId = [] { return kMe; };
        CoreHooks::userName = [] { return QStringLiteral("Me Myself"); };
    }
    void cleanup()
    {
        CoreHooks::reset();
        m_db.reset();
        m_clock.reset();
    }

    void totalsAnswerAsTheBills_data()
    {
        QTest::addColumn<quint32>("seed");
        // The seeds are fixed, so a failing row can be run again by its name.
        QTest::newRow("seed 1") << quint32(1);
        QTest::newRow("seed 2") << quint32(2);
        QTest::newRow("seed 3") << quint32(3);
    }
    void totalsAnswerAsTheBills()
    {
        QFETCH(quint32, seed);
        RandomBillBook book(seed);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(900));

        // Every month just written: all of them read from their bills.
        compareAll(true);

        // Counted: whole months from the totals.
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // No marks left means the upkeep has gone through every changed month; otherwise the
        // comparison below could still be reading bills.
        QCOMPARE(changedMarks(), 0);
        compareAll(true);

        // Changed since: those months from their bills again, the rest from the totals.
        for (int i = 0; i < 60; ++i)
            QVERIFY(book.changeOne());
        QVERIFY(book.writeBills(40));
        // Proves that the changes did leave marks. Without any, the next comparison would only
        // repeat the counted state.
        QVERIFY(changedMarks() > 0);
        compareAll(true);

        // Counted again.
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QCOMPARE(changedMarks(), 0);
        compareAll(true);
    }

    // A category's place in its list follows its own newest booking: a newer
    // bill of the same kept row that books nothing on it (an amount of 0)
    // must not move it ahead of a category booked in between.
    void categoryOrderFollowsItsOwnNewestBooking_data()
    {
        QTest::addColumn<bool>("ranged");
        // The two rows take the same bills through a whole year and through a range that cuts
        // April and June but holds May, the month of all three bills, whole.
        QTest::newRow("the year") << false;
        QTest::newRow("a range of months") << true;
    }
    void categoryOrderFollowsItsOwnNewestBooking()
    {
        QFETCH(bool, ranged);
        const DateFilter period =
            ranged ? range(QDate(2023, 4, 10), QDate(2023, 6, 20)) : DateFilter::newYearFilter(2023);
        RandomBillBook book(11);
        QVERIFY(book.writeCategories());
        const qint64 first = RandomBillBook::categoryId(501, 0, 0);
        const qint64 second = RandomBillBook::categoryId(501, 1, 0);
        auto spend = [](qint64 id, qint64 cateId, int day, double money) {
            Bill b;
            b.id = id;
            b.bookId = 501;
            b.userid = kMe;
            b.type = Bill::kSpend;
            b.cateid = cateId;
            b.money = money;
            b.status = Bill::kStatusSynced;
            b.time = localDateTime(2023, 5, day, 12).toSecsSinceEpoch();
            return b;
        };
        // `first` is booked with 10 on 3 May and with 0 on 20 May, `second` with 20 on 10 May.
        // Going by the newest bill, `first` would lead; going by the newest booking that counts,
        // 10 May beats 3 May and `second` leads.
        QVERIFY(BillDao().saveAll({spend(9001, first, 3, 10), spend(9002, second, 10, 20), spend(9003, first, 20, 0)})
                    .ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());

        const Choice choice{QStringLiteral("one book"), {501}, {}};
        bool usedTotals = false;
        const std::optional<TimeRangeStatistics> withTotals = run(period, choice, true, &usedTotals);
        const std::optional<TimeRangeStatistics> fromBills = run(period, choice, false, nullptr);
        QVERIFY(withTotals && fromBills);
        QVERIFY(usedTotals);
        QVERIFY(fromBills->spendCateStats && fromBills->spendCateStats->size() == 2);
        // The order is pinned on the bills' own answer. Comparing the two answers alone would also
        // pass if both had it wrong.
        QCOMPARE(fromBills->spendCateStats->first().category->id.value_or(0), second);
        const QString diff = difference(*withTotals, *fromBills);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The kept rows of several books are read beside each other, on
    // connections of their own, and give what the bills give; inside an open
    // transaction they are read on its connection alone, the only one that
    // sees what it wrote.
    void booksReadBesideEachOther_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("committed") << false;
        QTest::newRow("inside a transaction") << true;
    }
    void booksReadBesideEachOther()
    {
        QFETCH(bool, inTransaction);
        RandomBillBook book(5);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(600));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // Stays empty in the committed case, so one body serves both rows.
        std::optional<DbTransaction> tx;
        if (inTransaction) {
            tx.emplace(m_db->db());
            QVERIFY(tx->isActive());
            // Changed and counted again inside it: the rows that answer now
            // are not yet in the file.
            for (int i = 0; i < 60; ++i)
                QVERIFY(book.changeOne());
            QVERIFY(BillDerivedUpkeep().runToEnd().ok());
            QCOMPARE(changedMarks(), 0);
        }
        // Atomic, so that connections opened on other threads can be counted as well.
        std::atomic<int> opened{0};
        // The observer refers to a local variable and is taken off again right after the run. No
        // check that could return early stands in between, and the run from bills is kept out of
        // the count.
        DBProvider::setOpenObserver([&opened](const QSqlDatabase&) { ++opened; });
        const Choice all{QStringLiteral("all books"), {501, 502, 503, -1}, {}};
        bool usedTotals = false;
        const std::optional<TimeRangeStatistics> withTotals = run(DateFilter(), all, true, &usedTotals);
        DBProvider::setOpenObserver({});
        const std::optional<TimeRangeStatistics> fromBills = run(DateFilter(), all, false, nullptr);
        // Both answers are in memory by now, so the transaction is ended before the first check
        // that could leave the test.
        if (tx)
            tx->rollback();
        QVERIFY(withTotals && fromBills);
        QVERIFY(usedTotals);
        // Inside the transaction a single new connection would be one that cannot see the
        // uncommitted rows. Outside, 3 is a lower bound for the four books, not an exact count.
        if (inTransaction)
            QCOMPARE(opened.load(), 0);
        else
            QVERIFY(opened.load() >= 3);
        const QString diff = difference(*withTotals, *fromBills);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void totalsOfAnotherCurrencyOrZoneAreNotRead()
    {
        RandomBillBook book(7);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(300));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        // Shows that the totals were usable to begin with, so the refusal below can only come from
        // the changed currency.
        QVERIFY(BillStatDao().usable().value());
        {
            // The block ends the query before the DAO reads the same table.
            QSqlQuery q(m_db->db());
            QVERIFY(q.exec(QStringLiteral("UPDATE bill_derived_meta SET value = 'USD' WHERE key = 'stat_currency'")));
        }
        QVERIFY(!BillStatDao().usable().value());
        // The engine is still asked to use totals here, but must report that it did not and give
        // the bills' numbers.
        compareAll(false);
        // Totals of another currency call for a full build and not for a recount of marked months;
        // after it they answer again.
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QVERIFY(BillStatDao().usable().value());
        compareAll(true);
    }
};

ZV_TEST_MAIN(TestStatTotals)
#include "tst_stat_totals.moc"
