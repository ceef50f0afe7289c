/*
 * Saves budgets, categories and bills of May 2026 in a temporary database and checks what the
 * budget DAO returns for that month. The builders fill a category, a bill or a budget with the
 * fields the tests need, and the tests store them through the DAOs. Categories are saved before
 * the budgets are listed, because the listing attaches a budget's category and drops a category
 * budget whose category is not stored. Used sums, bill counts, order and the separation between
 * two users are then compared with fixed expectations.
 */
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/user_budget_dao.h"
#include "model/filter/date_filter.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::localTime;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u1");

// A positive parent makes a level 2 category; without one the category is level 1 and keeps -1 as
// parentid. The name follows the id, so category 2 is called c2 and a test can tell from the name
// that the right row was attached.
Category category(qint64 id, qint64 parent = -1)
{
    Category c(QStringLiteral("c%1").arg(id), 0);
    c.id = id;
    c.userid = kUser;
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

// The fixed date puts the bill inside the month the tests query. Leaving cateid out gives a bill
// without a category, as for the transfer in useOfThePeriod.
Bill bill(qint64 id, int type, double money, std::optional<qint64> cateid = std::nullopt)
{
    Bill b;
    b.id = id;
    b.userid = kUser;
    b.status = Bill::kStatusSynced;
    b.time = localTime(2026, 5, 10);
    b.type = type;
    b.money = money;
    b.cateid = cateid;
    return b;
}

// The period text names the same month as the DateFilter the tests save with. createtime copies
// the id, so budgets with different ids also differ in creation time.
UserBudget budget(qint64 id, int flag, double limit, std::optional<qint64> cateid = std::nullopt,
                  const QString& user = kUser)
{
    UserBudget b(-1, flag, limit, UserBudget::kTypeMonth, QStringLiteral("2026,5"), user);
    b.budgetid = id;
    b.cateid = cateid;
    b.createtime = id;
    return b;
}

} // namespace

class TestUserBudgetDao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function and each data row, so rows saved by
    // one case cannot show up in the next.
    void init() { m_db = std::make_unique<TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void useOfThePeriod();
    void categoryBudgetsGetTheirOwnCategories_data();
    void categoryBudgetsGetTheirOwnCategories();
    void saveReplacesOnlyTheUsersRows();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestUserBudgetDao::useOfThePeriod()
{
    QVERIFY(CategoryDao().saveAll({category(1), category(2, 1), category(3)}).ok());
    // A transfer counts with its fee alone: 100 is moved, but just 2 reaches the used sum of the
    // total.
    Bill fee = bill(13, Bill::kTransfer, 100);
    fee.extra = BillExtra();
    fee.extra->transfee = 2;
    // The flag takes bill 14 out of the used sums: its 7 shows up as notBudgetUsed, and category 3
    // stays at 0.
    Bill notBudget = bill(14, Bill::kSpend, 7, 3);
    notBudget.extra = BillExtra();
    notBudget.extra->flag = BillExtra::kFlagNotBudget;
    QVERIFY(BillDao()
                .saveAll({bill(11, Bill::kSpend, 30, 2), bill(12, Bill::kSpend, 20, 1), fee, notBudget,
                          bill(15, Bill::kIncome, 99, 1)})
                .ok());
    QVERIFY(UserBudgetDao()
                .saveBudgetList(kUser, -1, DateFilter::create(2026, 5),
                                {budget(1, UserBudget::kFlagTotal, 500), budget(2, UserBudget::kFlagCategory, 100, 1),
                                 budget(3, UserBudget::kFlagCategory, 100, 2),
                                 budget(4, UserBudget::kFlagCategory, 100, 3),
                                 budget(5, UserBudget::kFlagCategory, 100, 404)})
                .ok());

    const DbResult<QList<UserBudget>> list =
        UserBudgetDao().listByDateFilter(kUser, Book(-1, kUser), DateFilter::create(2026, 5));
    QVERIFY2(list.ok(), qPrintable(list.error()));
    QCOMPARE(list.value().size(), 4); // the budget of the deleted category 404 is left out
    const UserBudget& total = list.value().at(0);
    QCOMPARE(total.flag, UserBudget::kFlagTotal);
    QCOMPARE(total.used, 52.0); // 30 + 20 + the fee 2
    QCOMPARE(total.notBudgetUsed, 7.0);
    // Budget 2 already includes the 30 of its subcategory, so budget 3's 30 is not added again: 50
    // + 0, not 50 + 30 + 0.
    QCOMPARE(total.totalCateUsed, 50.0); // parent 50 (with its sub) + category 3's 0
    QCOMPARE(list.value().at(1).used, 50.0);
    // Bills 11 and 12 count here and the income 15 does not, unlike in the count that
    // loadCateBudgetStat gives below.
    QCOMPARE(list.value().at(1).count, 2);
    QCOMPARE(list.value().at(2).used, 30.0);
    QCOMPARE(list.value().at(2).count, 1);
    QCOMPARE(list.value().at(3).used, 0.0);
    // Bill 14 is counted although it adds nothing to used.
    QCOMPARE(list.value().at(3).count, 1);

    // This budget is not saved; loadCateBudgetStat writes used and count into the object it is
    // given.
    UserBudget adding = budget(9, UserBudget::kFlagCategory, 100, 1);
    QVERIFY(UserBudgetDao().loadCateBudgetStat(kUser, Book(-1, kUser), DateFilter::create(2026, 5), adding).ok());
    QCOMPARE(adding.used, 50.0 - 0.0 + 0.0);
    QCOMPARE(adding.count, 3); // bills 11, 12 and the income 15 of category 1 are all loaded
}

void TestUserBudgetDao::categoryBudgetsGetTheirOwnCategories_data()
{
    QTest::addColumn<QList<qint64>>("cateIds"); // of the category budgets, in budget order
    QTest::addColumn<QList<qint64>>("kept");

    // The categories are stored as 1, 2, 3, so pairing budgets with categories by position would
    // attach c1 to the budget of category 3.
    QTest::newRow("order unlike the category table") << QList<qint64>{3, 1, 2} << QList<qint64>{3, 1, 2};
    QTest::newRow("a category gone") << QList<qint64>{2, 404, 1} << QList<qint64>{2, 1};
    // One category has to serve both of its budgets, so neither may be dropped or left without it.
    QTest::newRow("two budgets of one category") << QList<qint64>{1, 3, 1} << QList<qint64>{1, 3, 1};
    QTest::newRow("every category gone") << QList<qint64>{404, 405} << QList<qint64>{};
}

void TestUserBudgetDao::categoryBudgetsGetTheirOwnCategories()
{
    QFETCH(QList<qint64>, cateIds);
    QFETCH(QList<qint64>, kept);
    QVERIFY(CategoryDao().saveAll({category(1), category(2, 1), category(3)}).ok());
    // The total goes first with id 1, so the category budgets get ids from 2 on and sit one place
    // behind their index in kept.
    QList<UserBudget> budgets{budget(1, UserBudget::kFlagTotal, 500)};
    for (qint64 id : cateIds)
        budgets << budget(budgets.size() + 1, UserBudget::kFlagCategory, 100, id);
    const DateFilter may = DateFilter::create(2026, 5);
    QVERIFY(UserBudgetDao().saveBudgetList(kUser, -1, may, budgets).ok());

    const DbResult<QList<UserBudget>> list = UserBudgetDao().listByDateFilter(kUser, Book(-1, kUser), may);
    QVERIFY2(list.ok(), qPrintable(list.error()));
    QCOMPARE(list.value().size(), kept.size() + 1);
    QVERIFY(list.value().first().isTotal());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const UserBudget& b = list.value().at(i + 1);
        QCOMPARE(b.cateid, std::optional<qint64>(kept.at(i)));
        QVERIFY(b.category);
        QCOMPARE(b.category->id, std::optional<qint64>(kept.at(i)));
        QCOMPARE(b.category->name, std::optional<QString>(QStringLiteral("c%1").arg(kept.at(i))));
        QCOMPARE(b.category->parentid, std::optional<qint64>(kept.at(i) == 2 ? 1 : -1));
    }
}

void TestUserBudgetDao::saveReplacesOnlyTheUsersRows()
{
    const DateFilter may = DateFilter::create(2026, 5);
    // The row of u2 is saved first, so a later save for u1 that cleared more than its own user
    // would make the 10 disappear.
    QVERIFY(UserBudgetDao().saveBudgetList(QStringLiteral("u2"), -1, may,
                                           {budget(1, UserBudget::kFlagTotal, 10, std::nullopt, QStringLiteral("u2"))})
                .ok());
    QVERIFY(UserBudgetDao().saveBudgetList(kUser, -1, may, {budget(2, UserBudget::kFlagTotal, 20)}).ok());
    // This save carries another budgetid, so reading back 30 alone shows that the earlier row was
    // removed and not just updated by its id.
    QVERIFY(UserBudgetDao().saveBudgetList(kUser, -1, may, {budget(3, UserBudget::kFlagTotal, 30)}).ok());
    const auto limits = [&](const QString& user) {
        QList<double> out;
        for (const UserBudget& b : UserBudgetDao().listByDateFilter(user, Book(-1, user), may).value())
            out << b.money;
        return out;
    };
    QCOMPARE(limits(QStringLiteral("u2")), QList<double>{10});
    QCOMPARE(limits(kUser), QList<double>{30});
    // A default DateFilter matches no budget, even though u1 has one for May.
    QCOMPARE(UserBudgetDao().listByDateFilter(kUser, Book(-1, kUser), DateFilter()).value().size(), 0);
}

ZV_TEST_MAIN(TestUserBudgetDao)
#include "tst_user_budget_dao.moc"
