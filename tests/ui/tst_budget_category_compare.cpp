/*
 * Compares spending with the limit of each budget, once as a bar chart and once as a table, both
 * drawn from the same budget list. The pure builders are called directly with a list, while the
 * widgets get theirs through HomeState, as they do in the app. Widgets are therefore created first
 * and react when a set is published, and most cases look at them right afterwards. The list keeps
 * the total at its head, the table moves it to the end, so chart and table indexes differ.
 * PageNavigator hosts the page of each case and is dropped when the case ends.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "model/budget/budget_set_v2.h"
#include "model/home/home_state.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/home/budget/budget_category_compare_chart.h"
#include "ui/home/budget/budget_category_list_table_widget.h"
#include "ui/home/budget/budget_table_cell.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"
#include "ui/statistics/sheets/bill_list_by_category_sheet.h"
#include "ui/statistics/sheets/stat_sheets.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// The budgets' period "2024,5", the month shown at home and the bills of the row test all have to
// agree with this month, or the figures would not belong together.
const DateFilter kCompareMonth = DateFilter::create(2024, 5);

// The parent decides the level: with a parent id above 0 it is a sub-category on level 2,
// otherwise a top-level one with parent -1.
Category compareCategory(qint64 id, const QString& name, qint64 parent = -1)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

// The budget over everything, without a category. Book 5 and user "u" are the ones the stored
// bills use later.
UserBudget compareTotal(double money, double used, int count = 0)
{
    UserBudget b(5, UserBudget::kFlagTotal, money, UserBudget::kTypeMonth, "2024,5", "u");
    b.used = used;
    b.count = count;
    return b;
}

// Takes the spent amount and the bill count as given, so the cases need no bills to get their
// figures.
UserBudget compareBudget(const Category& c, double money, double used, int count)
{
    UserBudget b =
        UserBudget::newCategoryBudget("u", 5, UserBudget::kTypeMonth, "2024,5", money, c, used, count);
    b.cateid = c.id;
    return b;
}

/// Total 1000 used 380; Food 600 (with Lunch 200) used 380, Rent 400 used 0.
QList<UserBudget> compareList()
{
    // The set puts the list in order: Total at 0, Food at 1, Lunch right behind its parent at 2,
    // Rent at 3. The cases rely on these positions.
    BudgetSetV2 set;
    set.refresh({compareTotal(1000, 380, 9), compareBudget(compareCategory(1, "Food"), 600, 380, 7),
                 compareBudget(compareCategory(2, "Lunch", 1), 200, 200, 4),
                 compareBudget(compareCategory(3, "Rent"), 400, 0, 0)},
                kCompareMonth);
    return set.list();
}

// Every call hands over a new set object, so the widgets see a replacement and have to decide
// themselves what they can keep.
void publishCompareSet(const QList<UserBudget>& list)
{
    auto set = std::make_shared<BudgetSetV2>();
    set->refresh(list, kCompareMonth);
    HomeState::instance().setHomeBudgetData(set);
}

} // namespace

class TestBudgetCategoryCompare : public QObject
{
    Q_OBJECT

private:
    // Holds the page with the widgets under test, so their raw pointers are valid only until it is
    // reset.
    std::unique_ptr<PageNavigator> nav;

private Q_SLOTS:
    // Each case starts with no listeners, an empty settings folder, no registered pages and the
    // same month, so that none depends on the order they run in.
    void init()
    {
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("budgetcompare")));
        NamedPages::reset();
        // The expected texts are spelled out, so the separators must not come from the machine's
        // locale.
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        HomeState::instance().setHomeMonth(kCompareMonth);
    }
    void cleanup() { nav.reset(); }

    // The last line is the limit less the use: 100 - 80 leaves 20. Exactly 0 still reads "Left",
    // only a negative rest turns into "Over" with its sign dropped, as 130.50 against 100 gives
    // 30.50. Refunds add to the rest: 100 - (-20) is 120.
    void tooltip_data()
    {
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("text");
        QTest::newRow("available") << 80.0 << 100.0
                                   << QStringLiteral("Spent 80.00\nBudget 100.00\nLeft 20.00");
        QTest::newRow("exactly used")
            << 100.0 << 100.0 << QStringLiteral("Spent 100.00\nBudget 100.00\nLeft 0.00");
        QTest::newRow("excess") << 130.5 << 100.0
                                << QStringLiteral("Spent 130.50\nBudget 100.00\nOver 30.50");
        QTest::newRow("refunds above spending")
            << -20.0 << 100.0 << QStringLiteral("Spent -20.00\nBudget 100.00\nLeft 120.00");
    }
    void tooltip()
    {
        QFETCH(double, used);
        QFETCH(double, limit);
        QFETCH(QString, text);
        QCOMPARE(BudgetCategoryCompareChartBuilder::tooltipText(used, limit), text);
    }

    // Each budget becomes a group of two rods, the use first and the limit second, in the order of
    // the list.
    void chartGroupsFollowTheList()
    {
        const QList<UserBudget> list = compareList();
        const BarChartData data = BudgetCategoryCompareChartBuilder::buildChartData(list);
        QCOMPARE(data.groups.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // The x values count from 1, whereas titles, tooltips and touches go by the group's
            // index from 0.
            QCOMPARE(data.groups[i].x, i + 1);
            QCOMPARE(data.groups[i].rods.size(), 2);
            QCOMPARE(data.groups[i].rods[0].value, list[i].used);
            QCOMPARE(data.groups[i].rods[1].value, list[i].money);
        }
        // The total at index 0 has no name under its bars.
        QCOMPARE(data.bottomTitle(0), QString());
        QCOMPARE(data.bottomTitle(1), QStringLiteral("Food"));
        QCOMPARE(data.bottomTitle(2), QStringLiteral("Lunch"));
        // The largest figure is the total limit of 1000 and nothing is below 0, so the scale runs
        // from 0 to 1000 in five steps of 200. The labels on the left use the same step as the
        // grid.
        QCOMPARE(data.maxY, 1000.0);
        QCOMPARE(data.minY, 0.0);
        QCOMPARE(data.gridInterval, std::optional<double>(200));
        QCOMPARE(data.left.interval, std::optional<double>(200));
        QCOMPARE(data.left.reserved, 45.0);
        QCOMPARE(data.touch.background, QColor::fromRgba(0xFF21263F));
        // Index 1 is Food: 600 - 380 leaves 220.
        QCOMPARE(data.touch.tooltip(1), QStringLiteral("Spent 380.00\nBudget 600.00\nLeft 220.00"));
        // Colours: spending beside income, a rod at 0 in faint grey.
        QCOMPARE(data.groups[1].rods[0].color, getBillColor(0));
        QCOMPARE(data.groups[1].rods[1].color, getBillColor(1));
        // Rent has no spending yet, so its first rod takes the theme's hint colour at 30 percent
        // instead of the spending colour.
        QColor grey = ThemeHelper::currentTheme().hintColor;
        grey.setAlphaF(0.3);
        QCOMPARE(data.groups[3].rods[0].color, grey);
    }

    // The second argument is the index of the touched group. Both of its rods turn dark, and the
    // neighbour shows that the others do not.
    void touchedGroupTakesTheDarkColours()
    {
        const BarChartData data = BudgetCategoryCompareChartBuilder::buildChartData(compareList(), 1);
        QCOMPARE(data.groups[1].rods[0].color, getBillColor(0, true));
        QCOMPARE(data.groups[1].rods[1].color, getBillColor(1, true));
        QCOMPARE(data.groups[2].rods[0].color, getBillColor(0));
    }

    // Goes the same way as the case before, but through the widget: a position is turned into a
    // group index, and touching that index rebuilds the colours.
    void touchingAGroupOnTheChartDarkensIt()
    {
        auto* page = new QWidget;
        auto* chart = new BudgetCategoryCompareChart(page);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(800, 600);
        // The chart widget creates its bars only when a set with budgets arrives, so chart() is
        // asked for after this.
        publishCompareSet(compareList());
        BarChartWidget* bars = chart->chart();
        QVERIFY(bars);
        // -1 stands for no touched group, both here and as the argument that ends a touch.
        QCOMPARE(bars->touchedGroup(), -1);
        // The position of a column depends on the width, so the size is fixed before a point is
        // computed from it.
        bars->resize(600, 200);
        // A point in the second group's column touches it.
        const int index = bars->groupAt(QPointF(bars->groupCenterX(1), 100));
        QCOMPARE(index, 1);
        bars->touch(index);
        QCOMPARE(bars->touchedGroup(), 1);
        QCOMPARE(bars->data().groups[1].rods[0].color, getBillColor(0, true));
        QCOMPARE(bars->data().groups[0].rods[0].color, getBillColor(0));
        // Ending the touch has to bring the normal colour back, not merely forget the index.
        bars->touch(-1);
        QCOMPARE(bars->data().groups[1].rods[0].color, getBillColor(0));
        // Outside the plot nothing is touched.
        QCOMPARE(bars->groupAt(QPointF(2, 100)), -1);
    }

    // Refunds can push the use below 0. The scale then has to reach from -100 to 400, a span of
    // 500, and five steps make 100 each.
    void negativeUseWidensTheScale()
    {
        const BarChartData data =
            BudgetCategoryCompareChartBuilder::buildChartData({compareTotal(400, -100)});
        QCOMPARE(data.minY, -100.0);
        QCOMPARE(data.maxY, 400.0);
        QCOMPARE(data.gridInterval, std::optional<double>(100));
    }

    // With only a total there is nothing to break down, yet both widgets still show it: one group
    // without a title and one row.
    void onlyTotalGivesOneUnlabelledGroupAndATotalRow()
    {
        BudgetSetV2 set;
        set.refresh({compareTotal(500, 120, 3)}, kCompareMonth);
        const BarChartData data = BudgetCategoryCompareChartBuilder::buildChartData(set.list());
        QCOMPARE(data.groups.size(), 1);
        QCOMPARE(data.bottomTitle(0), QString());
        const auto rows = BudgetCategoryListTableWidget::buildRows(set.list());
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].isTotal);
        // The columns are name, bill count, limit, use and difference: 500 - 120 leaves 380.
        QCOMPARE(rows[0].texts, (QStringList{S::budget_total(), "3", "500.00", "120.00", "380.00"}));

        auto* page = new QWidget;
        auto* table = new BudgetCategoryListTableWidget(page);
        auto* chart = new BudgetCategoryCompareChart(page);
        nav = std::make_unique<PageNavigator>(page);
        publishCompareSet(set.list());
        // The header counts as a row, so one budget makes two.
        QCOMPARE(table->rowCount(), 2);
        // The total has no category whose bills could be listed, so its row takes no taps.
        QVERIFY(!table->cell(1, 0)->hasTapAction());
        QVERIFY(chart->chart());
        QCOMPARE(chart->chart()->data().groups.size(), 1);
    }

    // The table has the rows Food, Lunch, Rent and then the total, although the total heads the
    // list they are built from.
    void tableRows()
    {
        QCOMPARE(BudgetCategoryListTableWidget::headerTexts(),
                 (QStringList{S::category(), S::budget_table_bill_count(), S::budget_manage_title_short(),
                              S::spend_real(), S::asset_money_diff_bill_value()}));
        const auto rows = BudgetCategoryListTableWidget::buildRows(compareList());
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].texts, (QStringList{"Food", "7", "600.00", "380.00", "220.00"}));
        QVERIFY(!rows[0].differenceUsedUp);
        QCOMPARE(rows[1].texts, (QStringList{"Lunch", "4", "200.00", "200.00", "0.00"}));
        // Lunch has used exactly its 200: a difference of 0 already counts as used up, not only a
        // negative one. Food with 220 left does not.
        QVERIFY(rows[1].differenceUsedUp);
        QCOMPARE(rows[2].texts[0], QStringLiteral("Rent"));
        QVERIFY(rows[3].isTotal);
        // The total row carries no budget, and so has nothing to open on a tap.
        QVERIFY(!rows[3].budget);
        // The thousand is written through formatMoney(), so this case does not fix how large
        // amounts are grouped. The total shows its own use of 380; Lunch is part of Food and must
        // not be added again.
        QCOMPARE(rows[3].texts, (QStringList{S::budget_total(), "9", formatMoney(1000), "380.00", "620.00"}));
    }

    // The second column says whether the bill counts are expected to be visible at that page
    // width.
    void aNarrowTableKeepsItsAmountsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("counts");
        QTest::newRow("desktop column") << 700 << true;
        QTest::newRow("phone or narrow column") << 340 << false;
    }
    // Amounts cut short would be misread, so a narrow table gives up its count column first and
    // must still fit into the page.
    void aNarrowTableKeepsItsAmountsWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, counts);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* table = new BudgetCategoryListTableWidget(page);
        column->addWidget(table);
        column->addStretch(1);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(width, 800);
        nav->show();
        publishCompareSet(compareList());
        // The layout settles only after the page is shown, so the measuring below waits until the
        // table has taken up its width.
        QTRY_VERIFY(table->width() > width / 2);
        // The bill counts step aside before an amount is squeezed.
        QTRY_VERIFY2(!table->cell(0, 1)->isHidden() == counts,
                     qPrintable(QStringLiteral("table %1 px wide in a page of %2").arg(table->width()).arg(page->width())));
        QVERIFY(table->width() <= page->width());
        // Skips the header and looks at columns 2 to 4, the three amounts. Each cell must be at
        // least as wide as its text plus both margins.
        for (int r = 1; r < table->rowCount(); ++r) {
            for (int c = 2; c < 5; ++c) {
                const BudgetTableCell* cell = table->cell(r, c);
                const QMargins m = cell->contentsMargins();
                QVERIFY2(cell->width() >= cell->fontMetrics().horizontalAdvance(cell->text()) + m.left() + m.right(),
                         qPrintable(cell->text()));
            }
        }
    }

    // A set without budgets leaves no header and no empty axes behind: both widgets shrink to a
    // height of 0, so they take no room on the page. The chart must cope with no set at all in the
    // same way.
    void emptySetShowsNeither()
    {
        auto* page = new QWidget;
        auto* table = new BudgetCategoryListTableWidget(page);
        auto* chart = new BudgetCategoryCompareChart(page);
        nav = std::make_unique<PageNavigator>(page);
        publishCompareSet({});
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->maximumHeight(), 0);
        QVERIFY(!chart->chart());
        QCOMPARE(chart->maximumHeight(), 0);
        HomeState::instance().setHomeBudgetData(nullptr);
        QVERIFY(!chart->chart());
    }

    // When the rows stay the same, the table updates its cells instead of building new ones; when
    // a row goes, it is built again. The guarded pointer to one cell tells the two apart.
    void newFiguresStayInTheTableShown()
    {
        auto* page = new QWidget;
        auto* table = new BudgetCategoryListTableWidget(page);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(800, 600);
        nav->show();
        publishCompareSet(compareList());
        QCOMPARE(table->rowCount(), 5);
        // Table row 3 is Rent, since row 0 is the header, and column 4 is the difference. The
        // QPointer turns null as soon as the cell is deleted.
        const QPointer<BudgetTableCell> rentDifference = table->cell(3, 4);
        QVERIFY(rentDifference);
        // Rent has its whole 400 left, so the difference has the normal text colour.
        QCOMPARE(rentDifference->palette().color(QPalette::WindowText), ThemeHelper::currentTheme().bodyLarge.color);

        // Rent over its limit: the same cells, the new figures and colour.
        QList<UserBudget> more = compareList();
        // In the list Rent is also at 3, here because the total comes first. With 450 spent of 400
        // the difference becomes -50 and has to change colour.
        more[3].used = 450;
        more[3].count = 2;
        publishCompareSet(more);
        const auto rows = BudgetCategoryListTableWidget::buildRows(more);
        QCOMPARE(table->cell(3, 4), rentDifference.data());
        // The built rows have no header, so table row 3 matches rows.at(2).
        for (int c = 0; c < 5; ++c)
            QCOMPARE(table->cell(3, c)->text(), rows.at(2).texts.at(c));
        QCOMPARE(rentDifference->palette().color(QPalette::WindowText), getBillColor(0));
        QVERIFY(table->cell(3, 0)->hasTapAction());

        // A budget less: the table is built with its new rows.
        more.removeAt(3);
        publishCompareSet(more);
        QCOMPARE(table->rowCount(), 4);
        // The old cell must be gone at once and not linger beside the new ones.
        QVERIFY(rentDifference.isNull());
    }

    // New figures for the same budgets keep the chart and move its bars, so a touch survives the
    // update. The data holds the target at once while shownValue() gives the height drawn at the
    // moment.
    void newFiguresMoveThereIn150Ms()
    {
        auto* page = new QWidget;
        auto* chart = new BudgetCategoryCompareChart(page);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(800, 600);
        nav->show();
        publishCompareSet(compareList());
        QPointer<BarChartWidget> bars = chart->chart();
        QVERIFY(bars);
        // The first drawing moves as well; the bars must have come to rest at 380 before the next
        // change can be judged.
        QTRY_COMPARE(bars->shownValue(1, 0), 380.0);
        bars->touch(1);
        QList<UserBudget> more = compareList();
        more[1].used = 580;
        publishCompareSet(more);
        // The same chart moves to the new use rather than being replaced.
        QCOMPARE(chart->chart(), bars.data());
        QCOMPARE(bars->data().groups[1].rods[0].value, 580.0);
        // Right after publishing the rod is still on its way up from 380. A jump straight to 580
        // would fail here.
        QVERIFY(bars->shownValue(1, 0) < 580);
        QCOMPARE(bars->touchedGroup(), 1);
        QCOMPARE(bars->data().groups[1].rods[0].color, getBillColor(0, true));
        QTRY_COMPARE_WITH_TIMEOUT(bars->shownValue(1, 0), 580.0, 1000);
    }

    // The table row is given with the header counted. Bill 12 stands before 11 because the later
    // day comes first. Food includes the bill of its sub-category Lunch, but Lunch does not
    // include that of its parent.
    void categoryRowListsItsBillsOfTheMonth_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<qint64>>("bills");
        QTest::newRow("top-level adds its sub-categories") << 1 << "Food" << QList<qint64>{12, 11};
        QTest::newRow("sub-category alone") << 2 << "Lunch" << QList<qint64>{12};
    }
    // Follows a tap from the table through the named pages to the sheet and its query. The bills
    // in June and under Rent must be left out, which shows that both the month and the category
    // reach the sheet.
    void categoryRowListsItsBillsOfTheMonth()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QList<qint64>, bills);
        TempDatabase db(QStringLiteral("budgetcomparebills"));
        CoreHooks::userId = [] { return QStringLiteral("u"); };
        // init() has cleared the registered pages; without this the tap could not find the sheet.
        StatSheets::registerPages();
        QList<UserBudget> list = compareList();
        for (UserBudget& b : list) {
            if (b.category) {
                // The categories have to be stored in the bills' book, since the sub-categories of
                // Food are looked up there. The total has no category and is skipped.
                b.category->bookId = 5;
                QVERIFY(CategoryDao().insertOrReplace(*b.category).ok());
            }
        }
        // User and book are the same for all four bills, so only the category and the time decide
        // which are listed.
        const auto spend = [](qint64 id, qint64 category, qint64 time) {
            Bill b = makeBill(id, Bill::kSpend, 10, time);
            b.userid = QStringLiteral("u");
            b.bookId = 5;
            b.cateid = category;
            return b;
        };
        // Food and Lunch in May, Food in June, Rent in May.
        QVERIFY(BillDao()
                    .saveAll({spend(11, 1, localTime(2024, 5, 3)), spend(12, 2, localTime(2024, 5, 4)),
                              spend(13, 1, localTime(2024, 6, 2)), spend(14, 3, localTime(2024, 5, 5))})
                    .ok());
        auto* page = new QWidget;
        auto* table = new BudgetCategoryListTableWidget(page);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(1280, 800);
        nav->show();
        publishCompareSet(list);
        QCOMPARE(table->rowCount(), 5);
        // Any cell of the row.
        QVERIFY(table->cell(row, 3)->hasTapAction());
        // Taps the amount spent rather than the name, as the whole row has to react.
        table->cell(row, 3)->tap();
        BillListByCategorySheet* sheet = nullptr;
        // The sheet is searched for from the window down, because it is opened above the page and
        // not inside the table.
        QTRY_VERIFY((sheet = nav->window()->findChild<BillListByCategorySheet*>()));
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(!nav->window()->findChild<UnavailablePage*>());
        QCOMPARE(sheet->category().name, std::optional<QString>(title));
        QCOMPARE(idsOf(sheet->items()), bills);
        // The total row opens nothing.
        QVERIFY(!table->cell(table->rowCount() - 1, 0)->hasTapAction());
        // The database is local to this case and goes before cleanup() runs, so the page and the
        // sheet that read from it are closed here first.
        nav.reset();
        CoreHooks::userId = [] { return QString(); };
    }

    // The budget is marked as one for a category but has none attached. The tap handler has to
    // notice this itself, as it is called directly and not through a cell.
    void budgetWithoutCategoryOpensNothing()
    {
        auto* page = new QWidget;
        nav = std::make_unique<PageNavigator>(page);
        nav->show();
        UserBudget orphan = compareTotal(100, 0);
        orphan.flag = UserBudget::kFlagCategory;
        BudgetCategoryListTableWidget::onTabRow(page, orphan);
        // Lets the event loop run, so that a page opened with a delay would be noticed too.
        QTest::qWait(20);
        QVERIFY(NamedPages::opened().isEmpty());
        QVERIFY(!nav->window()->findChild<UnavailablePage*>());
    }
};

ZV_TEST_MAIN(TestBudgetCategoryCompare)
#include "tst_budget_category_compare.moc"
