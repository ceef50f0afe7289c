/*
 * These tests check the dashboard cards of the wide home page: the month summary, the daily bar
 * chart and the category pie, along with the statistics behind them. In most card tests a card is
 * first hosted in a window, then bills are published through HomeState, and the card is expected
 * to pick them up. The pie computes its statistics later, so its tests wait for a status before
 * they look at its widgets. Other cases call the chart builders and LocalStatHelper directly, and
 * the last two build the whole dashboard page from registered page builders.
 */
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/book_filter.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/home/dashboard/category_pie_chart_dashboard.h"
#include "ui/home/dashboard/category_stat_item_simple_widget.h"
#include "ui/home/dashboard/daily_bar_chart_dashboard.h"
#include "ui/home/dashboard/range_summary_dashboard.h"
#include "ui/home/frames/main_dash_board_page.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/chart/pie_chart_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/statistics/category_chart_palette.h"
#include "ui/theme/theme_helper.h"
#include "ui/statistics/category_pie_chart_builder.h"
#include "ui/statistics/daily_chart_builder_bar.h"
#include "ui/statistics/local_stat_helper.h"
#include "ui/namedpages/named_pages.h"

#include <QFontInfo>
#include <QLabel>
#include <QPointer>

using namespace zv;
using namespace zv::test;

namespace {

// The bills and the categories saved to the database carry this one user id.
const QString kDashUid = QStringLiteral("7003");

// Makes a category in memory without saving it. The level follows from the parent: "Lunch" with
// parent 1 gets level 2, while "Food" with the default -1 gets level 1.
std::shared_ptr<const Category> dashCategory(qint64 id, const QString& name, int type, qint64 parent = -1)
{
    auto c = std::make_shared<Category>(name, type);
    c->id = id;
    c->level = parent > 0 ? 2 : 1;
    c->parentid = parent;
    return c;
}

Bill dashBill(qint64 id, int type, double money, qint64 time,
              std::shared_ptr<const Category> category = nullptr)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = kDashUid;
    // The category object and its id are set together so that they cannot disagree. Without a
    // category the bill keeps what makeBill() gave it.
    if (category) {
        b.category = category;
        b.cateid = category->id;
    }
    return b;
}

// Builds a new list on each call and hands it to HomeState, the way data reaches the cards.
// Calling it after the card exists also proves that the card reacts to a change and does not just
// read the state once.
void publishHomeData(const DateFilter& month, const QList<Bill>& bills)
{
    auto data = std::make_shared<HomePageDataList>(month);
    data->refresh(bills, month);
    HomeState::instance().setHomeData(data);
}

} // namespace

class TestHomeDashboards : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;
    // Holds the window of the card under test. The raw pointers from hostDashCard() are good until
    // this is reset or replaced.
    std::unique_ptr<PageNavigator> nav;

    // The card is placed by hand and not by a layout, so its width is exactly the one given. The
    // 400 is just a starting height; tests that depend on the real one wait for it.
    template <class Card> Card* hostDashCard(int width = 800)
    {
        auto* page = new QWidget;
        auto* card = new Card(page);
        card->setGeometry(0, 0, width, 400);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(width, 800);
        nav->show();
        return card;
    }

private Q_SLOTS:
    void init()
    {
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("dashboards")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        NamedPages::reset();
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        db = std::make_unique<TempDatabase>(QStringLiteral("dashboards"));
        clock = std::make_unique<FakeClock>(localTime(2024, 5, 20) * 1000);
        // HomeState is shared by the whole process, so the month is set back to May 2024, the
        // month of the fixed clock.
        HomeState::instance().setHomeMonth(DateFilter::create(2024, 5));
        // An empty function removes a replaced computation and brings back the real one.
        CategoryPieChartDashBoard::setComputeForTests({});
    }
    void cleanup()
    {
        // The window goes first, so no card is left alive when the managers are reset and the
        // clock and database are dropped.
        nav.reset();
        CategoryPieChartDashBoard::setComputeForTests({});
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    // The rows sit on both sides of each limit: below 950 the ratio is 2.0, from 950 up to and
    // including 1200 it is 2.5, and from 1201 it is 3.5.
    void summaryAspect_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("ratio");
        QTest::newRow("949") << 949 << 2.0;
        QTest::newRow("950") << 950 << 2.5;
        QTest::newRow("1200") << 1200 << 2.5;
        QTest::newRow("1201") << 1201 << 3.5;
    }
    void summaryAspect()
    {
        QFETCH(int, width);
        QFETCH(double, ratio);
        QCOMPARE(MainRangeSummaryDashBoard::cellAspectRatio(width), ratio);
    }

    void summaryShowsTheMonthAndOpensItsStatistics()
    {
        auto* card = hostDashCard<MainRangeSummaryDashBoard>(1280);
        const DateFilter may = DateFilter::create(2024, 5);
        publishHomeData(may, {dashBill(1, Bill::kSpend, 300, localTime(2024, 5, 3)),
                              dashBill(2, Bill::kIncome, 120.5, localTime(2024, 5, 4))});
        // The order is spending, income, balance: 120.50 - 300 = -179.50.
        QCOMPARE(card->amountTexts(), (QStringList{"300.00", "120.50", "-179.50"}));
        QTRY_VERIFY(card->height() > 0);
        // The window is 1280 wide: tiles 3.5 times as wide as high.
        const QWidget* tile = card->cells().first();
        // Sizes are whole pixels, so the ratio can only be close to 3.5.
        QVERIFY(qAbs(double(tile->width()) / tile->height() - 3.5) < 0.1);
        // The middle tile is clicked. The page it opens must receive the month being shown, not
        // just any date filter.
        QTest::mouseClick(card->cells().at(1), Qt::LeftButton);
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, QString(PageNames::kBillStat));
        QCOMPARE(NamedPages::opened().first().args.value("filter").value<DateFilter>().getValue(),
                 QStringLiteral("2024,5"));
    }

    void narrowSummaryStacksItsTiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("desktop column") << 700 << false;
        QTest::newRow("narrow desktop column") << 380 << true;
    }
    void narrowSummaryStacksItsTiles()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        auto* card = hostDashCard<MainRangeSummaryDashBoard>(width);
        // A long amount gives the tiles something that could be cut off in a narrow column.
        publishHomeData(DateFilter::create(2024, 5), {dashBill(1, Bill::kSpend, 123456.78, localTime(2024, 5, 3))});
        QTRY_VERIFY(card->height() > 0);
        const QList<QWidget*> tiles = card->cells();
        QCOMPARE(tiles.size(), 3);
        // The second tile stands lower than the first exactly when the tiles are stacked; side by
        // side they share the same top.
        QCOMPARE(tiles.at(1)->y() > tiles.at(0)->y(), stacked);
        // Every label and amount is drawn whole.
        for (QWidget* tile : tiles) {
            // An elided label would show a shorter text than the one it was given.
            for (auto* label : tile->findChildren<ElidedLabel*>())
                QCOMPARE(label->shownText(), label->text());
            for (auto* amount : tile->findChildren<AmountLabel*>())
                QVERIFY2(amount->showsWholeText(), qPrintable(amount->text()));
        }
    }

    void dailyBarsFollowTheBookMonth()
    {
        // With "m10" the book's month starts on the 10th, so May 2024 runs from 10 May to 9 June:
        // 22 + 9 = 31 days. Days without bills still get an entry, as the empty bill list shows.
        const auto values =
            DailyChartBuilderBar::dailyValues(DateFilter::create(2024, 5), BookConfig("m10"), {});
        QCOMPARE(values.size(), 31);
        QCOMPARE(values.first().first, QDate(2024, 5, 10));
        QCOMPARE(values.last().first, QDate(2024, 6, 9));
        // Without a book setting the calendar month counts, and February 2024 has 29 days.
        const auto calendar =
            DailyChartBuilderBar::dailyValues(DateFilter::create(2024, 2), std::nullopt, {});
        QCOMPARE(calendar.size(), 29);
    }

    void dailyExtremes_data()
    {
        QTest::addColumn<QList<double>>("spending");
        QTest::addColumn<QString>("text");
        const QString largest = S::stat_max_bill_money() + ": ";
        const QString smallest = S::stat_min_bill_money() + ": ";
        QTest::newRow("three bills") << QList<double>{8, 8, 300} << largest + "300.00 " + smallest + "8.00";
        QTest::newRow("two bills") << QList<double>{15, 120.5} << largest + "120.50 " + smallest + "15.00";
        // With no spending at all the largest amount reads 0.00 and the smallest is left out.
        QTest::newRow("only income") << QList<double>{} << largest + "0.00";
    }
    void dailyExtremes()
    {
        QFETCH(QList<double>, spending);
        QFETCH(QString, text);
        BookManager::instance().init();
        auto* card = hostDashCard<DailyBarChartDashBoard>();
        // The income of 5000 is a decoy: if income counted, it would be the largest amount in each
        // row.
        QList<Bill> bills{dashBill(100, Bill::kIncome, 5000, localTime(2024, 5, 1))};
        // Each spending bill gets a day of its own from 2 May on, so the extremes are the same
        // whether taken by bill or by day.
        for (int i = 0; i < spending.size(); ++i)
            bills.append(dashBill(i + 1, Bill::kSpend, spending[i], localTime(2024, 5, 2 + i)));
        publishHomeData(DateFilter::create(2024, 5), bills);
        QCOMPARE(card->shownExtremes(), text);
        auto* chart = qobject_cast<BarChartWidget*>(card->chart());
        QVERIFY(chart);
        QCOMPARE(chart->data().groups.size(), 31);
        // The bars must add up to the spending alone. For the first row that is 8 + 8 + 300 = 316,
        // with the income bill adding nothing.
        double sum = 0;
        for (const BarGroup& g : chart->data().groups)
            sum += g.rods.first().value;
        double expected = 0;
        for (double s : spending)
            expected += s;
        QCOMPARE(sum, expected);
    }

    void statisticsCountSubCategoriesOnTheirParent()
    {
        const auto food = dashCategory(1, "Food", Category::kTypeSpend);
        const auto lunch = dashCategory(2, "Lunch", Category::kTypeSpend, 1);
        const auto salary = dashCategory(3, "Salary", Category::kTypeIncome);
        // The parent of "Taxi" is known only to the category table.
        Category travel(QStringLiteral("Travel"), Category::kTypeSpend);
        travel.id = 4;
        travel.bookId = -1;
        travel.userid = kDashUid;
        Category taxi(QStringLiteral("Taxi"), Category::kTypeSpend);
        taxi.id = 5;
        taxi.level = 2;
        taxi.parentid = 4;
        taxi.bookId = -1;
        taxi.userid = kDashUid;
        // Taxi is saved as a child of Travel. Its bill below carries just Taxi with parentid 4, so
        // the name "Travel" has to come from the database.
        travel.subList = QList<Category>{taxi};
        QVERIFY(CategoryDao().saveNewList(kDashUid, {travel}, Category::kTypeSpend, false).ok());

        const QList<Bill> bills{
            dashBill(1, Bill::kSpend, 30, localTime(2024, 5, 2), food),
            dashBill(2, Bill::kSpend, 20, localTime(2024, 5, 3), lunch),
            dashBill(3, Bill::kSpend, 15, localTime(2024, 5, 3), std::make_shared<Category>(taxi)),
            dashBill(4, Bill::kIncome, 900, localTime(2024, 5, 4), salary),
            dashBill(5, Bill::kTransfer, 50, localTime(2024, 5, 5))};
        const BookFilter books(BookManager::instance().currentBook());
        // The bills are passed in directly, yet the result can still fail because parents are
        // looked up in the database; hence the check of ok() before value().
        DbResult<TimeRangeStatistics> computed =
            LocalStatHelper::processStat(DateFilter::create(2024, 5), books, bills);
        QVERIFY2(computed.ok(), qPrintable(computed.error()));
        TimeRangeStatistics stats = computed.value();
        stats.prepare();
        // Food holds its own 30 plus Lunch's 20, which makes 50, with Lunch kept in its subList.
        // Travel has 15 from Taxi, although no bill names Travel itself.
        QCOMPARE(stats.spendCateStats->size(), 2);
        QCOMPARE(stats.spendCateStats->at(0).title(), QStringLiteral("Food"));
        QCOMPARE(stats.spendCateStats->at(0).getValue(), 50.0);
        QCOMPARE(stats.spendCateStats->at(0).subList->size(), 1);
        QCOMPARE(stats.spendCateStats->at(1).title(), QStringLiteral("Travel"));
        QCOMPARE(stats.spendCateStats->at(1).getValue(), 15.0);
        QCOMPARE(stats.incomeCateStats->size(), 1);
        // 50 + 15 = 65. The transfer counts in neither total but stays among the five bills.
        QCOMPARE(stats.getTotalSpend(), 65.0);
        QCOMPARE(stats.getTotalIncome(), 900.0);
        QCOMPARE(stats.bills->size(), 5);
    }

    void pieSlicesAndLegendOfFourteenIncomeCategories()
    {
        QList<Bill> bills;
        // The amounts fall from 100 to 87, one category each, so In0 is the largest and comes
        // first.
        for (int i = 0; i < 14; ++i)
            bills.append(
                dashBill(i + 1, Bill::kIncome, 100 - i, localTime(2024, 5, 1 + i),
                         dashCategory(100 + i, QStringLiteral("In%1").arg(i), Category::kTypeIncome)));
        auto* card = hostDashCard<CategoryPieChartDashBoard>();
        publishHomeData(DateFilter::create(2024, 5), bills);
        QTRY_COMPARE(card->status(), CategoryPieChartDashBoard::Status::Ready);
        // Remembered here so that the end of the test can show that changing the kind starts no
        // new computation.
        const int computed = card->computations();
        // Spending first: none, so a grey ring and no legend.
        auto* emptyPie = card->area()->findChild<PieChartWidget*>();
        QVERIFY(emptyPie);
        QVERIFY(emptyPie->slices().isEmpty());
        QVERIFY(!card->area()->findChild<QWidget*>("CategoryPieLegend"));

        card->switchButton()->setSelectedIndex(1);
        // Kind 0 is spending and kind 1 is income.
        card->setKind(1);
        // The pie is looked up again because changing the kind may replace the widget found
        // earlier.
        auto* pie = card->area()->findChild<PieChartWidget*>();
        QVERIFY(pie);
        QCOMPARE(pie->slices().size(), 14);
        // Slice 13 has the same colour that the legend row of In0 shows further down: the income
        // palette has started over.
        QCOMPARE(pie->slices().at(13).color, QColor::fromRgba(0xFF00C853));
        QCOMPARE(pie->slices().at(1).color, QColor::fromRgba(0xFF0091EA));
        // 14 amounts of 100 less 0 + 1 + ... + 13 = 91 give 1309, so In0's share is 100 / 1309, or
        // 7.64%.
        const double total = 100 * 14 - 91;
        QCOMPARE(pie->slices().at(0).label,
                 QStringLiteral("In0 ") + QString::number(100 / total * 100, 'f', 2) + "%");
        QVERIFY(card->area()->findChild<PlainLabel*>("CategoryPieTop5"));
        const auto rows = card->area()->findChildren<CategoryStatItemSimpleWidget*>();
        // The pie draws all 14 slices, but the legend lists just the top five.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.first()->color(), QColor::fromRgba(0xFF00C853));
        QCOMPARE(rows.first()->text(), QStringLiteral("In0 ") + formatMoney(100));
        // Switching back and forth computes nothing again.
        card->setKind(0);
        card->setKind(1);
        QCOMPARE(card->computations(), computed);
    }

    void spendingPaletteWraps()
    {
        QList<CategoryStat> stats;
        for (int i = 0; i < 12; ++i) {
            CategoryStat s(dashCategory(i + 1, QStringLiteral("S%1").arg(i), Category::kTypeSpend));
            // Twelve equal amounts of 10 add up to the total of 120 passed to slices(), so each
            // share is 10 / 120 = 8.33%.
            s.stat.addPureSpend(10);
            stats.append(s);
        }
        const auto slices = CategoryPieChartBuilder::slices(stats, 120, 0);
        QCOMPARE(slices.size(), 12);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(slices[i].color, CategoryChartPalette::spendColors().at(i));
        QCOMPARE(slices[11].color, QColor::fromRgba(0xFFFD663F));
        QCOMPARE(slices[0].label, QStringLiteral("S0 8.33%"));
        // With the last argument true the label carries the amount in place of the percentage.
        QCOMPARE(CategoryPieChartBuilder::slices(stats, 120, 0, true)[0].label, QStringLiteral("S0 10"));
    }

    /// On a phone the legend's rows keep their size (the card once gave the
    /// legend a share of the row, and its rows shrank to a third of their
    /// size while the pie had room to spare).
    void pieLegendRowsStayWholeAtTheirSizeOnAPhone()
    {
        QList<Bill> bills;
        const QStringList names{QStringLiteral("Housing"), QStringLiteral("Shopping"), QStringLiteral("Food"),
                                QStringLiteral("Transport"), QStringLiteral("Health"), QStringLiteral("Fun")};
        // Large amounts, from 120000 down to 75000, make the rows long enough to press against a
        // width of 376. There are six categories, one more than the legend shows.
        for (int i = 0; i < names.size(); ++i)
            bills.append(dashBill(i + 1, Bill::kSpend, 120000 - i * 9000, localTime(2024, 5, 1 + i),
                                  dashCategory(200 + i, names[i], Category::kTypeSpend)));
        auto* card = hostDashCard<CategoryPieChartDashBoard>(376);
        publishHomeData(DateFilter::create(2024, 5), bills);
        QTRY_COMPARE(card->status(), CategoryPieChartDashBoard::Status::Ready);
        auto* legend = card->area()->findChild<QWidget*>("CategoryPieLegend");
        QVERIFY(legend);
        QTRY_VERIFY(legend->width() > 0);
        // Lets layout work that is still queued finish before the rows are measured.
        QTest::qWait(20);
        const QList<AmountLabel*> rows = legend->findChildren<AmountLabel*>();
        QCOMPARE(rows.size(), 5);
        for (AmountLabel* row : rows) {
            QVERIFY2(row->showsWholeText(), qPrintable(row->text()));
            // An amount label can draw in a smaller font than its own to fit. The font it really
            // shows is therefore compared with the theme's bodySmall size, through QFontInfo,
            // which gives the font in actual use.
            QFont own = row->font();
            own.setPointSize(ThemeHelper::currentTheme().bodySmall.size);
            QCOMPARE(QFontInfo(row->shownFont()).pixelSize(), QFontInfo(own).pixelSize());
        }
    }

    void noCategoriesShowsTheKindsNoDataText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("spending") << 0 << S::common_no_spend_data();
        QTest::newRow("income") << 1 << S::common_no_income_data();
    }
    // A transfer belongs to neither kind, so there are no categories at all and a message takes
    // the place of the pie. This differs from the test with fourteen income categories, where the
    // empty spending side still draws a ring.
    void noCategoriesShowsTheKindsNoDataText()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        auto* card = hostDashCard<CategoryPieChartDashBoard>();
        publishHomeData(DateFilter::create(2024, 5),
                        {dashBill(1, Bill::kTransfer, 10, localTime(2024, 5, 2))});
        QTRY_COMPARE(card->status(), CategoryPieChartDashBoard::Status::Ready);
        card->setKind(kind);
        // The string is the widget's object name, which these tests use to find parts of the card.
        auto* message = card->area()->findChild<PlainLabel*>("CategoryPieMessage");
        QVERIFY(message);
        QCOMPARE(message->text(), text);
        QVERIFY(!card->area()->findChild<PieChartWidget*>());
    }

    void failedStatisticsShowTheLoadError()
    {
        // An empty optional stands for a failed computation. It is set before the card is made
        // because the card starts computing without any data being published.
        CategoryPieChartDashBoard::setComputeForTests([] { return std::optional<TimeRangeStatistics>(); });
        auto* card = hostDashCard<CategoryPieChartDashBoard>();
        QTRY_COMPARE(card->status(), CategoryPieChartDashBoard::Status::Failed);
        auto* message = card->area()->findChild<PlainLabel*>("CategoryPieMessage");
        QVERIFY(message);
        QCOMPARE(message->text(), S::common_load_error());
    }

    void aNewMonthComputesOnceMore()
    {
        auto* card = hostDashCard<CategoryPieChartDashBoard>();
        // The first computation has to be over before the count is taken, or it would be mixed up
        // with the one under test.
        QTRY_COMPARE(card->status(), CategoryPieChartDashBoard::Status::Ready);
        const int before = card->computations();
        // No event loop runs between the two calls, so the card sees both months before it gets to
        // compute.
        publishHomeData(DateFilter::create(2024, 4), {});
        publishHomeData(DateFilter::create(2024, 5), {});
        QTRY_COMPARE(card->status(), CategoryPieChartDashBoard::Status::Ready);
        // Gives a surplus computation time to start, so that it would show in the count.
        QTest::qWait(20);
        // Two months published at once: only the newer one is computed.
        QCOMPARE(card->computations(), before + 1);
    }

    void registeredCardsFillTheDashboardSlots()
    {
        // The page fills its slots from the registered builders while it is constructed, so
        // registration has to come first.
        HomeDashboards::registerPages();
        MainDashBoardPage page;
        QVERIFY(qobject_cast<MainRangeSummaryDashBoard*>(page.card("MainRangeSummaryDashBoard")));
        QVERIFY(qobject_cast<DailyBarChartDashBoard*>(page.card("DailyBarChartDashBoard")));
        QVERIFY(qobject_cast<CategoryPieChartDashBoard*>(page.card("CategoryPieChartDashBoard")));
        // inherits() compares the class name, including its namespace, so the type of the budget
        // cards need not be known here.
        QVERIFY(page.card("HomeBudgetWidgetPC")->inherits("zv::HomeBudgetWidgetPC"));
        QVERIFY(page.card("BudgetCategoryCompareChart")->inherits("zv::BudgetCategoryCompareChart"));
        QVERIFY(page.card("BudgetCategoryListTableWidget")->inherits("zv::BudgetCategoryListTableWidget"));
        QVERIFY(NamedPages::hasBuilder("BudgetEntryForMobile"));
    }

    void cardsAreMadeInsideThePageOrMovedThere()
    {
        HomeDashboards::registerPages();
        // A card of ours is made with the page as its parent; one of a builder
        // that ignores the page is moved in, as before.
        QPointer<QWidget> madeOutside;
        // Set after registerPages(), so these builders replace the ones just registered for the
        // two slots.
        NamedPages::setBuilder(QStringLiteral("DailyBarChartDashBoard"), [&madeOutside](const QVariantMap&) {
            madeOutside = new QLabel(QStringLiteral("elsewhere"));
            return madeOutside.data();
        });
        QWidget* madeInside = nullptr;
        NamedPages::setBuilder(
            QStringLiteral("CategoryPieChartDashBoard"), [&madeInside](const QVariantMap& args) {
                // The page passes itself to the builder under "container", as a QWidget pointer.
                madeInside = new QLabel(QStringLiteral("inside"),
                                        args.value(QStringLiteral("container")).value<QWidget*>());
                return madeInside;
            });
        MainDashBoardPage page;
        QVERIFY(madeInside);
        QCOMPARE(madeInside->parentWidget(), &page);
        QCOMPARE(page.card("CategoryPieChartDashBoard"), madeInside);
        // A QPointer turns null when its widget is deleted, so this also shows that the moved card
        // is still alive.
        QVERIFY(madeOutside);
        QCOMPARE(madeOutside->parentWidget(), &page);
        QCOMPARE(page.card("DailyBarChartDashBoard"), madeOutside.data());
        QCOMPARE(page.card("MainRangeSummaryDashBoard")->parentWidget(), &page);
        // The cards keep the order of their slots.
        QWidgetList order;
        // Qt lists children in the order they got their parent, as long as none is raised or
        // lowered. A card moved in from outside must therefore be given its parent before the next
        // slot is built.
        for (QObject* child : page.children()) {
            if (auto* w = qobject_cast<QWidget*>(child))
                order << w;
        }
        QCOMPARE(order.indexOf(page.card("MainRangeSummaryDashBoard")) < order.indexOf(madeOutside.data()),
                 true);
        QCOMPARE(order.indexOf(madeOutside.data()) < order.indexOf(madeInside), true);
        // Puts the real builders back. The two lambdas hold references to locals of this test and
        // must not be called once it has returned.
        HomeDashboards::registerPages();
    }
};

// Q_OBJECT in a .cpp file needs its moc output included below the class.
ZV_TEST_MAIN(TestHomeDashboards)
#include "tst_home_dashboards.moc"
