/*
 * Checks the desktop month list together with its calendar card. Unlike the phone list, this one
 * reads the bills from HomeState: most tests show the list first and then publish() a data set,
 * and both rows and calendar follow it. The calendar talks back through the same state, as its
 * month buttons change the home month, while day clicks scroll the list and double clicks open the
 * editor. Some tests call the calendar's static functions or the cell builder directly, without a
 * window, and the last one lets the real desktop frame load from the database. Every test runs
 * signed in, on a fake clock at 5 March 2026, 18:07:09.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/home_page_data_list.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/mainbilllist/calendar_data_dash_board.h"
#include "ui/home/mainbilllist/calendar_day_grid.h"
#include "ui/home/mainbilllist/calendar_value_item_builder_details.h"
#include "ui/home/mainbilllist/main_bill_list_empty_widget.h"
#include "ui/home/mainbilllist/main_bill_list_for_pc.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QFontMetricsF>

#include <cmath>
#include <QScrollBar>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

} // namespace

// One object serves all slots, and HomeState outlives every test, so cleanup() has to empty the
// home data as well as these members.
class TestMainBillListForPC : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;
    // Shows the window that hosts the list; nav->top() gives the editor once a click has opened
    // it.
    std::unique_ptr<PageNavigator> nav;

    static void signIn()
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok")));
        BookManager::instance().init();
    }

    // Reads the current book at the moment of the call, so the book matters when a bill is stored
    // with BillDao and loaded again.
    static Bill bill(qint64 id, int type, double money, qint64 time)
    {
        Bill b = makeBill(id, type, money, time);
        b.userid = kUid;
        b.bookId = BookManager::instance().getCurrentBookId();
        return b;
    }

    /// Publishes the home month's bills as the desktop frame would (kept
    /// only while a list reads them).
    static void publish(const QList<Bill>& bills)
    {
        // The month is taken from HomeState here, so a test that wants another month has to set it
        // before publishing.
        const DateFilter month = HomeState::instance().homeMonth();
        auto data = std::make_shared<HomePageDataList>(month);
        data->refresh(bills, month);
        HomeState::instance().setHomeData(std::move(data));
    }

    MainBillListForPC* showList(QSize size = {1280, 800})
    {
        // The list is a child of a plain host without a layout, so it is sized by hand: 420 px
        // wide and 780 px high in the default window. The calendar's cell shape goes by the
        // window, not by these 420 px.
        auto* host = new QWidget;
        auto* list = new MainBillListForPC(host);
        nav = std::make_unique<PageNavigator>(host);
        nav->resize(size);
        nav->show();
        list->resize(420, size.height() - 20);
        list->show();
        return list;
    }

    /// Many bills over the whole month, so that the list scrolls.
    static QList<Bill> fullMonth()
    {
        QList<Bill> bills;
        qint64 id = 1;
        // Days run down from 28 and hours from 20 to 18, so the bills come newest first, as a list
        // holds them. 27 days with three bills each give ids 1 to 81.
        for (int day = 28; day >= 1; --day) {
            if (day == 10)
                continue; // a day without bills
            for (int h = 20; h >= 18; --h)
                bills << bill(id++, Bill::kSpend, day + h, localTime(2026, 3, day, h));
        }
        return bills;
    }

private Q_SLOTS:
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("monthpc")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        NamedPages::reset();
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        db = std::make_unique<TempDatabase>(QStringLiteral("monthpc"));
        // The odd minute and second make it visible when the editor takes its time of day from the
        // clock.
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 3, 5), QTime(18, 7, 9)).toMSecsSinceEpoch());
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 3));
        signIn();
    }
    void cleanup()
    {
        // The page is destroyed before the home data it reads is dropped and before the clock and
        // database go.
        nav.reset();
        HomeState::instance().setHomeData(nullptr);
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    // The rows stand on both sides of each step. The first two steps begin at the round number
    // itself, 930 and 960; the later ones begin one pixel past it, at 1101, 1301 and 1501.
    void cellAspectFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("ratio");
        QTest::newRow("800") << 800 << 0.7;
        QTest::newRow("929") << 929 << 0.7;
        QTest::newRow("930") << 930 << 0.75;
        QTest::newRow("959") << 959 << 0.75;
        QTest::newRow("960") << 960 << 0.85;
        QTest::newRow("1000") << 1000 << 0.85;
        QTest::newRow("1100") << 1100 << 0.85;
        QTest::newRow("1101") << 1101 << 1.0;
        QTest::newRow("1200") << 1200 << 1.0;
        QTest::newRow("1300") << 1300 << 1.0;
        QTest::newRow("1301") << 1301 << 1.1;
        QTest::newRow("1500") << 1500 << 1.1;
        QTest::newRow("1501") << 1501 << 1.35;
    }
    void cellAspectFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(double, ratio);
        QCOMPARE(CalendarDataDashBoard::cellAspectRatio(width), ratio);
    }

    // blanks is the number of empty cells before day 1, from 0 for a Monday to 6 for a Sunday. 1
    // March 2026 is a Sunday, so that month takes 6 + 31 = 37 cells.
    void gridStartsOnMonday_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("days");
        QTest::newRow("starts on a Monday") << 2026 << 6 << 0 << 30;
        QTest::newRow("starts on a Wednesday") << 2026 << 4 << 2 << 30;
        QTest::newRow("starts on a Sunday") << 2026 << 2 << 6 << 28;
        QTest::newRow("leap February") << 2024 << 2 << 3 << 29;
        QTest::newRow("31 days") << 2026 << 3 << 6 << 31;
    }
    void gridStartsOnMonday()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, blanks);
        QFETCH(int, days);
        QCOMPARE(CalendarDataDashBoard::leadingBlanks(year, month), blanks);
        // Set before the list is created, so the calendar starts in this month and needs no
        // published bills to lay out its days.
        HomeState::instance().setHomeMonth(DateFilter::create(year, month));
        MainBillListForPC* list = showList();
        CalendarDayGrid* grid = list->calendar()->grid();
        QCOMPARE(grid->blanks(), blanks);
        QCOMPARE(grid->cellCount(), days + blanks);
        QVERIFY(grid->dayRect(days).isValid());
        // The grid ends with the last day: no cells are added to fill the final week, and a day
        // number past the month has no rectangle.
        QVERIFY(!grid->dayRect(days + 1).isValid());
        // Day 1 sits in the column of its weekday.
        const QRect first = grid->dayRect(1);
        QCOMPARE(grid->dayAt(first.center()), 1);
        QCOMPARE(first.top(), 0);
        // Seven cells have six gaps between them. Adding one more gap to the width makes seven
        // equal steps, so the left edge divided by a step gives the column; rounding absorbs
        // whole-pixel cells.
        const double column = (grid->width() + CalendarDayGrid::kSpacing) / 7.0;
        QCOMPARE(qRound(first.left() / column), blanks);
        // The window is 1280 px wide, which falls into the 1101 to 1300 range.
        QCOMPARE(grid->aspectRatio(), 1.0);
        QTRY_VERIFY2(grid->height() >= grid->heightForWidth(grid->width()) - 1,
                     qPrintable(QStringLiteral("%1 < %2 at %3").arg(grid->height()).arg(grid->heightForWidth(grid->width())).arg(grid->width())));
    }

    // Today is the 5th of March, so March opens with day 5 selected and any other month in this
    // table with day 1.
    void selectedDayStartsOnTodayInTheCurrentMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("selected");
        QTest::newRow("current month") << 3 << 5;
        QTest::newRow("another month") << 1 << 1;
    }
    void selectedDayStartsOnTodayInTheCurrentMonth()
    {
        QFETCH(int, month);
        QFETCH(int, selected);
        HomeState::instance().setHomeMonth(DateFilter::create(2026, month));
        MainBillListForPC* list = showList();
        QCOMPARE(list->calendar()->selectedDay(), selected);
        // The same day number stays highlighted in another month.
        HomeState::instance().setHomeMonth(DateFilter::create(2025, 7));
        QCOMPARE(list->calendar()->selectedDay(), selected);
        QCOMPARE(list->calendar()->month(), 7);
    }

    void dayClickTogglesAndScrolls()
    {
        MainBillListForPC* list = showList();
        publish(fullMonth());
        MonthBillListView* view = list->listView();
        QScrollBar* bar = view->verticalScrollBar();
        // The bar has no range until the new rows are laid out, and a scroll asked for before that
        // could not move it.
        QTRY_VERIFY(bar->maximum() > 0);
        CalendarDataDashBoard* calendar = list->calendar();
        calendar->clickDay(20);
        QCOMPARE(calendar->selectedDay(), 20);
        QTRY_VERIFY(bar->value() > 0);
        // The day's header must end up as the first visible position. getGroupIndex() is
        // dereferenced without a check, which holds because fullMonth() has bills on the 20th.
        QTRY_COMPARE(view->firstVisiblePosition(), view->positionOfRow(*list->data()->list->getGroupIndex(
                                                        localTime(2026, 3, 20))));
        // Clicking the highlighted day clears it and still scrolls.
        QTRY_VERIFY(!view->isScrolling());
        // The scroll is animated. Resetting the bar while it still ran would let the animation
        // move it again, and the next check could pass without a new scroll.
        bar->setValue(0);
        calendar->clickDay(20);
        QCOMPARE(calendar->selectedDay(), -1);
        QTRY_VERIFY(bar->value() > 0);
        // A day without bills is highlighted but does not scroll.
        QTRY_VERIFY(!view->isScrolling());
        bar->setValue(0);
        calendar->clickDay(10);
        QCOMPARE(calendar->selectedDay(), 10);
        QVERIFY(!list->scrollToDay(2026, 3, 10));
        // That nothing scrolls cannot be waited for, so a wrongly started scroll gets 50 ms to
        // show itself.
        QTest::qWait(50);
        QCOMPARE(bar->value(), 0);
    }

    void aReloadKeepsThePlaceANewMonthStartsAtTheTop()
    {
        MainBillListForPC* list = showList();
        publish(fullMonth());
        MonthBillListView* view = list->listView();
        QScrollBar* bar = view->verticalScrollBar();
        // More than 200 px of range is needed, or setValue(200) would be clamped and the
        // comparison below would fail for the wrong reason.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(200);
        publish(fullMonth());
        QCOMPARE(bar->value(), 200);
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 2));
        // The bills are the same as before, so the change of month alone sends the list to the
        // top.
        publish(fullMonth());
        QTRY_COMPARE(bar->value(), 0);
    }

    void mouseClicksOnTheGrid()
    {
        MainBillListForPC* list = showList();
        publish(fullMonth());
        CalendarDayGrid* grid = list->calendar()->grid();
        QTRY_VERIFY(grid->dayRect(12).isValid());
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->dayRect(12).center());
        // A click waits for a possible second one.
        QTRY_COMPARE(list->calendar()->selectedDay(), 12);
        // A double click contains single clicks too. Day 14 must still end up selected, not
        // toggled on and off again.
        QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->dayRect(14).center());
        auto* editor = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(editor);
        QCOMPARE(list->calendar()->selectedDay(), 14);
        QCOMPARE(editor->state().args().billTime->date(), QDate(2026, 3, 14));
    }

    // The date comes from the cell and the time from the clock: day 9 at 18:07:09. The test calls
    // the calendar directly, so no click timing is involved.
    void doubleTapOpensTheEditorForThatDay()
    {
        MainBillListForPC* list = showList();
        list->calendar()->doubleClickDay(9);
        QCOMPARE(list->calendar()->selectedDay(), 9);
        auto* editor = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(editor);
        QCOMPARE(editor->state().args().billTime,
                 std::optional<QDateTime>(QDateTime(QDate(2026, 3, 9), QTime(18, 7, 9))));
        QCOMPARE(editor->state().args().initType, 0);
    }

    void monthButtonsStepAcrossYears_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<int>("toMonth");
        QTest::newRow("back from January") << 1 << false << 2025 << 12;
        QTest::newRow("back from March") << 3 << false << 2026 << 2;
        QTest::newRow("on from December") << 12 << true << 2027 << 1;
        QTest::newRow("on from March") << 3 << true << 2026 << 4;
    }
    void monthButtonsStepAcrossYears()
    {
        QFETCH(int, month);
        QFETCH(bool, next);
        QFETCH(int, toYear);
        QFETCH(int, toMonth);
        HomeState::instance().setHomeMonth(DateFilter::create(2026, month));
        MainBillListForPC* list = showList();
        CalendarDataDashBoard* calendar = list->calendar();
        (next ? calendar->nextButton() : calendar->previousButton())->click();
        // The button has to change the shared home month, and the calendar has to follow it;
        // checking just one of them would miss a broken link between the two.
        QCOMPARE(HomeState::instance().homeMonth().year, toYear);
        QCOMPARE(HomeState::instance().homeMonth().month, toMonth);
        QCOMPARE(calendar->year(), toYear);
        QCOMPARE(calendar->month(), toMonth);
        QVERIFY(calendar->monthChooser());
    }

    void listShowsTheHomeDataWithTheCalendar()
    {
        MainBillListForPC* list = showList();
        // Newest first, these make five rows: the header of the 4th, bills 2 and 1, the header of
        // the 2nd, and bill 3. The headers are therefore rows 0 and 3.
        publish({bill(1, Bill::kSpend, 12, localTime(2026, 3, 4)), bill(2, Bill::kIncome, 30, localTime(2026, 3, 4, 9)),
                 bill(3, Bill::kSpend, 7.5, localTime(2026, 3, 2))});
        QVERIFY(!list->emptyView());
        MonthBillListView* view = list->listView();
        // Rows and the footer, no items.
        QCOMPARE(view->itemCount(), 0);
        QCOMPARE(view->positionCount(), 5 + 1);
        QVERIFY(view->hasFooter());
        const BillListModel& rows = view->billModel();
        // The first header touches the top of the list; a later one keeps 12 px from the day above
        // it.
        QCOMPARE(rows.groupHeader(0)->topMargin, 0.0);
        QCOMPARE(rows.groupHeader(3)->topMargin, 12.0);
        // Keyed by the day of the month, with entries just for days that have bills.
        const CalendarDataDashBoard::DayMap& days = list->calendar()->days();
        QCOMPARE(days.keys(), (QList<int>{2, 4}));
        QCOMPARE(days.value(4)->getTotalSpend(), 12.0);
        QCOMPARE(days.value(4)->getTotalIncome(), 30.0);

        // A month without bills: the empty view and no footer.
        publish({});
        QVERIFY(list->emptyView());
        // Zero positions means that the footer is gone too, not just the rows.
        QCOMPARE(view->positionCount(), 0);
        QVERIFY(view->isHidden());
        QVERIFY(list->calendar()->days().isEmpty());
    }

    /// A reload (a bill saved in the month shown) builds the rows the list
    /// shows before it is laid out and drawn, so that they are laid out at
    /// their own heights once; the rows below stay unbuilt until shown.
    void aReloadBuildsTheShownRowsBeforeThePaint()
    {
        MainBillListForPC* list = showList();
        QList<Bill> bills = fullMonth();
        publish(bills);
        MonthBillListView* view = list->listView();
        QTRY_VERIFY(view->billModel().builtCount() > 0);

        // The newest bill goes to the front, as row 1 under the header of the 28th. Id 500 lies
        // outside the 1 to 81 of fullMonth().
        bills.prepend(bill(500, Bill::kSpend, 3, localTime(2026, 3, 28, 21)));
        publish(bills);
        const BillListModel& rows = view->billModel();
        // No events are processed between publishing and these checks, so whatever is built here
        // was built inside publish(). The one position that is not a row is the footer.
        QCOMPARE(rows.rowCount(), view->positionCount() - 1);
        QVERIFY(rows.builtCount() > 0);
        QVERIFY(rows.isBuilt(1));
        QVERIFY(!rows.isBuilt(rows.rowCount() - 1));
        const int built = rows.builtCount();
        // grab() paints at once. An unchanged count means that the paint found its rows ready and
        // built none itself.
        view->viewport()->grab();
        QCOMPARE(rows.builtCount(), built);
    }

    // Qt Test fills this table before init() runs, so these bills carry whatever book was current
    // then. The test hands them straight to the grouping and stores none of them.
    void calendarDaysAreThoseOfTheBills_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<bool>("wholeYear");
        // The 31st has bills at 23:00 and at 0:00, so a day cut at the wrong hour would split it
        // or move one of them. The other bills bring in the types that are neither plain spending
        // nor income.
        const QList<Bill> month{bill(1, Bill::kSpend, 12, localTime(2026, 3, 31, 23)),
                                bill(2, Bill::kIncome, 30, localTime(2026, 3, 31, 0)),
                                bill(3, Bill::kTransfer, 50, localTime(2026, 3, 29, 9)),
                                bill(4, Bill::kBaoxiao, 8.25, localTime(2026, 3, 29, 8)),
                                bill(5, Bill::kRefund, 2.5, localTime(2026, 3, 2, 7)),
                                bill(6, Bill::kSpend, 0.1, localTime(2026, 3, 1, 0))};
        QTest::newRow("the month's bills") << month << false;
        // The data of the month left behind, as while the next one loads.
        QTest::newRow("another month's bills")
            << QList<Bill>{bill(7, Bill::kSpend, 4, localTime(2026, 2, 28, 23)),
                           bill(8, Bill::kIncome, 9, localTime(2026, 2, 1))}
            << false;
        QTest::newRow("a whole year's list")
            << month + QList<Bill>{bill(9, Bill::kSpend, 3, localTime(2026, 1, 5))} << true;
        QTest::newRow("no bills") << QList<Bill>() << false;
    }

    void calendarDaysAreThoseOfTheBills()
    {
        // Whether the card takes the home list's own groups or groups the
        // bills itself, each day shows what grouping the bills by day gives.
        QFETCH(QList<Bill>, bills);
        QFETCH(bool, wholeYear);
        const DateFilter period = wholeYear ? DateFilter::newYearFilter(2026) : DateFilter::create(2026, 3);
        HomePageDataList data(period);
        data.refresh(bills, period);
        // The calendar is asked for March whatever period the data covers: the February bills must
        // give no days, and the year list must leave out the bill of 5 January.
        const CalendarDataDashBoard::DayMap days = CalendarDataDashBoard::loadMonth(2026, 3, &data);

        RangeBillListDay byDay(false);
        byDay.refresh(bills);
        QMap<int, std::shared_ptr<BillGroupDay>> expected;
        for (const BillListRow& row : std::as_const(byDay.rows)) {
            // The cast gives null for groups that are not days, and those are skipped. The month
            // check then keeps March alone, so the February row expects an empty map.
            if (const auto group = std::dynamic_pointer_cast<BillGroupDay>(row.group)) {
                const QDate date = QDateTime::fromSecsSinceEpoch(group->time).date();
                if (date.year() == 2026 && date.month() == 3)
                    expected.insert(date.day(), group);
            }
        }
        // Comparing the keys first makes the lookup below valid, since value() would give a null
        // pointer for a missing day.
        QCOMPARE(days.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const BillGroupDay& day = *days.value(it.key());
            QCOMPARE(day.time, it.value()->time);
            QCOMPARE(day.getTotalSpend(), it.value()->getTotalSpend());
            QCOMPARE(day.getTotalIncome(), it.value()->getTotalIncome());
            QCOMPARE(day.stat.jieYu(), it.value()->stat.jieYu());
        }
    }

    void dayHeaderOpensTheEditorAfterTheDaysLatestBill()
    {
        MainBillListForPC* list = showList();
        publish({bill(1, Bill::kSpend, 12, localTime(2026, 3, 4, 15))});
        MonthBillListView* view = list->listView();
        // Index 0 is the first day header itself, because this view has no items above its rows.
        const QRect rect = view->visualRect(view->model()->index(0, 0));
        QVERIFY(rect.height() > 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        auto* editor = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(editor);
        // Two seconds after the bill at 15:00:00.
        QCOMPARE(editor->state().args().billTime,
                 std::optional<QDateTime>(QDateTime(QDate(2026, 3, 4), QTime(15, 0, 2))));
    }

    // The list and the calendar cover different periods here. The list holds the bills of 20 March
    // and 3 April, the calendar those of 2 and 20 March, so the calendar cannot simply reuse the
    // list's groups.
    void aBookWithItsOwnMonthsShowsTheCalendarMonth()
    {
        Book book = BookManager::instance().currentBook();
        book.config = BookConfig(QStringLiteral("m15"));
        QVERIFY(BookManager::instance().updateCurrentBook(book));
        QVERIFY(BillDao()
                    .saveAll({bill(1, Bill::kSpend, 10, localTime(2026, 3, 2)),
                              bill(2, Bill::kSpend, 20, localTime(2026, 3, 20)),
                              bill(3, Bill::kSpend, 30, localTime(2026, 4, 3))})
                    .ok());
        // Stands in for a list until showList() creates one, since home data is kept just while
        // something reads it. It has to be registered before the load.
        QObject reader;
        HomeState::instance().watchHomeData(&reader);
        QVERIFY(HomePageDataLoader::loadData(HomeState::instance(), DateFilter::create(2026, 3)));
        // The list has the book's month: 15 March to 14 April.
        QCOMPARE(HomeState::instance().homeData()->list->bills.size(), 2);
        MainBillListForPC* list = showList();
        QCOMPARE(list->calendar()->days().keys(), (QList<int>{2, 20}));
        HomeState::instance().unwatchHomeData(&reader);
    }

    // Spending comes first with a minus, then income with a plus. Whole amounts have no decimals
    // and others have two, so 30.5 reads +30.50. A transfer counts as neither and leaves the cell
    // without text.
    void cellAmounts_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("spending and income")
            << QList<Bill>{makeBill(1, Bill::kSpend, 12, localTime(2026, 3, 4)),
                           makeBill(2, Bill::kIncome, 30.5, localTime(2026, 3, 4))}
            << QStringList{QStringLiteral("-12"), QStringLiteral("+30.50")};
        QTest::newRow("spending only") << QList<Bill>{makeBill(1, Bill::kSpend, 234, localTime(2026, 3, 4))}
                                       << QStringList{QStringLiteral("-234")};
        QTest::newRow("income only") << QList<Bill>{makeBill(2, Bill::kIncome, 8, localTime(2026, 3, 4))}
                                     << QStringList{QStringLiteral("+8")};
        QTest::newRow("a transfer only") << QList<Bill>{makeBill(3, Bill::kTransfer, 8, localTime(2026, 3, 4))}
                                         << QStringList{};
    }
    void cellAmounts()
    {
        QFETCH(QList<Bill>, bills);
        QFETCH(QStringList, texts);
        HomePageDataList data(DateFilter::create(2026, 3));
        data.refresh(bills, DateFilter::create(2026, 3));
        // Item 0 is the day header, which carries the group with the day's totals. The raw pointer
        // is valid as long as data lives.
        auto* group = dynamic_cast<BillGroupDay*>(data.item(0)->group.get());
        QVERIFY(group);
        const CalendarValueItemBuilderDetails details;
        const auto plain = details.lines(group, false);
        QStringList shown;
        for (const auto& line : plain)
            shown << line.text;
        QCOMPARE(shown, texts);
        const ThemeData& theme = ThemeHelper::currentTheme();
        for (const auto& line : plain) {
            // The sign in front of the text tells which bill type's colour to expect. With the
            // second argument true, both lines take the theme's secondary colour instead.
            const int type = line.text.startsWith(QLatin1Char('-')) ? Bill::kSpend : Bill::kIncome;
            QCOMPARE(line.color, getBillColor(type, theme.isDark()));
        }
        for (const auto& line : details.lines(group, true))
            QCOMPARE(line.color, theme.scheme.secondary);
        QVERIFY(details.lines(nullptr, false).isEmpty());
        QCOMPARE(CalendarValueItemBuilderDetails::font().pointSize(), 9);
    }

    void cellAmountFitsItsCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("smaller");
        // 50 px: a cell of the calendar at a 1280 px window; 38 px: at 820.
        QTest::newRow("short amount keeps its size") << QStringLiteral("-12.5") << 50 << false;
        QTest::newRow("four digits and cents") << QStringLiteral("-3578.52") << 38 << true;
        // Rounding the text's width up and taking one pixel off gives a cell that is narrower than
        // the text by at most a pixel: 45.3 gives 45, and an even 45 gives 44. The shrinking must
        // start here already.
        QTest::newRow("a hair wider than its cell") << QStringLiteral("-3578.52") << int(std::ceil(QFontMetricsF(CalendarValueItemBuilderDetails::font()).horizontalAdvance(QStringLiteral("-3578.52")))) - 1 << true;
        QTest::newRow("five digits and cents") << QStringLiteral("+18963.27") << 50 << true;
        QTest::newRow("grouped six digits") << QStringLiteral("-123,456.78") << 50 << true;
    }
    // The text has to fit whole, without an ellipsis. The font may shrink from its 9 points only
    // when the text is too wide, and not below 6.
    void cellAmountFitsItsCell()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, smaller);
        const QFont font = CalendarValueItemBuilder::fittedFont(text, width);
        QVERIFY2(QFontMetricsF(font).horizontalAdvance(text) <= width, qPrintable(text));
        QCOMPARE(QFontMetricsF(font).elidedText(text, Qt::ElideRight, width), text);
        QCOMPARE(font.pointSizeF() < CalendarValueItemBuilderDetails::font().pointSizeF(), smaller);
        QVERIFY(font.pointSizeF() >= 6);
    }

    void desktopFrameShowsTheList()
    {
        // Set before the frame exists, so that it finds no sync due and an empty sync function.
        // cleanup() does not touch these hooks, which is why the test clears them itself at its
        // end.
        HomePageForPC::syncHooks() = {[] { return false; }, [] {}};
        QVERIFY(BillDao().saveAll({bill(1, Bill::kSpend, 10, localTime(2026, 3, 2))}).ok());
        auto* frame = new HomePageForPC;
        nav = std::make_unique<PageNavigator>(frame);
        nav->resize(1280, 800);
        nav->show();
        QTRY_COMPARE(frame->loads(), 1);
        auto* list = qobject_cast<MainBillListForPC*>(frame->billList());
        QVERIFY(list);
        // One bill gives two rows, the header of 2 March and the bill, this time loaded by the
        // frame and not published by the test.
        QCOMPARE(list->listView()->billModel().rowCount(), 2);
        QCOMPARE(list->calendar()->days().keys(), QList<int>{2});
        HomePageForPC::syncHooks() = {};
    }
};

// The moc output for the Q_OBJECT class above is included after it, since the class has no header
// of its own.
ZV_TEST_MAIN(TestMainBillListForPC)
#include "tst_main_bill_list_for_pc.moc"
