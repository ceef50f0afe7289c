/*
 * Checks how bill lists cut a run of bills into groups by day, month, card statement or one single
 * group, and what each list adds up. A refresh walks the given bills in order, starts a header
 * when the period changes, folds neighbouring reimbursement records into pack rows and collects
 * totals for the groups, the categories and the whole list. Tests feed small lists and compare the
 * layout through shape, then the sums, where the same bill can count differently depending on the
 * account the list is for. Some cases depend on process-wide state, namely the key-value store,
 * the clock and the time zone, which have to be set before the list or title is built.
 */
#include "core/date_utils.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_credit.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/bill_group_month.h"
#include "model/billlist/range_bill_list_credit.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/billlist/range_bill_list_debt.h"
#include "model/billlist/range_bill_list_month.h"
#include "model/billlist/range_bill_list_single_group.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <cstdlib>
#include <tuple>

using namespace zv;
using namespace zv::test;

namespace {

// "G" for a header, "B<id>" for a bill, "P<count>" for a pack row; a trailing
// "*" marks isGroupLast.
QString shape(const AbsRangeBillList& list)
{
    QStringList parts;
    for (const auto& row : list.rows) {
        if (row.isGroup()) {
            parts << "G";
            continue;
        }
        // A pack row is shown by the number of its records, since it stands for several bills;
        // other rows are shown by their id.
        QString p = row.bill->type == Bill::kPack ? "P" + QString::number(row.bill->packBills->size())
                                                  : "B" + QString::number(row.bill->id);
        if (row.bill->isGroupLast)
            p += "*";
        parts << p;
    }
    return parts.join(' ');
}

// Takes the hour in UTC so that a clock change is one fixed instant, whatever zone is in force
// when the row is built.
QDateTime utc(int y, int m, int d, int h)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
}

Bill record(qint64 id, qint64 packId, qint64 asset, double money, qint64 time)
{
    Bill b = makeBill(id, Bill::kBaoxiaoRecord, money, time);
    b.packId = packId;
    b.assetid = asset;
    return b;
}

// statedate is the day of the month on which a statement falls; statein tells whether that day
// still belongs to the closing period (1) or opens the next (0).
Asset creditCard(int statedate, int statein)
{
    Asset a;
    a.assetId = 5;
    a.type = Asset::kTypeCredit;
    CreditInfo c;
    c.statedate = statedate;
    c.statein = statein;
    a.creditInfo = c;
    return a;
}

} // namespace

class TestRangeBillList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other tests. The store is opened in a new folder, so
    // settings from elsewhere cannot sway the lists.
    void initTestCase() { KV::initAt(TestEnvironment::newFolder("bill_list")); }

    void emptyList()
    {
        RangeBillListDay list(false);
        list.refresh();
        QVERIFY(list.rows.isEmpty());
        QCOMPARE(list.stat.totalSpend(), 0.0);
        QVERIFY(list.cateStatMap.isEmpty() && list.groupPosMap.isEmpty() && list.typeCountMap.isEmpty());
        // Without bills there is no group to find, and the lookup says so with an empty optional,
        // not with index 0.
        QVERIFY(!list.getGroupIndex(localTime(2024, 3, 1)));
    }

    void firstBillAtTimeZeroOpensAGroup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("month") << 0;
        QTest::newRow("day") << 1;
    }
    void firstBillAtTimeZeroOpensAGroup()
    {
        QFETCH(int, kind);
        std::unique_ptr<AbsRangeBillList> list;
        if (kind == 0)
            list = std::make_unique<RangeBillListMonth>();
        else
            list = std::make_unique<RangeBillListDay>(false);
        // Time 0 is a real time here. A list that took 0 to mean "no group yet" would lose the
        // header; expected are one header and two bills, with 5 + 7 = 12 in the group.
        list->refresh({makeBill(1, Bill::kSpend, 5, 0), makeBill(2, Bill::kSpend, 7, 60)});
        QCOMPARE(list->rows.size(), 3);
        QVERIFY(list->rows.at(0).isGroup());
        QCOMPARE(list->rows.at(0).group->stat.totalSpend(), 12.0);
    }

    void monthListCollapse()
    {
        RangeBillListMonth list;
        // Needed before the first refresh: it makes groups collapsible, with the first one open.
        // The list further down that skips this call shows its bills in full.
        list.setCollapseParam();
        const QList<Bill> bills{makeBill(1, Bill::kSpend, 10, localTime(2024, 3, 20)),
                                makeBill(2, Bill::kSpend, 20, localTime(2024, 3, 2)),
                                makeBill(3, Bill::kSpend, 30, localTime(2024, 2, 15)),
                                makeBill(4, Bill::kIncome, 40, localTime(2024, 2, 1)),
                                makeBill(5, Bill::kSpend, 50, localTime(2024, 1, 9))};
        list.refresh(bills);
        QCOMPARE(shape(list), QString("G B1 B2* G G"));
        // Closed groups count in the list's totals: 10 + 20 + 30 + 50 = 110, although just the two
        // March bills are shown.
        QCOMPARE(list.stat.pureSpend, 110.0);
        QCOMPARE(list.stat.pureIncome, 40.0);
        QCOMPARE(list.rows.at(4).group->stat.pureSpend, 50.0); // collapsed groups are totalled too

        // A shared pointer of its own keeps the header alive while the toggle rebuilds the rows it
        // was taken from.
        const auto february = list.rows.at(3).group;
        list.toggleGroupCollapse(*february);
        QCOMPARE(shape(list), QString("G B1 B2* G B3 B4* G"));
        list.toggleGroupCollapse(*list.rows.at(3).group);
        QCOMPARE(shape(list), QString("G B1 B2* G G"));

        // The first group can be closed as well; being open is its starting state and not a fixed
        // one.
        list.toggleGroupCollapse(*list.rows.at(0).group);
        QCOMPARE(shape(list), QString("G G G"));
        // Forgets the groups toggled so far. The refresh that follows then lays the list out in
        // its starting state, with the newest month open.
        list.resetGroupCollapsed();
        list.refresh(bills);
        QCOMPARE(shape(list), QString("G B1 B2* G G"));

        RangeBillListMonth plain; // collapsing off: toggling does nothing
        plain.refresh(bills);
        plain.toggleGroupCollapse(*plain.rows.at(0).group);
        QCOMPARE(shape(plain), QString("G B1 B2* G B3 B4* G B5*"));
    }

    void packRows()
    {
        RangeBillListDay list(false);
        const qint64 t = localTime(2024, 3, 5);
        // Same pack, same asset and nothing in between, so the three records become one row that
        // also ends the group.
        list.refresh({record(1, 7, 5, 10, t), record(2, 7, 5, 20.1, t), record(3, 7, 5, 30.2, t)});
        QCOMPARE(shape(list), QString("G P3*"));
        const auto pack = list.rows.at(1).bill;
        QCOMPARE(pack->type, Bill::kPack);
        QCOMPARE(pack->status, Bill::kStatusSynced);
        QCOMPARE(pack->packId, qint64(7));
        // Compared with == on purpose: QCOMPARE allows a small tolerance for doubles, while this
        // asks for the exact double written as 60.3.
        QVERIFY(pack->money == 60.3);
        QCOMPARE(pack->getTitle(), QString("Reimb. record (3)"));
        QCOMPARE(list.stat.edBaoxiao, 60.3);
        // Counts the bills behind the row, not the rows: one pack row, three records.
        QCOMPARE(list.typeCountMap.value(Bill::kBaoxiaoRecord), 3);

        // Another pack, another asset, or another bill between them splits the run.
        list.refresh({record(1, 7, 5, 10, t), record(2, 8, 5, 20, t), record(3, 7, 5, 30, t),
                      record(4, 7, 6, 1, t), makeBill(5, Bill::kSpend, 1, t), record(6, 7, 6, 1, t)});
        // Records 1 and 3 share pack and asset but have record 2 between them, so they stay apart.
        // Records 3 and 4 differ in asset, and bill 5 separates 4 from 6.
        QCOMPARE(shape(list), QString("G P1 P1 P1 P1 B5 P1*"));
    }

    void groupLastMarks_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<QString>("expected");

        const qint64 d1 = localTime(2024, 3, 5);
        const qint64 d2 = localTime(2024, 3, 4);
        QTest::newRow("two days") << QList<Bill>{makeBill(1, 0, 1, d1), makeBill(2, 0, 1, d1),
                                                 makeBill(3, 0, 1, d2)}
                                  << "G B1 B2* G B3*";
        // The mark goes to whatever row comes last, which may be a pack row; it must not stay on
        // the bill before it.
        QTest::newRow("pack row ends a group")
            << QList<Bill>{makeBill(1, 0, 1, d1), record(2, 7, 5, 1, d1), makeBill(3, 0, 1, d2)}
            << "G B1 P1* G B3*";
        // The two records belong to one pack but to different days. A group boundary wins over the
        // pack, which gives two rows of one record.
        QTest::newRow("pack records across days")
            << QList<Bill>{record(1, 7, 5, 1, d1), record(2, 7, 5, 1, d2)} << "G P1* G P1*";
    }

    void groupLastMarks()
    {
        QFETCH(QList<Bill>, bills);
        QFETCH(QString, expected);
        RangeBillListDay list(false);
        list.refresh(bills);
        QCOMPARE(shape(list), expected);
        // Marks move with rebuilds.
        list.append({makeBill(99, 0, 1, localTime(2024, 3, 4))});
        // Guards the call to last below, which needs a list that is not empty.
        QVERIFY(!list.rows.isEmpty());
        QVERIFY(list.rows.last().bill->isGroupLast);
        int marked = 0;
        for (const auto& row : list.rows)
            marked += row.bill && row.bill->isGroupLast ? 1 : 0;
        // The added bill falls on March 4, the second group of all three cases, so there are still
        // two groups and two marks. A mark left on the former last row would make three.
        QCOMPARE(marked, 2);
    }

    void dayGroupsFollowLocalDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("change"); // a clock change of the zone, in UTC
        QTest::addColumn<bool>("newestFirst");
        // Each entry holds a label, a zone and the instant around which the bills are laid out.
        // The zone without clock changes is the control case; in the others a local day may last
        // 23 or 25 hours, so days cannot be counted in steps of 86400 seconds.
        const QList<std::tuple<const char*, const char*, QDateTime>> zones{
            {"no clock changes", "Asia/Shanghai", utc(2026, 3, 29, 1)},
            {"clock forward at 2:00", "Europe/Berlin", utc(2026, 3, 29, 1)},
            {"clock back at 3:00", "Europe/Berlin", utc(2026, 10, 25, 1)},
            {"clock forward at midnight", "America/Havana", utc(2026, 3, 8, 5)},
            {"clock back at midnight", "Asia/Beirut", utc(2023, 10, 28, 21)},
        };
        // Both directions are run because a group's bounds are first met from its end when bills
        // come newest first, and from its start otherwise.
        for (const auto& [name, zone, change] : zones) {
            QTest::addRow("%s, newest first", name) << QByteArray(zone) << change << true;
            QTest::addRow("%s, oldest first", name) << QByteArray(zone) << change << false;
        }
    }

    void dayGroupsFollowLocalDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        QFETCH(bool, newestFirst);
        // The zone is a setting of the whole process, so the old value is kept here for putting
        // back. tzset makes the C library take up the new one.
        const QByteArray old = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        // A bill every 20 minutes over the two days on either side of the
        // change; the groups must be the runs of local days.
        QList<Bill> bills;
        QString expected;
        const qint64 step = newestFirst ? -20 * 60 : 20 * 60;
        // The quotient is the sign of step. Newest first starts two days after the change and
        // walks back; oldest first starts two days before it and walks on.
        const qint64 from = change.toSecsSinceEpoch() - 2 * 24 * 3600 * (step / std::abs(step));
        // Three bills an hour for 24 hours over four days, 288 in all.
        for (qint64 id = 1; id <= 4 * 24 * 3; ++id) {
            const qint64 t = from + (id - 1) * step;
            // Expected groups come from isSameDay applied to neighbouring bills, not from a list
            // of day starts. A new day first closes the previous group with its star.
            if (bills.isEmpty() || !isSameDay(t, bills.last().time))
                expected += bills.isEmpty() ? "G" : "* G";
            expected += " B" + QString::number(id);
            bills << makeBill(id, Bill::kSpend, 1, t);
        }
        expected += "*";
        RangeBillListDay list(false);
        list.refresh(bills);
        const QString grouped = shape(list);
        // Put back before the comparison, because a failing QCOMPARE leaves the method at once and
        // the later tests would run in the wrong zone.
        qputenv("TZ", old);
        tzset();
        QCOMPARE(grouped, expected);
        // Makes sure the expectation itself has several days: if isSameDay merged them, the list
        // might agree with it and the test would prove nothing.
        QVERIFY(expected.count('G') >= 4);
    }

    void changes()
    {
        RangeBillListDay list(true);
        const QList<Bill> bills{makeBill(1, 0, 10, localTime(2024, 3, 5)),
                                makeBill(2, 0, 20, localTime(2024, 3, 4))};
        list.refresh(bills);
        // A second refresh has to start from nothing; counts that carried over would give 4
        // instead of 2.
        list.refresh(bills);
        QCOMPARE(list.typeCountMap.value(0), 2);
        // Any time within the day finds the group, here eight o'clock. The index is the header's
        // row: header, bill 1, then this header at 2.
        QCOMPARE(list.getGroupIndex(localTime(2024, 3, 4, 8)), std::optional<int>(2));
        QVERIFY(!list.getGroupIndex(localTime(2024, 3, 3)));

        Bill changed = makeBill(2, 0, 25, localTime(2024, 3, 4));
        // The stored bill is found by its id and replaced, and the totals are made anew: 10 + 25 =
        // 35.
        QVERIFY(list.update(changed));
        QCOMPARE(list.stat.pureSpend, 35.0);
        // An unknown id and an empty optional are both answered with false; neither adds a bill.
        QVERIFY(!list.update(makeBill(3, 0, 1, 0)));
        QVERIFY(!list.update(std::nullopt));

        QVERIFY(!list.remove(makeBill(3, 0, 1, 0)));
        // The id alone decides: money and time of the bill passed in are 0 and match nothing
        // stored. Its day has no other bill, so the header goes too.
        QVERIFY(list.remove(makeBill(1, 0, 0, 0)));
        QCOMPARE(shape(list), QString("G B2*"));
        QCOMPARE(list.stat.pureSpend, 25.0);
    }

    void assetFlows()
    {
        Asset cash;
        cash.assetId = 5;
        RangeBillListMonth list(cash);
        QCOMPARE(list.currency, std::optional<QString>("CNY"));
        const qint64 t = localTime(2024, 3, 5);
        // Money leaving account 5, with a positive fee of 2 that is booked apart from the amount.
        Bill out = makeBill(1, Bill::kTransfer, 100, t);
        out.fromid = 5;
        out.targetid = 6;
        out.setFeeOrCoupon(2);
        Bill in = makeBill(2, Bill::kTransfer, 50, t);
        in.fromid = 6;
        in.targetid = 5;
        // A negative value is a coupon, which adds to what arrives: 50 + 3 = 53 flows in.
        in.setFeeOrCoupon(-3);
        // Neither side is account 5, so this transfer counts in the overall amount and number but
        // not as a flow of the account.
        Bill other = makeBill(3, Bill::kTransfer, 70, t);
        other.fromid = 6;
        other.targetid = 7;
        Bill spend = makeBill(4, Bill::kSpend, 30, t);
        spend.assetid = 5;
        // More is refunded than was spent. The surplus of 40 - 30 = 10 becomes refund income and
        // does not turn the spending negative.
        addRefunds(spend, {40});
        list.refresh({out, in, other, spend});

        QCOMPARE(list.stat.transferOut, 100.0);
        QCOMPARE(list.stat.transferFeeOut, 2.0);
        QCOMPARE(list.stat.transferIn, 53.0);
        // The overall amount takes the three as 100 + 53 + 70, with the coupon inside and the fee
        // outside.
        QCOMPARE(list.stat.transfer, 223.0);
        QCOMPARE(list.stat.transferCount, 3);
        QCOMPARE(list.stat.coupon, 3.0);
        QCOMPARE(list.stat.spendOut, 30.0); // full amount booked on the asset
        QCOMPARE(list.stat.refundIncome, 10.0);
        // What leaves the account is transfer, fee and spending together: 100 + 2 + 30.
        QCOMPARE(BillGroupCredit::outflowOf(list.stat), 132.0);
    }

    void debtInterestAndOlderReimbursement()
    {
        Asset debt;
        debt.assetId = 5;
        RangeBillListMonth list(debt);
        const qint64 t = localTime(2024, 3, 5);
        Bill interestOut = makeBill(1, Bill::kDebtInterestOut, 3, t);
        interestOut.assetid = 5;
        Bill interestIn = makeBill(2, Bill::kDebtInterestIn, 4, t);
        interestIn.assetid = 6; // another account's interest: totalled, not an inflow here
        Bill borrow = makeBill(3, Bill::kDebtBorrow, 100, t);
        // Reimbursed with a flag and an amount in extra, not through separate records: 50 of the
        // 80 came back to account 5.
        Bill older = makeBill(4, Bill::kBaoxiao, 80, t);
        older.targetid = 5;
        older.extra = BillExtra();
        older.extra->baoxiaoed = 1;
        older.extra->baoxiaov = 50;
        Bill olderWhole = makeBill(5, Bill::kBaoxiao, 30, t);
        olderWhole.targetid = 5;
        olderWhole.extra = BillExtra();
        olderWhole.extra->baoxiaoed = 1; // baoxiaov -1: the whole bill
        list.refresh({interestOut, interestIn, borrow, older, olderWhole});

        QCOMPARE(list.stat.zhaiwuLixiSpend, 3.0);
        QCOMPARE(list.stat.zhaiwuLixiOutflow, 3.0);
        QCOMPARE(list.stat.zhaiwuLixiIncome, 4.0);
        QCOMPARE(list.stat.zhaiwuLixiInflow, 0.0);
        QCOMPARE(list.stat.pureSpend, 0.0); // interest is not plain spending in a list
        QCOMPARE(list.stat.zhaiwuDebtIn, 100.0);
        // 50 from the first bill, and 30 from the second, whose amount of -1 stands for the whole
        // bill.
        QCOMPARE(list.stat.baoxiaoIn, 80.0);
        // The total counts the bills in full, 80 + 30, however much of them came back.
        QCOMPARE(list.stat.totalBaoXiao, 110.0);
        // The older form keeps no reimbursement records, so the whole bill stays spending.
        QCOMPARE(list.stat.baoxiaoSpend, 110.0);
        QCOMPARE(list.stat.hasBaoXiao, 0.0);
    }

    void categoryTotals()
    {
        auto food = std::make_shared<Category>(QStringLiteral("Food"), Category::kTypeSpend);
        food->id = 11;
        auto salary = std::make_shared<Category>(QStringLiteral("Salary"), Category::kTypeIncome);
        salary->id = 21;
        const qint64 t = localTime(2024, 3, 5);
        Bill a = makeBill(1, Bill::kSpend, 10, t);
        a.cateid = 11;
        a.category = food;
        Bill b = makeBill(2, Bill::kSpend, 15, t);
        b.cateid = 11;
        b.category = food;
        Bill c = makeBill(3, Bill::kIncome, 100, t);
        c.cateid = 21;
        c.category = salary;
        Bill r = makeBill(4, Bill::kBaoxiao, 80, t);
        r.cateid = 11;
        r.category = food;
        // 60 of the 80 is paid back, which leaves 20 as the category's own spending.
        addReimbursements(r, {60});
        Bill deleted = makeBill(5, Bill::kSpend, 7, t); // category gone: totalled, no category total
        deleted.cateid = 99;

        RangeBillListDay list(false);
        list.refresh({a, b, c, r, deleted});
        QCOMPARE(list.cateStatMap.value(Bill::kSpend).value(11).stat.pureSpend, 25.0);
        QCOMPARE(list.cateStatMap.value(Bill::kSpend).value(11).title(), QString("Food"));
        QCOMPARE(list.cateStatMap.value(Bill::kIncome).value(21).stat.pureIncome, 100.0);
        QCOMPARE(list.cateStatMap.value(Bill::kBaoxiao).value(11).stat.pureSpend, 20.0);
        // Bill 5 points to a category id but carries no category object, so no entry for 99 may
        // appear.
        QCOMPARE(list.cateStatMap.value(Bill::kSpend).size(), 1);
        // 10 + 15 + 7: the bill without a category still counts. The 20 left of the reimbursable
        // bill shows in its category's total and not in this sum.
        QCOMPARE(list.stat.pureSpend, 32.0);
    }

    void statementPeriods_data()
    {
        QTest::addColumn<int>("statedate");
        QTest::addColumn<int>("statein");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("range");

        // A period is named after the month in which it closes. With day 15 opening the next one,
        // March 14 is the last day of the March statement.
        QTest::newRow("15, before the day") << 15 << 0 << QDate(2024, 3, 14) << 3 << "02/15 - 03/14";
        QTest::newRow("15, on the day opens the next")
            << 15 << 0 << QDate(2024, 3, 15) << 4 << "03/15 - 04/14";
        // The same card day with statein 1 moves both ends by one: the period runs from the 16th
        // through the 15th.
        QTest::newRow("15 in, on the day closes") << 15 << 1 << QDate(2024, 3, 15) << 3 << "02/16 - 03/15";
        QTest::newRow("15 in, after the day") << 15 << 1 << QDate(2024, 3, 16) << 4 << "03/16 - 04/15";
        QTest::newRow("15, 10 March") << 15 << 0 << QDate(2024, 3, 10) << 3 << "02/15 - 03/14";
        QTest::newRow("day 1 has no range") << 1 << 0 << QDate(2024, 3, 10) << 4 << "";
        // February has no 30th, so the period starts on March 1 and not on a date that does not
        // exist. It ends on the 29th, because the 30th already opens the next one.
        QTest::newRow("30 in March") << 30 << 0 << QDate(2024, 3, 10) << 3 << "03/01 - 03/29";
        // The statement day is cut to the month's length: April ends on the 30th, and the period
        // starts after March 31.
        QTest::newRow("31 in, 10 April") << 31 << 1 << QDate(2024, 4, 10) << 4 << "04/01 - 04/30";
        // December 20 lies past the statement day, so it belongs to the next month, which has to
        // be 1 and not 13.
        QTest::newRow("December rolls over") << 15 << 0 << QDate(2024, 12, 20) << 1 << "12/15 - 01/14";
    }

    void statementPeriods()
    {
        QFETCH(int, statedate);
        QFETCH(int, statein);
        QFETCH(QDate, date);
        QFETCH(int, month);
        QFETCH(QString, range);
        const qint64 t = localTime(date.year(), date.month(), date.day());
        // The list decides the grouping and the group makes the title, from the same time and
        // settings. Both are checked so that a header cannot name another month than the one its
        // bills were sorted into.
        QCOMPARE(RangeBillListCredit::getStartCreditMonth(t, statedate, statein == 1), month);
        const BillGroupCredit group(t, statedate, statein == 1);
        QCOMPARE(group.getDateRange(), range);
        QCOMPARE(group.getTitle(), twoDigitsText(month) + S::common_month());
    }

    void creditGrouping()
    {
        RangeBillListCredit out(creditCard(15, 0));
        // March 15 opens the April statement and March 14 closes the March one, so neighbouring
        // days fall into two groups.
        out.refresh({makeBill(1, 0, 1, localTime(2024, 3, 15)), makeBill(2, 0, 1, localTime(2024, 3, 14))});
        QCOMPARE(shape(out), QString("G B1* G B2*"));

        RangeBillListCredit in(creditCard(15, 1));
        // With the statement day counted in, the cut moves between the 16th and the 15th, and
        // bills 2 and 3 stay together.
        in.refresh({makeBill(1, 0, 1, localTime(2024, 3, 16)), makeBill(2, 0, 1, localTime(2024, 3, 15)),
                    makeBill(3, 0, 1, localTime(2024, 3, 14))});
        QCOMPARE(shape(in), QString("G B1* G B2 B3*"));

        // Same statement month a year apart, nothing between: two groups.
        out.refresh({makeBill(1, 0, 1, localTime(2025, 12, 20)), makeBill(2, 0, 1, localTime(2024, 12, 20))});
        // Both bills belong to a January statement, so comparing the month number alone would
        // merge them; the year has to count too.
        QCOMPARE(shape(out), QString("G B1* G B2*"));
        // Time 0 has no statement month, and -1 can never be mistaken for one of the months 1 to
        // 12.
        QCOMPARE(RangeBillListCredit::getStartCreditMonth(0, 15, false), -1);

        // The statement summary: money through the card.
        Bill spend = makeBill(3, Bill::kSpend, 40, localTime(2024, 3, 10));
        spend.assetid = 5;
        Bill repay = makeBill(4, Bill::kCreditRepay, 100, localTime(2024, 3, 9));
        repay.fromid = 1;
        // A repayment has the card as its target, so for this list it is money coming in, while
        // the spending booked on the card is money going out.
        repay.targetid = 5;
        out.refresh({spend, repay});
        // March 10 and March 9 lie in the same period, so the first header sums up both bills.
        QCOMPARE(out.rows.at(0).group->getTotal(), QString("Inflow: 100.00 Outflow: 40.00"));
    }

    void groupTitlesAndKeys()
    {
        FakeClock clock;
        // Day titles speak of today, so the clock is fixed at March 7, 2024 before any title is
        // made.
        clock.setNow(QDateTime(QDate(2024, 3, 7), QTime(10, 0)));
        QCOMPARE(BillGroupDay(localTime(2024, 3, 7), false).getTitle(), QString("03.07 Today"));
        // The flag puts the year in front of the date; the other titles here are made without it.
        QCOMPARE(BillGroupDay(localTime(2024, 3, 6), true).getTitle(), QString("2024.03.06 -1Day"));
        QCOMPARE(BillGroupDay(localTime(2024, 3, 5), false).getTitle(), QString("03.05 -2Days"));
        // Seven days back is too far for a count of days, so the title gives the weekday. February
        // 29 also shows that the leap day is handled.
        QCOMPARE(BillGroupDay(localTime(2024, 2, 29), false).getTitle(),
                 QStringLiteral("02.29 ") + S::week_thursday());
        // Month and day are not padded, but separators keep the parts apart, so different dates
        // cannot give the same key.
        QCOMPARE(BillGroupDay(localTime(2024, 3, 7), false).getCollapseKey(), QString("d2024_3_7"));

        // Without separators the parts of both dates would run together as 2024112; their month
        // keys must differ nonetheless.
        QVERIFY(BillGroupMonth(localTime(2024, 1, 12)).getCollapseKey() !=
                BillGroupMonth(localTime(2024, 11, 2)).getCollapseKey());

        Asset loan;
        loan.assetId = 8;
        RangeBillListDebt debt(loan);
        QList<Bill> bills;
        // Five months in a row, oldest first, which a month list would split five ways. The debt
        // list puts them under one header.
        for (int i = 1; i <= 5; ++i)
            bills << makeBill(i, Bill::kDebtRepay, 10, localTime(2024, i, 1));
        debt.refresh(bills);
        QCOMPARE(shape(debt), QString("G B1 B2 B3 B4 B5*"));
        QCOMPARE(debt.rows.at(0).group->getTitle(), S::bill_list_title());
        QCOMPARE(debt.stat.zhaiwuHuanKuanOut, 50.0);

        RangeBillListSingleGroup single;
        single.refresh(bills);
        // Filled twice on purpose: the second pass must make its own header and not add to the
        // rows of the first.
        single.refresh(bills);
        QCOMPARE(shape(single), QString("G B1 B2 B3 B4 B5*"));
        QCOMPARE(single.rows.at(0).group->getTitle(), S::bill_count_suffix());
    }

    void defaultSummary_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<QString>("expected");
        const qint64 t = localTime(2024, 3, 5);
        // Parts that are zero are left out of the summary, so a day with spending alone says
        // nothing about income.
        QTest::newRow("spending only") << QList<Bill>{makeBill(1, 0, 12, t)} << "Exp: 12.00";
        QTest::newRow("income and spending")
            << QList<Bill>{makeBill(1, 1, 100, t), makeBill(2, 0, 12.5, t)} << "Inc: 100.00 Exp: 12.50";
        QTest::newRow("reimbursable") << QList<Bill>{makeBill(1, 5, 80, t)} << "Reimb.: 80.00";
        // A bill of type 2 feeds none of the three parts, so the text is empty while the header
        // itself is still there.
        QTest::newRow("nothing") << QList<Bill>{makeBill(1, 2, 80, t)} << "";
    }

    void defaultSummary()
    {
        QFETCH(QList<Bill>, bills);
        QFETCH(QString, expected);
        RangeBillListDay list(false);
        list.refresh(bills);
        // Row 0 is the header in each case, since the bills of a row share one day.
        QCOMPARE(list.rows.at(0).group->getTotal(), expected);
    }

private:
    // Builds the expected month text separately from the group's own formatting: 3 becomes 03 and
    // 12 stays as it is.
    static QString twoDigitsText(int n) { return n < 10 ? "0" + QString::number(n) : QString::number(n); }
};

ZV_TEST_MAIN(TestRangeBillList)
#include "tst_range_bill_list.moc"
