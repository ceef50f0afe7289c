/*
 * Checks how BudgetSetV2 orders, groups and corrects a list of budgets, and how UserBudget derives
 * its period and default limit. Small builders make budgets of one user, book and month. The set
 * takes them through refresh(), addCategory() or addFull(), and describe() turns the resulting
 * list into short texts, so one comparison covers order, limits and group marks together. Where a
 * test has a twin ending in _data, Qt Test runs it once per row and QFETCH reads the columns by
 * name.
 */
#include "model/budget/budget_set_v2.h"
#include "model/filter/date_filter.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;

namespace {

const QString kUser = QStringLiteral("u1");
const qint64 kBook = 77;

// The name is derived from the id ("c11" for 11). Callers pass -1 as parent for a level 1 category
// and the parent's id for level 2.
Category category(qint64 id, qint64 parent, int level)
{
    Category c(QStringLiteral("c%1").arg(id), Category::kTypeSpend);
    c.id = id;
    c.parentid = parent;
    c.level = level;
    return c;
}

// A limit of 0 or less does not survive this call: categoryBudgetLimitDefaults() expects 100
// instead. So top(1, 0) is a budget of 100, which matters when reading the rows of
// addCategory_data().
UserBudget top(qint64 id, double limit, double used = 0)
{
    return UserBudget::newCategoryBudget(kUser, kBook, UserBudget::kTypeMonth, "2026,5", limit,
                                         category(id, -1, 1), used, 1);
}

UserBudget sub(qint64 id, qint64 parent, double limit, double used = 0)
{
    return UserBudget::newCategoryBudget(kUser, kBook, UserBudget::kTypeMonth, "2026,5", limit,
                                         category(id, parent, 2), used, 1);
}

// Uses the constructor directly instead of newCategoryBudget(), as a total has no category. It
// carries the budget id 1, unlike the budgets of top() and sub(), which get none here.
UserBudget total(double limit)
{
    UserBudget b(kBook, UserBudget::kFlagTotal, limit, UserBudget::kTypeMonth, "2026,5", kUser);
    b.budgetid = 1;
    return b;
}

/// One text per budget, in order: "T" or the category id, ":" and the
/// limit, then "^" for a group header and "$" for the last of a group.
QStringList describe(const QList<UserBudget>& list)
{
    QStringList out;
    for (const UserBudget& b : list) {
        QString s = b.isTotal() ? QStringLiteral("T") : QString::number(b.cateid.value_or(0));
        // 17 significant digits tell any two different doubles apart. With fewer, 0.1 + 0.2 would
        // print as 0.3 and the row about sums of cents could not fail.
        s += QLatin1Char(':') + QString::number(b.money, 'g', 17);
        if (b.isGroupHeader)
            s += QLatin1Char('^');
        if (b.isLastInGroup)
            s += QLatin1Char('$');
        out << s;
    }
    return out;
}

DateFilter may2026()
{
    return DateFilter::create(2026, 5);
}

} // namespace

class TestBudgetSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refresh_data()
    {
        QTest::addColumn<QList<UserBudget>>("input");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty stays empty") << QList<UserBudget>() << QStringList();
        QTest::newRow("total alone") << QList<UserBudget>{total(500)} << QStringList{"T:500"};
        // Groups follow the order of the parents, not of their children: 11 comes first in the
        // input, yet 2 is listed before 1 because top(2) precedes top(1). 31 goes last without a
        // mark, as its parent 3 has no budget. The total stays at 1000, above 100 + 200 + 5.
        QTest::newRow("groups in order of first appearance, orphans last")
            << QList<UserBudget>{sub(11, 1, 30), top(2, 100),    sub(31, 3, 5), top(1, 200),
                                 total(1000),    sub(12, 1, 40), sub(21, 2, 10)}
            << QStringList{"T:1000", "2:100^", "21:10$", "1:200^", "11:30", "12:40$", "31:5"};
        // 80 + 80 = 160 exceeds the parent's 100, so the parent becomes 160. The input has no
        // total; the one that is made takes the raised limit, which means parents have to be
        // corrected before the total.
        QTest::newRow("parent raised to its children")
            << QList<UserBudget>{top(1, 100), sub(11, 1, 80), sub(12, 1, 80)}
            << QStringList{"T:160", "1:160^", "11:80", "12:80$"};
        // The total rises from 50 to 200, not to 360: children under a budgeted parent are not
        // added a second time.
        QTest::newRow("parent above its children keeps its limit")
            << QList<UserBudget>{total(50), top(1, 200), sub(11, 1, 80), sub(12, 1, 80)}
            << QStringList{"T:200", "1:200^", "11:80", "12:80$"};
        QTest::newRow("only orphans: a total is made and raised to them")
            << QList<UserBudget>{sub(11, 1, 80), sub(21, 2, 20.5)}
            << QStringList{"T:100.5", "11:80", "21:20.5"};
        // The limit comes from the last duplicate and the position from the first, so the total is
        // 300 + 50 = 350. Neither budget has children, hence no group marks.
        QTest::newRow("the later budget of a category takes the first one's place")
            << QList<UserBudget>{top(1, 100), top(2, 50), top(1, 300)}
            << QStringList{"T:350", "1:300", "2:50"};
        QTest::newRow("a second total is dropped")
            << QList<UserBudget>{total(500), top(1, 100), total(900)} << QStringList{"T:500", "1:100"};
        // Summed in binary, 0.1 + 0.2 would exceed the parent's 0.3 and raise it.
        QTest::newRow("sums of cents stay exact")
            << QList<UserBudget>{top(1, 0.3), sub(11, 1, 0.1), sub(12, 1, 0.2)}
            << QStringList{"T:0.29999999999999999", "1:0.29999999999999999^", "11:0.10000000000000001",
                           "12:0.20000000000000001$"};

        // Three different misfits: a category id without the category itself, a flag of 3, and a
        // level 2 category whose parent is -1. The total of 100 shows that dropped budgets do not
        // count in the sums either.
        UserBudget noCategory(kBook, UserBudget::kFlagCategory, 40, UserBudget::kTypeMonth, "2026,5", kUser);
        noCategory.cateid = 9;
        UserBudget otherFlag = top(8, 70);
        otherFlag.flag = 3;
        QTest::newRow("budgets the set cannot place are dropped")
            << QList<UserBudget>{noCategory, otherFlag, sub(41, -1, 10), top(1, 100)}
            << QStringList{"T:100", "1:100"};
    }
    void refresh()
    {
        QFETCH(QList<UserBudget>, input);
        QFETCH(QStringList, expected);
        // A named set is needed because its list is also the input of the second comparison below.
        BudgetSetV2 set;
        QCOMPARE(describe(set.refresh(input, may2026()).list()), expected);
        // A second set-up of an ordered set changes nothing.
        QCOMPARE(describe(BudgetSetV2().refresh(set.list(), may2026()).list()), expected);
    }

    void totalKeepsTheCategorySums()
    {
        BudgetSetV2 set;
        // Category 2 has no budget, so 21 counts by itself: the limits give 100 + 30 = 130 and the
        // used amounts 60 + 7.5 = 67.5. The 50 used in category 11 is left out.
        set.refresh({top(1, 100, 60), sub(11, 1, 80, 50), sub(21, 2, 30, 7.5)}, may2026());
        const std::optional<UserBudget> full = set.getFullBudget();
        // QVERIFY leaves the test function on failure, so the optional is not dereferenced while
        // empty.
        QVERIFY(full);
        // Made for the period while nobody is signed in: the local book and no user.
        QCOMPARE(full->bookid, qint64(-1));
        QCOMPARE(full->userid, QString());
        QCOMPARE(full->typeinfo, QStringLiteral("2026,5"));
        QCOMPARE(full->money, 130.0);
        QCOMPARE(set.getTotalCateLimit(), 130.0);
        // The sub-budget under a budgeted parent counts through its parent.
        QCOMPARE(full->totalCateUsed, 67.5);
        QCOMPARE(BudgetSetV2().getTotalCateLimit(), 0.0);
    }

    // The static function works on the list as given. Both budgets of category 1 count, 100 + 300
    // and 1 + 2, whereas refresh() would keep just the later one. Category 11 is skipped because
    // its parent is in the list.
    void rawListCountsDuplicates()
    {
        const auto sums =
            BudgetSetV2::getLimitAndUsedOfCategory({top(1, 100, 1), top(1, 300, 2), sub(11, 1, 50, 4)});
        QCOMPARE(sums.first, 400.0);
        QCOMPARE(sums.second, 3.0);
    }

    // Each row starts from the set built in addCategory(): a total of 500, category 1 with 200 and
    // its child 11 with 80. The limit column decides, not the limit inside the budget.
    void addCategory_data()
    {
        QTest::addColumn<UserBudget>("budget");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("expected");
        // The children now need 80 + 50 = 130, still below the parent's 200, so no limit is
        // raised. The mark for the last of the group moves from 11 to 12.
        QTest::newRow("new category appended and placed")
            << sub(12, 1, 0) << 50.0 << true << QStringList{"T:500", "1:200^", "11:80", "12:50$"};
        QTest::newRow("existing category takes the new limit")
            << top(1, 0) << 300.0 << true << QStringList{"T:500", "1:300^", "11:80$"};
        // With its only child gone, category 1 also loses its header mark, so the marks must be
        // worked out again after a removal.
        QTest::newRow("limit 0 removes the budget")
            << sub(11, 1, 0) << 0.0 << true << QStringList{"T:500", "1:200"};
        // The result reports whether the budget was acceptable, not whether the list changed: this
        // row expects true with an unchanged list.
        QTest::newRow("limit 0 for a category without budget changes nothing")
            << top(5, 0) << 0.0 << true << QStringList{"T:500", "1:200^", "11:80$"};
        QTest::newRow("a total budget is refused")
            << total(10) << 10.0 << false << QStringList{"T:500", "1:200^", "11:80$"};
        UserBudget bare(kBook, UserBudget::kFlagCategory, 10, UserBudget::kTypeMonth, "2026,5", kUser);
        bare.cateid = 5;
        QTest::newRow("a budget without its category is refused")
            << bare << 10.0 << false << QStringList{"T:500", "1:200^", "11:80$"};
    }
    void addCategory()
    {
        QFETCH(UserBudget, budget);
        QFETCH(double, limit);
        QFETCH(bool, accepted);
        QFETCH(QStringList, expected);
        UserBudget food = top(1, 200);
        // An id that the budgets from top() lack. It shows that a new limit is written into the
        // saved budget instead of replacing it with the one passed in.
        food.budgetid = 41;
        BudgetSetV2 set;
        set.refresh({total(500), food, sub(11, 1, 80)}, may2026());
        QCOMPARE(set.addCategory(budget, limit, may2026()), accepted);
        QCOMPARE(describe(set.list()), expected);
        // Index 1 is the first entry after the total. The guard keeps the check to lists that have
        // category 1 there.
        if (set.list().size() > 1 && set.list().at(1).cateid == 1)
            QCOMPARE(set.list().at(1).budgetid, std::optional<qint64>(41)); // the saved budget keeps its id
    }

    void addFull()
    {
        BudgetSetV2 set;
        set.refresh({top(1, 200, 20), top(2, 100, 5)}, may2026());
        // A category budget is refused here, the mirror image of addCategory() refusing a total.
        // The 300 in the list is the total made by refresh() from 200 + 100.
        QVERIFY(!set.addFull(top(3, 10), 900));
        QCOMPARE(describe(set.list()), (QStringList{"T:300", "1:200", "2:100"}));
        QVERIFY(set.addFull(total(0), 250)); // below the categories: raised to them
        QCOMPARE(describe(set.list()), (QStringList{"T:300", "1:200", "2:100"}));
        QVERIFY(set.addFull(total(0), 1000));
        QCOMPARE(set.getFullBudget()->money, 1000.0);
        QCOMPARE(set.getFullBudget()->totalCateUsed, 25.0);

        // A set that was never refreshed accepts a total too, and with no categories to cover, 80
        // stays as it is.
        BudgetSetV2 without;
        QVERIFY(without.addFull(total(0), 80));
        QCOMPARE(describe(without.list()), (QStringList{"T:80"}));
    }

    void sampleBudgets()
    {
        BudgetSetV2 set;
        // The sample is consistent in itself: the children of 528 add up to 200 + 800 + 800 =
        // 1800, and the total is 800 + 2200 + 1800 + 400 = 5200. Changing one sample limit can
        // therefore shift others.
        set.refresh(UserBudget::buildDemoList(may2026()), may2026());
        QCOMPARE(describe(set.list()), (QStringList{"T:5200", "272:800", "273:2200", "528:1800^", "274:200",
                                                    "275:800", "276:800$", "277:400"}));
    }

    void periodOfAFilter_data()
    {
        QTest::addColumn<DateFilter>("filter");
        QTest::addColumn<int>("type");
        QTest::addColumn<std::optional<QString>>("info");
        // A default filter has no period, which shows as type -1 and an empty optional rather than
        // an empty text.
        QTest::newRow("all time") << DateFilter() << -1 << std::optional<QString>();
        QTest::newRow("month") << DateFilter::create(2026, 5) << 1 << std::optional<QString>("2026,5");
        QTest::newRow("year") << DateFilter::newYearFilter(2026) << 2 << std::optional<QString>("2026");
    }
    void periodOfAFilter()
    {
        QFETCH(DateFilter, filter);
        QFETCH(int, type);
        QFETCH(std::optional<QString>, info);
        QCOMPARE(UserBudget::buildTypeByFilter(filter), type);
        QCOMPARE(UserBudget::buildTypeInfo(filter), info);
    }

    // The default replaces limits of 0 and below, not small ones: 0.5 is kept.
    void categoryBudgetLimitDefaults()
    {
        QCOMPARE(top(1, -5).money, 100.0);
        QCOMPARE(top(1, 0).money, 100.0);
        QCOMPARE(top(1, 0.5).money, 0.5);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it; without that its meta-object code would be missing at link time.
ZV_TEST_MAIN(TestBudgetSet)
#include "tst_budget_set.moc"
