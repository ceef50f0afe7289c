/*
 * Checks the bill lists BillDao reads from a temporary database: which bills come back and in what
 * order, and which categories, refunds and reimbursement records are attached to them. Each test
 * starts on a new database holding three categories, saves its own bills and then reads a list,
 * often through march(). Sub-bills are named by id in a bill's extra, and dating them in April
 * keeps them out of the March list while they must still be attached. The last tests change rows
 * between two readings to check that what KeptReadings holds does not outlive a change.
 */
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/db_provider.h"
#include "db/kept_readings.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace zv;
using zv::test::idsOf;
using zv::test::localTime;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

// The INSERT text in keptReadingsFollowEveryChange_data spells out this user and book 7 literally,
// so they have to change together.
const QString kUser = QStringLiteral("u1");
constexpr qint64 kBook = 7;
constexpr qint64 kOtherBook = 8;
// 19-digit ids, as the device makes them.
constexpr qint64 kSource = 1710000000000000001;
constexpr qint64 kSub = 1710000000000000002;

// The default category 11 is the "Lunch" row that init() stores. Passing std::nullopt gives a bill
// that names no category.
Bill bill(qint64 id, qint64 time, int type = Bill::kSpend, std::optional<qint64> cateid = 11)
{
    Bill b;
    b.id = id;
    b.userid = kUser;
    b.bookId = kBook;
    b.status = Bill::kStatusSynced;
    b.type = type;
    b.time = time;
    b.money = 10;
    b.cateid = cateid;
    return b;
}

// The level follows from the parent: "Lunch" with parent 10 gets level 2, while the default parent
// of -1 gives level 1.
Category category(qint64 id, const char* name, qint64 book, qint64 parent = -1)
{
    Category c(QString::fromUtf8(name), Category::kTypeSpend);
    c.id = id;
    c.bookId = book;
    c.userid = kUser;
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

// The pointer refers to an element of the given list, so the list has to outlive it. Callers keep
// the DbResult in a named variable for that reason. A missing id gives nullptr.
const Bill* find(const QList<Bill>& bills, qint64 id)
{
    for (const Bill& b : bills) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

// Lists March 2026 of book 7. Tests date a bill in April when it must not be a row of this list.
DbResult<QList<Bill>> march()
{
    return BillDao().listByMonth(kUser, Book(kBook, kUser), DateFilter::create(2026, 3));
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so no row
// sees bills saved by another.
class TestBillListAssembler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }

    void subBillWherever_data();
    void subBillWherever();
    void categoriesOfEveryBook();
    void manySubBillsSpanStatements();
    void reimbursementListKeepsOnlyItsBills_data();
    void reimbursementListKeepsOnlyItsBills();
    void keptReadingsFollowEveryChange_data();
    void keptReadingsFollowEveryChange();
    void keptReadingsSkipOpenTransactions();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestBillListAssembler::init()
{
    m_db = std::make_unique<TempDatabase>();
    // Food is the parent of Lunch, and Taxi belongs to the other book. Ids 12 and 999 have no row
    // here, and later tests name them for that reason.
    QVERIFY(CategoryDao()
                .saveAll({category(10, "Food", kBook), category(11, "Lunch", kBook, 10),
                          category(20, "Taxi", kOtherBook)})
                .ok());
}

void TestBillListAssembler::subBillWherever_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<qint64>("subTime"); // 0: the sub-bill has no row
    QTest::addColumn<bool>("withCategory");

    // A refund or record listed before (newer than) its source is the copy
    // read for the list; any other sub-bill is the row read by id.
    const qint64 newer = localTime(2026, 3, 15);
    // The source bill is dated 10 March, so the 15th comes before it in the newest-first list and
    // the 5th after it.
    const qint64 older = localTime(2026, 3, 5);
    const qint64 nextMonth = localTime(2026, 4, 2);
    QTest::newRow("refund listed before its bill") << Bill::kRefund << newer << false;
    QTest::newRow("refund listed after its bill") << Bill::kRefund << older << true;
    QTest::newRow("refund in another month") << Bill::kRefund << nextMonth << true;
    // The withCategory value plays no part here, because the test returns once it has seen the
    // empty sub-bill list.
    QTest::newRow("refund without a row") << Bill::kRefund << qint64(0) << false;
    QTest::newRow("record listed before its bill") << Bill::kBaoxiaoRecord << newer << false;
    QTest::newRow("record in another month") << Bill::kBaoxiaoRecord << nextMonth << true;
    // The sub-bill is named in the refund map but its type is plain spending. Although it is
    // listed before its source, it is expected with a category, unlike a real refund in that
    // place.
    QTest::newRow("spending named as refund, listed before") << Bill::kSpend << newer << true;
}

void TestBillListAssembler::subBillWherever()
{
    QFETCH(int, subType);
    QFETCH(qint64, subTime);
    QFETCH(bool, withCategory);
    // This one flag picks the source's type, the map that names the sub-bill and the list it is
    // expected in.
    const bool record = subType == Bill::kBaoxiaoRecord;
    Bill source = bill(kSource, localTime(2026, 3, 10), record ? Bill::kBaoxiao : Bill::kSpend);
    // The extra has to exist before the next statement reaches into it.
    source.extra = BillExtra();
    (record ? source.extra->bxs : source.extra->rfds) = BillIdAmounts{{kSub, 2.5}};
    QList<Bill> rows{source};
    if (subTime != 0) {
        Bill sub = bill(kSub, subTime, subType);
        sub.money = 2.5;
        rows << sub;
    }
    QVERIFY(BillDao().saveAll(rows).ok());

    const DbResult<QList<Bill>> list = march();
    QVERIFY2(list.ok(), qPrintable(list.error()));
    const Bill* read = find(list.value(), kSource);
    QVERIFY(read);
    QCOMPARE(read->category->name, std::optional<QString>(QStringLiteral("Lunch")));
    const std::optional<QList<Bill>>& subs = record ? read->baoxiaoBills : read->refundBills;
    QVERIFY(subs.has_value());
    // The list of the other kind must stay unset, which is different from being set and empty.
    QVERIFY(!(record ? read->refundBills : read->baoxiaoBills).has_value());
    if (subTime == 0) {
        // An id without a row still gives a list that is set, with nothing in it.
        QVERIFY(subs->isEmpty());
        return;
    }
    QCOMPARE(idsOf(*subs), QList<qint64>{kSub});
    QCOMPARE(subs->first().money, 2.5);
    QCOMPARE(subs->first().category != nullptr, withCategory);
    // The sub-bill's own row in the list always has its category.
    if (const Bill* listed = find(list.value(), kSub))
        QVERIFY(listed->category);
}

void TestBillListAssembler::categoriesOfEveryBook()
{
    // The offsets 0 to 6 make bill 7 the newest, which fixes the expected order as 7 down to 1.
    const qint64 day = localTime(2026, 3, 10);
    // Besides the known categories 11 and 20, the bills name one without a row (999), zero, a
    // negative id and none at all. All of them must stay in the list.
    QVERIFY(BillDao()
                .saveAll({bill(1, day, Bill::kSpend, 11), bill(2, day + 1, Bill::kSpend, 20),
                          bill(3, day + 2, Bill::kSpend, 999), bill(4, day + 3, Bill::kSpend, 0),
                          bill(5, day + 4, Bill::kSpend, -5), bill(6, day + 5, Bill::kSpend, std::nullopt),
                          bill(7, day + 6, Bill::kSpend, 11)})
                .ok());
    BillTimeListOptions options;
    options.loadParentCategory = true;
    const DbResult<QList<Bill>> list = BillDao().listByTime(
        kUser, BookFilter(Book(kBook, kUser)), DateFilter::create(2026, 3), std::nullopt, options);
    QVERIFY2(list.ok(), qPrintable(list.error()));
    QCOMPARE(idsOf(list.value()), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
    // "none" stands for a missing bill or category, while a category without a name would give an
    // empty text, so the two cases stay distinct.
    const auto name = [&](qint64 id) {
        const Bill* b = find(list.value(), id);
        return b && b->category ? b->category->name.value_or(QString()) : QStringLiteral("none");
    };
    QCOMPARE(name(1), QStringLiteral("Lunch"));
    QCOMPARE(find(list.value(), 1)->parentCategory->name, std::optional<QString>(QStringLiteral("Food")));
    // A category of another book still belongs to the bill that names it.
    QCOMPARE(name(2), QStringLiteral("Taxi"));
    // Taxi was stored with parent -1, so there is no parent to load even though the option is on.
    QVERIFY(!find(list.value(), 2)->parentCategory);
    for (qint64 id : {3, 4, 5, 6})
        QCOMPARE(name(id), QStringLiteral("none"));
    // One category object serves every bill of the reading that names it.
    QCOMPARE(find(list.value(), 7)->category.get(), find(list.value(), 1)->category.get());
}

void TestBillListAssembler::manySubBillsSpanStatements()
{
    // Two bills whose refunds (in the next month) overlap: more ids than one
    // statement binds, some named twice.
    const auto refundIds = [](qint64 from, qint64 to) {
        // Both ends are included: 0 to 699 gives 700 ids.
        BillIdAmounts ids;
        for (qint64 i = from; i <= to; ++i)
            ids.append({kSub + i, 1.0});
        return ids;
    };
    Bill first = bill(1, localTime(2026, 3, 10));
    first.extra = BillExtra();
    first.extra->rfds = refundIds(0, 699);
    Bill second = bill(2, localTime(2026, 3, 11));
    second.extra = BillExtra();
    // Ids 600 to 699 are named by both bills, so 700 + 500 = 1200 mentions cover 1100 different
    // refunds.
    second.extra->rfds = refundIds(600, 1099);
    QList<Bill> rows{first, second};
    for (qint64 i = 0; i < 1100; ++i)
        rows << bill(kSub + i, localTime(2026, 4, 1), Bill::kRefund);
    QVERIFY(BillDao().saveAll(rows).ok());

    const DbResult<QList<Bill>> list = march();
    QVERIFY2(list.ok(), qPrintable(list.error()));
    QCOMPARE(idsOf(list.value()), (QList<qint64>{2, 1}));
    // The expected order is that of the entries in the extra, not the order of the rows in the
    // database.
    QList<qint64> expectFirst;
    for (const auto& e : *first.extra->rfds)
        expectFirst << e.first;
    QList<qint64> expectSecond;
    for (const auto& e : *second.extra->rfds)
        expectSecond << e.first;
    // The list is newest first, so position 1 holds the bill of 10 March and position 0 that of 11
    // March.
    QCOMPARE(idsOf(*list.value().at(1).refundBills), expectFirst);
    QCOMPARE(idsOf(*list.value().at(0).refundBills), expectSecond);
}

void TestBillListAssembler::reimbursementListKeepsOnlyItsBills_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<qint64>>("expected");
    // Record 2 is expected in none of the rows, although it lies in the same book and month: it
    // may appear solely as a sub-bill.
    QTest::newRow("not reimbursed") << int(BXFilterType::not_) << QList<qint64>{3};
    QTest::newRow("reimbursed") << int(BXFilterType::onlyHas) << QList<qint64>{1};
    QTest::newRow("all") << int(BXFilterType::all) << QList<qint64>{3, 1};
}

void TestBillListAssembler::reimbursementListKeepsOnlyItsBills()
{
    QFETCH(int, mode);
    QFETCH(QList<qint64>, expected);
    // Bill 1 is reimbursed by record 2 (listed before it); bill 3 is not.
    Bill reimbursed = bill(1, localTime(2026, 3, 1), Bill::kBaoxiao);
    reimbursed.extra = BillExtra();
    reimbursed.extra->bxs = BillIdAmounts{{2, 10.0}};
    Bill recordOf = bill(2, localTime(2026, 3, 2), Bill::kBaoxiaoRecord, std::nullopt);
    recordOf.extra = BillExtra();
    // The link runs both ways: bill 1 names record 2 in bxs, and the record names bill 1 here.
    recordOf.extra->bxsid = 1;
    // Category 20 belongs to the other book, and the check below still expects it on the bill.
    Bill open = bill(3, localTime(2026, 3, 3), Bill::kBaoxiao, 20);
    QVERIFY(BillDao().saveAll({reimbursed, recordOf, open}).ok());

    const DbResult<QList<Bill>> list = BillDao().loadBaoxiao(kUser, kBook, static_cast<BXFilterType>(mode));
    QVERIFY2(list.ok(), qPrintable(list.error()));
    QCOMPARE(idsOf(list.value()), expected);
    for (const Bill& b : list.value()) {
        QVERIFY(b.category);
        if (b.id == 1 && BXFilterType(mode) != BXFilterType::not_)
            QCOMPARE(idsOf(*b.baoxiaoBills), QList<qint64>{2});
    }
}

void TestBillListAssembler::keptReadingsFollowEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QString>("category");
    QTest::addColumn<double>("refund");

    // The month's bill names category 11 and has a refund in April; a
    // reading keeps both, and the next one must see any change since.
    const QString rename = QStringLiteral("UPDATE category SET name = 'Dinner' WHERE id = 11");
    const QString refund = QStringLiteral("UPDATE user_bill SET money = 4 WHERE id = %1").arg(kSub);
    const QString move = QStringLiteral("UPDATE user_bill SET cateid = 12 WHERE id = %1").arg(kSource);
    const QString add =
        QStringLiteral("INSERT INTO category (id, name, type, bookid, userid, level, parentid) "
                       "VALUES (12, 'Snacks', 0, 7, 'u1', 1, -1)");
    QTest::newRow("nothing changed") << QString() << false << "Lunch" << 2.5;
    QTest::newRow("category renamed here") << rename << false << "Dinner" << 2.5;
    QTest::newRow("category renamed by another connection") << rename << true << "Dinner" << 2.5;
    QTest::newRow("refund changed here") << refund << false << "Lunch" << 4.0;
    QTest::newRow("refund changed by another connection") << refund << true << "Lunch" << 4.0;
    // The two statements are joined by a semicolon and run in this order: category 12 is inserted
    // first, then the source bill is moved to it.
    QTest::newRow("missing category added by another connection")
        << add + QLatin1Char(';') + move << true << "Snacks" << 2.5;
}

void TestBillListAssembler::keptReadingsFollowEveryChange()
{
    QFETCH(QString, change);
    QFETCH(bool, elsewhere);
    QFETCH(QString, category);
    QFETCH(double, refund);
    Bill source = bill(kSource, localTime(2026, 3, 10));
    source.extra = BillExtra();
    source.extra->rfds = BillIdAmounts{{kSub, 2.5}};
    Bill sub = bill(kSub, localTime(2026, 4, 2), Bill::kRefund);
    sub.money = 2.5;
    QVERIFY(BillDao().saveAll({source, sub}).ok());
    // A bill naming category 12, which has no row yet.
    QVERIFY(BillDao().saveAll({bill(3, localTime(2026, 3, 1), Bill::kSpend, 12)}).ok());

    // QVERIFY leaves the function with a plain return, so the lambda has to be void and hands its
    // results back through the parameters.
    const auto read = [](QString& name, double& money) {
        const DbResult<QList<Bill>> list = march();
        QVERIFY2(list.ok(), qPrintable(list.error()));
        const Bill* b = find(list.value(), kSource);
        QVERIFY(b && b->category && b->refundBills && b->refundBills->size() == 1);
        name = b->category->name.value_or(QString());
        money = b->refundBills->first().money;
    };
    QString name;
    double money = 0;
    read(name, money);
    QCOMPARE(name, QStringLiteral("Lunch"));
    // The counts are checked when ranDirect() holds; the comparisons after the change apply in
    // either case.
    if (DBProvider::db().statements().ranDirect()) {
        // The reading was kept: the next one is served from it.
        QVERIFY(KeptReadings::instance().categoryCount() > 0);
        // The one bill kept is the April refund, which the March list itself does not contain.
        QCOMPARE(KeptReadings::instance().billCount(), 1);
    }
    // An empty change yields no parts, so for "nothing changed" the second reading follows the
    // first directly.
    for (const QString& sql : change.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (elsewhere) {
            // Opens the data file on its own, so the change does not pass through the connection
            // the DAO uses.
            SqlFile other(m_db->dataFile());
            QCOMPARE(other.exec(sql), QString());
        } else {
            QSqlQuery q(m_db->db());
            QVERIFY2(q.exec(sql), qPrintable(sql));
        }
    }
    read(name, money);
    QCOMPARE(name, category);
    QCOMPARE(money, refund);
}

void TestBillListAssembler::keptReadingsSkipOpenTransactions()
{
    QVERIFY(BillDao().saveAll({bill(kSource, localTime(2026, 3, 10))}).ok());
    // Gives an empty text when the reading fails or the category is missing, so each QCOMPARE
    // below fails with a visible value.
    const auto nameRead = [] {
        const DbResult<QList<Bill>> list = march();
        const Bill* b = list.ok() ? find(list.value(), kSource) : nullptr;
        return b && b->category ? b->category->name.value_or(QString()) : QString();
    };
    QCOMPARE(nameRead(), QStringLiteral("Lunch"));
    // A change read inside a transaction that is then rolled back moves no
    // stamp: what was read meanwhile must not be kept.
    QSqlDatabase db = m_db->db();
    QVERIFY(db.transaction());
    // The query runs on the connection that holds the transaction, so the rename is undone by the
    // rollback.
    QSqlQuery rename(db);
    QVERIFY(rename.exec(QStringLiteral("UPDATE category SET name = 'Dinner' WHERE id = 11")));
    QCOMPARE(nameRead(), QStringLiteral("Dinner"));
    QVERIFY(db.rollback());
    // Had "Dinner" been kept from the reading inside the transaction, it would come back here.
    QCOMPARE(nameRead(), QStringLiteral("Lunch"));
}

ZV_TEST_MAIN(TestBillListAssembler)
#include "tst_bill_list_assembler.moc"
