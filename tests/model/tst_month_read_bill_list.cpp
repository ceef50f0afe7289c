/*
 * Checks a month-grouped bill list that pulls its bills from a source one month at a time, against
 * the same list built from all bills at once. Two fake sources stand behind it: one counts reads
 * of the month heads and of single months, the other hands out bills without remarks and fills
 * them in on request. Tests open and close groups, then compare the row layout, the totals and the
 * read counts. The counts matter as much as the content: a closed month must cost no read until
 * its totals are asked. Rows and headers are replaced by rebuilds, so tests fetch them anew by
 * position after a toggle.
 */
#include "core/date_utils.h"
#include "model/billlist/bill_group_month.h"
#include "model/billlist/range_bill_list_month.h"
#include "support/bill_builder.h"
#include "support/test_main.h"

#include <algorithm>

using namespace zv;
using namespace zv::test;

namespace {

// The account whose list is shown. Transfers between it and account 9 show which side counts as
// inflow and which as outflow.
constexpr qint64 kAccount = 7;

/// Bills of one account served month by month, counting every read.
class CountingMonthSource final : public MonthBillSource
{
public:
    explicit CountingMonthSource(QList<Bill> bills) : m_bills(std::move(bills))
    {
        // Newest first is what monthHeads relies on. The sort is stable so that bills of the same
        // time, such as pack records 2 and 3, keep their given order.
        std::stable_sort(m_bills.begin(), m_bills.end(),
                         [](const Bill& a, const Bill& b) { return a.time > b.time; });
    }

    // A head is the time of the newest bill in its month. Comparing with the last head is enough
    // because the bills are sorted; months without bills get no head, so threeMonths yields May
    // 20, April 30 and February 14.
    QList<qint64> monthHeads() override
    {
        ++headReads;
        QList<qint64> heads;
        for (const Bill& b : m_bills) {
            if (heads.isEmpty() || !isSameMonth(heads.last(), b.time))
                heads << b.time;
        }
        return heads;
    }

    // Matches by month, so any time within the month would do as head. The head is logged before
    // the search, which counts a read even if nothing is found.
    QList<Bill> billsOfMonth(qint64 head) override
    {
        monthReads << head;
        QList<Bill> out;
        for (const Bill& b : m_bills) {
            if (isSameMonth(b.time, head))
                out << b;
        }
        return out;
    }

    // Gives the sorted bills without touching the counters, so a test can build its reference list
    // from them.
    const QList<Bill>& bills() const { return m_bills; }

    int headReads = 0;
    QList<qint64> monthReads;

private:
    QList<Bill> m_bills;
};

/// The same bills served in outline: without their remarks until made
/// whole, counting each completion (and failing it when asked).
class OutlineMonthSource final : public MonthBillSource
{
public:
    explicit OutlineMonthSource(QList<Bill> bills) : m_whole(std::move(bills)) {}

    QList<qint64> monthHeads() override { return m_whole.monthHeads(); }
    QList<Bill> billsOfMonth(qint64 head) override { return m_whole.billsOfMonth(head); }
    // Marks the month as not whole, which tells the list that these bills still need complete
    // before their remarks can be shown.
    Outline outlineOfMonth(qint64 head) override
    {
        Outline outline;
        outline.whole = false;
        // Works on copies: resetting the remark must leave the stored bill intact, because
        // complete later takes the remark from there.
        for (Bill b : m_whole.billsOfMonth(head)) {
            b.remark.reset();
            outline.bills << std::make_shared<Bill>(std::move(b));
        }
        return outline;
    }
    // Fills in the very objects the list holds, through the shared pointers, so rows that already
    // exist gain their remarks without a rebuild.
    bool complete(const QList<std::shared_ptr<Bill>>& bills) override
    {
        QList<qint64> ids;
        for (const auto& b : bills)
            ids << b->id;
        // Leaves before the call is logged and before any bill changes, so completions counts
        // successful calls alone.
        if (fail)
            return false;
        completions << ids;
        for (const auto& b : bills) {
            for (const Bill& whole : m_whole.bills()) {
                if (whole.id == b->id)
                    b->remark = whole.remark;
            }
        }
        return true;
    }

    bool fail = false;
    // One entry per successful call, holding the ids in the order asked. This shows both how many
    // reads took place and that bills already whole were left out.
    QList<QList<qint64>> completions;

private:
    CountingMonthSource m_whole;
};

Asset account()
{
    Asset a;
    a.assetId = kAccount;
    a.type = Asset::kTypeCash;
    return a;
}

Bill on(qint64 id, int type, double money, qint64 time)
{
    Bill b = makeBill(id, type, money, time);
    b.assetid = kAccount;
    return b;
}

// A transfer names its two accounts in fromid and targetid and leaves assetid alone; which of them
// equals kAccount decides its direction in the totals.
Bill transfer(qint64 id, qint64 from, qint64 to, double money, qint64 time)
{
    Bill b = makeBill(id, Bill::kTransfer, money, time);
    b.fromid = from;
    b.targetid = to;
    return b;
}

// Neighbouring records that share a packId are drawn as one pack row, so ids 2 and 3 below appear
// as P2.
Bill record(qint64 id, qint64 packId, double money, qint64 time)
{
    Bill b = on(id, Bill::kBaoxiaoRecord, money, time);
    b.packId = packId;
    return b;
}

/// Three months: May with a pack of two records, April with transfers both
/// ways, February with one bill.
QList<Bill> threeMonths()
{
    // Eight bills, newest first. May holds four of them but shows three rows because of the pack;
    // April has 40 going out and 15 coming in; March is left empty so that a gap between months is
    // covered.
    return {on(1, Bill::kSpend, 12.5, localTime(2026, 5, 20)),
            record(2, 77, 3, localTime(2026, 5, 18)),
            record(3, 77, 4, localTime(2026, 5, 18)),
            on(4, Bill::kIncome, 100, localTime(2026, 5, 2)),
            transfer(5, kAccount, 9, 40, localTime(2026, 4, 30)),
            transfer(6, 9, kAccount, 15, localTime(2026, 4, 3)),
            on(7, Bill::kSpend, 8, localTime(2026, 4, 1)),
            on(8, Bill::kSpend, 60, localTime(2026, 2, 14))};
}

QString shape(const AbsRangeBillList& list)
{
    // Turns the rows into a short string so that one comparison covers order, grouping and group
    // ends. A pack row shows the number of its records and, unlike a bill, no star.
    QStringList parts;
    for (const BillListRow& row : list.rows) {
        if (row.isGroup())
            parts << QStringLiteral("G");
        else if (row.bill->type == Bill::kPack)
            parts << QStringLiteral("P%1").arg(row.bill->packBills->size());
        else
            parts << QStringLiteral("B%1%2").arg(row.bill->id).arg(row.bill->isGroupLast ? "*" : "");
    }
    return parts.join(QLatin1Char(' '));
}

// The returned pointers share ownership, so a header taken from here stays alive after the list
// has rebuilt its rows.
QList<std::shared_ptr<AbsBillGroup>> groupsOf(const AbsRangeBillList& list)
{
    QList<std::shared_ptr<AbsBillGroup>> groups;
    for (const BillListRow& row : list.rows) {
        if (row.isGroup())
            groups << row.group;
    }
    return groups;
}

/// The money of a set that the account's headers show.
QList<double> flows(const StatSet& s)
{
    // Gathers the fields into a list so that two sets compare in one step; the comparison is
    // exact, with no tolerance.
    return {s.incomeIn, s.spendOut, s.transferIn, s.transferOut, s.baoxiaoIn, s.pureSpend, s.pureIncome};
}

} // namespace

class TestMonthReadBillList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allOpenMatchesTheWholeList()
    {
        CountingMonthSource source(threeMonths());
        RangeBillListMonth whole(account());
        whole.refresh(source.bills());
        RangeBillListMonth byMonth(account());
        // The source lives on the stack, hence the deleter that does nothing. It is declared
        // before the list, so it is destroyed after it and stays valid for as long as the list may
        // use it.
        byMonth.refreshByMonth(std::shared_ptr<MonthBillSource>(&source, [](MonthBillSource*) {}));

        QVERIFY(byMonth.readsByMonth());
        QCOMPARE(shape(byMonth), shape(whole));
        QCOMPARE(shape(byMonth), QStringLiteral("G B1 P2 B4* G B5 B6 B7* G B8*"));
        const auto a = groupsOf(byMonth);
        const auto b = groupsOf(whole);
        QCOMPARE(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            QCOMPARE(a.at(i)->getTitle(), b.at(i)->getTitle());
            QCOMPARE(a.at(i)->getCollapseKey(), b.at(i)->getCollapseKey());
            // The list read by month is asked through totals, which may have to fetch, while the
            // whole list has its numbers in stat from the start.
            QCOMPARE(flows(a.at(i)->totals()), flows(b.at(i)->stat));
        }
        QCOMPARE(flows(byMonth.stat), flows(whole.stat));
        QCOMPARE(byMonth.bills.size(), whole.bills.size());
        QCOMPARE(byMonth.groupPosMap, whole.groupPosMap);
        // One read for each of the three months. Asking for the totals of open groups above has
        // added none.
        QCOMPARE(source.monthReads.size(), 3);
    }

    void readsOnlyTheOpenGroupAndClosedTotalsOnDemand()
    {
        auto source = std::make_shared<CountingMonthSource>(threeMonths());
        RangeBillListMonth whole(account());
        // With collapsing switched on before the first fill, the newest group starts open and the
        // others closed.
        whole.setCollapseParam();
        whole.refresh(source->bills());
        RangeBillListMonth list(account());
        list.setCollapseParam();
        list.refreshByMonth(source);

        QCOMPARE(shape(list), QStringLiteral("G B1 P2 B4* G G"));
        QCOMPARE(shape(list), shape(whole));
        QCOMPARE(source->monthReads, QList<qint64>{localTime(2026, 5, 20)});
        // Bills of closed months are not held. The four are May's, with the two pack records
        // counted singly.
        QCOMPARE(list.bills.size(), 4);

        // A closed header reads its month once, when its totals are asked.
        const auto april = groupsOf(list).at(1);
        QVERIFY(april->hasPendingTotals());
        // stat is the plain field and stays at zero until totals has done the read, so code that
        // needs the numbers of a closed group has to go through totals.
        QCOMPARE(april->stat.transferIn, 0.0);
        QCOMPARE(flows(april->totals()), flows(groupsOf(whole).at(1)->stat));
        QCOMPARE(source->monthReads.size(), 2);
        // The result is kept after the first call, so asking again leaves the read count at two.
        april->totals();
        QCOMPARE(source->monthReads.size(), 2);
        QCOMPARE(april->getTotal(), groupsOf(whole).at(1)->getTotal());

        // A rebuild (another group toggled) keeps the totals already read.
        list.toggleGroupCollapse(*groupsOf(list).at(2));
        QCOMPARE(source->monthReads.size(), 3); // February opened
        const auto aprilAgain = groupsOf(list).at(1);
        QVERIFY(!aprilAgain->hasPendingTotals());
        QCOMPARE(aprilAgain->stat.transferIn, 15.0);
        QCOMPARE(source->monthReads.size(), 3);
        // Toggling works from the month heads already known; they are read once, at
        // refreshByMonth.
        QCOMPARE(source->headReads, 1);
    }

    void togglingReadsOpenedMonthsAndLetsClosedOnesGo()
    {
        auto source = std::make_shared<CountingMonthSource>(threeMonths());
        RangeBillListMonth list(account());
        list.setCollapseParam();
        list.refreshByMonth(source);

        // The second header is April. Opening it adds one read to May's, which makes two.
        list.toggleGroupCollapse(*groupsOf(list).at(1));
        QCOMPARE(shape(list), QStringLiteral("G B1 P2 B4* G B5 B6 B7* G"));
        QCOMPARE(source->monthReads.size(), 2);
        // Toggling again keeps the open months' bills: no read.
        list.toggleGroupCollapse(*groupsOf(list).at(2));
        QCOMPARE(source->monthReads.size(), 3);
        // Closing May lets its bills go; opening it reads it again.
        list.toggleGroupCollapse(*groupsOf(list).at(0));
        QCOMPARE(shape(list), QStringLiteral("G G B5 B6 B7* G B8*"));
        // With May closed the list holds April's three bills and February's one.
        QCOMPARE(list.bills.size(), 4);
        list.toggleGroupCollapse(*groupsOf(list).at(0));
        // The four reads are May, April, February and May again, since its bills were dropped on
        // closing.
        QCOMPARE(source->monthReads.size(), 4);
        QCOMPARE(list.bills.size(), 8);

        // The open state outlives a new read of the months.
        auto again = std::make_shared<CountingMonthSource>(threeMonths());
        list.refreshByMonth(again);
        // Collapse state belongs to the list and not to the source, so the groups opened before
        // are open again although the source is a new object.
        QCOMPARE(shape(list), QStringLiteral("G B1 P2 B4* G B5 B6 B7* G B8*"));
    }

    void outlinesAreMadeWholeWhenTheirRowsAreAsked()
    {
        QList<Bill> bills = threeMonths();
        // Remarks r1 to r8 follow the ids, so a remark that lands on the wrong bill would show.
        for (Bill& b : bills)
            b.remark = QStringLiteral("r%1").arg(b.id);
        auto source = std::make_shared<OutlineMonthSource>(bills);
        RangeBillListMonth whole(account());
        whole.setCollapseParam();
        whole.refresh(bills);
        RangeBillListMonth list(account());
        list.setCollapseParam();
        list.refreshByMonth(source);

        QCOMPARE(shape(list), shape(whole));
        // Totals need no completion: an outline lacks the remark but has the money, so May's sums
        // already agree.
        QCOMPARE(flows(groupsOf(list).at(0)->stat), flows(groupsOf(whole).at(0)->stat));
        // A pack row keeps copies of its records: they are whole at once.
        QCOMPARE(source->completions, (QList<QList<qint64>>{{2, 3}}));
        QCOMPARE(list.rows.at(2).bill->packBills->first().remark, QStringLiteral("r2"));
        QVERIFY(!list.rows.at(1).bill->remark);
        QVERIFY(list.isOutline(list.rows.at(1).bill.get()));
        QVERIFY(!list.isOutline(list.rows.at(2).bill.get())); // the pack row
        // An outline is recognised by the object's address and not by its id: a copy with the same
        // content is not one.
        const Bill elsewhere = *list.rows.at(1).bill;
        QVERIFY(!list.isOutline(&elsewhere));
        QVERIFY(!list.isOutline(nullptr));

        // One read for the rows asked, outlines only; the group's last row stays last.
        source->fail = true;
        // Rows 1 to 3 are bill 1, the pack row and bill 4. The list has to accept the mixed
        // request and live with the source's refusal.
        list.completeBills({list.rows.at(1).bill, list.rows.at(2).bill, list.rows.at(3).bill});
        QVERIFY(!list.rows.at(3).bill->remark);
        // A failed read leaves them outlines, to be tried again.
        QVERIFY(list.isOutline(list.rows.at(1).bill.get()));
        QVERIFY(list.isOutline(list.rows.at(3).bill.get()));
        source->fail = false;
        list.completeBills({list.rows.at(1).bill, list.rows.at(2).bill, list.rows.at(3).bill});
        // The three rows lead to a single call for 1 and 4. The pack row is skipped, as its
        // records were completed when the row was built.
        QCOMPARE(source->completions.last(), (QList<qint64>{1, 4}));
        QCOMPARE(list.rows.at(3).bill->remark, QStringLiteral("r4"));
        // The mark belongs to the list's layout and not to the source, so completing a bill must
        // not wipe it.
        QVERIFY(list.rows.at(3).bill->isGroupLast);
        // Ids add up in the order they were completed: the pack's records first, then the two
        // rows.
        QCOMPARE(list.completedIds(), (QList<qint64>{2, 3, 1, 4}));
        QVERIFY(!list.isOutline(list.rows.at(1).bill.get()));
        QVERIFY(!list.isOutline(list.rows.at(3).bill.get()));
        list.completeBills({list.rows.at(1).bill});
        // Bill 1 is whole by now, so the extra request makes no call. The two calls are the pack's
        // and the one for 1 and 4.
        QCOMPARE(source->completions.size(), 2);

        // Opening April reads it in outline; May's whole bills are kept.
        list.toggleGroupCollapse(*groupsOf(list).at(1));
        QCOMPARE(shape(list), QStringLiteral("G B1 P2 B4* G B5 B6 B7* G"));
        QCOMPARE(list.rows.at(1).bill->remark, QStringLiteral("r1"));
        // Row 5 is the first bill of April, after May's header, its three rows and April's own
        // header. It has just been read and is still an outline.
        QVERIFY(!list.rows.at(5).bill->remark);
        QCOMPARE(flows(groupsOf(list).at(1)->stat), flows(groupsOf(whole).at(1)->stat));
    }

    void staleHeaderReadsNothing()
    {
        auto first = std::make_shared<CountingMonthSource>(threeMonths());
        RangeBillListMonth list(account());
        list.setCollapseParam();
        list.refreshByMonth(first);
        // Keeps April's header alive across the next refresh, as a view still holding an old row
        // would.
        const auto staleApril = groupsOf(list).at(1);

        list.refreshByMonth(std::make_shared<CountingMonthSource>(threeMonths()));
        first.reset();
        // Its list moved on: no read through a source the list let go.
        QCOMPARE(flows(staleApril->totals()), flows(StatSet()));
    }

    void changesReadTheMonthsAgain_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("append") << 0;
        QTest::newRow("insert") << 1;
        QTest::newRow("remove") << 2;
        QTest::newRow("update") << 3;
    }

    void changesReadTheMonthsAgain()
    {
        QFETCH(int, change);
        auto source = std::make_shared<CountingMonthSource>(threeMonths());
        RangeBillListMonth list(account());
        list.refreshByMonth(source);
        // The bill is one the source already has, and the source itself is not changed. A list
        // that edited its own copy would end at 9 after adding or 7 after removing, not at 8.
        const Bill bill = source->bills().first();
        switch (change) {
        case 0: list.append({bill}); break;
        case 1: list.insert(0, bill); break;
        case 2: QVERIFY(list.remove(bill)); break;
        default: QVERIFY(list.update(bill)); break;
        }
        // One read of the heads came from refreshByMonth and one from the change, which shows that
        // the change led to a new read.
        QCOMPARE(source->headReads, 2);
        // The source is the truth: nothing was added twice.
        QCOMPARE(list.bills.size(), 8);
    }

    void plainRefreshLeavesMonthReading()
    {
        RangeBillListMonth list(account());
        list.refreshByMonth(std::make_shared<CountingMonthSource>(threeMonths()));
        // Filling the list from given bills ends the tie to the source, so readsByMonth turns
        // false and none of the old months remain.
        list.refresh(QList<Bill>{on(1, Bill::kSpend, 1, localTime(2026, 5, 1))});
        QVERIFY(!list.readsByMonth());
        QCOMPARE(shape(list), QStringLiteral("G B1*"));
    }

    void emptyAccountHasNoRows()
    {
        RangeBillListMonth list(account());
        list.setCollapseParam();
        // A source without bills gives no heads, so there is no group to open, not even the first
        // one that collapsing would leave open.
        list.refreshByMonth(std::make_shared<CountingMonthSource>(QList<Bill>{}));
        QVERIFY(list.rows.isEmpty());
        QVERIFY(list.bills.isEmpty());
    }
};

ZV_TEST_MAIN(TestMonthReadBillList)
#include "tst_month_read_bill_list.moc"
