/*
 * Checks which bills BillDao's lists and searches return, in which order and with what attached,
 * and which indexes SQLite uses for them. Most tests build rows with bill(), store them with
 * saveAll, read them back and compare ids or a text description of each bill; the plan tests look
 * for index names in the output of queryPlan instead. All tests share m_db, which init() replaces
 * before each run. BillDao() is given no handle, so that database must exist before any call.
 */
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "model/currency_extra.h"
#include "support/query_plan.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::localTime;
using zv::test::queryPlan;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u1");

// A synced bill of kUser with no account, category or remark set here. Tests add only the fields
// they are about, so a change to these defaults reaches nearly every test below.
Bill bill(qint64 id, qint64 time, double money = 10, int type = Bill::kSpend, qint64 bookId = -1)
{
    Bill b;
    b.id = id;
    b.userid = kUser;
    b.status = Bill::kStatusSynced;
    b.time = time;
    b.type = type;
    b.bookId = bookId;
    b.money = money;
    return b;
}

// A failed read gives the same empty list as a read that found nothing. Where an empty list is
// expected, checking ok() first tells the two apart, as searchKeywords does.
QList<qint64> idsOf(const DbResult<QList<Bill>>& bills)
{
    QList<qint64> ids;
    if (bills.ok()) {
        for (const Bill& b : bills.value())
            ids << b.id;
    }
    return ids;
}

// Builds the time in the machine's local zone, since a QDateTime made without a zone is local.
// Bounds written with it therefore follow local midnight, not UTC.
qint64 at(int y, int m, int d, int h, int min, int s)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s)).toSecsSinceEpoch();
}

} // namespace

class TestBillQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each data row too, not just once per test function, so every row
    // starts from an empty set of bills and ids can be used again.
    void init() { m_db = std::make_unique<TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void customMonthBounds();
    void monthListUsesIndexes();
    void assetListUsesTheAccountIndexes();
    // QTest pairs a test with the slot of the same name plus _data, calls that one first and runs
    // the test once for each row it adds. Both have to stay private slots for this to work.
    void assetListBounds_data();
    void assetListBounds();
    void booksAreListedOneAfterTheOther();
    void appendByTimeAddsWhatListByTimeReads_data();
    void appendByTimeAddsWhatListByTimeReads();
    void searchKeywords_data();
    void searchKeywords();
    void searchFindsLastSecondOfRange();
    void searchKeepsWildcardsLiteral();
    void searchSignedOutReadsLocalCategories_data();
    void searchSignedOutReadsLocalCategories();
    void searchInSeveralBooksIsEachBookSortedTogether_data();
    void searchInSeveralBooksIsEachBookSortedTogether();
    void searchTogetherMergesTheBooksInOrder();
    void changeAssetNameTouchesOnlyThatAccount();
    void unSyncCount();

private:
    // Holds the database of the running test and is null between tests.
    std::unique_ptr<TempDatabase> m_db;
};

// With this configuration March runs from 5 March 00:00:00 to 4 April 23:59:59. Bills 1 and 2 lie
// on the first and last second of it, while 3 and 4 lie one second outside on either side.
void TestBillQuery::customMonthBounds()
{
    Book book(7, kUser);
    book.config = BookConfig(QStringLiteral("m5"));
    QVERIFY(BillDao()
                .saveAll({bill(1, at(2026, 3, 5, 0, 0, 0), 10, Bill::kSpend, 7),
                          bill(2, at(2026, 4, 4, 23, 59, 59), 10, Bill::kSpend, 7),
                          bill(3, at(2026, 4, 5, 0, 0, 0), 10, Bill::kSpend, 7),
                          bill(4, at(2026, 3, 4, 23, 59, 59), 10, Bill::kSpend, 7)})
                .ok());
    const DateFilter march = DateFilter::create(2026, 3);
    QCOMPARE(idsOf(BillDao().listByMonth(kUser, book, march)), (QList<qint64>{2, 1}));
}

void TestBillQuery::monthListUsesIndexes()
{
    const auto [start, end] = BookConfig::getTimeRangeInSec(2026, 3, std::nullopt);
    // The plan is checked for both book ids because the conditions are built from the id, so each
    // can lead SQLite to a different index.
    for (qint64 bookId : {qint64(-1), qint64(7)}) {
        // Conditions and order come from BillDao's own builders, so a change there shows up in the
        // plan. The arguments are bound by position and must stay in the order of the conditions.
        const BillDao::Conditions c = BillDao::timeConditions(kUser, bookId, start, end);
        const QString where = BillDao().generateWhereAndSQL(c.wheres, false).value();
        const QString text =
            queryPlan(m_db->db(),
                      QStringLiteral("SELECT * FROM user_bill WHERE") + where + QStringLiteral(" ORDER BY") +
                          BillDao().buildOrderSQL(BillDao::billOrderCols()).value(),
                      c.args)
                .join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("USING INDEX")), qPrintable(text));
        // The $ matters: a plan line that ends right after the table name is a walk through the
        // whole table, while a line such as "SCAN user_bill USING INDEX ..." goes on and is let
        // through.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("SCAN user_bill$"),
                                                   QRegularExpression::MultilineOption)),
                 qPrintable(text));
    }
}

void TestBillQuery::assetListUsesTheAccountIndexes()
{
    // Without the account indexes (or with the user's time index chosen for
    // the order) an account's detail walks every bill of the user.
    const BillDao::Conditions c = BillDao::assetConditions(kUser, 7, 0, 0);
    const QString where = BillDao().generateWhereAndSQL(c.wheres, false).value();
    const QString text =
        queryPlan(m_db->db(),
                  QStringLiteral("SELECT * FROM user_bill WHERE") + where + QStringLiteral(" ORDER BY") +
                      BillDao().buildOrderSQL(BillDao::billOrderCols()).value(),
                  c.args)
            .join(QLatin1Char('\n'));
    // All three names have to appear in the one plan. If one is missing, that branch of the
    // account condition is no longer answered from its own index.
    for (const char* index : {"idx_user_bill_asset_time", "idx_user_bill_from_time", "idx_user_bill_target_time"})
        QVERIFY2(text.contains(QLatin1String(index)), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("idx_user_bill_user_time")), qPrintable(text));
}

// The expected ids refer to the five bills that assetListBounds stores: 1 to 4 lie on or one
// second beside the bounds of November 2026, and 5 has time 0.
void TestBillQuery::assetListBounds_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QList<qint64>>("ids");
    const qint64 first = at(2026, 11, 1, 0, 0, 0);
    const qint64 last = at(2026, 11, 30, 23, 59, 59);
    // Both bounds are inclusive: bill 2 is on the first second and 3 on the last, while 1 and 4
    // miss the month by one second.
    QTest::newRow("month: first and last second inside") << first << last << QList<qint64>{3, 2};
    QTest::newRow("whole history leaves time 0 out")
        << BillDao::kFirstBillSec << qint64(0) << QList<qint64>{4, 3, 2, 1};
    // An end of 0 sets no upper bound, so bill 4 of December is listed. A start of -1 also lets in
    // bill 5, whose time is 0 and which sorts last.
    QTest::newRow("no lower bound") << qint64(-1) << qint64(0) << QList<qint64>{4, 3, 2, 1, 5};
    // Bill 2 sits exactly on the first second, so moving the start by one second drops it and
    // leaves only 3.
    QTest::newRow("start one second later") << first + 1 << last << QList<qint64>{3};
}

void TestBillQuery::assetListBounds()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    // Takes the bill by value, so it can change and return its own copy.
    auto onAccount = [](Bill b) {
        b.assetid = 7;
        return b;
    };
    QVERIFY(BillDao()
                .saveAll({onAccount(bill(1, at(2026, 10, 31, 23, 59, 59))),
                          onAccount(bill(2, at(2026, 11, 1, 0, 0, 0))),
                          onAccount(bill(3, at(2026, 11, 30, 23, 59, 59))),
                          onAccount(bill(4, at(2026, 12, 1, 0, 0, 0))), onAccount(bill(5, 0))})
                .ok());
    QTEST(idsOf(BillDao().listByAsset(kUser, 7, start, end)), "ids");
    // The whole-history default keeps the account pages' lists as they were.
    QCOMPARE(idsOf(BillDao().listByAsset(kUser, 7)), (QList<qint64>{4, 3, 2, 1}));
}

// Bill 2 of 20 March is the newest of the three, yet it comes last: book 7 is listed in full
// first, newest first (3, then 1), and book 8 follows. The order in which the books were added
// decides, not the time across books.
void TestBillQuery::booksAreListedOneAfterTheOther()
{
    QVERIFY(BillDao()
                .saveAll({bill(1, localTime(2026, 3, 1), 10, Bill::kSpend, 7),
                          bill(2, localTime(2026, 3, 20), 10, Bill::kSpend, 8),
                          bill(3, localTime(2026, 3, 10), 10, Bill::kSpend, 7)})
                .ok());
    BookFilter books;
    books.addBook(Book(7, kUser));
    books.addBook(Book(8, kUser));
    QCOMPARE(idsOf(BillDao().listByDay(kUser, DateFilter::create(2026, 3), books)),
             (QList<qint64>{3, 1, 2}));
}

void TestBillQuery::appendByTimeAddsWhatListByTimeReads_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("every bill") << false;
    QTest::newRow("filtered") << true;
}

// The in-place reading appends exactly the bills the list reading gives
// (sub-bills and categories included) and leaves the bills before alone.
void TestBillQuery::appendByTimeAddsWhatListByTimeReads()
{
    QFETCH(bool, filtered);
    Category food(QStringLiteral("Food"), 0);
    food.id = 900;
    food.userid = kUser;
    QVERIFY(CategoryDao().insertOrReplace(food).ok());
    Bill spend = bill(1, localTime(2026, 3, 2), 40, Bill::kSpend, 7);
    spend.cateid = 900;
    spend.extra = BillExtra();
    // Bill 1 names both refunds. Bill 2 is in March and so also appears in the list itself; bill 3
    // is in April and can only show up among the refunds of bill 1.
    spend.extra->rfds = BillIdAmounts{{2, 5.0}, {3, 6.0}};
    Bill inside = bill(2, localTime(2026, 3, 9), 5, Bill::kRefund, 7);
    inside.extra = BillExtra();
    inside.extra->refundsid = 1;
    // A refund of another month: read by id.
    Bill outside = bill(3, localTime(2026, 4, 2), 6, Bill::kRefund, 7);
    outside.cateid = 900;
    Bill income = bill(4, localTime(2026, 3, 20), 70, Bill::kIncome, 7);
    QVERIFY(BillDao().saveAll({spend, inside, outside, income}).ok());

    BillTimeListOptions options;
    // Drops bill 4 only, which turns the list 4, 2, 1 into 2, 1.
    if (filtered)
        options.filter = [](const Bill& b) { return b.type != Bill::kIncome; };
    const Book book(7, kUser);
    const DateFilter march = DateFilter::create(2026, 3);
    const DbResult<QList<Bill>> listed =
        BillDao().listByTime(kUser, BookFilter(book), march, std::nullopt, options);
    QVERIFY(listed.ok());
    // Adds the category name and the attached refunds with their categories to the bill's own
    // text, so a bill that was read without them compares as different. The name is dereferenced
    // unchecked, so every category stored for this test needs one.
    const auto describe = [](const Bill& b) {
        QStringList subs;
        for (const Bill& r : b.refundBills.value_or(QList<Bill>()))
            subs << QString::number(r.id) + (r.category ? *r.category->name : QStringLiteral("-"));
        return b.toString() + (b.category ? *b.category->name : QStringLiteral("-")) + subs.join(u',');
    };
    // Two bills that stand in neither id order nor newest-first order. If the call sorted the
    // whole list instead of adding to its end, they would move.
    QList<Bill> into{bill(99, 1), bill(98, 2)};
    QVERIFY(BillDao().appendByTime(into, kUser, book, march, std::nullopt, options).ok());
    QCOMPARE(into.size(), 2 + listed.value().size());
    QCOMPARE(into.at(0).id, 99);
    QCOMPARE(into.at(1).id, 98);
    QStringList expected;
    for (const Bill& b : listed.value())
        expected << describe(b);
    QStringList appended;
    for (qsizetype i = 2; i < into.size(); ++i)
        appended << describe(into.at(i));
    QCOMPARE(appended, expected);
    // The comparison above would also pass if both reads were wrong in the same way, so the ids of
    // the list are fixed here as well. Bill 3 is missing because it lies in April.
    QCOMPARE(idsOf(listed), filtered ? (QList<qint64>{2, 1}) : (QList<qint64>{4, 2, 1}));
}

void TestBillQuery::searchKeywords_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<qint64>>("expected");
    // Bill 2 has "500" in its remark and would match too if the percent sign worked as a wildcard.
    QTest::newRow("percent literal") << QStringLiteral("50%") << QList<qint64>{1};
    // Bill 3 matches by its amount of 12.5 and bill 4 by its remark; the newer one comes first.
    QTest::newRow("amount or remark") << QStringLiteral("12.5") << QList<qint64>{4, 3};
    // As a wildcard the underscore would match the "axb" in the remark of bill 2, so an empty
    // result shows that it is taken literally.
    QTest::newRow("underscore literal") << QStringLiteral("a_b") << QList<qint64>{};
    // Bill 5 has no remark, so only the name of its category can match.
    QTest::newRow("category name") << QStringLiteral("Food") << QList<qint64>{5};
    // A NUL cut the pattern to "%" and every bill matched.
    QTest::newRow("NUL inside") << (QStringLiteral("twi") + QChar(0) + QStringLiteral("ce")) << QList<qint64>{4};
    // Without the NUL the keyword is "axb", which stands in the remark of bill 2.
    QTest::newRow("NUL first") << (QChar(0) + QStringLiteral("axb")) << QList<qint64>{2};
    QTest::newRow("control characters") << QStringLiteral("\x01ax\tb\x1f") << QList<qint64>{2};
}

void TestBillQuery::searchKeywords()
{
    QFETCH(QString, keyword);
    QFETCH(QList<qint64>, expected);
    Category food(QStringLiteral("Food"), 0);
    food.id = 900;
    food.userid = kUser;
    QVERIFY(CategoryDao().insertOrReplace(food).ok());
    Bill b1 = bill(1, localTime(2026, 3, 1));
    b1.remark = QStringLiteral("50% off");
    Bill b2 = bill(2, localTime(2026, 3, 2), 500);
    b2.remark = QStringLiteral("500 and axb");
    Bill b3 = bill(3, localTime(2026, 3, 3), 12.5);
    Bill b4 = bill(4, localTime(2026, 3, 4));
    b4.remark = QStringLiteral("paid 12.5 twice");
    Bill b5 = bill(5, localTime(2026, 3, 5));
    b5.cateid = 900;
    QVERIFY(BillDao().saveAll({b1, b2, b3, b4, b5}).ok());
    const BookFilter books(Book(-1, kUser));
    // The last argument asks for newest first, which the expected lists rely on.
    const DbResult<QList<Bill>> found = BillDao().search(kUser, keyword, DateFilter::create(2026, 3), nullptr,
                                                         TypesFilter(), books, nullptr, nullptr, false, false, true);
    QVERIFY2(found.ok(), qPrintable(found.error()));
    QCOMPARE(idsOf(found), expected);
}

void TestBillQuery::searchFindsLastSecondOfRange()
{
    Bill b = bill(1, at(2026, 3, 9, 23, 59, 59));
    b.remark = QStringLiteral("late");
    QVERIFY(BillDao().saveAll({b}).ok());
    DateFilter day;
    // The filter is given a moment of the day, and the range has to reach 23:59:59 of it. An upper
    // bound that stopped a second early would lose this bill.
    day.setSingleDayFilter(localTime(2026, 3, 9));
    const BookFilter books(Book(-1, kUser));
    QCOMPARE(idsOf(BillDao().search(kUser, QStringLiteral("late"), day, nullptr, TypesFilter(), books, nullptr,
                                    nullptr, false, false, true)),
             QList<qint64>{1});
}

void TestBillQuery::searchKeepsWildcardsLiteral()
{
    Bill literal = bill(1, localTime(2026, 3, 1));
    literal.remark = QStringLiteral("coupon 50%_off today");
    // The decoys catch different mistakes. This one matches if the underscore is a wildcard; bill
    // 3 matches only if both signs are, with "%" covering " percent" and "_" the space before
    // "off".
    Bill anyChar = bill(2, localTime(2026, 3, 2));
    anyChar.remark = QStringLiteral("coupon 50%xoff today");
    Bill spaced = bill(3, localTime(2026, 3, 3));
    spaced.remark = QStringLiteral("50 percent off");
    QVERIFY(BillDao().saveAll({literal, anyChar, spaced}).ok());
    const BookFilter books(Book(-1, kUser));
    QCOMPARE(idsOf(BillDao().search(kUser, QStringLiteral("50%_off"), DateFilter(), nullptr, TypesFilter(),
                                    books, nullptr, nullptr, false, true, true)),
             QList<qint64>{1});
}

void TestBillQuery::searchSignedOutReadsLocalCategories_data()
{
    QTest::addColumn<bool>("passOwner");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("categories under the local owner") << true << QList<qint64>{1};
    // Without the owner the categories are looked up under the bills' empty user.
    QTest::newRow("no owner given") << false << QList<qint64>{};
}

// The bills and their category are stored under different users, so a match by category name
// depends on whose categories are searched. Bill 2 has no category and should turn up in neither
// case. The keyword "coff" also relies on matching "Coffee" regardless of case.
void TestBillQuery::searchSignedOutReadsLocalCategories()
{
    QFETCH(bool, passOwner);
    QFETCH(QList<qint64>, expected);
    const std::optional<QString> owner =
        passOwner ? std::optional<QString>(QStringLiteral("u10001")) : std::optional<QString>();
    Category coffee(QStringLiteral("Coffee"), 0);
    coffee.id = 901;
    coffee.userid = QStringLiteral("u10001");
    coffee.bookId = -1;
    QVERIFY(CategoryDao().insertOrReplace(coffee).ok());
    Bill b = bill(1, localTime(2026, 3, 1));
    b.userid = QString();
    b.cateid = 901;
    Bill other = bill(2, localTime(2026, 3, 2));
    other.userid = QString();
    QVERIFY(BillDao().saveAll({b, other}).ok());
    const BookFilter books(Book(-1, QString()));
    QCOMPARE(idsOf(BillDao().search(QString(), QStringLiteral("coff"), DateFilter(), nullptr, TypesFilter(),
                                    books, nullptr, nullptr, false, true, true, owner)),
             expected);
}

// Each row varies one thing about the same set of bills. The rows hold no expected ids, because
// the test works those out from searches of the single books.
void TestBillQuery::searchInSeveralBooksIsEachBookSortedTogether_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("desc");
    QTest::addColumn<QList<qint64>>("bookOrder");
    QTest::addColumn<bool>("nullPack");
    QTest::addColumn<bool>("refundInOtherBook");
    const QList<qint64> books{7, 8, 9};
    const QString coffee = QStringLiteral("coffee");
    QTest::newRow("remark, newest first") << coffee << true << books << false << false;
    QTest::newRow("remark, oldest first") << coffee << false << books << false << false;
    QTest::newRow("books chosen in another order")
        << coffee << true << QList<qint64>{9, 7, 8} << false << false;
    // Book 7 is searched and added twice when the expected list is built, so its bills are
    // expected twice in the result as well.
    QTest::newRow("a book chosen twice") << coffee << true << QList<qint64>{7, 8, 7} << false << false;
    // Bills filed under "Latte" do not carry the keyword in their own category; they are reached
    // through its parent, "Drinks". Book 9 has no categories here, so books 7 and 8 must supply
    // the hits.
    QTest::newRow("category with its sub-category")
        << QStringLiteral("Drinks") << true << books << false << false;
    QTest::newRow("no keyword") << QString() << true << books << false << false;
    // A row without a pack id reads as -1 but sorts below -5 in the
    // statement: that book's list is out of the order by time.
    QTest::newRow("pack the statement orders otherwise") << coffee << true << books << true << false;
    QTest::newRow("pack the statement orders otherwise, oldest first")
        << coffee << false << books << true << false;
    // The refund stands in book 8's list, while its bill's book reads it by id.
    QTest::newRow("refund kept in another book") << coffee << true << books << false << true;
    QTest::newRow("refund in another book, pack out of order") << coffee << true << books << true << true;
}

// Several books give what searching each book alone, putting the lists
// together and sorting them by time gives: the same bills, in the same
// order, with the same categories, refunds and reimbursement records.
void TestBillQuery::searchInSeveralBooksIsEachBookSortedTogether()
{
    QFETCH(QString, keyword);
    QFETCH(bool, desc);
    QFETCH(QList<qint64>, bookOrder);
    QFETCH(bool, nullPack);
    QFETCH(bool, refundInOtherBook);
    const auto category = [](qint64 id, const QString& name, qint64 bookId, qint64 parent) {
        Category c(name, 0);
        c.id = id;
        c.userid = kUser;
        c.bookId = bookId;
        c.parentid = parent;
        c.level = parent > 0 ? 2 : 1;
        return c;
    };
    for (const Category& c :
         {category(900, QStringLiteral("Drinks"), 7, -1), category(901, QStringLiteral("Latte"), 7, 900),
          category(910, QStringLiteral("Drinks"), 8, -1)})
        QVERIFY(CategoryDao().insertOrReplace(c).ok());
    // Sets category and pack even when the caller leaves them out, so whatever the bill held in
    // those fields before is replaced by none and -1.
    const auto remarked = [](Bill b, const QString& remark, std::optional<qint64> cateId = std::nullopt,
                             qint64 packId = -1) {
        b.remark = remark;
        b.cateid = cateId;
        b.packId = packId;
        return b;
    };
    QList<Bill> bills;
    // Book 7: a refunded spending (its refund in the list), a reimbursed one
    // (its record outside), a deleted bill, a transfer, foreign currency.
    Bill refunded =
        remarked(bill(1, at(2026, 3, 1, 9, 0, 0), 30, Bill::kSpend, 7), QStringLiteral("coffee beans"), 901);
    refunded.extra = BillExtra();
    refunded.extra->rfds = BillIdAmounts{{2, 5.0}};
    Bill refund =
        remarked(bill(2, at(2026, 3, 3, 9, 0, 0), 5, Bill::kRefund, 7), QStringLiteral("coffee refund"), 901);
    refund.extra = BillExtra();
    refund.extra->refundsid = 1;
    // With the refund in book 8, a search of book 7 alone no longer has it among its own hits, and
    // bill 1 must still get it attached.
    if (refundInOtherBook)
        refund.bookId = 8;
    Bill reimbursed = remarked(bill(3, at(2026, 3, 5, 9, 0, 0), 20, Bill::kBaoxiao, 7),
                               QStringLiteral("coffee with a client"), 900);
    reimbursed.extra = BillExtra();
    reimbursed.extra->bxs = BillIdAmounts{{4, 20.0}};
    // Has no remark, so "coffee" does not find it by remark. It then reaches the compared text
    // through the records attached to bill 3.
    Bill record = remarked(bill(4, at(2026, 3, 6, 9, 0, 0), 20, Bill::kBaoxiaoRecord, 7), QString(), 900);
    record.extra = BillExtra();
    record.extra->bxsid = 3;
    Bill deleted =
        remarked(bill(5, at(2026, 3, 7, 9, 0, 0), 9, Bill::kSpend, 7), QStringLiteral("coffee"), 901);
    deleted.status = Bill::kStatusDeleted;
    Bill transfer =
        remarked(bill(6, at(2026, 3, 8, 9, 0, 0), 50, Bill::kTransfer, 7), QStringLiteral("coffee fund"));
    transfer.fromid = 1;
    transfer.targetid = 2;
    Bill abroad = remarked(bill(7, at(2026, 3, 2, 9, 0, 0), 5, Bill::kSpend, 7),
                           QStringLiteral("coffee abroad"), 901, 55);
    abroad.extra = BillExtra();
    abroad.extra->curr = CurrencyExtra();
    abroad.extra->curr->srcSymbol = QStringLiteral("USD");
    abroad.extra->curr->srcValue = 5;
    abroad.extra->curr->baseSymbol = QStringLiteral("CNY");
    abroad.extra->curr->baseValue = 36;
    // Bills 7 and 8 share one second with bill 14 of book 8, with packs 55, 56 and 55. The pack
    // sets 8 apart, while 7 and 14 are equal in time and pack though they come from different
    // books, so the order across books is tested down to the tie.
    bills << refunded << refund << reimbursed << record << deleted << transfer << abroad
          << remarked(bill(8, at(2026, 3, 2, 9, 0, 0), 6, Bill::kSpend, 7), QStringLiteral("coffee"), 900,
                      56);
    // Book 8: times equal to book 7's, with and without the same pack.
    bills << remarked(bill(11, at(2026, 3, 1, 9, 0, 0), 4, Bill::kSpend, 8), QStringLiteral("coffee"), 910)
          << remarked(bill(12, at(2026, 3, 5, 9, 0, 0), 4, Bill::kIncome, 8), QStringLiteral("Coffee shop"),
                      910, 55)
          << remarked(bill(14, at(2026, 3, 2, 9, 0, 0), 4, Bill::kSpend, 8), QStringLiteral("coffee"), 910,
                      55);
    // Its time is later than that of any other bill here, so it would stand at the head of a
    // newest-first result if deleted bills were let through.
    Bill gone =
        remarked(bill(13, at(2026, 3, 9, 9, 0, 0), 4, Bill::kSpend, 8), QStringLiteral("coffee"), 910);
    gone.status = Bill::kStatusDeleted;
    bills << gone;
    // Book 9: two bills of one second, packs -5 and 3 (or none).
    bills << remarked(bill(21, at(2026, 3, 4, 9, 0, 0), 3, Bill::kSpend, 9), QStringLiteral("coffee"),
                      std::nullopt, -5)
          << remarked(bill(22, at(2026, 3, 4, 9, 0, 0), 3, Bill::kSpend, 9), QStringLiteral("coffee"),
                      std::nullopt, 3)
          << remarked(bill(23, at(2026, 3, 1, 9, 0, 0), 3, Bill::kSpend, 9), QStringLiteral("coffee"));
    QVERIFY(BillDao().saveAll(bills).ok());
    // SQLite sorts NULL below every number, so newest first the statement gives 21 (pack -5)
    // before 22 (NULL). Once read, 22 has pack -1, which is above -5, and a sort of the read bills
    // puts 22 first. The update has to come after saveAll, as it changes a stored row.
    if (nullPack) {
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("UPDATE user_bill SET packid=NULL WHERE id=22")));
    }

    const auto search = [&](const QList<qint64>& bookIds) {
        // As the search page passes the chosen books: as they are.
        QList<Book> chosen;
        for (qint64 id : bookIds)
            chosen << Book(id, kUser);
        BookFilter books;
        books.addAll(chosen);
        return BillDao().search(kUser, keyword, DateFilter(), nullptr, TypesFilter(), books, nullptr, nullptr,
                                false, true, desc);
    };
    // The prefixes keep refunds and reimbursement records apart, so a bill attached to the wrong
    // one of the two lists changes the text.
    const auto describe = [](const Bill& b) {
        const auto named = [](const Bill& x) {
            return x.toString() + QLatin1Char('|') + (x.category ? *x.category->name : QStringLiteral("-"));
        };
        QStringList parts{named(b)};
        for (const Bill& r : b.refundBills.value_or(QList<Bill>()))
            parts << QStringLiteral("refund ") + named(r);
        for (const Bill& r : b.baoxiaoBills.value_or(QList<Bill>()))
            parts << QStringLiteral("record ") + named(r);
        return parts.join(QLatin1Char('\n'));
    };
    QList<Bill> sortedTogether;
    QSet<qint64> booksFound;
    // Goes through the books as chosen, repeats included, while booksFound counts each book once.
    for (qint64 id : bookOrder) {
        const DbResult<QList<Bill>> one = search({id});
        QVERIFY2(one.ok(), qPrintable(one.error()));
        if (!one.value().isEmpty())
            booksFound.insert(id);
        sortedTogether << one.value();
    }
    Bill::sortByTime(sortedTogether, desc);
    const DbResult<QList<Bill>> found = search(bookOrder);
    QVERIFY2(found.ok(), qPrintable(found.error()));
    // With hits from fewer than two books there would be nothing to merge, and the comparison
    // would say little.
    QVERIFY(booksFound.size() >= 2);
    QStringList expected;
    for (const Bill& b : sortedTogether)
        expected << describe(b);
    QStringList got;
    for (const Bill& b : found.value())
        got << describe(b);
    QCOMPARE(got, expected);
    const QList<qint64> ids = idsOf(found);
    // Both sides of the comparison come from the same search, so a deleted bill let through would
    // be in both. It has to be ruled out by id.
    QVERIFY(!ids.contains(5) && !ids.contains(13));
    if (nullPack) {
        // The fixture does what it says: book 9's own list is out of that order.
        QList<qint64> nine = idsOf(search({9}));
        // Bill 23 is of another day; without it only the two bills of the same second are left.
        nine.removeAll(23);
        QCOMPARE(nine, desc ? (QList<qint64>{21, 22}) : (QList<qint64>{22, 21}));
        // In the joint result the pack as read decides: newest first 22 (-1) comes before 21 (-5),
        // oldest first after it. That is the reverse of book 9's own list just above.
        QCOMPARE(ids.indexOf(22) < ids.indexOf(21), desc);
    }
}

// Each arm walks its book's time index and SQLite merges the arms: no sort
// of all the books' rows together (which would cost a temporary tree as
// large as the result).
void TestBillQuery::searchTogetherMergesTheBooksInOrder()
{
    QList<BillDao::Conditions> books;
    QVariantList args;
    for (qint64 bookId : {7, 8, 9}) {
        BillDao::Conditions c;
        c.add(QStringLiteral("bookid=?"), {bookId});
        c.add(QStringLiteral("(remark LIKE ? ESCAPE '/')"), {QStringLiteral("%coffee%")});
        c.add(QStringLiteral("status!=?"), {Bill::kStatusDeleted});
        books << c;
        // Placeholders are filled by position across the whole statement, so the arguments are
        // gathered in the same order as the books.
        args << c.args;
    }
    for (bool desc : {true, false}) {
        const DbResult<QString> sql = BillDao().searchTogetherSql(books, desc);
        QVERIFY2(sql.ok(), qPrintable(sql.error()));
        const QString text = queryPlan(m_db->db(), sql.value(), args).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("MERGE (UNION ALL)")), qPrintable(text));
        // One use for each of the three books; a lower count means that some arm is read another
        // way.
        QCOMPARE(text.count(QStringLiteral("USING INDEX idx_user_bill_book_time")), 3);
        // SQLite words a sort of just the trailing order columns differently, so a small sort
        // among rows of equal time would still pass here.
        QVERIFY2(!text.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")), qPrintable(text));
    }
}

void TestBillQuery::changeAssetNameTouchesOnlyThatAccount()
{
    Bill out = bill(1, localTime(2026, 3, 1), 10, Bill::kTransfer);
    out.fromid = 11;
    out.targetid = 12;
    // The other account's name begins with the one being renamed. Replacing the text wherever it
    // occurs would turn "Bank->Bank 2" into "Wallet->Wallet 2"; only the side that belongs to
    // account 11 may change.
    out.descinfo = QStringLiteral("Bank->Bank 2");
    Bill in = bill(2, localTime(2026, 3, 2), 10, Bill::kTransfer);
    in.fromid = 12;
    in.targetid = 11;
    in.descinfo = QStringLiteral("Bank 2->Bank");
    Bill spend = bill(3, localTime(2026, 3, 3));
    spend.assetid = 11;
    spend.descinfo = QStringLiteral("Bank");
    Bill other = bill(4, localTime(2026, 3, 4));
    other.assetid = 12;
    other.descinfo = QStringLiteral("Bank 2");
    // Belongs to the renamed account but has no description to change, and must not be given one.
    Bill empty = bill(5, localTime(2026, 3, 5), 10, Bill::kTransfer);
    empty.fromid = 11;
    empty.descinfo = QString();
    QVERIFY(BillDao().saveAll({out, in, spend, other, empty}).ok());
    QVERIFY(BillDao().changeAssetName(kUser, 11, QStringLiteral("Bank"), QStringLiteral("Wallet")).value());
    // The bill must exist, since the result is dereferenced unchecked. A description that is not
    // set reads as empty text.
    const auto desc = [](qint64 id) { return BillDao().findById(id).value()->descinfo.value_or(QString()); };
    QCOMPARE(desc(1), QStringLiteral("Wallet->Bank 2"));
    QCOMPARE(desc(2), QStringLiteral("Bank 2->Wallet"));
    QCOMPARE(desc(3), QStringLiteral("Wallet"));
    QCOMPARE(desc(4), QStringLiteral("Bank 2"));
    QCOMPARE(desc(5), QString());
}

// Three of the four bills are not in the synced state: a deleted one, a changed one without a user
// and a changed one of type kPack. An expected count of 2 means that one of these is left out; the
// number alone does not tell which.
void TestBillQuery::unSyncCount()
{
    Bill deleted = bill(1, 100);
    deleted.status = Bill::kStatusDeleted;
    Bill anonymous = bill(2, 100);
    anonymous.userid = QString();
    anonymous.status = Bill::kStatusChanged;
    Bill pack = bill(3, 100, 10, Bill::kPack);
    pack.status = Bill::kStatusChanged;
    QVERIFY(BillDao().saveAll({deleted, anonymous, pack, bill(4, 100)}).ok());
    QCOMPARE(BillDao().getUnSyncCount(kUser).value(), 2);
}

// The test class is declared in a .cpp file, so the moc output has to be included after it, as the
// next line does.
ZV_TEST_MAIN(TestBillQuery)
#include "tst_bill_query.moc"
