/*
 * Checks the row arithmetic and the sums behind a statistics list. Small builders supply a chosen
 * number of categories and months, a TimeRangeStatistics is filled with them, and its position
 * getters are compared with rows counted by hand. The getters must agree with one another: a
 * section that is absent reports -1 and takes no row, and the sections after it move up. Sorting
 * by prepare() and the value and title rules of single rows are checked apart from the layout.
 */
#include "i18n/s.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/time_range_statistics.h"
#include "model/stat/year_stat.h"
#include "support/test_main.h"

#include <algorithm>

using namespace zv;

namespace {

// The entries stay default-constructed, since the layout tests depend on how many there are and
// not on what they hold.
QList<CategoryStat> categories(int n)
{
    QList<CategoryStat> list;
    for (int i = 0; i < n; ++i)
        list.append(CategoryStat());
    return list;
}

// The average is an extra row behind the n months, marked by isAverage and carrying n as its
// periodCount, so months(3, true) returns four entries.
QList<std::shared_ptr<TimeGroupStat>> months(int n, bool withAverage = false)
{
    QList<std::shared_ptr<TimeGroupStat>> list;
    for (int i = 1; i <= n; ++i)
        list.append(std::make_shared<MonthStat>(QString::number(i), i));
    if (withAverage) {
        auto avg = std::make_shared<MonthStat>(QString(), -1);
        avg->isAverage = true;
        avg->periodCount = n;
        list.append(avg);
    }
    return list;
}

} // namespace

class TestTimeRangeStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newStatisticsAreEmpty()
    {
        const TimeRangeStatistics t;
        QVERIFY(t.isEmpty());
        QCOMPARE(t.getTotalIncome(), 0.0);
        QVERIFY(!t.getAverageSpend());
        QVERIFY(!t.hasTimeGrouplStats());
        QVERIFY(!t.spendCateStats && !t.timeGroupStats && !t.memberStats && !t.bills);
        QCOMPARE(t.getListCount(0), 4); // hint, summary, margin and footer
    }

    void averageRow()
    {
        TimeRangeStatistics t;
        t.timeGroupStats = months(3, true);
        QVERIFY(t.hasTimeGroupOfMonth());
        QVERIFY(!t.hasTimeGroupOfDay());
        QVERIFY(!t.hasTimeGroupOfYear());
        QVERIFY(t.getAverageSpend());
        QCOMPARE(t.getAverageSpend()->periodCount, 3.0);
        QCOMPARE(t.getAverageSpend()->getTitleStr(), S::stat_month_average_spend());

        // The same months without a marked row give no average: it is looked up in the list, not
        // computed.
        t.timeGroupStats = months(3);
        QVERIFY(!t.getAverageSpend());
        t.timeGroupStats = QList<std::shared_ptr<TimeGroupStat>>{std::make_shared<YearStat>("2025", 2025)};
        QVERIFY(t.hasTimeGroupOfYear());
        t.timeGroupStats = QList<std::shared_ptr<TimeGroupStat>>{std::make_shared<DayStat>("03.07", 100)};
        QVERIFY(t.hasTimeGroupOfDay());
    }

    // Positions: chart, member, category header/start/end, time-group
    // header/start/end, list count, margin (the hint is row 0, the summary
    // row 1, the footer the last row).
    void rowPositions_data()
    {
        QTest::addColumn<int>("spendCates");
        QTest::addColumn<int>("incomeCates");
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("expected");

        // Counted out: chart 2, category header 3, four categories in 4 to 7, period header 8,
        // twelve months in 9 to 20, margin 21 and footer 22, which makes 23 rows. One member alone
        // gets no row.
        QTest::newRow("spend, 12 months, 1 member")
            << 4 << 2 << 12 << 1 << 0 << QList<int>{2, -1, 3, 4, 7, 8, 9, 20, 23, 21};
        QTest::newRow("income, 12 months, 1 member")
            << 4 << 2 << 12 << 1 << 1 << QList<int>{2, -1, 3, 4, 5, 6, 7, 18, 21, 19};
        // With no chart at row 2 the category header moves up into its place: header 2, categories
        // 3 to 6, margin 7, footer 8, so 9 rows.
        QTest::newRow("no periods, no members")
            << 4 << 0 << 0 << 0 << 0 << QList<int>{-1, -1, 2, 3, 6, -1, -1, -1, 9, 7};
        // The four spend categories don't count for kind 1, so the category section disappears
        // together with its header while the chart stays.
        QTest::newRow("no categories of the kind")
            << 4 << 0 << 3 << 0 << 1 << QList<int>{2, -1, -1, -1, -1, 3, 4, 6, 9, 7};
        QTest::newRow("two members") << 4 << 2 << 12 << 2 << 0 << QList<int>{2, 3, 4, 5, 8, 9, 10, 21, 24, 22};
        QTest::newRow("two members, no categories")
            << 0 << 0 << 12 << 2 << 0 << QList<int>{2, 3, -1, -1, -1, 4, 5, 16, 19, 17};
        // The member row follows the chart if there is one; here it takes row 2 itself.
        QTest::newRow("two members, no periods")
            << 4 << 0 << 0 << 2 << 0 << QList<int>{-1, 2, 3, 4, 7, -1, -1, -1, 10, 8};
    }

    void rowPositions()
    {
        QFETCH(int, spendCates);
        QFETCH(int, incomeCates);
        QFETCH(int, periods);
        QFETCH(int, members);
        QFETCH(int, kind);
        QFETCH(QList<int>, expected);

        TimeRangeStatistics t;
        t.spendCateStats = categories(spendCates);
        t.incomeCateStats = categories(incomeCates);
        // Zero leaves the optional unset rather than storing an empty list, so these rows test
        // absent sections.
        if (periods > 0)
            t.timeGroupStats = months(periods);
        if (members > 0)
            t.memberStats = QList<MemberStat>(members);

        // The order here must match the order of the numbers in the expected lists, with the list
        // count before the margin.
        const QList<int> got{t.getTimeChartPos(),          t.getMemberStatPos(),
                             t.getCateHeaderPos(kind),     t.getCateStartPos(kind),
                             t.getCateEndPos(kind),        t.getTimeGroupHeaderPos(kind),
                             t.getTimeGroupStartPos(kind), t.getTimeGroupEndPos(kind),
                             t.getListCount(kind),         t.getLastMarginPos(kind)};
        QCOMPARE(got, expected);
        // Every row between the summary and the margin has one place.
        QCOMPARE(t.getLastMarginPos(kind), std::max({TimeRangeStatistics::getSummaryPos(), t.getCateEndPos(kind),
                                                     t.getTimeGroupEndPos(kind), t.getMemberStatPos()}) +
                                               1);
        QCOMPARE(t.getFooterPos(kind), t.getListCount(kind) - 1);
        QCOMPARE(t.getFooterPos(kind), t.getLastMarginPos(kind) + 1);
    }

    // prepare() sorts in descending order: spend 5, 50, 20 becomes 50, 20, 5, and income 1, 9 puts
    // 9 first. Member b with a spend of 3 passes a, who has none.
    void prepareSortsLargestFirst()
    {
        TimeRangeStatistics t;
        QList<CategoryStat> spend = categories(3);
        spend[0].stat.addPureSpend(5);
        spend[1].stat.addPureSpend(50);
        spend[2].stat.addPureSpend(20);
        t.spendCateStats = spend;
        QList<CategoryStat> income = categories(2);
        income[0].stat.addPureIncome(1);
        income[1].stat.addPureIncome(9);
        t.incomeCateStats = income;
        QList<MemberStat> members(2);
        members[0].userid = "a";
        members[1].userid = "b";
        members[1].stat.addPureSpend(3);
        t.memberStats = members;

        t.prepare();
        QCOMPARE(t.spendCateStats->at(0).stat.pureSpend, 50.0);
        QCOMPARE(t.spendCateStats->at(2).stat.pureSpend, 5.0);
        QCOMPARE(t.incomeCateStats->at(0).stat.pureIncome, 9.0);
        QCOMPARE(t.memberStats->at(0).userid, QString("b"));
        QVERIFY(!t.isEmpty());
    }

    void statValuesAndTexts()
    {
        // Without a kind, getValue() gives the spend if there is one and otherwise the income: 50
        // at first, then 7 once a spend of 7 is added. Kind 0 asks for the spend alone and kind 1
        // for the income alone.
        CategoryStat c;
        c.stat.addPureIncome(50);
        QCOMPARE(c.getValue(), 50.0);
        QCOMPARE(c.getValue(0), 0.0);
        c.stat.addPureSpend(7);
        QCOMPARE(c.getValue(), 7.0);
        QCOMPARE(c.getValue(1), 50.0);
        QCOMPARE(c.title(), QString());
        QVERIFY(!c.hasSubList());

        auto cat = std::make_shared<Category>(QStringLiteral("Food"), Category::kTypeSpend);
        cat->id = 12;
        CategoryStat food(cat);
        food.stat.addPureSpend(3.5);
        // Self values add up in their own field, 1 + 2 = 3, and leave the 3.5 shown by toString()
        // untouched.
        food.addSelfValue(1);
        food.addSelfValue(2);
        QCOMPARE(food.selfValue, 3.0);
        QCOMPARE(food.title(), QString("Food"));
        QCOMPARE(food.toString(), QString("cateName=Food cateId=12 value=3.5"));
        food.subList = QList<CategoryStat>{CategoryStat()};
        QVERIFY(food.hasSubList());

        QVERIFY(MonthStat("May", 5).toString().startsWith("month=5 incomeIn=0"));
        QVERIFY(YearStat("2025", 2025).toString().startsWith("year=2025 "));
        QCOMPARE(YearStat().getTitleStr(), S::stat_year_average_spend());
        QCOMPARE(DayStat().getTitleStr(), S::stat_daily_average_spend());
    }
};

ZV_TEST_MAIN(TestTimeRangeStatistics)
#include "tst_time_range_statistics.moc"
