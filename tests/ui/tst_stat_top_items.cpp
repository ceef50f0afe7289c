/*
 * Checks the grid of totals above the statistics: which cells a result produces, in what order and
 * with what text, and what a tap on a cell opens. Cell lists, tip texts and grid shapes come from
 * static functions and are compared without a window. Tests of tapping and collapsing put a real
 * grid in a page host and look for the dialog, sheet or page that follows. Each test runs with a
 * fixed clock, a fresh temporary database and a reset list of opened pages.
 */
#include "core/core_hooks.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/bill/list/bill_list_by_type_sheet.h"
#include "ui/kit/base_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/namedpages/named_pages.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/statistics/stat_top_items_cell_widget.h"
#include "ui/statistics/stat_top_items_widget.h"

#include <QLabel>

using namespace zv;
using namespace zv::test;

namespace {

using Tap = StatTopItemsWidget::Tap;

QStringList labelsOf(const QList<StatTopItemsWidget::Cell>& cells)
{
    QStringList out;
    for (const auto& c : cells)
        out << c.label;
    return out;
}

/// A result with a month series of `months` rows and its average row.
TimeRangeStatistics withAverage(int months)
{
    // The average row goes last, marked by isAverage and with -1 as its month. Its amount of 10 is
    // set by hand and not worked out from the month rows, which carry no amounts here.
    TimeRangeStatistics t;
    QList<std::shared_ptr<TimeGroupStat>> rows;
    for (int m = 1; m <= months; ++m)
        rows << std::make_shared<MonthStat>(QString::number(m), m);
    auto average = std::make_shared<MonthStat>(S::stat_month_average_spend(), -1);
    average->isAverage = true;
    average->periodCount = months;
    average->stat.pureSpend = 10;
    rows << average;
    t.timeGroupStats = rows;
    return t;
}

// Searches below every top-level window, since a sheet need not be a child of the grid. It returns
// the first match by type, or null when there is none.
template <typename T> T* topSheet()
{
    const auto sheets = QApplication::topLevelWidgets();
    for (QWidget* top : sheets) {
        if (auto* found = top->findChild<T*>())
            return found;
    }
    return nullptr;
}

} // namespace

// The clock and the database are rebuilt for every test, so nothing stored by one test reaches the
// next.
class TestStatTopItems : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;

private Q_SLOTS:
    // Expected amounts such as "10.00" are written out as literals, so the separators are fixed
    // here. Labels are compared through the same S calls the widget's texts use, which keeps them
    // independent of the language.
    void initTestCase() { ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(",")); }
    void init()
    {
        // The clock is set before the database is created, and cleanup takes them down in the
        // reverse order.
        clock = std::make_unique<FakeClock>(localDateTime(2024, 3, 15, 10).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("stattop"));
        CoreHooks::userId = [] { return QStringLiteral("u-me"); };
        NamedPages::reset();
    }
    void cleanup()
    {
        CoreHooks::reset();
        db.reset();
        clock.reset();
    }

    // An empty result still gives three cells. Expense and income have nothing to explain and do
    // not react to a tap, while the balance does.
    void emptyPeriodShowsThreeZeros()
    {
        const auto cells = StatTopItemsWidget::buildCells(TimeRangeStatistics());
        QCOMPARE(labelsOf(cells), (QStringList{S::spend(), S::income(), S::balance()}));
        for (const auto& c : cells)
            QCOMPARE(c.value, QStringLiteral("0.00"));
        QCOMPARE(cells.at(0).tap, Tap::None);
        QCOMPARE(cells.at(1).tap, Tap::None);
        QCOMPARE(cells.at(2).tap, Tap::BalanceTips);

        StatPageState state;
        StatTopItemsWidget grid(state, TimeRangeStatistics());
        QCOMPARE(grid.cellWidgets().size(), 3);
        QVERIFY(grid.toggle()->isHidden());
        QVERIFY(grid.shareSlot());
    }

    // Most amounts differ, so a value that lands in the wrong cell can be noticed. The average row
    // is needed for the fourth cell, which an empty result does not have.
    void cellsInOrder()
    {
        TimeRangeStatistics t = withAverage(3);
        StatSet& s = t.stat;
        s.pureSpend = 100;
        s.transfer = 5;
        s.creditHuanKuan = 6;
        s.totalBaoXiao = 7;
        s.baoxiaoIncome = 8;
        s.baoxiaoSpend = 9;
        s.transferFee = 1;
        s.coupon = 2;
        s.refund = 3;
        s.refundIncome = 4;
        s.refundSpend = 0.5;
        s.totalFlagNotCount = 11;
        s.totalFlagNotBudget = 12;
        s.totalFlagBoth = 13;
        s.imageCount = 3;
        const auto cells = StatTopItemsWidget::buildCells(t);
        QCOMPARE(labelsOf(cells),
                 (QStringList{S::spend(), S::income(), S::balance(), S::stat_month_average_spend(), S::tranfser(),
                              S::credit_huankuan(), S::baoxiao(), S::baoxiao_income(), S::baoxiao_spend(), S::fee(),
                              S::coupon_short(), S::refund_title(), S::refund_income_title(),
                              S::refund_spend_title(), S::bill_flag_not_count_short(),
                              S::bill_flag_not_budget_short(), S::image()}));
        QCOMPARE(cells.at(3).value, QStringLiteral("10.00"));
        // Bills with both flags count in each of the two flag cells: 11 + 13 = 24 for not counted
        // and 12 + 13 = 25 for not budgeted. The image cell is a plain count without decimals.
        QCOMPARE(cells.at(14).value, QStringLiteral("24.00"));
        QCOMPARE(cells.at(15).value, QStringLiteral("25.00"));
        QCOMPARE(cells.last().value, QStringLiteral("3"));
        QCOMPARE(cells.last().tap, Tap::None);
        QCOMPARE(cells.at(0).tap, Tap::ExpenseTips);
        QCOMPARE(cells.at(1).tap, Tap::IncomeTips);
    }

    // The expense tip starts with the sum of its parts, 30 + 2 = 32, and the income tip likewise
    // with 100 + 4 = 104. The balance tip ends with the written-out sum.
    void tips()
    {
        StatSet s;
        s.pureSpend = 30;
        s.transferFee = 2;
        QCOMPARE(StatTopItemsWidget::expenseTips(s),
                 S::total_spend() + S::common_colon() + "32.00\n" + S::total_pure_spend() + S::common_colon() +
                     "30.00\n" + S::fee() + S::common_colon() + "2.00");
        StatSet b;
        b.pureIncome = 100;
        b.pureSpend = 30;
        QCOMPARE(StatTopItemsWidget::balanceTips(b).split('\n').last(),
                 S::balance() + S::common_colon() + "100.00 - 30.00 = 70.00");
        b.refundIncome = 4;
        QCOMPARE(StatTopItemsWidget::incomeTips(b).split('\n'),
                 (QStringList{S::total_income() + S::common_colon() + "104.00",
                              S::total_pure_income() + S::common_colon() + "100.00",
                              S::refund_income_title() + S::common_colon() + "4.00"}));

        TimeRangeStatistics t = withAverage(3);
        t.stat.pureSpend = 30;
        QCOMPARE(StatTopItemsWidget::averageTips(t)->split('\n'),
                 (QStringList{S::month_count() + S::common_colon() + "3",
                              S::total_spend() + S::common_colon() + "30.00",
                              S::stat_month_average_spend() + S::common_colon() + "10.00"}));
        // Without an average row there is no tip, so callers must test the result before reading
        // it.
        QVERIFY(!StatTopItemsWidget::averageTips(TimeRangeStatistics()));
    }

    // Index 2 is the balance cell, which opens its tips even when there is no other detail to
    // explain.
    void tipsDialogHasOnlyClose()
    {
        StatPageState state;
        TimeRangeStatistics t;
        t.stat.pureIncome = 100;
        auto* grid = new StatTopItemsWidget(state, t);
        PageHost host(grid);
        grid->cellWidgets().at(2)->show();
        QTest::mouseClick(grid->cellWidgets().at(2), Qt::LeftButton);
        // Retries for a while instead of checking once, so the overlay may appear after the click
        // has been handled.
        QTRY_VERIFY(host.widget.findChild<ModalOverlay*>());
        const QStringList texts = [&] {
            QStringList out;
            for (QLabel* l : host.widget.findChildren<QLabel*>())
                out << l->text();
            return out;
        }();
        QVERIFY(texts.contains(S::common_tips()));
        // Joining the labels makes this a search inside every text, while the check before it
        // needs a label that matches exactly.
        QVERIFY(!texts.join('|').contains(S::common_cancel()));
    }

    // The cell count matters on a portrait tablet: four cells stay in two columns, and a fifth
    // switches to four columns with a lower aspect of 1.5. The same five cells on a landscape
    // tablet get 2.5.
    void shape_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("aspect");

        QTest::newRow("desktop, 7") << QSize(1280, 800) << 7 << 4 << 3.0;
        QTest::newRow("portrait tablet, 4") << QSize(820, 1180) << 4 << 2 << 3.0;
        QTest::newRow("portrait tablet, 5") << QSize(820, 1180) << 5 << 4 << 1.5;
        QTest::newRow("landscape tablet, 5") << QSize(1000, 700) << 5 << 4 << 2.5;
        QTest::newRow("phone, 9") << QSize(400, 860) << 9 << 2 << 3.0;
    }

    void shape()
    {
        QFETCH(QSize, window);
        QFETCH(int, cells);
        QFETCH(int, columns);
        QFETCH(double, aspect);
        const auto s = StatTopItemsWidget::shapeFor(window, cells);
        QCOMPARE(s.columns, columns);
        QCOMPARE(s.aspect, aspect);
    }

    // Seven cells: the toggle shows, collapsing keeps the first four, and
    // the tablet rule still counts all seven.
    void toggleCollapses()
    {
        StatPageState state;
        // Three basic cells, the average and the three amounts set below make seven.
        TimeRangeStatistics t = withAverage(2);
        t.stat.transfer = 1;
        t.stat.creditHuanKuan = 1;
        t.stat.coupon = 1;
        auto* grid = new StatTopItemsWidget(state, t);
        PageHost host(grid, {1280, 800});
        QCOMPARE(grid->cells().size(), 7);
        QCOMPARE(grid->shape().columns, 4);
        QVERIFY(grid->toggle()->isVisible());
        grid->toggle()->tap();
        QVERIFY(grid->collapsed());
        QCOMPARE(grid->cellWidgets().size(), 4);
        QCOMPARE(grid->cellWidgets().at(3)->title(), S::stat_month_average_spend());
        // New data must not open the grid again; the collapsed state outlives a refresh.
        grid->refresh(t);
        QVERIFY(grid->collapsed());
        QCOMPARE(grid->cellWidgets().size(), 4);
    }

    // The filter is changed after the grid was built, so a sheet showing month 7 proves that the
    // state is read at the tap and not copied at construction.
    void sheetsTakeTheSelectionAtTheTap()
    {
        StatPageState state;
        TimeRangeStatistics t;
        t.stat.creditHuanKuan = 50;
        t.stat.totalFlagNotCount = 1;
        t.stat.totalFlagNotBudget = 2;
        t.stat.totalFlagBoth = 4;
        t.stat.totalBaoXiao = 3;
        auto* grid = new StatTopItemsWidget(state, t);
        PageHost host(grid, {1280, 800});
        state.setDateFilter(DateFilter::create(2023, 7));

        grid->tapCell(Tap::Repayment);
        auto* repay = topSheet<BillListByTypeSheet>();
        QVERIFY(repay);
        QCOMPARE(repay->billType(), 3);
        QCOMPARE(repay->dateFilter().month, 7);
        QVERIFY(repay->findChildren<QLabel*>().size() > 0);
        bool titled = false;
        for (QLabel* l : repay->findChildren<QLabel*>())
            titled = titled || l->text() == S::credit_huankuan();
        QVERIFY(titled);

        // The repayment sheet is not closed by the test first; the search by type finds the new
        // one regardless.
        grid->tapCell(Tap::FlagNotBudget);
        auto* flags = topSheet<BillListByBillFlag>();
        QVERIFY(flags);
        QCOMPARE(flags->flagFilter(), BillListByBillFlag::kNotBudget);

        grid->tapCell(Tap::BaoxiaoPage);
        // Exactly one entry, although two sheets were opened before it: sheets are not recorded as
        // named pages.
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, QString(PageNames::kBxManage));
        QCOMPARE(NamedPages::opened().first().args.value("type").toInt(), 0);
    }
};

ZV_TEST_MAIN(TestStatTopItems)
#include "tst_stat_top_items.moc"
