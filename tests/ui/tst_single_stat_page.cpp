/*
 * Tests the single-item statistics page and its parts against a temporary database, with the clock
 * fixed at 20 June 2024, 10:00. Some tests open whole pages and wait for the state's loaded
 * signal; others call the loader and the figure and chart builders directly, or drive the widgets
 * without a page. Open pages share one period, so a choice made in one reaches the other, and the
 * shared state goes away with the last page that holds it. init() stores an income and a spend
 * category that the bill helpers point at by id, so it has to run before bills are saved.
 * cleanup() empties the event bus and drops the database, so rows and listeners do not leak into
 * the next test.
 */
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/event_bus.h"
#include "core/format_money.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/billlist/range_bill_list_month.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/picker/month_slider.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/statistics/single/category_date_filter_panel.h"
#include "ui/statistics/single/category_date_state.h"
#include "ui/statistics/single/chart_overlay_box.h"
#include "ui/statistics/single/single_stat_bar_charts.h"
#include "ui/statistics/single/single_stat_card.h"
#include "ui/statistics/single/single_stat_charts.h"
#include "ui/statistics/single/single_stat_figures.h"
#include "ui/statistics/single/single_stat_loader.h"
#include "ui/statistics/single/single_stat_page.h"
#include "ui/statistics/single/single_stat_state.h"
#include "ui/statistics/stat_top_items_cell_widget.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// The user hook, the categories, the bills and the book member carry this same id, so the stored
// rows belong to the current user.
const QString kMe = QStringLiteral("10086");
constexpr qint64 kBook = 7;
// Id of the income category. kSalary + 1, that is 401, is the spend category that init() stores
// and spendBill() uses.
constexpr qint64 kSalary = 400;
constexpr qint64 kAccount = 55;

// Builds the same category value that init() stores. The id is set by hand, so a page opened on
// this value and a bill made by bill() refer to the same row.
Category salary()
{
    Category c(QStringLiteral("Salary"), Category::kTypeIncome);
    c.id = kSalary;
    c.bookId = kBook;
    c.userid = kMe;
    return c;
}

// Files the bill under the income category whatever its type, so a spend bill made here still
// carries id 400; spendBill() gives one whose category fits. User, book, category and account are
// all set, which lets one saved bill be found from the category, the member and the asset page
// alike.
Bill bill(qint64 id, int type, double money, qint64 time)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = kMe;
    b.bookId = kBook;
    b.cateid = kSalary;
    b.assetid = kAccount;
    b.status = Bill::kStatusSynced;
    return b;
}

// Overwrites the category that bill() has set, moving the bill from 400 to the spend category 401.
Bill spendBill(qint64 id, double money, qint64 time)
{
    Bill b = bill(id, Bill::kSpend, money, time);
    b.cateid = kSalary + 1;
    return b;
}

// Looks a figure up by its translated label; the first match wins. A missing figure gives an empty
// string, and the tests use isEmpty() on the result to check that a figure is not offered. A
// figure with a blank value would look the same.
QString figureValue(const QList<SingleStatFigures::Figure>& figures, const QString& label)
{
    for (const auto& f : figures) {
        if (f.label == label)
            return f.value;
    }
    return QString();
}

// Counts the selected chips instead of stopping at the first, so a test can tell exactly one
// selected chip from none and also from two.
int selectedChips(const MonthSlider& slider, const DateFilter& period)
{
    int n = 0;
    for (const DateFilter& chip : slider.filters())
        n += MonthSlider::isSelected(chip, period) ? 1 : 0;
    return n;
}

} // namespace

class TestSingleStatPage : public QObject
{
    Q_OBJECT

private:
    // Opens a visible page and gives it to the caller. When the caller lets go matters: the period
    // is shared by the open pages and lasts until the last of them is destroyed.
    static std::unique_ptr<SingleStatPage> open(const SingleStatItem& item)
    {
        std::unique_ptr<SingleStatPage> page(BasePage::create<SingleStatPage>(item));
        page->resize(820, 1180);
        page->show();
        waitLoaded(*page);
        return page;
    }
    // Runs the event loop until the state emits loaded, for at most one second. The loaded figures
    // are left for the calling test to check.
    static void waitLoaded(SingleStatPage& page)
    {
        const int wanted = page.state().loadSequence();
        QSignalSpy spy(&page.state(), &SingleStatState::loaded);
        if (!page.state().hasData() || spy.isEmpty())
            spy.wait(1000);
        Q_UNUSED(wanted)
    }

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        m_clock = std::make_unique<FakeClock>();
        // The fixed date decides what the presets mean: this month is June 2024, last year is 2023
        // and the two-year chip reads 2023-2024. It also sets how many days of June count in the
        // daily average.
        m_clock->setNow(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
        m_db = std::make_unique<TempDatabase>();
        CoreHooks::userId = [] { return kMe; };
        Category spend(QStringLiteral("Food"), Category::kTypeSpend);
        spend.id = kSalary + 1;
        spend.bookId = kBook;
        spend.userid = kMe;
        QVERIFY(CategoryDao().insertOrReplace(salary()).ok());
        QVERIFY(CategoryDao().insertOrReplace(spend).ok());
    }
    // Takes down in the reverse order of init(): the bus is emptied first, and the database goes
    // before the clock. The user hook is replaced by one that returns an empty id, so kMe does not
    // stay signed in.
    void cleanup()
    {
        EventBus::eventBus().clear();
        CoreHooks::userId = [] { return QString(); };
        m_db.reset();
        m_clock.reset();
    }

    // Follows one period through two pages, from the year to June to all time, and then checks
    // that it is forgotten once both pages are gone.
    void sharedPeriodAcrossPagesAndTitle()
    {
        QVERIFY(BillDao().saveAll({bill(1, Bill::kIncome, 100, localTime(2024, 6, 3))}).ok());
        const ThemeData& t = ThemeHelper::currentTheme();
        auto first = open(SingleStatItem::ofCategory(salary()));
        QVERIFY(first->state().period().isYearFilter());
        QCOMPARE(first->state().period().year, 2024);
        // The concrete list class shows how the bills are grouped: a year gives month groups here,
        // and the June chip further down gives day groups.
        QVERIFY(dynamic_cast<RangeBillListMonth*>(first->state().list().get()));
        QCOMPARE(selectedChips(*first->monthSlider(), first->state().period()), 1);
        // While a chip stands for the period, the page has no subtitle and the filter icon keeps
        // the app bar colour. After the switch to all time no chip matches, so the subtitle
        // appears and the icon changes colour.
        QVERIFY(!first->subTitleLabel());
        QCOMPARE(first->titleLabel()->text(), S::category() + QStringLiteral("-Salary"));
        QCOMPARE(first->filterIconColor(), t.appBarForeground);

        // The June chip: day groups and the daily chart.
        int june = -1;
        const QList<DateFilter>& chips = first->monthSlider()->filters();
        // The chip is searched for, so the test does not depend on the slider's length or order.
        // Without a match june stays -1 and the check below ends the test before pick() is
        // reached.
        for (int i = 0; i < chips.size(); ++i) {
            if (chips.at(i).year == 2024 && chips.at(i).month == 6)
                june = i;
        }
        QVERIFY(june >= 0);
        first->monthSlider()->pick(june);
        // The checks that follow need the new list, so the wait is on shownDate(), which comes
        // with the load, and not on period(), which can be read straight after a choice.
        QVERIFY(QTest::qWaitFor([&] { return first->state().shownDate().isMonthFilter(); }));
        QVERIFY(dynamic_cast<RangeBillListDay*>(first->state().list().get()));
        QVERIFY(first->statCard() && first->statCard()->timeChart()->chart());

        // A second page shows the same period; a choice there moves both.
        auto second = open(SingleStatItem::ofMember(BookMember(kBook, kMe, QStringLiteral("Me"))));
        // Nothing was chosen on the second page; its June comes from the pick on the first one.
        QCOMPARE(second->state().period().month, 6);
        second->datePanel()->choosePreset(CategoryDateFilterState::Preset::All);
        QVERIFY(QTest::qWaitFor([&] { return first->state().shownDate().isAll(); }));
        QVERIFY(QTest::qWaitFor([&] { return second->state().shownDate().isAll(); }));
        QVERIFY(first->subTitleLabel());
        QCOMPARE(first->subTitleLabel()->text(), S::all_date());
        QCOMPARE(first->filterIconColor(), t.scheme.secondary);
        QCOMPARE(selectedChips(*first->monthSlider(), first->state().period()), 0);
        // All time: no time chart, the pie only.
        QVERIFY(first->statCard());
        QVERIFY(!first->statCard()->timeChart()->chart());
        QVERIFY(first->statCard()->pieChart());

        // The order of the two resets is the point here. The second page keeps the state alive
        // after the first is gone; once it goes too, a new page starts at this year and not at the
        // all-time period chosen before.
        first.reset();
        QVERIFY(CategoryDateState::isHeld());
        second.reset();
        QVERIFY(!CategoryDateState::isHeld());
        auto third = open(SingleStatItem::ofCategory(salary()));
        QVERIFY(third->state().period().isThisYear());
    }

    // Loads the same three June bills, 600 in total, once by category, once by member and once by
    // account, and compares the figures built for them.
    void averagesOnlyOnCategoryPages()
    {
        QVERIFY(BillDao()
                    .saveAll({bill(1, Bill::kIncome, 100, localTime(2024, 6, 2)),
                              bill(2, Bill::kIncome, 200, localTime(2024, 6, 5)),
                              bill(3, Bill::kIncome, 300, localTime(2024, 6, 9))})
                    .ok());
        const DateFilter june = DateFilter::create(2024, 6);
        // Runs the loader and the figure builder without a page, so there is no event loop to wait
        // for.
        const auto figures = [&](const SingleStatItem& item) {
            auto list = SingleStatLoader::load(item, june);
            return SingleStatFigures::build(item, june, *list.value());
        };
        const auto cat = figures(SingleStatItem::ofCategory(salary()));
        QCOMPARE(figureValue(cat, S::total_count()), QStringLiteral("3"));
        QCOMPARE(figureValue(cat, S::average_per_count()), formatMoney(200));
        // The day average counts the days of June up to the clock's date: 600 / 20 = 30. Dividing
        // by all 30 days would give 20. The average per bill is 600 / 3 = 200.
        QCOMPARE(figureValue(cat, S::average_per_day()), formatMoney(30));
        Asset account;
        account.assetId = kAccount;
        for (const auto& other : {figures(SingleStatItem::ofMember(BookMember(kBook, kMe))),
                                  figures(SingleStatItem::ofAsset(account))}) {
            QCOMPARE(figureValue(other, S::total_income()), formatMoney(600));
            QVERIFY(figureValue(other, S::average_per_count()).isEmpty());
            QVERIFY(figureValue(other, S::average_per_day()).isEmpty());
        }
    }

    // The sheet is expected from the category page and must be absent on the asset page, although
    // both show the cell for the flagged bill.
    void flagFigureOpensTheFlagSheetExceptOnAssetPages()
    {
        Bill flagged = bill(1, Bill::kIncome, 80, localTime(2024, 6, 2));
        flagged.setFlag(BillExtra::kFlagNotCount);
        QVERIFY(BillDao().saveAll({flagged}).ok());
        Asset account;
        account.assetId = kAccount;
        for (const SingleStatItem& item :
             {SingleStatItem::ofCategory(salary()), SingleStatItem::ofAsset(account)}) {
            auto page = open(item);
            QVERIFY(page->statCard());
            StatTopItemsCellWidget* cell = nullptr;
            // The cell is found by its title, so its place in the header does not matter. If none
            // matches, cell stays null and the check below stops before the click.
            for (StatTopItemsCellWidget* c : page->statCard()->header()->cells()) {
                if (c->title() == S::bill_flag_not_count_short())
                    cell = c;
            }
            QVERIFY(cell);
            QTest::mouseClick(cell, Qt::LeftButton);
            // There is no wait after the click, so the sheet has to be created while the click is
            // being handled.
            auto* sheet = page->window()->findChild<BillListByBillFlag*>();
            QCOMPARE(bool(sheet), item.isCategory());
            if (sheet) {
                QCOMPARE(sheet->bookFilter().firstId(), kBook);
                QCOMPARE(sheet->flagFilter(), BillListByBillFlag::kNotCount);
            }
        }
    }

    void chartsOfAMonthAndAYear()
    {
        // A month of transfers only: faint columns, the overlay, top 1250.
        QVERIFY(BillDao().saveAll({bill(1, Bill::kTransfer, 100, localTime(2024, 6, 3))}).ok());
        auto list = SingleStatLoader::load(SingleStatItem::ofMember(BookMember(kBook, kMe)),
                                           DateFilter::create(2024, 6));
        // The first argument is the kind, with 0 for spend. The transfer adds nothing to spend, so
        // the whole month counts as zero although it has a bill.
        const auto built = SingleStatBarCharts::dayChartData(0, 2024, 6, *list.value(), Qt::red, Qt::gray);
        QVERIFY(built.allZero);
        QCOMPARE(built.data.maxY, 1250.0);
        // Groups are indexed from 0 and cover the whole of June, days without bills included:
        // index 0 is the 1st and index 2 is the 3rd, the day of the transfer. That day has no
        // faint column although its spend is zero as well.
        QCOMPARE(built.data.groups.size(), 30);
        QVERIFY(built.data.groups.at(0).rods.first().background.show);
        QVERIFY(!built.data.groups.at(2).rods.first().background.show);
        QCOMPARE(built.data.groups.at(0).rods.first().background.toY, 1000.0);
        // The chart is built without a parent, so the unique_ptr owns it. The cast below relies on
        // the builder returning a ChartOverlayBox.
        std::unique_ptr<QWidget> chart(
            SingleStatBarCharts::buildDayBarChart(nullptr, 0, 2024, 6, *list.value()));
        QVERIFY(static_cast<ChartOverlayBox*>(chart.get())->overlay());
        // February 2023 labels its 1st, 14th and 28th.
        QStringList labels;
        // Walks through the whole month and collects the non-empty labels, so an extra label fails
        // the test just as a missing one does.
        for (int day = 1; day <= 28; ++day) {
            if (!SingleStatBarCharts::dayLabel(day, 28).isEmpty())
                labels << SingleStatBarCharts::dayLabel(day, 28);
        }
        QCOMPARE(labels, (QStringList{QStringLiteral("01"), QStringLiteral("14"), QStringLiteral("28")}));
        QCOMPARE(SingleStatBarCharts::dayTooltip(2024, 3, 5, 0, 12),
                 QStringLiteral("2024-03-05\n") + S::spend() + QStringLiteral(" ") + formatMoney(12));
        // A year with bills only in March: one bar, no column over the empty
        // months, the value over March alone in the amounts' two decimals.
        QVERIFY(BillDao().saveAll({bill(2, Bill::kSpend, 40, localTime(2024, 3, 3))}).ok());
        auto year = SingleStatLoader::load(SingleStatItem::ofMember(BookMember(kBook, kMe)),
                                           DateFilter::newYearFilter(2024));
        // The June transfer saved above falls in this year too, but kind 0 gives it no amount, so
        // March keeps the single bar.
        const auto months = SingleStatBarCharts::monthChartData(0, *year.value(), Qt::red, Qt::gray);
        QVERIFY(!months.allZero);
        // The axis ends a fifth above the highest bar: 40 * 1.2 = 48. Groups are indexed by month
        // minus one, so index 2 is March and index 3 is April.
        QCOMPARE(months.data.maxY, 48.0);
        QCOMPARE(months.data.groups.at(2).rods.first().value, 40.0);
        QCOMPARE(months.data.rodLabel(2).text, formatChartValue(40, 2));
        QVERIFY(months.data.rodLabel(2).text.contains(QStringLiteral("40.00")));
        QVERIFY(months.data.rodLabel(3).text.isEmpty());
        QVERIFY(!months.data.groups.at(3).rods.first().background.show);
        QCOMPARE(months.data.groups.at(3).rods.first().value, 0.0);
    }

    void kindSwitchShowsOnlyWithBothKinds()
    {
        QVERIFY(BillDao()
                    .saveAll({spendBill(1, 10, localTime(2024, 6, 2)),
                              bill(2, Bill::kIncome, 20, localTime(2024, 6, 3))})
                    .ok());
        const DateFilter june = DateFilter::create(2024, 6);
        auto list = SingleStatLoader::load(SingleStatItem::ofMember(BookMember(kBook, kMe)), june).value();
        const SingleStatItem member = SingleStatItem::ofMember(BookMember(kBook, kMe));
        // Both widgets read the same loaded list, yet each keeps its own kind: selecting income in
        // the pie leaves the time chart on spend.
        SingleStatTimeBarChart time(member, june, list);
        SingleStatCategoryPieChart pie(member, list);
        QVERIFY(time.kindSwitch() && pie.kindSwitch());
        pie.select(1);
        QCOMPARE(pie.selectedType(), 1);
        QCOMPARE(time.selectedType(), 0);
        // The category page shows its own kind, without a switch.
        SingleStatCategoryPieChart catPie(SingleStatItem::ofCategory(salary()), list);
        QVERIFY(!catPie.kindSwitch());
        // The kind follows from the category, which is income, even though the list passed in also
        // holds a spend bill.
        QCOMPARE(catPie.selectedType(), 1);
        QVERIFY(!pie.showValueLabel());
        pie.toggleValueLabel();
        QVERIFY(pie.showValueLabel());
    }

    void billEventsReloadWithoutMovingThePeriod()
    {
        auto page = open(SingleStatItem::ofCategory(salary()));
        page->state().setPeriod(DateFilter::create(2024, 6));
        QVERIFY(QTest::qWaitFor([&] { return page->state().shownDate().isMonthFilter(); }));
        // June has no bills yet, so the empty box stands in for the card. Seeing the card in its
        // place at the end shows that the reload has read the new row.
        QVERIFY(page->emptyBox());
        // Attached after the period change has been shown, so that earlier load is not counted.
        QSignalSpy loaded(&page->state(), &SingleStatState::loaded);
        QVERIFY(BillDao().saveAll({bill(1, Bill::kIncome, 100, localTime(2024, 6, 3))}).ok());
        // Two events before the loop runs: only the newest load is read.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.on_sync_success"));
        QVERIFY(loaded.wait(1000));
        // Gives a second load the time to report itself; without this pause the count below could
        // be read too early to notice it.
        QTest::qWait(20);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(page->state().shownDate().month, 6);
        QVERIFY(page->statCard());
        QVERIFY(!page->emptyBox());
    }

    void panelClosesOnEscapeAndChoice()
    {
        auto page = open(SingleStatItem::ofCategory(salary()));
        page->filterButton()->click();
        QVERIFY(page->datePanelVisible());
        // The key goes to the page, not to the panel, so the page has to see that the panel
        // closes.
        QTest::keyClick(page.get(), Qt::Key_Escape);
        QVERIFY(!page->datePanelVisible());
        page->filterButton()->click();
        page->datePanel()->choosePreset(CategoryDateFilterState::Preset::ThisMonth);
        QVERIFY(!page->datePanelVisible());
        // Read without waiting: choosing a preset sets the period and hides the panel at once,
        // while loading may still be under way.
        QVERIFY(page->state().period().isThisMonth());
    }

    void dropDownKeepsCustomDatesAsPicked()
    {
        // A holder of its own stands in for the shared state, so the panel can be tested without a
        // page. The callback counts how often the panel asks to be closed.
        PeriodHolder period(DateFilter::newMonthFilter());
        int closed = 0;
        CategoryDateFilterPanel panel(&period, [&] { ++closed; });
        QVERIFY(panel.presetChip(CategoryDateFilterState::Preset::ThisMonth)->isSelected());
        // The confirm button exists while custom dates are picked, so it is absent at first,
        // appears after the picks and disappears again with a preset.
        QVERIFY(!panel.confirmButton());
        QCOMPARE(panel.presetChip(CategoryDateFilterState::Preset::TwoYears)->text(),
                 QStringLiteral("2023-2024"));
        // A start after the end is kept.
        panel.onEndPicked(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        panel.onStartPicked(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        QVERIFY(panel.confirmButton());
        QVERIFY(!panel.presetChip(CategoryDateFilterState::Preset::ThisMonth)->isSelected());
        // Confirming writes the picked dates to the holder as they are, without swapping them: the
        // start stays 1 May and the end 1 March.
        panel.confirm();
        QCOMPARE(closed, 1);
        QCOMPARE(period.period().start->date(), QDate(2024, 5, 1));
        QCOMPARE(period.period().end->date(), QDate(2024, 3, 1));
        // The dates survive the confirm.
        QCOMPARE(panel.startChip()->text(), QStringLiteral("2024-05-01"));
        QVERIFY(panel.confirmButton());
        // A preset clears them.
        panel.choosePreset(CategoryDateFilterState::Preset::LastYear);
        QCOMPARE(period.period().year, 2023);
        QVERIFY(!panel.confirmButton());
        QVERIFY(panel.presetChip(CategoryDateFilterState::Preset::LastYear)->isSelected());
        // A lone start: an open-ended period.
        panel.onStartPicked(QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
        panel.confirm();
        // A missing end stays null in the period, while its value in seconds becomes a far-off
        // bound. It lies beyond 2030 with the clock in 2024, so the range does not stop at today.
        QVERIFY(!period.period().end);
        QCOMPARE(period.period().getStartDayInSec(),
                 QDateTime(QDate(2024, 6, 1), QTime(0, 0)).toSecsSinceEpoch());
        QVERIFY(period.period().getEndDayInSec() > localTime(2030, 1, 1));
    }

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TempDatabase> m_db;
};

ZV_TEST_MAIN(TestSingleStatPage)
#include "tst_single_stat_page.moc"
