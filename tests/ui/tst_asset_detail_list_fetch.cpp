/*
 * Scrolls an account's list view and checks that rows read in parts add up to the same list as one
 * read without kept totals. Bills from accountBills go into a MemoryMonthSource, a
 * RangeBillListMonth reads its months, and the view starts with that list's first rows and gets
 * later ones through a fetcher. View and list hold their rows separately, so after a new reading
 * setContent has to hand the fresh rows over before the view can find its old place again.
 */
#include "core/date_utils.h"
#include "model/billlist/bill_list_totals.h"
#include "model/billlist/range_bill_list_month.h"
#include "ui/asset/detail/asset_detail_list_view.h"
#include "ui/bill/bill_list_model.h"
#include "support/bill_builder.h"
#include "support/test_main.h"

#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

constexpr qint64 kAccount = 7;

/// An account's bills in memory, in the list's order, served by month, in
/// parts and with each month's totals worked out from all its bills (or
/// none, as a source that keeps no totals answers).
class MemoryMonthSource final : public MonthBillSource
{
public:
    // With kept totals the list is expected to have more to fetch; without them it serves as the
    // complete list to compare against.
    MemoryMonthSource(QList<Bill> bills, bool keeps) : m_bills(std::move(bills)), m_keeps(keeps)
    {
        // Months must lie together, newest first, because monthHeads compares a bill with the last
        // head alone. Equal times fall back to the larger id, so the order is the same at every
        // reading.
        std::sort(m_bills.begin(), m_bills.end(), [](const Bill& a, const Bill& b) {
            return a.time != b.time ? a.time > b.time : a.id > b.id;
        });
    }

    QList<qint64> monthHeads() override
    {
        QList<qint64> heads;
        // A head is the time of the month's newest bill, not the month's first day. No bills give
        // no heads.
        for (const Bill& b : std::as_const(m_bills)) {
            if (heads.isEmpty() || !isSameMonth(heads.last(), b.time))
                heads << b.time;
        }
        return heads;
    }
    QList<Bill> billsOfMonth(qint64 head) override
    {
        QList<Bill> out;
        for (const Bill& b : std::as_const(m_bills)) {
            if (isSameMonth(b.time, head))
                out << b;
        }
        return out;
    }
    std::optional<Outline> partOfMonth(qint64 head, const std::optional<Position>& after, int count) override
    {
        Outline part;
        // Without a position the part starts at once. With one, the flag is raised after the
        // append test, so that bill is not repeated: after id 101, a count of 2 gives 102 and 103.
        // An id that is not in the month gives an empty part.
        bool started = !after;
        for (const Bill& b : billsOfMonth(head)) {
            if (started && part.bills.size() < count)
                part.bills << std::make_shared<Bill>(b);
            if (after && b.id == after->id)
                started = true;
        }
        return part;
    }
    std::optional<MonthTotals> keptTotals(qint64 head, qint64 listAsset, const QString& currency) override
    {
        if (!m_keeps)
            return std::nullopt;
        // Counted over the whole month, even while the list holds just a part of it.
        MonthTotals totals;
        for (const Bill& b : billsOfMonth(head)) {
            BillListTotals::add(b, totals.stat, nullptr, nullptr, listAsset, currency);
            totals.typeCounts[b.type] += 1;
            ++totals.bills;
        }
        return totals;
    }

private:
    QList<Bill> m_bills;
    bool m_keeps;
};

QList<Bill> accountBills(int inMay)
{
    QList<Bill> bills;
    for (int i = 0; i < inMay; ++i) {
        // Ids rise as times fall. 699 steps of 600 make 419400, under five days in seconds, so
        // even the longest list stays within May.
        Bill b = makeBill(100 + i, Bill::kSpend, 1 + i % 9, localTime(2026, 5, 28) - i * 600);
        b.assetid = kAccount;
        bills << b;
    }
    for (int i = 0; i < 3; ++i) {
        Bill b = makeBill(10 + i, Bill::kIncome, 5, localTime(2026, 4, 3 + i));
        b.assetid = kAccount;
        bills << b;
    }
    return bills;
}

std::unique_ptr<RangeBillListMonth> listOf(const QList<Bill>& bills, bool keeps)
{
    Asset a;
    a.assetId = kAccount;
    a.type = Asset::kTypeCash;
    a.currency = QStringLiteral("CNY");
    auto list = std::make_unique<RangeBillListMonth>(a);
    list->setCollapseParam();
    list->refreshByMonth(std::make_shared<MemoryMonthSource>(bills, keeps));
    return list;
}

/// The bill ids and group keys of the rows, in order.
QStringList shapeOf(const QList<BillListRow>& rows)
{
    QStringList out;
    for (const BillListRow& row : rows)
        out << (row.group ? row.group->getCollapseKey() : QString::number(row.bill->id));
    return out;
}

/// The view as the account page sets it up: rows past the last come from
/// the list.
void connectFetcher(AssetDetailListView& view, AbsRangeBillList& list)
{
    // Both lambdas hold the list by reference, so it must outlive the view; the tests declare it
    // first.
    view.setFetcher(AssetDetailListView::Fetcher{[&list] { return list.canFetchMore(); },
                                                 [&list] {
                                                     // The count is taken before the rows are read, since
                                                     // fetchMore appends to them. With 60 rows afterwards
                                                     // and 20 added, mid(40) is the new tail.
                                                     const qsizetype added = list.fetchMore();
                                                     return list.rows.mid(list.rows.size() - added);
                                                 }});
}

} // namespace

class TestAssetDetailListFetch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrollingReadsOnToTheWholeList_data()
    {
        QTest::addColumn<int>("inMay");
        QTest::newRow("a few screens") << 150;
        QTest::newRow("many screens") << 700;
    }

    void scrollingReadsOnToTheWholeList()
    {
        QFETCH(int, inMay);
        const QList<Bill> bills = accountBills(inMay);
        const auto whole = listOf(bills, false);
        const auto parted = listOf(bills, true);
        QVERIFY(parted->canFetchMore());

        AssetDetailListView view;
        connectFetcher(view, *parted);
        view.resize(400, 860);
        view.show();
        view.setContent(nullptr, parted->rows);
        view.ensureGroupWidgets();
        // The first screen holds a part: rows well past the screen, not the month.
        const int first = view.billModel().rowCount();
        QVERIFY2(first > 20 && first < inMay, qPrintable(QString::number(first)));
        QVERIFY(parted->canFetchMore());

        // Each scroll to half a screen above the end reads on, before the
        // end comes into view.
        for (int round = 0; round < 200 && parted->canFetchMore(); ++round) {
            // A round that adds nothing fails at once, and the cap of 200 rounds stops a list that
            // never ends.
            const int before = view.billModel().rowCount();
            QScrollBar* bar = view.verticalScrollBar();
            bar->setValue(std::max(0, bar->maximum() - view.viewport()->height() / 2));
            view.ensureGroupWidgets();
            QVERIFY(view.billModel().rowCount() > before);
        }
        QVERIFY(!parted->canFetchMore());
        QCOMPARE(shapeOf(view.billModel().rows()), shapeOf(whole->rows));
        // The view has two positions besides the rows. One of them comes before the first row,
        // which is why the next test subtracts 1 from an index's row.
        QCOMPARE(view.positionCount(), int(whole->rows.size()) + 2);
    }

    void aNewReadingKeepsTheRowInView()
    {
        const QList<Bill> bills = accountBills(400);
        const auto parted = listOf(bills, true);
        AssetDetailListView view;
        connectFetcher(view, *parted);
        view.resize(400, 860);
        view.show();
        view.setContent(nullptr, parted->rows);
        view.ensureGroupWidgets();
        for (int round = 0; round < 5; ++round) {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            view.ensureGroupWidgets();
        }
        const QModelIndex top = view.indexAt(QPoint(1, 1));
        QVERIFY(top.isValid());
        const int row = top.row() - 1;
        QVERIFY2(row > 100, qPrintable(QString::number(row)));
        // Row 0 is the May header and 400 bills follow it, so a row a little past 100 has a bill
        // to read.
        const qint64 shown = view.billModel().rows().at(row).bill->id;

        // The list reads its months again (a bill changed): its rows start
        // over from the first part, and the view reads on to the row it showed.
        parted->refreshByMonth(std::make_shared<MemoryMonthSource>(bills, true));
        // The row shown before must lie beyond the fresh first part, or setContent would have
        // nothing to read on for.
        QVERIFY(parted->rows.size() < row);
        view.setContent(nullptr, parted->rows);
        const QModelIndex after = view.indexAt(QPoint(1, 1));
        QVERIFY(after.isValid());
        QCOMPARE(view.billModel().rows().at(after.row() - 1).bill->id, shown);
    }
};

ZV_TEST_MAIN(TestAssetDetailListFetch)
#include "tst_asset_detail_list_fetch.moc"
