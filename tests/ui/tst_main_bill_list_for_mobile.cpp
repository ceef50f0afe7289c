/*
 * Shows the phone's month bill list in a real window and checks it from outside: a test stores
 * bills, shows the page, then clicks, sends bus events or changes the home month, and reads back
 * rows, load counts and refresh counters. Bill events change the loaded list in place and leave
 * loads() at 1, while sync, category, account and book events make it read the database again. The
 * account, book, home month and event bus are singletons shared between tests, so init() sets them
 * up afresh and cleanup() takes the page down before the things it uses. Synchronisation is
 * replaced by hooks that just count.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/recording_home_tile.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/frames/home_page_for_mobile.h"
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"
#include "ui/home/mainbilllist/main_bill_list_top_header_mobile.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/home/mainbilllist/range_bill_list_presenter_impl.h"
#include "ui/kit/page_lifecycle_listener.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/namedpages/named_pages.h"

#include <QCoroTask>
#include <QGuiApplication>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");
using Codes = QList<int>;

} // namespace

// Qt Test runs all slots on one object, so these members outlive a test and have to be renewed in
// init().
class TestMainBillListForMobile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<PageNavigator> nav;
    // Raised by the sync hook, once per call. The page keeps its own count in syncs(), and some
    // tests compare the two.
    int syncs = 0;
    // The answer the page gets when it asks whether a sync is due. Set it before showList() to
    // affect the first load, or after it to affect a later return.
    bool due = false;

    // Must run before bill(), which reads the user and book id at the moment it is called. QVERIFY
    // leaves just this helper, so after a failed login the calling test still goes on.
    static void signIn()
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok")));
        BookManager::instance().init();
    }

    static Bill bill(qint64 id, int type, double money, qint64 time)
    {
        Bill b = makeBill(id, type, money, time);
        b.userid = AccountManager::instance().userId();
        b.bookId = BookManager::instance().getCurrentBookId();
        return b;
    }

    // Writes to the database without telling the page: a list already shown learns of these bills
    // when some event makes it reload.
    static void save(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

    /// The list at the root of a shown page stack, after its first load.
    MainBillListForMobile* showList(QSize size = {400, 860})
    {
        auto* list = BasePage::create<MainBillListForMobile>();
        nav = std::make_unique<PageNavigator>(list);
        nav->resize(size);
        nav->show();
        // QTRY_COMPARE returns without a value when it fails, which does not compile in a function
        // that returns a pointer, so it sits in a lambda. After a timeout the list is therefore
        // still returned, unloaded.
        [&] { QTRY_COMPARE(list->loads(), 1); }();
        return list;
    }

    static QList<qint64> billIds(const MainBillListForMobile& list)
    {
        QList<qint64> ids;
        for (const auto& b : list.data()->list->bills)
            ids << b->id;
        return ids;
    }

    // Rows mix day headers and bills; this counts the headers. Two bills of 5 March and one of 1
    // March make five rows and two groups.
    static int groupCount(const MainBillListForMobile& list)
    {
        int groups = 0;
        for (const BillListRow& row : list.data()->list->rows)
            groups += row.isGroup() ? 1 : 0;
        return groups;
    }

    static void send(const char* name, const QVariant& payload = {})
    {
        EventBus::eventBus().sendEvent(QString::fromLatin1(name), payload);
    }

private Q_SLOTS:
    void initTestCase() { AccountManager::installHooks(); }

    // Runs before every data row, not once per test function. The storage moves to a new folder
    // before the book manager is set up, so that it does not start from values an earlier test
    // wrote.
    void init()
    {
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("monthlist")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        NamedPages::reset();
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        db = std::make_unique<TempDatabase>(QStringLiteral("monthlist"));
        // localTime() gives seconds and the clock takes milliseconds, hence the factor. Today is 5
        // March 2026, 18:00, so the bills stamped 15:00 on that day lie in the past.
        clock = std::make_unique<FakeClock>(localTime(2026, 3, 5, 18) * 1000);
        // Always tells: the weekly card's params start again at version 0.
        HomeState::instance().resetHomeMonth(DateFilter::create(2026, 3));
        syncs = 0;
        due = false;
        // The first hook says whether a sync is due, the second stands for the sync itself. The
        // fake sync has no co_await and so finishes inside the call that starts it, which lets a
        // test compare syncs without waiting.
        MainBillListForMobile::syncHooks() = {[this] { return due; },
                                              [this]() -> QCoro::Task<bool> {
                                                  ++syncs;
                                                  co_return false;
                                              }};
    }
    // The page goes first, while the hooks, database and clock it may use still exist. The weekly
    // hook holds references to locals of the test that set it, so it must not reach the next test.
    void cleanup()
    {
        nav.reset();
        MainBillListForMobile::syncHooks() = {};
        MainBillListForMobile::weeklyStep() = {};
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    // billType -1 means that no bill is saved. items holds the codes of the widgets above the
    // rows, top to bottom: signing in puts 24 in the place of 17, and a reimbursable bill adds 20
    // at the end. Without bills the list ends in 21 when signed in and shrinks to 22 alone when
    // signed out.
    void headerItemsFollowSignInAndRows_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("billType");
        QTest::addColumn<Codes>("items");
        QTest::newRow("signed out, empty: welcome only") << false << -1 << Codes{22};
        QTest::newRow("signed out with bills") << false << int(Bill::kSpend) << Codes{18, 17, 19, 23};
        QTest::newRow("signed out, reimbursable") << false << int(Bill::kBaoxiao) << Codes{18, 17, 19, 23, 20};
        QTest::newRow("signed in, empty") << true << -1 << Codes{18, 24, 19, 21};
        QTest::newRow("signed in with bills") << true << int(Bill::kSpend) << Codes{18, 24, 19, 23};
        QTest::newRow("signed in, reimbursable") << true << int(Bill::kBaoxiao) << Codes{18, 24, 19, 23, 20};
    }
    void headerItemsFollowSignInAndRows()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, billType);
        QFETCH(Codes, items);
        if (signedIn)
            signIn();
        if (billType >= 0)
            save({bill(1, billType, 40, localTime(2026, 3, 2))});
        MainBillListForMobile* list = showList();
        QCOMPARE(list->shownItems(), items);
        MonthBillListView* view = list->listView();
        // Signed in with one spending bill there are four items, two rows (the day header and the
        // bill) and the footer, seven positions in all.
        QCOMPARE(view->itemCount(), int(items.size()));
        // Items first, then the month's rows, then the footer.
        QCOMPARE(view->positionCount(), int(items.size()) + list->data()->size() + 1);
        QCOMPARE(list->isEmpty(), billType < 0);
        QCOMPARE(list->property("isEmpty").toBool(), billType < 0);
        const QHash<int, QString> names{{22, QStringLiteral("LoginTipsWidget")},
                                        {18, QStringLiteral("MainBillListTopHeaderMobile")},
                                        {17, QStringLiteral("LoginTipsRow")},
                                        {19, QStringLiteral("BudgetEntryForMobile")},
                                        {23, QStringLiteral("WeeklyEntryWidget")},
                                        {20, QStringLiteral("BaoXiaoEntryWidget")},
                                        {21, QStringLiteral("MainBillListEmptyWidget")}};
        for (int i = 0; i < items.size(); ++i) {
            QWidget* item = view->itemWidget(i);
            QVERIFY(item);
            // Code 24 has no entry in names, so for it the check ends with the widget being there.
            if (names.contains(items[i]))
                QCOMPARE(item->objectName(), names.value(items[i]));
        }
        // The budget and weekly cards take no room until their screens exist.
        const int budget = int(items.indexOf(19));
        // indexOf() gives -1 for the signed-out empty list, which has no item 19, and then there
        // is nothing to measure.
        if (budget >= 0)
            QVERIFY(view->visualRect(view->model()->index(budget, 0)).height() <= 0);
    }

    // Covers the time between creating the page and showing it. Showing the window is what starts
    // the first load; until then month changes and bill events must leave no trace.
    void blankUntilTheFirstLoad()
    {
        signIn();
        save({bill(1, Bill::kSpend, 40, localTime(2026, 3, 2))});
        auto* list = BasePage::create<MainBillListForMobile>();
        nav = std::make_unique<PageNavigator>(list);
        QVERIFY(!list->isLoaded());
        QVERIFY(list->isEmpty());
        QCOMPARE(list->listView()->positionCount(), 0);
        // Neither the month listener nor bill events show anything yet.
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 2));
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 3));
        // Bill 2 is sent but not saved. The last check finds bill 1 alone, so the load read the
        // database and the early event was not kept for later.
        send("bill.add", QVariant::fromValue(bill(2, Bill::kSpend, 5, localTime(2026, 3, 3))));
        QCOMPARE(list->loads(), 0);
        QCOMPARE(list->listView()->positionCount(), 0);
        nav->resize(400, 860);
        nav->show();
        QTRY_COMPARE(list->loads(), 1);
        QCOMPARE(billIds(*list), QList<qint64>{1});
    }

    void firstLoadSynchronisesWhenDue_data()
    {
        QTest::addColumn<bool>("isDue");
        QTest::newRow("due") << true;
        QTest::newRow("not due") << false;
    }
    void firstLoadSynchronisesWhenDue()
    {
        QFETCH(bool, isDue);
        signIn();
        due = isDue;
        MainBillListForMobile* list = showList();
        // In the row that is not due this holds at once with 0, so it shows that no sync has run
        // by the end of the first load.
        QTRY_COMPARE(syncs, isDue ? 1 : 0);
        QCOMPARE(list->syncs(), syncs);
    }

    // due keeps the false set in init(), so a refresh asked for by the user synchronises even when
    // none is due. Each of the two also reloads the list, which takes loads() from 1 to 3.
    void refreshAlwaysSynchronises()
    {
        signIn();
        MainBillListForMobile* list = showList();
        QCOMPARE(syncs, 0);
        // The frame's refresh button.
        startTask(list->refreshFromHome(true));
        QTRY_COMPARE(syncs, 1);
        QCOMPARE(list->loads(), 2);
        // F5 in the list.
        list->listView()->setFocus();
        QTest::keyClick(list->listView(), Qt::Key_F5);
        QTRY_COMPARE(syncs, 2);
        QCOMPARE(list->loads(), 3);
        QTRY_VERIFY(!list->refreshIndicator()->isRefreshing());
    }

    // The same refresh, started from the frame around the list. The frame brings its own list, so
    // the test takes it from monthList() instead of calling showList().
    void phoneFrameRefreshButtonReloadsAndSynchronises()
    {
        signIn();
        save({bill(1, Bill::kSpend, 40, localTime(2026, 3, 2))});
        MainBillListForMobile::registerPage();
        auto* frame = new HomePageForMobile;
        nav = std::make_unique<PageNavigator>(frame);
        nav->resize(400, 860);
        nav->show();
        auto* list = qobject_cast<MainBillListForMobile*>(frame->monthList());
        QVERIFY(list);
        QTRY_COMPARE(list->loads(), 1);
        auto* button = qobject_cast<ZVRefreshAppBarButton*>(frame->refreshAction());
        QVERIFY(button);
        button->click();
        QTRY_COMPARE(syncs, 1);
        QCOMPARE(list->loads(), 2);
        QTRY_VERIFY(!button->isRefreshing());
    }

    void returningSynchronisesOnlyWhenDue_data()
    {
        QTest::addColumn<bool>("isDue");
        QTest::newRow("due") << true;
        QTest::newRow("not due") << false;
    }
    void returningSynchronisesOnlyWhenDue()
    {
        QFETCH(bool, isDue);
        signIn();
        MainBillListForMobile* list = showList();
        // Set after the first load, so that load passes without a sync and the count belongs to
        // the return alone.
        due = isDue;
        list->lifecycleListener()->handleState(Qt::ApplicationInactive);
        list->lifecycleListener()->handleState(Qt::ApplicationActive);
        QTRY_COMPARE(syncs, isDue ? 1 : 0);
        // No reload on return.
        QCOMPARE(list->loads(), 1);
    }

    // The page's listener follows the application on its own; a second
    // connection made every return run the refresh twice.
    void applicationReturnRunsOneSync()
    {
        signIn();
        MainBillListForMobile* list = showList();
        due = true;
        // Emitting the signal by hand reaches everything connected to it, while the application's
        // real state does not change.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // Both connections ran their refresh at once, inside the emission.
        QCOMPARE(syncs, 1);
        QCOMPARE(list->syncs(), 1);
    }

    // The payload is a list with the number of bills moved. {3} reloads and takes loads() from 1
    // to 2; {0}, an empty list and no payload at all leave it at 1.
    void syncSuccessReloadsWhenBillsMoved_data()
    {
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<int>("loads");
        QTest::newRow("no payload") << QVariant() << 1;
        QTest::newRow("nothing moved") << QVariant(QVariantList{0}) << 1;
        QTest::newRow("empty list") << QVariant(QVariantList{}) << 1;
        QTest::newRow("three moved") << QVariant(QVariantList{3}) << 2;
    }
    void syncSuccessReloadsWhenBillsMoved()
    {
        QFETCH(QVariant, payload);
        QFETCH(int, loads);
        signIn();
        MainBillListForMobile* list = showList();
        save({bill(1, Bill::kSpend, 40, localTime(2026, 3, 2))});
        send("bill.on_sync_success", payload);
        QCOMPARE(list->loads(), loads);
        // After a reload the one bill gives two rows, its day header and itself. Otherwise the
        // list still has the zero rows of its first load, although the bill is in the database by
        // now.
        QCOMPARE(list->data()->size(), loads == 2 ? 2 : 0);
    }

    // All of these reload the list but differ in what else they do: category events touch neither
    // tile nor weekly card, bill.main_refresh_local moves the weekly version, book.rangechanged
    // refreshes the tile, and account.change and book.switch do both.
    void eventsThatReload_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("tileRefreshes");
        QTest::addColumn<int>("weeklyVersion");
        QTest::newRow("category.update") << QStringLiteral("category.update") << 0 << 0;
        QTest::newRow("category.delete") << QStringLiteral("category.delete") << 0 << 0;
        QTest::newRow("bill.main_refresh_local") << QStringLiteral("bill.main_refresh_local") << 0 << 1;
        QTest::newRow("account.change") << QStringLiteral("account.change") << 1 << 1;
        QTest::newRow("book.switch") << QStringLiteral("book.switch") << 1 << 1;
        QTest::newRow("book.rangechanged") << QStringLiteral("book.rangechanged") << 1 << 0;
    }
    void eventsThatReload()
    {
        QFETCH(QString, event);
        QFETCH(int, tileRefreshes);
        QFETCH(int, weeklyVersion);
        signIn();
        MainBillListForMobile* list = showList();
        save({bill(1, Bill::kSpend, 40, localTime(2026, 3, 2))});
        // Created after the first load, so that it counts just what the event sets off.
        RecordingHomeTile tile;
        QCOMPARE(HomeState::instance().weeklyParams().version, 0);
        EventBus::eventBus().sendEvent(event);
        QTRY_COMPARE(list->loads(), 2);
        QCOMPARE(billIds(*list), QList<qint64>{1});
        QCOMPARE(tile.refreshes, tileRefreshes);
        QCOMPARE(HomeState::instance().weeklyParams().version, weeklyVersion);
    }

    // Hands the page a result for January while the home month is March, as a slow load would
    // after the user has moved on. The page has to tell by the period that the result is stale,
    // and keep its list.
    void aLoadOfAnotherMonthIsDropped()
    {
        signIn();
        save({bill(1, Bill::kSpend, 40, localTime(2026, 3, 2))});
        MainBillListForMobile* list = showList();
        RangeBillListPresenterImpl presenter;
        list->onGetData(presenter.loadFromDB(DateFilter::create(2026, 1)));
        QCOMPARE(list->loads(), 1);
        QCOMPARE(list->data()->filter.month, 3);
        // A new home month loads it.
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 1));
        // There is no waiting here, because a month change loads before setHomeMonth() returns.
        // The one saved bill lies in March, so this load counts but finds nothing.
        QCOMPARE(list->loads(), 2);
        QCOMPARE(list->data()->filter.month, 1);
        QVERIFY(list->isEmpty());
    }

    // Qt Test fills this table before init() and signIn() run, when the book id is not known yet,
    // so -1 stands for the current book. ids is the expected order, newest first. A bill of 4
    // March falls between the 5th and the 1st and brings a third day header; one at 10:00 on the
    // 5th lands between 12:00 and 9:00.
    void billAddChangesTheListWithoutAQuery_data()
    {
        QTest::addColumn<qint64>("book");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<int>("groups");
        const qint64 current = -1;
        QTest::newRow("today, latest: top of today's group")
            << current << localTime(2026, 3, 5, 15) << QList<qint64>{9, 2, 1, 3} << 2;
        QTest::newRow("today, between") << current << localTime(2026, 3, 5, 10) << QList<qint64>{2, 9, 1, 3} << 2;
        QTest::newRow("a new day") << current << localTime(2026, 3, 4) << QList<qint64>{2, 1, 9, 3} << 3;
        QTest::newRow("another book") << qint64(42) << localTime(2026, 3, 5, 15) << QList<qint64>{2, 1, 3} << 2;
        QTest::newRow("another month") << current << localTime(2026, 4, 1) << QList<qint64>{2, 1, 3} << 2;
    }
    void billAddChangesTheListWithoutAQuery()
    {
        QFETCH(qint64, book);
        QFETCH(qint64, time);
        QFETCH(QList<qint64>, ids);
        QFETCH(int, groups);
        signIn();
        save({bill(1, Bill::kSpend, 10, localTime(2026, 3, 5, 9)), bill(2, Bill::kSpend, 20, localTime(2026, 3, 5, 12)),
              bill(3, Bill::kIncome, 30, localTime(2026, 3, 1))});
        MainBillListForMobile* list = showList();
        QCOMPARE(billIds(*list), (QList<qint64>{2, 1, 3}));
        const qint64 budget = HomeState::instance().homeBudgetRefresh();
        Bill added = bill(9, Bill::kSpend, 5, time);
        if (book != -1)
            added.bookId = book;
        send("bill.add", QVariant::fromValue(added));
        QCOMPARE(list->loads(), 1);
        QCOMPARE(billIds(*list), ids);
        QCOMPARE(groupCount(*list), groups);
        // The shown rows follow at once.
        QCOMPARE(list->listView()->billModel().rowCount(), list->data()->size());
        // Rises by one in every row, also for a bill of another book or month that the list itself
        // ignores.
        QCOMPARE(HomeState::instance().homeBudgetRefresh(), budget + 1);
    }

    // The list starts as 2, 1, 3, and bill 7 is not in it. An edited bill is placed by its new
    // time: bill 2 moved to 1 March ends up behind bill 3 of 2 March.
    void billEditMovesOrRemovesTheBill_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("book");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("into another month: leaves")
            << qint64(2) << localTime(2026, 4, 2) << qint64(-1) << QList<qint64>{1, 3};
        QTest::newRow("into another book: leaves")
            << qint64(2) << localTime(2026, 3, 5, 12) << qint64(42) << QList<qint64>{1, 3};
        QTest::newRow("to another day of the month: moves")
            << qint64(2) << localTime(2026, 3, 1, 8) << qint64(-1) << QList<qint64>{1, 3, 2};
        QTest::newRow("from another month: joins its day")
            << qint64(7) << localTime(2026, 3, 5, 11) << qint64(-1) << QList<qint64>{2, 7, 1, 3};
        QTest::newRow("another month, not listed: nothing")
            << qint64(7) << localTime(2026, 2, 5) << qint64(-1) << QList<qint64>{2, 1, 3};
    }
    void billEditMovesOrRemovesTheBill()
    {
        QFETCH(qint64, id);
        QFETCH(qint64, time);
        QFETCH(qint64, book);
        QFETCH(QList<qint64>, ids);
        signIn();
        save({bill(1, Bill::kSpend, 10, localTime(2026, 3, 5, 9)), bill(2, Bill::kSpend, 20, localTime(2026, 3, 5, 12)),
              bill(3, Bill::kIncome, 30, localTime(2026, 3, 2))});
        MainBillListForMobile* list = showList();
        const qint64 budget = HomeState::instance().homeBudgetRefresh();
        Bill edited = bill(id, Bill::kSpend, 25, time);
        if (book != -1)
            edited.bookId = book;
        // The database still holds the old values, so a reload would bring back 20 as the amount
        // of bill 2.
        send("bill.edit", QVariant::fromValue(edited));
        QCOMPARE(list->loads(), 1);
        QCOMPARE(billIds(*list), ids);
        QCOMPARE(HomeState::instance().homeBudgetRefresh(), budget + 1);
        // ids has just been matched with the list, so an index in one is valid in the other.
        if (ids.contains(id))
            QCOMPARE(list->data()->list->bills.at(ids.indexOf(id))->money, 25.0);
    }

    void billDeleteRemovesTheBill()
    {
        signIn();
        save({bill(1, Bill::kSpend, 10, localTime(2026, 3, 5, 9)), bill(2, Bill::kSpend, 20, localTime(2026, 3, 2))});
        MainBillListForMobile* list = showList();
        HomeState& state = HomeState::instance();
        qint64 budget = state.homeBudgetRefresh();
        RecordingHomeTile tile;
        // Without a bill nothing happens at all.
        send("bill.delete");
        QCOMPARE(state.homeBudgetRefresh(), budget);
        // The amount is 0 here but 20 in the database, and the bill is removed all the same, so
        // the payload need not repeat the stored values.
        send("bill.delete", QVariant::fromValue(makeBill(2, 0, 0, localTime(2026, 3, 2))));
        QCOMPARE(billIds(*list), QList<qint64>{1});
        QCOMPARE(state.homeBudgetRefresh(), ++budget);
        // Today lies in the home month: the tile follows.
        QCOMPARE(tile.refreshes, 1);
        // A bill that is not listed: the list stays, the budget card still reloads.
        send("bill.delete", QVariant::fromValue(makeBill(5, 0, 0, localTime(2026, 3, 2))));
        QCOMPARE(billIds(*list), QList<qint64>{1});
        QCOMPARE(state.homeBudgetRefresh(), ++budget);
        QCOMPARE(tile.refreshes, 1);
        QCOMPARE(list->loads(), 1);
    }

    void weeklyCardFollowsBillEvents_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("weekly data changed") << true;
        QTest::newRow("weekly data unchanged") << false;
    }
    void weeklyCardFollowsBillEvents()
    {
        QFETCH(bool, changed);
        signIn();
        showList();
        QList<MainBillListForMobile::BillChange> seen;
        // Records which kind of change each event became and answers for the weekly computation.
        // Every true answer moves the card's version by one, so three events add 3, and false
        // leaves it alone.
        MainBillListForMobile::weeklyStep() = [&](MainBillListForMobile::BillChange change, const Bill&) {
            seen << change;
            return changed;
        };
        HomeState& state = HomeState::instance();
        const int version = state.weeklyParams().version;
        send("bill.add", QVariant::fromValue(bill(2, Bill::kSpend, 5, localTime(2026, 3, 3))));
        send("bill.edit", QVariant::fromValue(bill(2, Bill::kSpend, 6, localTime(2026, 3, 3))));
        send("bill.delete", QVariant::fromValue(bill(2, Bill::kSpend, 6, localTime(2026, 3, 3))));
        QCOMPARE(seen, (QList<MainBillListForMobile::BillChange>{MainBillListForMobile::BillChange::Add,
                                                                  MainBillListForMobile::BillChange::Update,
                                                                  MainBillListForMobile::BillChange::Remove}));
        QCOMPARE(state.weeklyParams().version - version, changed ? 3 : 0);
    }

    // The preset is two seconds after the day's latest bill but stays within that day. 12:00:00
    // gives 12:00:02; 23:59:58 would reach midnight and is held at 23:59:59.
    void dayHeaderPresetsTheEditor_data()
    {
        QTest::addColumn<QDateTime>("latest");
        QTest::addColumn<QDateTime>("preset");
        const QDate day(2026, 3, 4);
        QTest::newRow("noon") << QDateTime(day, QTime(12, 0)) << QDateTime(day, QTime(12, 0, 2));
        QTest::newRow("two seconds before midnight")
            << QDateTime(day, QTime(23, 59, 57)) << QDateTime(day, QTime(23, 59, 59));
        QTest::newRow("one second before midnight")
            << QDateTime(day, QTime(23, 59, 58)) << QDateTime(day, QTime(23, 59, 59));
        QTest::newRow("last second of the day") << QDateTime(day, QTime(23, 59, 59)) << QDateTime(day, QTime(23, 59, 59));
        QTest::newRow("last second of the month")
            << QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)) << QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    }
    void dayHeaderPresetsTheEditor()
    {
        QFETCH(QDateTime, latest);
        QFETCH(QDateTime, preset);
        signIn();
        save({bill(1, Bill::kSpend, 10, latest.toSecsSinceEpoch()),
              bill(2, Bill::kSpend, 10, latest.toSecsSinceEpoch() - 3600)});
        MainBillListForMobile* list = showList();
        MonthBillListView* view = list->listView();
        // Row 0 is the first day header, but items stand above it in the view; positionOfRow()
        // accounts for them. They can also push the header out of sight, so it is scrolled into
        // view before the click.
        const QModelIndex header = view->model()->index(view->positionOfRow(0), 0);
        view->scrollTo(header, QAbstractItemView::PositionAtTop);
        const QRect rect = view->visualRect(header);
        QVERIFY(rect.height() > 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        auto* editor = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(editor);
        QCOMPARE(editor->state().args().billTime, std::optional<QDateTime>(preset));
        QCOMPARE(editor->state().args().initType, 0);
        QVERIFY(!editor->state().args().editBill);
    }

    void monthHeaderOpensTheStatistics()
    {
        signIn();
        save({bill(1, Bill::kSpend, 10, localTime(2026, 3, 2))});
        MainBillListForMobile* list = showList();
        // Signed in with a bill, the first item is code 18, the month header.
        auto* header = qobject_cast<MainBillListTopHeaderMobile*>(list->listView()->itemWidget(0));
        QVERIFY(header);
        QTRY_VERIFY(header->isVisible());
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, header->height() - 20));
        // Checked first because last() must not be called on an empty list.
        QVERIFY(!NamedPages::opened().isEmpty());
        const NamedPages::Opened opened = NamedPages::opened().last();
        QCOMPARE(opened.name, QString(PageNames::kBillStat));
        const DateFilter filter = opened.args.value(QStringLiteral("filter")).value<DateFilter>();
        QCOMPARE(filter.year, 2026);
        QCOMPARE(filter.month, 3);
    }

    void rowsAreBuiltOnlyWhenShown()
    {
        signIn();
        QList<Bill> bills;
        // i % 28 spreads the bills over 1 to 28 March and + i sets their seconds apart: i = 28 is
        // 1 March again, at 8:00:28. With the 28 day headers this makes 328 rows.
        for (int i = 0; i < 300; ++i)
            bills << bill(i + 1, Bill::kSpend, 1 + i, localTime(2026, 3, 1 + i % 28, 8) + i);
        save(bills);
        MainBillListForMobile* list = showList();
        QCOMPARE(list->data()->list->bills.size(), 300);
        const BillListModel& rows = list->listView()->billModel();
        QTRY_VERIFY(rows.builtCount() > 0);
        QVERIFY2(rows.builtCount() < 60, qPrintable(QString::number(rows.builtCount())));
        // Scrolling to the end builds the rows that come into view there.
        const int before = rows.builtCount();
        list->listView()->scrollToBottom();
        QTRY_VERIFY(rows.builtCount() > before);
        // The rows between the first screen and the last are jumped over unbuilt; building them
        // too would bring the count near 328.
        QVERIFY(rows.builtCount() < 150);
    }

    // Today is 5 March 2026 on the fake clock, so month 3 contains it and month 2 does not. force
    // refreshes the tile in spite of that.
    void tileRefreshFollowsThePeriod_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("this month") << 3 << false << 1;
        QTest::newRow("another month") << 2 << false << 0;
        QTest::newRow("another month, forced") << 2 << true << 1;
    }
    void tileRefreshFollowsThePeriod()
    {
        QFETCH(int, month);
        QFETCH(bool, force);
        QFETCH(int, refreshes);
        RecordingHomeTile tile;
        RangeBillListPresenterImpl().refreshWidget(DateFilter::create(2026, month), force);
        QCOMPARE(tile.refreshes, refreshes);
    }
};

// The class has Q_OBJECT and is declared in a .cpp, so the moc output has to be included below it.
ZV_TEST_MAIN(TestMainBillListForMobile)
#include "tst_main_bill_list_for_mobile.moc"
