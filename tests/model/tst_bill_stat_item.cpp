/*
 * Builds bills, turns each into a BillStatItem and checks which fields of its StatSet are filled.
 * The main test is table driven: a row gives type, amount, refunds, reimbursements, fee and flag,
 * and the result is compared as sorted text without the zero fields. Smaller tests cover the
 * budget switch, images, fees in a foreign currency and the summing of several sets. The key-value
 * store is opened once, before the first test, and is shared by them all.
 */
#include "core/kv.h"
#include "model/stat/bill_stat_item.h"
#include "support/bill_builder.h"
#include "support/test_main.h"

#include <algorithm>

using namespace zv;
using namespace zv::test;

namespace {

// The fields of a set that are not zero, sorted, so a row names only what
// the bill changes.
QString nonZero(const StatSet& s)
{
    // Only an exact zero ends in "=0"; a value such as 10 ends in "=10" and is kept.
    QStringList parts = s.toString().split(QLatin1Char(' '));
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](const QString& p) { return p.endsWith("=0"); }),
                parts.end());
    parts.sort();
    return parts.join(QLatin1Char(' '));
}

// Puts a row's expected text into the order nonZero produces, so rows may name their fields in any
// order and extra spaces do no harm.
QString sorted(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    parts.sort();
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestBillStatItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KV::initAt(TestEnvironment::newFolder("stat_item")); }

    void classify_data()
    {
        // Names and types must match the QFETCH calls in classify. QTest refuses a streamed value
        // of another type, which is why amounts are written 100.0 and not 100.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("money");
        QTest::addColumn<QList<double>>("refunds");
        QTest::addColumn<QList<double>>("reimbursed"); // empty: not reimbursed
        QTest::addColumn<double>("fee");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("forBudget");
        QTest::addColumn<QString>("expected");

        const QList<double> none;
        QTest::newRow("spend") << 0 << 100.0 << none << none << 0.0 << 0 << false
                               << "pureSpend=100 spendCount=1";
        // Refunds are summed before they are taken off: 100 - (10 + 20) = 70, still one spend.
        QTest::newRow("spend with refund 30") << 0 << 100.0 << QList<double>{10, 20} << none << 0.0 << 0
                                              << false << "pureSpend=70 spendCount=1";
        // The excess of 130 - 100 = 30 turns into income, and the bill no longer counts as a
        // spend.
        QTest::newRow("spend refunded beyond amount") << 0 << 100.0 << QList<double>{130} << none << 0.0 << 0
                                                      << false << "incomeCount=1 refundIncome=30";
        // A net amount of zero leaves no trace, not even in the counts.
        QTest::newRow("spend refunded exactly")
            << 0 << 100.0 << QList<double>{100} << none << 0.0 << 0 << false << "";
        QTest::newRow("income refunded exactly")
            << 1 << 50.0 << QList<double>{50} << none << 0.0 << 0 << false << "";
        // The mirror case: 80 - 50 = 30 paid back beyond the income becomes spending.
        QTest::newRow("income refunded beyond amount")
            << 1 << 50.0 << QList<double>{80} << none << 0.0 << 0 << false << "refundSpend=30 spendCount=1";
        QTest::newRow("interest paid")
            << 10 << 5.0 << none << none << 0.0 << 0 << false << "pureSpend=5 spendCount=1";
        QTest::newRow("interest received")
            << 11 << 6.0 << none << none << 0.0 << 0 << false << "incomeCount=1 pureIncome=6";
        QTest::newRow("not counted") << 0 << 100.0 << none << none << 0.0 << 1 << false
                                     << "totalFlagNotCount=100";
        // For a budget, flag 1 does not take the amount out of spending, so the 100 shows up both
        // there and in the flag total.
        QTest::newRow("not counted, budget") << 0 << 100.0 << none << none << 0.0 << 1 << true
                                             << "pureSpend=100 spendCount=1 totalFlagNotCount=100";
        QTest::newRow("not in budget, budget")
            << 0 << 100.0 << none << none << 0.0 << 2 << true << "totalFlagNotBudget=100";
        // Flag 3 combines 1 and 2 and has a total of its own; the amount is not added to the two
        // single-flag totals.
        QTest::newRow("both flags") << 0 << 10.0 << none << none << 0.0 << 3 << false << "totalFlagBoth=10";
        QTest::newRow("not counted refunded")
            << 0 << 100.0 << QList<double>{130} << none << 0.0 << 1 << false << ""; // net 0: nothing flagged
        // The fee is spending in its own right, so it raises spendCount although the 500 itself is
        // only a transfer.
        QTest::newRow("transfer with fee") << 2 << 500.0 << none << none << 2.0 << 0 << false
                                           << "spendCount=1 transfer=500 transferCount=1 transferFee=2";
        // A negative fee is a coupon. It is reported as a positive amount and is not counted as a
        // spend.
        QTest::newRow("transfer with coupon")
            << 2 << 500.0 << none << none << -2.0 << 0 << false << "coupon=2 transfer=500 transferCount=1";
        QTest::newRow("transfer not counted keeps amount, drops fee")
            << 2 << 500.0 << none << none << 2.0 << 1 << false << "transfer=500 transferCount=1";
        QTest::newRow("repayment") << 3 << 800.0 << none << none << 0.0 << 0 << false
                                   << "creditHuanKuan=800 creditHuanKuanCount=1";
        QTest::newRow("refund bill") << 20 << 30.0 << none << none << 0.0 << 0 << false
                                     << "refund=30 refundCount=1";
        QTest::newRow("reimbursement record")
            << 21 << 40.0 << none << none << 0.0 << 0 << false << "edBaoxiao=40";
        // The 300 of a debt bill reaches no field at all; only its fee does. The debt rows without
        // a fee therefore expect an empty set.
        QTest::newRow("debt received with fee")
            << 4 << 300.0 << none << none << 1.0 << 0 << false << "spendCount=1 transferFee=1";
        QTest::newRow("debt borrow") << 6 << 300.0 << none << none << 0.0 << 0 << false << "";
        QTest::newRow("debt lend") << 7 << 300.0 << none << none << 0.0 << 0 << false << "";
        QTest::newRow("debt repay") << 9 << 300.0 << none << none << 0.0 << 0 << false << "";
        QTest::newRow("reimbursable, open")
            << 5 << 80.0 << none << none << 0.0 << 0 << false
            << "baoxiaoWithRefund=80 notBaoXiao=80 notBaoXiaoCount=1 totalBaoXiao=80 totalBaoXiaoCount=1";
        // Once something is reimbursed the bill leaves the open total, and the shortfall of 80 -
        // 60 = 20 becomes spending.
        QTest::newRow("reimbursed 60 of 80") << 5 << 80.0 << none << QList<double>{60} << 0.0 << 0 << false
                                             << "baoxiaoSpend=20 baoxiaoWithRefund=80 hasBaoXiao=60 "
                                                "spendCount=1 totalBaoXiao=80 totalBaoXiaoCount=1";
        // Reimbursements are summed too: 70 + 30 - 80 = 20 is left over as income.
        QTest::newRow("reimbursed 100 of 80")
            << 5 << 80.0 << none << QList<double>{70, 30} << 0.0 << 0 << false
            << "baoxiaoIncome=20 baoxiaoWithRefund=80 hasBaoXiao=100 incomeCount=1 totalBaoXiao=80 "
               "totalBaoXiaoCount=1";
        QTest::newRow("reimbursed exactly, flagged")
            << 5 << 80.0 << none << QList<double>{80} << 0.0 << 1 << false
            << "baoxiaoWithRefund=80 hasBaoXiao=80 totalBaoXiao=80 "
               "totalBaoXiaoCount=1";
        // The refund lowers the amount to reimburse to 100 - 30 = 70, and 70 - 50 = 20 is spent.
        // baoxiaoWithRefund keeps the 100 from before the refund.
        QTest::newRow("reimbursable refunded then reimbursed")
            << 5 << 100.0 << QList<double>{30} << QList<double>{50} << 0.0 << 0 << false
            << "baoxiaoSpend=20 baoxiaoWithRefund=100 hasBaoXiao=50 spendCount=1 totalBaoXiao=70 "
               "totalBaoXiaoCount=1";
        // The net amount to reimburse is zero and drops out of the text, yet the bill still adds
        // one to both reimbursement counts.
        QTest::newRow("reimbursable refunded beyond")
            << 5 << 100.0 << QList<double>{120} << none << 0.0 << 0 << false
            << "baoxiaoWithRefund=100 incomeCount=1 notBaoXiaoCount=1 refundIncome=20 totalBaoXiaoCount=1";
        // The flag moves only the remaining 80 - 60 = 20; the reimbursement totals stay as they
        // are without it.
        QTest::newRow("reimbursed 60, not counted")
            << 5 << 80.0 << none << QList<double>{60} << 0.0 << 1 << false
            << "baoxiaoWithRefund=80 hasBaoXiao=60 totalBaoXiao=80 "
               "totalBaoXiaoCount=1 totalFlagNotCount=20";
    }

    void classify()
    {
        QFETCH(int, type);
        QFETCH(double, money);
        QFETCH(QList<double>, refunds);
        QFETCH(QList<double>, reimbursed);
        QFETCH(double, fee);
        QFETCH(int, flag);
        QFETCH(bool, forBudget);
        QFETCH(QString, expected);

        Bill b = makeBill(1, type, money);
        // Each optional part is set only when the row has one, so a plain row tests a bill on
        // which these setters never ran.
        if (!refunds.isEmpty())
            addRefunds(b, refunds);
        if (!reimbursed.isEmpty())
            addReimbursements(b, reimbursed);
        if (fee != 0)
            b.setFeeOrCoupon(fee);
        if (flag != 0)
            b.setFlag(flag);
        QCOMPARE(nonZero(BillStatItem::fromBill2(b, forBudget).stat), sorted(expected));
    }

    void fromBillIsNotForBudget()
    {
        // The same flagged bill gives 10 through fromBill and 0 when the budget is asked for.
        Bill b = makeBill(1, Bill::kSpend, 10);
        b.setFlag(BillExtra::kFlagNotBudget);
        QCOMPARE(BillStatItem::fromBill(b).stat.pureSpend, 10.0);
        QCOMPARE(BillStatItem::fromBill2(b, true).stat.pureSpend, 0.0);
    }

    void imagesAreCounted()
    {
        Bill b = makeBill(1, Bill::kIncome, 10);
        b.images = QStringList{"a", "b", "c"};
        QCOMPARE(BillStatItem::fromBill(b).stat.imageCount, 3);
        QCOMPARE(BillStatItem::fromBill(makeBill(2, Bill::kIncome, 10)).stat.imageCount, 0);
    }

    // A fee entered in the bill's source currency is converted by the bill's
    // own rate when totalling in the base currency, and used as stored when
    // the caller names a currency.
    void feeFollowsCurrency()
    {
        Bill b = makeBill(1, Bill::kSpend, 70);
        CurrencyExtra curr;
        // 10 USD stand for 70 CNY, a rate of 7, so the fee of 1 becomes 7 in the base currency.
        curr.srcSymbol = "USD";
        curr.srcValue = 10;
        curr.baseSymbol = "CNY";
        curr.baseValue = 70;
        b.setCurrencyExtra(curr);
        b.setFeeOrCoupon(1);

        const StatSet base = BillStatItem::fromBill(b).stat;
        QCOMPARE(base.pureSpend, 70.0);
        QCOMPARE(base.transferFee, 7.0);

        const StatSet usd = BillStatItem::fromBill(b, QStringLiteral("USD")).stat;
        QCOMPARE(usd.pureSpend, 10.0);
        QCOMPARE(usd.transferFee, 1.0);
    }

    // The pure spend of a list of bills through copy, as the statistics
    // screens total them.
    void copyTotalsManyBills()
    {
        StatSet total;
        // copy adds to the set it is called on instead of replacing it, hence the count of 3
        // below.
        for (int i = 0; i < 3; ++i)
            total.copy(BillStatItem::fromBill(makeBill(i, Bill::kSpend, 0.1)).stat);
        total.copy(BillStatItem::fromBill(makeBill(9, Bill::kIncome, 0.1)).stat);
        QCOMPARE(total.spendCount, 3);
        // QCOMPARE would accept a nearly equal double, so == is used. Plain addition of 0.1 three
        // times gives 0.30000000000000004 and would fail here.
        QVERIFY(total.totalSpend() == 0.3);
        QVERIFY(total.jieYu() == -0.2);
    }
};

ZV_TEST_MAIN(TestBillStatItem)
#include "tst_bill_stat_item.moc"
