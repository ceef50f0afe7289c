/*
 * Pins the arithmetic of StatSet, an accumulator of money sums and counters. Adders pass amounts
 * through gates that decide separately whether the sum and the counter move, and jieYu and the
 * totals are derived from the sums. Sets combine in two ways: copy hands over the other set's sums
 * as new contributions, so five spends of 20 arrive as one counted 100, while merge adds field by
 * field, counters included. The last test walks StatSet::fields() to check that list and merge
 * together.
 */
#include "model/stat/stat_set.h"
#include "support/test_main.h"

#include <QSet>

using namespace zv;

class TestStatSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newSetIsZero()
    {
        // The other tests add to sets declared just like this one, without a reset, so their
        // expected numbers depend on every sum and counter starting at 0.
        const StatSet s;
        QCOMPARE(s.totalIncome(), 0.0);
        QCOMPARE(s.totalSpend(), 0.0);
        QCOMPARE(s.jieYu(), 0.0);
        QCOMPARE(s.spendCount, 0);
        QCOMPARE(s.imageCount, 0);
        QVERIFY(!s.toString().isEmpty());
    }

    // Each gated adder with an amount that passes and amounts that do not.
    void gates_data()
    {
        QTest::addColumn<QString>("adder");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("field");
        QTest::addColumn<int>("count");

        QTest::newRow("pureSpend positive") << "pureSpend" << 5.0 << 5.0 << 1;
        // For the spend side's own amounts the sum and the counter part ways: zero and negative
        // amounts still go into the sum, but only a positive one is counted. So -3 gives a sum of
        // -3 and a count of 0.
        QTest::newRow("pureSpend zero added, not counted") << "pureSpend" << 0.0 << 0.0 << 0;
        QTest::newRow("pureSpend negative added") << "pureSpend" << -3.0 << -3.0 << 0;
        QTest::newRow("transferFee negative added") << "transferFee" << -2.0 << -2.0 << 0;
        QTest::newRow("refund positive") << "refund" << 4.0 << 4.0 << 1;
        QTest::newRow("refund negative added") << "refund" << -4.0 << -4.0 << 0;
        QTest::newRow("transfer positive") << "transfer" << 9.0 << 9.0 << 1;
        QTest::newRow("creditHuanKuan zero") << "creditHuanKuan" << 0.0 << 0.0 << 0;
        QTest::newRow("pureIncome positive") << "pureIncome" << 7.0 << 7.0 << 1;
        // These adders are stricter: an amount that is not positive changes neither the sum nor
        // the counter.
        QTest::newRow("pureIncome negative refused") << "pureIncome" << -7.0 << 0.0 << 0;
        QTest::newRow("pureIncome zero refused") << "pureIncome" << 0.0 << 0.0 << 0;
        QTest::newRow("refundIncome positive") << "refundIncome" << 30.0 << 30.0 << 1;
        QTest::newRow("baoxiaoSpend negative refused") << "baoxiaoSpend" << -1.0 << 0.0 << 0;
        QTest::newRow("zhaiwuLixiSpend positive") << "zhaiwuLixiSpend" << 1.5 << 1.5 << 1;
        // Zero passes this gate and is counted although the sum stays 0; only a negative amount is
        // turned away.
        QTest::newRow("totalBaoXiao zero accepted") << "totalBaoXiao" << 0.0 << 0.0 << 1;
        QTest::newRow("totalBaoXiao negative refused") << "totalBaoXiao" << -1.0 << 0.0 << 0;
        QTest::newRow("notBaoXiao positive") << "notBaoXiao" << 80.0 << 80.0 << 1;
    }

    void gates()
    {
        QFETCH(QString, adder);
        QFETCH(double, amount);
        QFETCH(double, field);
        QFETCH(int, count);

        // A fresh set for each row matters because counters are shared: pureSpend, transferFee,
        // baoxiaoSpend and zhaiwuLixiSpend all move spendCount, and pureIncome and refundIncome
        // both move incomeCount.
        StatSet s;
        double got = 0;
        int gotCount = 0;
        if (adder == "pureSpend") {
            s.addPureSpend(amount);
            got = s.pureSpend;
            gotCount = s.spendCount;
        } else if (adder == "transferFee") {
            s.addTransferFee(amount);
            got = s.transferFee;
            gotCount = s.spendCount;
        } else if (adder == "refund") {
            s.addRefund(amount);
            got = s.refund;
            gotCount = s.refundCount;
        } else if (adder == "transfer") {
            s.addTransfer(amount);
            got = s.transfer;
            gotCount = s.transferCount;
        } else if (adder == "creditHuanKuan") {
            s.addCreditHuanKuan(amount);
            got = s.creditHuanKuan;
            gotCount = s.creditHuanKuanCount;
        } else if (adder == "pureIncome") {
            s.addPureIncome(amount);
            got = s.pureIncome;
            gotCount = s.incomeCount;
        } else if (adder == "refundIncome") {
            s.addRefundIncome(amount);
            got = s.refundIncome;
            gotCount = s.incomeCount;
        } else if (adder == "baoxiaoSpend") {
            s.addBaoxiaoSpend(amount);
            got = s.baoxiaoSpend;
            gotCount = s.spendCount;
        } else if (adder == "zhaiwuLixiSpend") {
            s.addZhaiwuLixiSpend(amount);
            got = s.zhaiwuLixiSpend;
            gotCount = s.spendCount;
        } else if (adder == "totalBaoXiao") {
            s.addTotalBaoXiao(amount);
            got = s.totalBaoXiao;
            gotCount = s.totalBaoXiaoCount;
        } else if (adder == "notBaoXiao") {
            s.addNotBaoXiao(amount);
            got = s.notBaoXiao;
            gotCount = s.notBaoXiaoCount;
        } else {
            // Without this branch a misspelt adder would leave got and gotCount at 0, and rows
            // that expect 0 and 0 would pass without calling anything.
            QFAIL("unknown adder");
        }
        QCOMPARE(got, field);
        QCOMPARE(gotCount, count);
    }

    void derivedTotalsAreRounded_data()
    {
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("spend");
        QTest::addColumn<double>("balance");

        // In doubles 0.3 - 0.1 comes out as 0.19999999999999998, so jieYu must round to equal 0.2
        // exactly. The reversed row checks the same for a negative result.
        QTest::newRow("0.1 - 0.3") << 0.1 << 0.3 << -0.2;
        QTest::newRow("0.3 - 0.1") << 0.3 << 0.1 << 0.2;
        QTest::newRow("equal") << 12.5 << 12.5 << 0.0;
    }

    void derivedTotalsAreRounded()
    {
        QFETCH(double, income);
        QFETCH(double, spend);
        QFETCH(double, balance);
        StatSet s;
        s.addPureIncome(income);
        s.addPureSpend(spend);
        QCOMPARE(s.jieYu(), balance); // exact, not fuzzy: QCOMPARE on doubles is fuzzy, so check bits too
        QVERIFY(s.jieYu() == balance);
    }

    void totalsSumEveryKind()
    {
        // Four kinds of income give 0.1 + 0.2 + 0.3 + 0.4 = 1.0 and five kinds of spend, the
        // transfer fee included, give 1.5, hence a balance of -0.5. Each kind is added once, so
        // the counters equal the number of kinds.
        StatSet s;
        s.addPureIncome(0.1);
        s.addBaoxiaoIncome(0.2);
        s.addRefundIncome(0.3);
        s.addZhaiwuLixiIncome(0.4);
        s.addPureSpend(0.1);
        s.addBaoxiaoSpend(0.2);
        s.addRefundSpend(0.3);
        s.addTransferFee(0.4);
        s.addZhaiwuLixiSpend(0.5);
        s.addCoupon(9); // a coupon is no income
        QVERIFY(s.totalIncome() == 1.0);
        QVERIFY(s.totalSpend() == 1.5);
        QVERIFY(s.jieYu() == -0.5);
        QCOMPARE(s.spendCount, 5);
        QCOMPARE(s.incomeCount, 4);
    }

    void flagTotals()
    {
        StatSet s;
        s.setFlag(-10, 20, 5);
        // Despite its name setFlag adds to what is there: -10 and then 1 leave -9. That -9 enters
        // both totals below as 9, giving 9 + 5 = 14 and 9 + 20 = 29.
        s.setFlag(1, 0, 0);
        QCOMPARE(s.totalFlagBoth, -9.0);
        QCOMPARE(s.totalFlagCount(), 14.0);
        QCOMPARE(s.totalFlagBudget(), 29.0);
    }

    void copyCountsAcceptedAmountsNotCounts()
    {
        StatSet other;
        // Five separate spends make a sum of 100 with a count of 5, so the copy below can show
        // which of the two it carries over.
        for (int i = 0; i < 5; ++i)
            other.addPureSpend(20);
        other.addPureIncome(3);
        other.addTotalBaoXiao(0);
        other.addTransfer(8);
        other.addImageCount(4);
        other.setFlag(1, 2, 3);
        other.addSpendOut(11);
        QCOMPARE(other.spendCount, 5);

        StatSet s;
        s.addPureSpend(1);
        // copy adds to what s already holds: 1 + 100 = 101. Image counts, flag amounts and
        // spendOut are carried over by value, so the four images stay four.
        s.copy(other);
        QCOMPARE(s.pureSpend, 101.0);
        QCOMPARE(s.spendCount, 2); // one for this set's own amount, one for the copied sum
        QCOMPARE(s.incomeCount, 1);
        QCOMPARE(s.totalBaoXiaoCount, 1);
        QCOMPARE(s.transferCount, 1);
        QCOMPARE(s.imageCount, 4);
        QCOMPARE(s.totalFlagNotCount, 3.0);
        QCOMPARE(s.spendOut, 11.0);

        StatSet empty;
        StatSet t;
        t.copy(empty);
        QCOMPARE(t.totalBaoXiaoCount, 1); // a zero reimbursable total is still a contribution
        QCOMPARE(t.notBaoXiaoCount, 1);
        QCOMPARE(t.spendCount, 0);
    }

    void mergeOfCopiedSetsIsOneCopyOfAll()
    {
        // Bills' sets copied into one set, or into two that are then merged:
        // kept totals of months add up to the total of their bills.
        QList<StatSet> items;
        for (int i = 0; i < 12; ++i) {
            StatSet item;
            // The amounts are multiples of 0.25, which doubles hold exactly, so the order of
            // adding cannot change a sum. The differing remainders mix positive, zero and negative
            // amounts, so that gates open for some items and stay shut for others.
            item.addPureSpend(i % 3 ? 10.25 * i : -4);
            item.addPureIncome(i % 4 ? 0 : 7.5);
            item.addRefundIncome(i % 5 ? 0 : 1.5);
            item.addTotalBaoXiao(i % 2 ? 2 : 0);
            item.addNotBaoXiao(i % 2 ? 2 : -1);
            item.addTransferFee(i % 6 ? 0 : 0.5);
            item.addTransfer(i % 7 ? 0 : 30);
            item.addImageCount(i % 3);
            item.setFlag(i % 2, 0, i % 3);
            items << item;
        }
        StatSet all;
        StatSet first;
        StatSet second;
        // Every item goes into all and also into one half: items 0 to 4 into first, 5 to 11 into
        // second.
        for (int i = 0; i < items.size(); ++i) {
            all.copy(items.at(i));
            (i < 5 ? first : second).copy(items.at(i));
        }
        StatSet merged;
        // merge is needed here, not copy: copying a half would count its spend sum once, however
        // many items had been counted in it.
        merged.merge(first);
        merged.merge(second);
        QCOMPARE(merged.toString(), all.toString());
    }

    void fieldsNameEveryField()
    {
        // Every field once: a set given a distinct value in each through the
        // list shows each of them.
        StatSet s;
        int n = 0;
        QSet<QString> names;
        for (const StatSet::Field& f : StatSet::fields()) {
            ++n;
            // Each entry points to exactly one member, either a money field or a counter. The
            // loops rely on this when they test f.money alone and otherwise use f.count.
            QVERIFY((f.money != nullptr) != (f.count != nullptr));
            names.insert(QLatin1String(f.name));
            if (f.money)
                s.*f.money = n;
            else
                s.*f.count = n;
        }
        // Names must be unique; a repeated one would make the set smaller than the list.
        QCOMPARE(names.size(), qsizetype(StatSet::fields().size()));
        // A field added to the list changes this number, so it has to be updated along with the
        // list.
        QCOMPARE(n, 45);
        // A field left out of the list would keep 0 here.
        QCOMPARE(s.totalIncome() > 0 && s.totalSpend() > 0, true);
        // Each field holds its own number from 1 to 45, so after merging the set with its own copy
        // every field must be exactly doubled. A field that merge skipped would keep n, and one
        // added to the wrong place would miss 2 * n.
        StatSet doubled = s;
        doubled.merge(s);
        for (const StatSet::Field& f : StatSet::fields()) {
            if (f.money)
                QCOMPARE(doubled.*f.money, 2 * (s.*f.money));
            else
                QCOMPARE(doubled.*f.count, 2 * (s.*f.count));
        }
        // A new field grows the set: it must join the list (kept totals store every field of it).
        QCOMPARE(sizeof(StatSet), size_t(344));
    }
};

// As the class with Q_OBJECT lives in this .cpp, its moc output is included right after this line.
ZV_TEST_MAIN(TestStatSet)
#include "tst_stat_set.moc"
