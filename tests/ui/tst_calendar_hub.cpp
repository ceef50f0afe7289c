/*
 * Checks a month calendar of bills, from its state through its grid to the whole page. The state
 * holds a selected date, runs one query for the month's bills and another for the selected day's,
 * and builds a map from day keys to bill groups. The grid reports page changes and taps; the page
 * forwards them to the state and redraws from it. Query counters are compared throughout, so an
 * extra database read fails a test. Each test gets its own server, database and signed-in user,
 * and a clock fixed at 15 March 2025, 14:30, on which many expected dates rest.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/calendar/calendar_hub_page.h"
#include "ui/calendar/calendar_hub_state.h"
#include "ui/calendar/calendar_item_with_detail_widget.h"
#include "ui/calendar/calendar_month_grid.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/zv_date_picker_item_widget.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QJsonDocument>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kCalendarUid = QStringLiteral("30001");
// Id for a bill that must not show up in the current book's month.
constexpr qint64 kCalendarOtherBook = 888;

// Builds a cell for 7 March 2025 the way the day list groups bills, then returns its text lines.
// With neither bill the list has no rows, so the cell keeps a null group and first() is not called
// on an empty list.
QStringList hubLines(const Bill& spend, const Bill& income, bool withSpend, bool withIncome)
{
    QList<Bill> bills;
    if (withSpend)
        bills << spend;
    if (withIncome)
        bills << income;
    RangeBillListDay list(false);
    list.refresh(bills);
    CalendarItemWithDetailWidget::Cell cell;
    cell.date = QDate(2025, 3, 7);
    if (!list.rows.isEmpty())
        cell.group = std::dynamic_pointer_cast<BillGroupDay>(list.rows.first().group);
    return CalendarItemWithDetailWidget::lines(cell);
}

} // namespace

// One object runs all the tests, so its members live on from one test to the next; init() builds
// them anew and cleanup() takes them down.
class TestCalendarHub : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> api;
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;
    // Holds the shown page. The page pointers that the helpers return are good until this is reset
    // or replaced.
    std::unique_ptr<PageNavigator> nav;
    // The JSON objects sent to user/updateconfig, in order of arrival.
    QList<QJsonObject> configPosts;

    // Makes a bill of the signed-in user. Type 0 is spending and type 1 income. A book of -2
    // stands for the current book, which is looked up when the bill is made, so sign-in must come
    // first.
    static Bill bill(qint64 id, int type, double money, const QDateTime& time, qint64 book = -2)
    {
        Bill b = makeBill(id, type, money, time.toSecsSinceEpoch());
        b.userid = AccountManager::instance().userId();
        b.bookId = book == -2 ? BookManager::instance().getCurrentBookId() : book;
        return b;
    }

    // Returns void because QVERIFY leaves its function with a bare return on failure.
    static void save(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

    /// March 2025 with bills on the 3rd, 7th (two) and 20th, and one of another book.
    void saveMarch()
    {
        // Counted for March are spending of 1200 + 20 = 1220 and income of 35.5 + 500 = 535.5. The
        // 999 belongs to the other book, and the 77 falls on 1 April at 00:00, the first moment
        // after the month.
        save({bill(1, 0, 1200, localDateTime(2025, 3, 7, 9)), bill(2, 1, 35.5, localDateTime(2025, 3, 7, 18)),
              bill(3, 0, 20, localDateTime(2025, 3, 3, 8)), bill(4, 1, 500, localDateTime(2025, 3, 20, 12)),
              bill(5, 0, 999, localDateTime(2025, 3, 7, 10), kCalendarOtherBook),
              bill(6, 0, 77, localDateTime(2025, 4, 1, 0))});
    }

    // Returns right after show(), when the page has not built its grid yet; showLoadedPage() waits
    // for that.
    CalendarHubPage* showPage(int year, int month, QSize size = {400, 860})
    {
        auto* page = BasePage::create<CalendarHubPage>(year, month);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(size);
        nav->show();
        return page;
    }

    CalendarHubPage* showLoadedPage(int year, int month, QSize size = {400, 860})
    {
        CalendarHubPage* page = showPage(year, month, size);
        // QTRY_VERIFY contains a bare return, which would not compile in a function returning a
        // pointer, so it sits in a lambda of its own. If the wait runs out, the failure is
        // recorded and the page is returned without a grid.
        [&] { QTRY_VERIFY(page->grid()); }();
        return page;
    }

    // Clicks the middle of the day's cell, so the tap takes the grid's real path from a mouse
    // position to a day.
    static void tapGridDay(CalendarMonthGrid* grid, const QDate& day)
    {
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->dayRect(day).center().toPoint());
    }

private Q_SLOTS:
    void init()
    {
        api = std::make_unique<ApiTestFixture>();
        QVERIFY(api->started);
        // The database first: signing in reads the books from it.
        db = std::make_unique<TempDatabase>(QStringLiteral("calendar"));
        api->signIn(kCalendarUid, QStringLiteral("tok"));
        // The account manager is shared by the whole process. It is emptied first, so that the
        // login below starts from no account.
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kCalendarUid), QStringLiteral("tok")));
        BookManager::instance().init();
        // Listeners and page registrations are global as well; those of an earlier test would
        // otherwise answer in this one.
        EventBus::eventBus().clear();
        NamedPages::reset();
        GotoPages::reset();
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        clock = std::make_unique<FakeClock>(localDateTime(2025, 3, 15, 14, 30).toMSecsSinceEpoch());
        configPosts.clear();
        // Records the "v" field of the request as parsed JSON and answers with success. The
        // handler writes to a member of this object.
        api->server.setHandler(QStringLiteral("user"), QStringLiteral("updateconfig"),
                               [this](const ServerRequest& r) {
                                   configPosts << QJsonDocument::fromJson(r.field("v").toUtf8()).object();
                                   return ServerReply::okWithoutData();
                               });
    }
    void cleanup()
    {
        // The page goes first, while the clock, the database and the server it works with still
        // exist.
        nav.reset();
        NamedPages::reset();
        GotoPages::reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        EventBus::eventBus().clear();
        clock.reset();
        db.reset();
        api.reset();
    }

    void dayKeysAreNotZeroFilled()
    {
        // The day map is looked up with these same keys, so a zero-filled "2024-03-05" would find
        // nothing.
        QCOMPARE(CalendarHubState::getSchemaKey(QDate(2024, 3, 5)), QStringLiteral("2024-3-5"));
        QCOMPARE(CalendarHubState::getSchemaKey(QDate(2024, 12, 25)), QStringLiteral("2024-12-25"));
    }

    void openingDate_data()
    {
        // A year and month of 0 mean that none was asked for.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDateTime>("selected");
        const QDateTime march31 = localDateTime(2025, 3, 31, 10, 5);
        QTest::newRow("no month: now") << march31 << 0 << 0 << march31;
        // A given month opens on today's day number, cut to the month's length: 31 becomes 28 in
        // February 2025 and 29 in 2024. The time is then 00:00, whereas opening on now keeps
        // 10:05.
        QTest::newRow("February on 31 March: its last day") << march31 << 2025 << 2 << localDateTime(2025, 2, 28);
        QTest::newRow("leap February") << march31 << 2024 << 2 << localDateTime(2024, 2, 29);
        QTest::newRow("March on the 15th") << localDateTime(2025, 6, 15, 8) << 2025 << 3
                                           << localDateTime(2025, 3, 15);
        // A month without a year is not enough, so the state opens on now.
        QTest::newRow("month only") << march31 << 0 << 4 << march31;
    }
    void openingDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDateTime, selected);
        clock->setNow(now);
        CalendarHubState state(year, month);
        QCOMPARE(state.selectedDate(), selected);
    }

    void gridGeometry_data()
    {
        // A cell is a seventh of the width less 32: (400 - 32) / 7 = 52.571. The row height is a
        // share of the cell width that depends on the window: 1200 by 700 gives 166.857 / 2.2 =
        // 75.844, while 780 by 400, though also landscape, has the same share as the 820 by 1180
        // tablet, 68.694 / 106.857 = 0.643.
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("cell");
        QTest::addColumn<double>("row");
        QTest::newRow("phone 400x860") << QSizeF(400, 860) << 52.571 << 60.659;
        QTest::newRow("tablet 820x1180") << QSizeF(820, 1180) << 112.571 << 72.367;
        QTest::newRow("desktop 1280x800") << QSizeF(1280, 800) << 178.286 << 81.039;
        QTest::newRow("small phone 360x640") << QSizeF(360, 640) << 46.857 << 58.571;
        QTest::newRow("landscape 1200x700") << QSizeF(1200, 700) << 166.857 << 75.844;
        QTest::newRow("landscape 780x400: not wide enough") << QSizeF(780, 400) << 106.857 << 68.694;
    }
    void gridGeometry()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, cell);
        QFETCH(double, row);
        // The table has three decimals, so both sides are rounded to thousandths and compared as
        // whole numbers.
        QCOMPARE(qRound(CalendarHubState::cellWidth(window.width()) * 1000), qRound(cell * 1000));
        QCOMPARE(qRound(CalendarHubState::rowHeight(window) * 1000), qRound(row * 1000));
    }

    void dayCellLines_data()
    {
        // A cell has three lines: the day with two digits, then the amounts. Spending comes before
        // income, but income moves up to the second line when there is no spending. A whole amount
        // has no decimals, others have two.
        QTest::addColumn<bool>("withSpend");
        QTest::addColumn<bool>("withIncome");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("both") << true << true << QStringList{"07", "-1200", "+35.50"};
        QTest::newRow("income only comes second") << false << true << QStringList{"07", "+35.50", ""};
        QTest::newRow("neither") << false << false << QStringList{"07", "", ""};
    }
    void dayCellLines()
    {
        QFETCH(bool, withSpend);
        QFETCH(bool, withIncome);
        QFETCH(QStringList, lines);
        const Bill spend = makeBill(1, 0, 1200, localDateTime(2025, 3, 7, 9).toSecsSinceEpoch());
        const Bill income = makeBill(2, 1, 35.5, localDateTime(2025, 3, 7, 10).toSecsSinceEpoch());
        QCOMPARE(hubLines(spend, income, withSpend, withIncome), lines);
    }

    void monthLoadBuildsTheDayMapAndLoadsTheDay()
    {
        saveMarch();
        // Opening with no month selects now, so the clock is moved to a day that has bills.
        clock->setNow(localDateTime(2025, 3, 7, 14, 30));
        CalendarHubState state(0, 0);
        state.setLoaded();
        // The single load runs both queries, the day query following because the month has bills.
        QCOMPARE(state.presenter().monthQueries(), 1);
        QCOMPARE(state.presenter().dayQueries(), 1);
        // One entry per day with bills, the 3rd, 7th and 20th; the two bills of the 7th share one.
        QCOMPARE(state.dayMap().size(), 3);
        QVERIFY(state.dayMap().contains(QStringLiteral("2025-3-7")));
        QVERIFY(state.dayMap().contains(QStringLiteral("2025-3-3")));
        QCOMPARE(state.groupOf(QDate(2025, 3, 7))->stat.totalSpend(), 1200.0);
        QCOMPARE(state.groupOf(QDate(2025, 3, 7))->stat.totalIncome(), 35.5);
        QVERIFY(!state.groupOf(QDate(2025, 4, 1)));
        QCOMPARE(state.monthList()->stat.totalIncome(), 535.5);
        QCOMPARE(state.monthList()->stat.totalSpend(), 1220.0);
        // Newest first: bill 2 is from 18:00 and bill 1 from 09:00. The last one carries the mark
        // that ends the group.
        QCOMPARE(idsOf(state.dayBills()), (QList<qint64>{2, 1}));
        QVERIFY(state.dayBills().last().isGroupLast);
        QVERIFY(!state.dayBills().first().isGroupLast);
    }

    void monthWithoutBillsMakesNoDayQuery()
    {
        saveMarch();
        CalendarHubState state(2025, 5);
        state.setLoaded();
        QCOMPARE(state.presenter().monthQueries(), 1);
        // An empty month already proves that the day is empty, so the second query is spared.
        QCOMPARE(state.presenter().dayQueries(), 0);
        QVERIFY(state.dayMap().isEmpty());
        QVERIFY(state.dayBills().isEmpty());
        QCOMPARE(state.monthList()->stat.jieYu(), 0.0);
    }

    void bookMonthStartDoesNotChangeTheNaturalMonth()
    {
        Book book = BookManager::instance().currentBook();
        BookConfig config;
        // The book gets a range setting of its own, and the calendar must still go from 1 March
        // 00:00 to 31 March 23:59:59. That gives 10 + 20 = 30; the 40 of 5 April stays out.
        config.setRangeValue(QStringLiteral("m10"));
        book.config = config;
        QVERIFY(BookManager::instance().updateCurrentBook(book));
        save({bill(1, 0, 10, localDateTime(2025, 3, 1, 0)), bill(2, 0, 20, localDateTime(2025, 3, 31, 23, 59, 59)),
              bill(3, 0, 40, localDateTime(2025, 4, 5))});
        CalendarHubState state(2025, 3);
        state.setLoaded();
        QCOMPARE(state.monthList()->stat.totalSpend(), 30.0);
        QCOMPARE(state.dayMap().size(), 2);
    }

    void tapRunsOneDayQueryAndNoMonthQuery()
    {
        saveMarch();
        CalendarHubState state(2025, 3);
        state.setLoaded();
        QCOMPARE(state.presenter().monthQueries(), 1);
        // Taken as a baseline, so the checks below count just the queries caused by taps.
        const int days = state.presenter().dayQueries();
        // The 15th is already selected, from the clock's day. Tapping it again returns false and
        // reads nothing.
        QVERIFY(!state.tapDay(state.selectedDate().date()));
        QCOMPARE(state.presenter().dayQueries(), days);
        QVERIFY(state.tapDay(QDate(2025, 3, 7)));
        QCOMPARE(state.presenter().monthQueries(), 1);
        QCOMPARE(state.presenter().dayQueries(), days + 1);
        // A tapped day takes the current time of day, 14:30, which a bill added from here then
        // gets.
        QCOMPARE(state.selectedDate(), localDateTime(2025, 3, 7, 14, 30));
        QCOMPARE(idsOf(state.dayBills()), (QList<qint64>{2, 1}));
        // A day without bills in a month with bills.
        QVERIFY(state.tapDay(QDate(2025, 3, 8)));
        QVERIFY(state.dayBills().isEmpty());
        QCOMPARE(state.dayMap().size(), 3);
    }

    void resultsOfAnAbandonedSelectionAreDropped()
    {
        saveMarch();
        CalendarHubState state(2025, 3);
        state.setLoaded();
        // Built by hand to play the answer of a March query that arrives after the user has moved
        // on to April.
        auto march = std::make_shared<RangeBillListDay>(false);
        march->refresh({bill(1, 0, 1200, localDateTime(2025, 3, 7, 9))});
        QVERIFY(state.chooseMonth(DateFilter::create(2025, 4)));
        // Choosing a month selects its 1st at 00:00, unlike paging, which keeps the time of day.
        QCOMPARE(state.selectedDate(), localDateTime(2025, 4, 1));
        QCOMPARE(state.monthList()->stat.totalSpend(), 77.0);
        // The year and month passed with a result are compared with the selection. March no longer
        // matches, so neither the totals nor the day's bills may change.
        state.onGetData(2025, 3, march, QList<Bill>{bill(1, 0, 1200, localDateTime(2025, 3, 7, 9))});
        QCOMPARE(state.monthList()->stat.totalSpend(), 77.0);
        QCOMPARE(idsOf(state.dayBills()), QList<qint64>{6});
        // Right month but wrong day: the 1st is selected, so the answer for the 2nd is dropped.
        state.onGetBillsOfDay(2025, 4, 2, {bill(9, 0, 1, localDateTime(2025, 4, 2))});
        QCOMPARE(idsOf(state.dayBills()), QList<qint64>{6});
        // An answer for the selected day is taken even when it is empty; it clears the list rather
        // than being mistaken for no answer.
        state.onGetBillsOfDay(2025, 4, 1, {});
        QVERIFY(state.dayBills().isEmpty());
    }

    void choosingTheShownMonthChangesNothing()
    {
        CalendarHubState state(2025, 3);
        state.setLoaded();
        QVERIFY(!state.chooseMonth(DateFilter::create(2025, 3)));
        QCOMPARE(state.presenter().monthQueries(), 1);
        // A choice that changes nothing does not count as having used the calendar, so the guide
        // stays.
        QVERIFY(!state.guideSeen());
    }

    void pageChangeResetsTheMonthUntilItsResult()
    {
        saveMarch();
        CalendarHubState state(2025, 3);
        state.setLoaded();
        int totalsSeenEmpty = 0;
        // Counts the signals sent while the month has no rows. One is expected: the old totals
        // must vanish before the new ones arrive, or March's sums would stand under April.
        connect(&state, &CalendarHubState::changed, this, [&] {
            if (state.monthList()->rows.isEmpty())
                ++totalsSeenEmpty;
        });
        state.pageChanged(QDate(2025, 4, 1));
        QCOMPARE(totalsSeenEmpty, 1);
        QCOMPARE(state.selectedDate(), localDateTime(2025, 4, 1, 14, 30));
        QCOMPARE(state.presenter().monthQueries(), 2);
        // Read without waiting: the new month's result is in place when pageChanged() returns.
        QCOMPARE(state.monthList()->stat.totalSpend(), 77.0);
    }

    void guideIsDismissedOnceForTheDevice()
    {
        {
            // The inner block destroys the first state, so the second one below can know of the
            // guide only from the stored flag.
            CalendarHubState state(2025, 3);
            QVERIFY(!state.guideSeen());
            state.tapDay(QDate(2025, 3, 2));
            QVERIFY(state.guideSeen());
        }
        QVERIFY(KV::getSysBool(QString::fromLatin1(CalendarHubState::kGuideKey)));
        CalendarHubState again(2025, 3);
        QVERIFY(again.guideSeen());
    }

    void backToTodaySelectsNow()
    {
        // Opens in another month, so that today is not selected at the start.
        CalendarHubState state(2025, 1);
        state.setLoaded();
        QVERIFY(!state.isTodaySelected());
        const int days = state.presenter().dayQueries();
        state.backToToday();
        // Selects the present moment with its time, not the start of the day.
        QCOMPARE(state.selectedDate(), clock->now());
        QVERIFY(state.isTodaySelected());
        QCOMPARE(state.presenter().dayQueries(), days + 1);
    }

    void choosingAWeekStartStoresSendsAndReloadsTheWeeklyCard_data()
    {
        // Weekdays are numbered from Monday as 1 to Sunday as 7; the server gets a three-letter
        // name instead.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("weekStart");
        QTest::newRow("Sunday") << 7 << "sun" << 7;
        QTest::newRow("Saturday") << 6 << "sat" << 6;
        QTest::newRow("Monday") << 1 << "mon" << 1;
    }
    void choosingAWeekStartStoresSendsAndReloadsTheWeeklyCard()
    {
        QFETCH(int, choice);
        QFETCH(QString, value);
        QFETCH(int, weekStart);
        // Monday is the value when nothing is stored, so Sunday is saved first; otherwise choosing
        // Monday would not be a change.
        if (choice == 1)
            UserApiConfigs::saveConfigs(QJsonObject{{QStringLiteral("weekstart"), QStringLiteral("sun")}});
        CalendarHubState state(2025, 3);
        const int version = HomeState::instance().weeklyParams().version;
        state.setStartOfWeek(choice);
        QCOMPARE(UserApiConfigs::getWeekStart(), weekStart);
        QCOMPARE(state.weekStart(), weekStart);
        // A raised version is how the weekly card learns that it has to load again.
        QCOMPARE(HomeState::instance().weeklyParams().version, version + 1);
        // The request travels through the event loop, so its arrival is awaited, while the stored
        // value above is there at once.
        QTRY_COMPARE(configPosts.size(), 1);
        QCOMPARE(configPosts.at(0), (QJsonObject{{QStringLiteral("weekstart"), value}}));
        QCOMPARE(api->server.requestsTo(QStringLiteral("user/updateconfig")).at(0).field("uid"), kCalendarUid);
    }

    void gridRowsFollowTheFirstWeekday_data()
    {
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QDate>("firstShown");
        QTest::addColumn<int>("rows");
        // February 2026 starts on a Sunday.
        QTest::newRow("Monday") << 1 << QDate(2026, 1, 26) << 5;
        QTest::newRow("Sunday") << 7 << QDate(2026, 2, 1) << 4;
        QTest::newRow("Saturday") << 6 << QDate(2026, 1, 31) << 5;
    }
    void gridRowsFollowTheFirstWeekday()
    {
        QFETCH(int, weekStart);
        QFETCH(QDate, firstShown);
        QFETCH(int, rows);
        CalendarMonthGrid grid(QDate(2014, 1, 1), QDate(2038, 1, 1), QDate(2026, 2, 10));
        grid.setWeekStart(weekStart);
        grid.setCellSize(50, 60);
        QCOMPARE(grid.firstShownDay(), firstShown);
        QCOMPARE(grid.rowCount(), rows);
        QCOMPARE(grid.sizeHint().height(), CalendarMonthGrid::kWeekdayHeight + rows * 60);
        // 350 is seven cells of 50, so the widget has the exact size of its cells when positions
        // are turned into days.
        grid.resize(350, grid.sizeHint().height());
        QCOMPARE(grid.dayAt(grid.dayRect(QDate(2026, 2, 10)).center()), QDate(2026, 2, 10));
        // A point in the weekday header belongs to no day and gives an invalid date.
        QCOMPARE(grid.dayAt(QPointF(10, 10)), QDate());
    }

    void gridPagesWithinItsSpan()
    {
        // Starts one month after the first month of the span, so a single step back reaches the
        // edge.
        CalendarMonthGrid grid(QDate(2013, 1, 1), QDate(2037, 1, 1), QDate(2013, 2, 14));
        QList<QDate> reports;
        grid.setOnPageChanged([&](const QDate& d) { reports << d; });
        QVERIFY(grid.previousPage());
        // Paging reports the 1st of the new month, while a focus set from outside, as below,
        // reports the focused day itself.
        QCOMPARE(reports, QList<QDate>{QDate(2013, 1, 1)});
        // At either end of the span the step is refused, and no report is made.
        QVERIFY(!grid.previousPage());
        QCOMPARE(grid.shownMonth(), QDate(2013, 1, 1));
        grid.setFocusedDay(QDate(2036, 12, 5));
        QCOMPARE(reports.last(), QDate(2036, 12, 5));
        QVERIFY(grid.nextPage());
        QCOMPARE(reports.last(), QDate(2037, 1, 1));
        QVERIFY(!grid.nextPage());
        // A focus in the shown month moves no page.
        const qsizetype count = reports.size();
        grid.setFocusedDay(QDate(2037, 1, 1));
        QCOMPARE(reports.size(), count);
    }

    void gridDragPagesHorizontallyOnly()
    {
        CalendarMonthGrid grid(QDate(2013, 1, 1), QDate(2037, 1, 1), QDate(2025, 3, 14));
        grid.setCellSize(50, 60);
        // The height hint depends on the cell size, so the cells are set first.
        grid.resize(350, grid.sizeHint().height());
        grid.show();
        QList<QDate> pages;
        QList<QDate> taps;
        grid.setOnPageChanged([&](const QDate& d) { pages << d; });
        grid.setOnDaySelected([&](const QDate& d) { taps << d; });
        const QPoint from(200, 150);
        QTest::mousePress(&grid, Qt::LeftButton, {}, from);
        // Moves in two steps, as a hand would: a short one that shows the direction, then the full
        // distance. Dragging to the left goes to the next month.
        QTest::mouseMove(&grid, from + QPoint(-30, 0));
        QTest::mouseMove(&grid, from + QPoint(-120, 5));
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, from + QPoint(-120, 5));
        QCOMPARE(pages, QList<QDate>{QDate(2025, 4, 1)});
        // Once a press has become a drag, its release must not select the day below it.
        QVERIFY(taps.isEmpty());
        QTest::mousePress(&grid, Qt::LeftButton, {}, from);
        QTest::mouseMove(&grid, from + QPoint(5, -30));
        QTest::mouseMove(&grid, from + QPoint(10, -120));
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, from + QPoint(10, -120));
        // The second drag goes 120 up and 10 sideways. Still one page in total, so a mainly
        // vertical movement does not page.
        QCOMPARE(pages.size(), 1);
    }

    void pageStartsLightThenLoads()
    {
        saveMarch();
        CalendarHubPage* page = showPage(2025, 3);
        // Right after showing there is neither a grid nor a query; both follow from the event
        // loop, which keeps opening the page quick.
        QVERIFY(page->lazyPage());
        QVERIFY(!page->grid());
        QVERIFY(!page->state().isLoaded());
        QTRY_VERIFY(page->grid());
        QVERIFY(page->state().isLoaded());
        QCOMPARE(page->state().presenter().monthQueries(), 1);
        QCOMPARE(page->grid()->shownMonth(), QDate(2025, 3, 1));
        QCOMPARE(page->grid()->focusedDay(), QDate(2025, 3, 15));
        // Income, spending and their difference: 535.50 - 1220.00 = -684.50.
        QCOMPARE(page->summaryTexts(), (QStringList{"535.50", "1220.00", "-684.50"}));
        // The 15th has no bills: no header and no rows.
        QVERIFY(page->dayRows().isEmpty());
        QCOMPARE(page->grid()->cellWidth(), (400 - 32) / 7.0);
    }

    void tappingADayListsItsBills()
    {
        saveMarch();
        CalendarHubPage* page = showLoadedPage(2025, 3);
        tapGridDay(page->grid(), QDate(2025, 3, 7));
        QCOMPARE(page->state().selectedDate().date(), QDate(2025, 3, 7));
        // A header row and the two bills of the 7th.
        QCOMPARE(page->dayRows().size(), 3);
        QCOMPARE(page->state().presenter().monthQueries(), 1);
        QVERIFY(!page->guide()->isVisible());
        // A day of the next month in the last row selects it and pages there.
        tapGridDay(page->grid(), QDate(2025, 4, 1));
        QCOMPARE(page->grid()->shownMonth(), QDate(2025, 4, 1));
        QCOMPARE(page->state().selectedDate().date(), QDate(2025, 4, 1));
        // The tap both selects and pages, yet April is loaded just once. The selected date also
        // keeps 14:30, rather than the 00:00 of a chosen month.
        QCOMPARE(page->state().presenter().monthQueries(), 2);
        QCOMPARE(page->dayRows().size(), 2);
        QCOMPARE(page->state().selectedDate(), localDateTime(2025, 4, 1, 14, 30));
    }

    void addButtonOpensTheEditorOnTheSelectedDate()
    {
        CalendarHubPage* page = showLoadedPage(2025, 3);
        QVERIFY(page->fab()->isVisible());
        const QRect fab = page->fab()->geometry();
        // The button has to lie wholly within the page; on failure its geometry is printed, as the
        // bare condition would not show what is off.
        QVERIFY2(page->rect().contains(fab), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(fab.x()).arg(fab.y()).arg(fab.width()).arg(fab.height()).arg(page->width()).arg(page->height())));
        tapGridDay(page->grid(), QDate(2025, 3, 9));
        QTest::mouseClick(page->fab(), Qt::LeftButton);
        QTRY_VERIFY(nav->top() != page);
        auto* editor = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(editor);
        // The expected value is wrapped because QCOMPARE needs the same type on both sides, and
        // the argument is an optional.
        QCOMPARE(editor->state().args().billTime, std::optional<QDateTime>(localDateTime(2025, 3, 9, 14, 30)));
        QCOMPARE(editor->state().args().initType, 0);
    }

    void monthChooserMovesToTheFirstOfTheChosenMonth_data()
    {
        // Position in the picker counted from 0, so 5 is June and 2 is March, the month already
        // shown.
        QTest::addColumn<int>("cell");
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<int>("monthQueries");
        QTest::newRow("another month: its 1st at 00:00") << 5 << localDateTime(2025, 6, 1) << 2;
        QTest::newRow("the shown month: nothing") << 2 << localDateTime(2025, 3, 15) << 1;
    }
    void monthChooserMovesToTheFirstOfTheChosenMonth()
    {
        QFETCH(int, cell);
        QFETCH(QDateTime, selected);
        QFETCH(int, monthQueries);
        CalendarHubPage* page = showLoadedPage(2025, 3);
        QTest::mouseClick(page->titleButton(), Qt::LeftButton);
        ModalOverlay* sheet = ModalOverlay::topOf(page);
        QVERIFY(sheet);
        auto* picker = sheet->findChild<ZVMonthPicker*>();
        QVERIFY(picker);
        // The calendar shows one month at a time, so the picker must not offer a range.
        QVERIFY(!picker->rangeEntry());
        QCOMPARE(picker->monthCells().size(), 12);
        QTest::mouseClick(picker->monthCells()[cell], Qt::LeftButton);
        QCOMPARE(page->state().selectedDate(), selected);
        QCOMPARE(page->grid()->shownMonth(), QDate(selected.date().year(), selected.date().month(), 1));
        QCOMPARE(page->state().presenter().monthQueries(), monthQueries);
        // Two month queries mean that the month really changed, and this alone marks the guide as
        // seen.
        QCOMPARE(page->state().guideSeen(), monthQueries == 2);
    }

    void billEventsReloadTheMonth()
    {
        CalendarHubPage* page = showLoadedPage(2025, 3);
        for (const char* name : {"bill.add", "bill.edit", "bill.delete", "bill.on_sync_success"})
            EventBus::eventBus().sendEvent(QString::fromLatin1(name), QVariant());
        // One query from opening the page and one for each of the four events. There is no wait,
        // so the reload happens inside sendEvent().
        QCOMPARE(page->state().presenter().monthQueries(), 5);
    }

    void weekStartDialogRebuildsTheGrid()
    {
        CalendarHubPage* page = showLoadedPage(2025, 3);
        QCOMPARE(page->grid()->weekStart(), 1);
        page->showWeekStartPicker();
        QList<ZVSimpleDialogOption*> options;
        // The macro evaluates its condition again until it holds, so the assignment inside it
        // leaves the list from the last, successful look.
        QTRY_VERIFY((options = nav->window()->findChildren<ZVSimpleDialogOption*>()).size() >= 3);
        ZVSimpleDialogOption* sunday = nullptr;
        for (ZVSimpleDialogOption* option : options) {
            // Found by its text rather than its position, so the order of the options may change.
            if (option->text() == S::common_week_sunday())
                sunday = option;
        }
        QVERIFY(sunday);
        QTest::mouseClick(sunday, Qt::LeftButton);
        QCOMPARE(page->grid()->weekStart(), 7);
        QCOMPARE(UserApiConfigs::getWeekStart(), 7);
        QTRY_COMPARE(configPosts.size(), 1);
    }

    void backToTodayFadesWhileTodayIsSelected()
    {
        // January is shown while the clock stands in March, so the action starts fully visible.
        CalendarHubPage* page = showLoadedPage(2025, 1);
        QCOMPARE(page->todayOpacity(), 1.0);
        const int months = page->state().presenter().monthQueries();
        page->todayAction()->click();
        QCOMPARE(page->grid()->shownMonth(), QDate(2025, 3, 1));
        QCOMPARE(page->state().selectedDate(), clock->now());
        // Going back turns the grid to March, and this must load the month once, not once for the
        // page and again for the selection.
        QCOMPARE(page->state().presenter().monthQueries(), months + 1);
        // The fade takes time, so the end value is awaited here and after the next tap.
        QTRY_COMPARE(page->todayOpacity(), 0.0);
        tapGridDay(page->grid(), QDate(2025, 3, 4));
        QTRY_COMPARE(page->todayOpacity(), 1.0);
    }

    void openersFromTheFrameAndTheLink()
    {
        // init() cleared both registries, so the calendar has to be registered before the link or
        // the name can find it.
        CalendarHubPage::registerPages();
        QWidget* root = new QWidget;
        nav = std::make_unique<PageNavigator>(root);
        nav->resize(400, 860);
        nav->show();
        QVERIFY(GotoHandler::openGoto(root, QStringLiteral("open_calendar")));
        auto* fromLink = qobject_cast<CalendarHubPage*>(nav->top());
        QVERIFY(fromLink);
        // The link carries no month, so the page opens on now, with its time.
        QCOMPARE(fromLink->state().selectedDate(), clock->now());
        NamedPages::open(root, PageNames::kCalendarHub,
                         {{QStringLiteral("year"), 2024}, {QStringLiteral("month"), 11}});
        auto* fromFrame = qobject_cast<CalendarHubPage*>(nav->top());
        QVERIFY(fromFrame);
        // With a year and month the page opens on today's day number in that month, the 15th, at
        // 00:00.
        QCOMPARE(fromFrame->state().selectedDate(), localDateTime(2024, 11, 15));
    }
};

ZV_TEST_MAIN(TestCalendarHub)
#include "tst_calendar_hub.moc"
