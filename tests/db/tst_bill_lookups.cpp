/*
 * Tests the narrower questions BillDao answers: which reimbursable bills a book has, and which
 * account was last used for a category or as the source of a transfer. Each test fills a new
 * temporary database with a few bills that should match and several that each miss on one point,
 * such as book, type, status or date. The answer therefore shows that every such condition is
 * applied. The account lookups return an asset id, or -1 when nothing matches.
 */
#include "db/bill_dao.h"
#include "model/category.h"
#include "model/filter/keyword_filter.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::idsOf;
using zv::test::localTime;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u1");
const qint64 kBook = 5;

// Bills go into kBook unless a test passes another id, as it does for those that the lookup must
// leave out because of their book.
Bill bill(qint64 id, int type, qint64 time, qint64 bookId = kBook)
{
    Bill b = zv::test::makeBill(id, type, 10, time);
    b.userid = kUser;
    b.status = Bill::kStatusSynced;
    b.bookId = bookId;
    return b;
}

/// A reimbursable bill (1) paid back by record 11, one not yet paid back (2),
/// one paid back but still waiting for the push (3), one of another book (4),
/// and a refund (20) of bill 2.
QList<Bill> reimbursementBook()
{
    Bill paid = bill(1, Bill::kBaoxiao, localTime(2026, 5, 3));
    paid.remark = QStringLiteral("train to Suzhou");
    paid.extra = BillExtra();
    paid.extra->bxs = BillIdAmounts{{11, 10.0}};
    Bill record = bill(11, Bill::kBaoxiaoRecord, localTime(2026, 5, 9));
    Bill open = bill(2, Bill::kBaoxiao, localTime(2026, 5, 4));
    open.remark = QStringLiteral("hotel");
    open.extra = BillExtra();
    open.extra->rfds = BillIdAmounts{{20, 3.0}};
    Bill refund = bill(20, Bill::kRefund, localTime(2026, 5, 5));
    Bill pending = bill(3, Bill::kBaoxiao, localTime(2026, 5, 6));
    // The status is the one thing that sets this bill apart from the open bill 2, and it keeps
    // bill 3 out of all the expected lists.
    pending.status = Bill::kStatusChanged;
    Bill elsewhere = bill(4, Bill::kBaoxiao, localTime(2026, 5, 7), kBook + 1);
    return {paid, record, open, refund, pending, elsewhere};
}

} // namespace

class TestBillLookups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_db = std::make_unique<TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void reimbursableBills_data()
    {
        QTest::addColumn<int>("mode");
        // The optional separates two cases: no value means no filter is passed at all, while an
        // empty text is passed as a filter that matches everything.
        QTest::addColumn<std::optional<QString>>("keyword");
        QTest::addColumn<QList<qint64>>("expected");
        // Newest first: bill 2 is of 4 May and bill 1 of 3 May. Record 11 and refund 20 are of
        // later days but are not reimbursable bills themselves.
        QTest::newRow("all") << int(BXFilterType::all) << std::optional<QString>() << QList<qint64>{2, 1};
        QTest::newRow("only reimbursed")
            << int(BXFilterType::onlyHas) << std::optional<QString>() << QList<qint64>{1};
        QTest::newRow("not yet reimbursed")
            << int(BXFilterType::not_) << std::optional<QString>() << QList<qint64>{2};
        QTest::newRow("keyword in the remark")
            << int(BXFilterType::all) << std::optional<QString>("Suzhou") << QList<qint64>{1};
        QTest::newRow("empty keyword keeps all")
            << int(BXFilterType::all) << std::optional<QString>(QString()) << QList<qint64>{2, 1};
        // "hotel" is the remark of bill 2, which is not reimbursed, so the mode and the keyword
        // together leave nothing.
        QTest::newRow("keyword matching nothing")
            << int(BXFilterType::onlyHas) << std::optional<QString>("hotel") << QList<qint64>{};
    }
    void reimbursableBills()
    {
        QFETCH(int, mode);
        QFETCH(std::optional<QString>, keyword);
        QFETCH(QList<qint64>, expected);
        QVERIFY(BillDao().saveAll(reimbursementBook()).ok());
        // Built in every row, but handed to the DAO just when the row has a keyword.
        const KeywordFilter filter(keyword);
        const DbResult<QList<Bill>> bills =
            BillDao().loadBaoxiao(kUser, kBook, static_cast<BXFilterType>(mode), keyword ? &filter : nullptr);
        QVERIFY2(bills.ok(), qPrintable(bills.error()));
        QCOMPARE(idsOf(bills.value()), expected);
    }

    /// The records read in the same pass end up on their reimbursable bill.
    void reimbursedBillCarriesItsRecords()
    {
        QVERIFY(BillDao().saveAll(reimbursementBook()).ok());
        const DbResult<QList<Bill>> bills =
            BillDao().loadBaoxiao(kUser, kBook, BXFilterType::onlyHas, nullptr);
        QVERIFY(bills.ok());
        QCOMPARE(bills.value().size(), 1);
        const Bill& paid = bills.value().first();
        QVERIFY(paid.baoxiaoBills);
        QCOMPARE(idsOf(*paid.baoxiaoBills), QList<qint64>{11});
        QVERIFY(paid.hasBaoxiaoedCompat());
    }

    void lastAccountOfACategory()
    {
        // Fixes the current time at noon on 10 May 2026, which makes the bill of 11 May lie in the
        // future whatever day the test runs.
        zv::test::FakeClock clock(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
        Category food(QStringLiteral("Food"), Category::kTypeSpend);
        food.id = 70;
        food.bookId = kBook;

        // With no bills stored yet, the lookup succeeds and gives -1.
        QCOMPARE(BillDao().findLastBillByCategory(kUser, food).value(), qint64(-1));

        // Takes the bill by value, so it can be built and adjusted within one expression.
        auto withAsset = [](Bill b, qint64 asset) {
            b.cateid = 70;
            b.assetid = asset;
            return b;
        };
        // It matches in user, book, type and category, so the deleted status alone rules it out.
        Bill deleted = withAsset(bill(5, Bill::kSpend, localTime(2026, 5, 9, 18)), 905);
        deleted.status = Bill::kStatusDeleted;
        // Bill 3 is ruled out by its date, 4 and 6 by their type and 7 by its book. Of the
        // remaining two, bill 2 of 9 May is newer than bill 1 of 8 May.
        QVERIFY(BillDao()
                    .saveAll({withAsset(bill(1, Bill::kSpend, localTime(2026, 5, 8)), 901),
                              withAsset(bill(2, Bill::kSpend, localTime(2026, 5, 9)), 902),
                              withAsset(bill(3, Bill::kSpend, localTime(2026, 5, 11)), 903), // tomorrow
                              withAsset(bill(4, Bill::kRefund, localTime(2026, 5, 9, 15)), 904),
                              withAsset(bill(6, Bill::kBaoxiaoRecord, localTime(2026, 5, 9, 16)), 906),
                              withAsset(bill(7, Bill::kSpend, localTime(2026, 5, 9, 17), kBook + 1), 907),
                              deleted})
                    .ok());
        // 902 is the asset id of bill 2, not a bill id.
        QCOMPARE(BillDao().findLastBillByCategory(kUser, food).value(), qint64(902));
    }

    void lastSourceOfATransfer()
    {
        QCOMPARE(BillDao().findLastBillOfTransfer(kUser, kBook).value(), qint64(-1));
        auto from = [](Bill b, qint64 asset) {
            b.fromid = asset;
            return b;
        };
        // The newest transfer of the book, so it would win if deleted bills counted.
        Bill deleted = from(bill(4, Bill::kTransfer, localTime(2026, 5, 9)), 804);
        deleted.status = Bill::kStatusDeleted;
        // Bill 3 is spending and bill 5 is in another book, though both are newer than bill 2.
        // That leaves 801 of 3 May and 802 of 5 May.
        QVERIFY(BillDao()
                    .saveAll({from(bill(1, Bill::kTransfer, localTime(2026, 5, 3)), 801),
                              from(bill(2, Bill::kCreditRepay, localTime(2026, 5, 5)), 802),
                              from(bill(3, Bill::kSpend, localTime(2026, 5, 7)), 803),
                              from(bill(5, Bill::kTransfer, localTime(2026, 5, 8), kBook + 1), 805), deleted})
                    .ok());
        // The answer comes from a credit repayment, so that type counts as a transfer here
        // alongside kTransfer.
        QCOMPARE(BillDao().findLastBillOfTransfer(kUser, kBook).value(), qint64(802));
    }

private:
    std::unique_ptr<TempDatabase> m_db;
};

ZV_TEST_MAIN(TestBillLookups)
#include "tst_bill_lookups.moc"
