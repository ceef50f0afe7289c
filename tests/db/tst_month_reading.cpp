/*
 * Checks when a MonthReading, one month's bills read in advance, may still stand in for the
 * tables. init() fills a fresh database with two categories, three May bills and two budgets
 * before every data row. One test asks the reading whether it holds after a change made on the
 * same or another connection; the other hands it to the budget listing and compares the uses with
 * those of a listing without it. In both, the reading is taken before the change, so that it can
 * go stale.
 */
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/db_provider.h"
#include "db/month_reading.h"
#include "db/user_budget_dao.h"
#include "model/filter/date_filter.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace zv;
using zv::test::localTime;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u1");
constexpr qint64 kBook = 7;

// The defaults give a synced spending of category 1 on 10 May 2026, inside the month of may();
// nullopt makes a bill without a category.
Bill bill(qint64 id, double money, std::optional<qint64> cateid = 1, int day = 10)
{
    Bill b;
    b.id = id;
    b.userid = kUser;
    b.bookId = kBook;
    b.status = Bill::kStatusSynced;
    b.time = localTime(2026, 5, day);
    b.type = Bill::kSpend;
    b.money = money;
    b.cateid = cateid;
    return b;
}

Category category(qint64 id, qint64 parent = -1)
{
    Category c(QStringLiteral("c%1").arg(id), 0);
    c.id = id;
    c.userid = kUser;
    c.bookId = kBook;
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

UserBudget budget(qint64 id, int flag, double limit, std::optional<qint64> cateid = std::nullopt)
{
    UserBudget b(kBook, flag, limit, UserBudget::kTypeMonth, QStringLiteral("2026,5"), kUser);
    b.budgetid = id;
    b.cateid = cateid;
    b.createtime = id;
    return b;
}

DateFilter may()
{
    return DateFilter::create(2026, 5);
}

/// The budgets' uses as text, in list order.
QStringList usesOf(const DbResult<QList<UserBudget>>& list)
{
    QStringList out;
    // A failed listing becomes a single entry, so two listings that fail alike still miss the two
    // entries that budgetUseFromTheReading() asks for.
    if (!list.ok())
        return {QStringLiteral("error: ") + list.error()};
    for (const UserBudget& b : list.value())
        out << QStringLiteral("%1 used %2 count %3 not %4 cates %5")
                   .arg(b.budgetid.value_or(-1))
                   .arg(b.used)
                   .arg(b.count)
                   .arg(b.notBudgetUsed)
                   .arg(b.totalCateUsed);
    return out;
}

} // namespace

class TestMonthReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup()
    {
        // MonthReading holds its last reading outside this object, so it is cleared before the
        // database goes; otherwise it could meet the next row's new database.
        MonthReading::setLast(nullptr);
        m_db.reset();
    }

    void holdsUntilSomethingChanges_data();
    void holdsUntilSomethingChanges();
    void budgetUseFromTheReading_data();
    void budgetUseFromTheReading();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestMonthReading::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(CategoryDao().saveAll({category(1), category(2, 1)}).ok());
    // Bills 11 and 12 lie in category 2 and its parent 1, bill 13 in none, so the amounts 30, 20
    // and 5 tell a total from a category sum.
    QVERIFY(BillDao().saveAll({bill(11, 30, 2), bill(12, 20, 1), bill(13, 5, std::nullopt, 20)}).ok());
    QVERIFY(UserBudgetDao()
                .saveBudgetList(
                    kUser, kBook, may(),
                    {budget(1, UserBudget::kFlagTotal, 500), budget(2, UserBudget::kFlagCategory, 100, 1)})
                .ok());
}

void TestMonthReading::holdsUntilSomethingChanges_data()
{
    QTest::addColumn<QString>("change"); // SQL, run after the reading
    QTest::addColumn<bool>("elsewhere"); // through another connection
    QTest::addColumn<QString>("user");
    QTest::addColumn<qint64>("book");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("holds");

    // A null text means that no statement is run; such rows vary only what is asked of the
    // reading.
    const QString none;
    const QString move = QStringLiteral("UPDATE user_bill SET money = 31 WHERE id = 11");
    QTest::newRow("nothing changed") << none << false << kUser << kBook << 5 << true;
    QTest::newRow("another month") << none << false << kUser << kBook << 6 << false;
    QTest::newRow("another book") << none << false << kUser << qint64(8) << 5 << false;
    QTest::newRow("another user") << none << false << QStringLiteral("u2") << kBook << 5 << false;
    QTest::newRow("a bill changed here") << move << false << kUser << kBook << 5 << false;
    QTest::newRow("a bill changed elsewhere") << move << true << kUser << kBook << 5 << false;
    // The reading depends on the category table too: a rename leaves the bills as they were and
    // still ends its hold.
    QTest::newRow("a category renamed elsewhere")
        << QStringLiteral("UPDATE category SET name = 'x' WHERE id = 2") << true << kUser << kBook << 5
        << false;
}

void TestMonthReading::holdsUntilSomethingChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, elsewhere);
    QFETCH(QString, user);
    QFETCH(qint64, book);
    QFETCH(int, month);
    QFETCH(bool, holds);
    if (!DBProvider::db().statements().ranDirect())
        QSKIP("the statements run through QtSql: nothing is stamped");
    const DbResult<MonthReading> read = MonthReading::read(kUser, Book(kBook, kUser), may());
    QVERIFY(read.ok());
    QCOMPARE(read.value().bills().size(), 3);
    if (!change.isEmpty()) {
        if (elsewhere) {
            SqlFile other(m_db->dataFile());
            QCOMPARE(other.exec(change), QString());
        } else {
            QSqlQuery q(m_db->db());
            QVERIFY(q.exec(change));
        }
    }
    // A read of the caller's own first, as the budgets' statement is.
    QVERIFY(UserBudgetDao().listByDateFilter(kUser, Book(kBook, kUser), may()).ok());
    // User, book and month all have to match, besides the tables being unchanged: June is refused
    // although nothing was written.
    QCOMPARE(read.value().holdsFor(user, Book(book, user), DateFilter::create(2026, month)), holds);
}

void TestMonthReading::budgetUseFromTheReading_data()
{
    QTest::addColumn<QString>("change"); // SQL, run after the reading
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<bool>("inTransaction"); // the change is read inside an open transaction

    QTest::newRow("nothing changed") << QString() << false << false;
    // User, book, type and time are copied from bill 11, so the new bill falls into the same month
    // and lifts the total from 55 to 95.
    QTest::newRow("a bill added here")
        << QStringLiteral("INSERT INTO user_bill (id, userid, bookid, type, money, status, cateid, time) "
                          "SELECT 14, userid, bookid, type, 40, status, 1, time FROM user_bill WHERE id = 11")
        << false << false;
    // The row stays in the table and only its status becomes 0, so a count of the rows would not
    // show this change.
    QTest::newRow("a bill deleted elsewhere")
        << QStringLiteral("UPDATE user_bill SET status = 0 WHERE id = 12") << true << false;
    QTest::newRow("a bill changed in an open transaction")
        << QStringLiteral("UPDATE user_bill SET money = 300 WHERE id = 11") << false << true;
}

void TestMonthReading::budgetUseFromTheReading()
{
    QFETCH(QString, change);
    QFETCH(bool, elsewhere);
    QFETCH(bool, inTransaction);
    const Book book(kBook, kUser);
    const DbResult<MonthReading> read = MonthReading::read(kUser, book, may());
    QVERIFY(read.ok());
    QSqlDatabase db = m_db->db();
    // Opened after the reading and ended only after both listings, so that both see the
    // uncommitted 300 in place of 30.
    if (inTransaction)
        QVERIFY(db.transaction());
    if (!change.isEmpty()) {
        if (elsewhere) {
            SqlFile other(m_db->dataFile());
            QCOMPARE(other.exec(change), QString());
        } else {
            QSqlQuery q(db);
            QVERIFY(q.exec(change));
        }
    }
    // With the reading or without, the use is that of the table as it stands.
    const QStringList withReading =
        usesOf(UserBudgetDao().listByDateFilter(kUser, book, may(), &read.value()));
    const QStringList plain = usesOf(UserBudgetDao().listByDateFilter(kUser, book, may()));
    // A failing comparison returns from the function, so the rollback comes first and leaves no
    // transaction open.
    if (inTransaction)
        QVERIFY(db.rollback());
    QCOMPARE(withReading, plain);
    QCOMPARE(withReading.size(), 2);
    // Without a change the total budget uses 30 + 20 + 5 = 55. Of that, 50 falls under the
    // category budget, because category 2 is a child of category 1.
    if (change.isEmpty())
        QCOMPARE(withReading.first(), QStringLiteral("1 used 55 count 0 not 0 cates 50"));
}

ZV_TEST_MAIN(TestMonthReading)
#include "tst_month_reading.moc"
