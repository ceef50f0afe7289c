/*
 * Checks how home budgets are loaded: from the local database, from a test server, and by the
 * phone card that combines the two. A refresh stamp kept per user, book, range and period decides
 * whether the server is asked; a successful reply stores the list and sets the stamp, a failed one
 * leaves both alone. Local budgets use amounts such as 800 and server budgets 1000, so the limit
 * shown tells where it came from. The fake clock moves time past the refresh interval, and init()
 * and cleanup() set up and reset the managers around each test.
 */
#include "core/app_helper.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/bill_dao.h"
#include "db/user_budget_dao.h"
#include "model/book.h"
#include "model/budget/budget_set_v2.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "server/budget_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/home/budget/budget_entry_for_mobile.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/namedpages/named_pages.h"

#include <QCoroTask>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kBudgetUid = QStringLiteral("7001");
const qint64 kBudgetBook = 5;

// The range ends up in the refresh key and in the server request, so tests about the two pass one
// in; without it the book keeps its default config.
Book budgetBook(qint64 id, const std::optional<QString>& range)
{
    Book b(id, kBudgetUid);
    b.name = QStringLiteral("Book %1").arg(id);
    if (range)
        b.config = BookConfig(range);
    return b;
}

// Its budget id, 99, differs from the 11 used for the server's budget, so the two are separate
// records and not one record with a changed amount.
UserBudget localTotal(const QString& period, double money)
{
    UserBudget b(kBudgetBook, UserBudget::kFlagTotal, money, UserBudget::kTypeMonth, period, kBudgetUid);
    b.budgetid = 99;
    return b;
}

// Reads what HomeState currently offers the cards. It is empty both when no set is loaded and when
// the set has no total budget.
std::optional<double> shownLimit()
{
    const auto set = HomeState::instance().homeBudgetData();
    if (!set)
        return std::nullopt;
    const auto total = set->getFullBudget();
    return total ? std::optional<double>(total->money) : std::nullopt;
}

} // namespace

class TestHomeBudgetLoader : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ApiTestFixture> api;
    std::unique_ptr<BudgetListService> budgets;
    std::unique_ptr<TempDatabase> db;

    // Signs in on the test server and in the client with the same user and token. The book is
    // switched last, after the login and init(), because the stamp key and the requests depend on
    // the current book.
    void signInWithBook(const std::optional<QString>& range)
    {
        api->signIn(kBudgetUid, QStringLiteral("tok"));
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kBudgetUid), QStringLiteral("tok")));
        BookManager::instance().init();
        QVERIFY(BookManager::instance().switchBook(budgetBook(kBudgetBook, range), false));
        HomeState::instance().setHomeBudgetEnable(true);
    }

    // Built from the current book at the time of the call, so it gives the right key only after
    // signInWithBook().
    QString stampKey() const
    {
        return HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(2024, 5),
                                                      BookManager::instance().currentBook());
    }

private Q_SLOTS:
    void init()
    {
        clock = std::make_unique<FakeClock>(localTime(2024, 5, 20) * 1000);
        // Done after the clock is set, so that the peak period is judged by the fake time and not
        // by an earlier result.
        resetNetworkPeakPeriod();
        api = std::make_unique<ApiTestFixture>();
        QVERIFY(api->started);
        budgets = std::make_unique<BudgetListService>(api->server);
        db = std::make_unique<TempDatabase>(QStringLiteral("homebudget"));
        EventBus::eventBus().clear();
        NamedPages::reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        HomeState::instance().setHomeMonth(DateFilter::create(2024, 5));
    }
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        // The service was built on the fixture's server, so it is destroyed before the fixture.
        budgets.reset();
        api.reset();
        db.reset();
        clock.reset();
        resetNetworkPeakPeriod();
    }

    // The key joins the book id, the range if there is one, and the period: book 5 with "m10" in
    // May 2024 gives budget_refresh_5m10_2024,5. A month of -1 means the whole year, and the
    // period is then just "2024".
    void refreshKey_data()
    {
        QTest::addColumn<qint64>("bookId");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("key");
        QTest::newRow("month start on the 10th")
            << qint64(5) << "m10" << 2024 << 5 << "budget_refresh_5m10_2024,5";
        QTest::newRow("calendar months") << qint64(5) << QString() << 2024 << 5 << "budget_refresh_5_2024,5";
        QTest::newRow("whole year") << qint64(5) << "y" << 2024 << -1 << "budget_refresh_5y_2024";
        QTest::newRow("local default book")
            << qint64(-1) << QString() << 2025 << 12 << "budget_refresh_-1_2025,12";
    }
    void refreshKey()
    {
        QFETCH(qint64, bookId);
        QFETCH(QString, range);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, key);
        const Book book = budgetBook(bookId, range.isEmpty() ? std::nullopt : std::optional<QString>(range));
        QCOMPARE(HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(year, month), book), key);
    }

    // The interval is 14,400,000 ms, or 4 hours, and doubles to 8 hours on the evening of 31 May.
    // The peak period has to be reset after the clock moves, or the earlier answer could still be
    // in use.
    void refreshIntervalGrowsInThePeakPeriod()
    {
        QCOMPARE(HomeBudgetLoader::getBudgetAutoRefreshInterval(), qint64(14'400'000));
        clock->setNowMs(localTime(2024, 5, 31, 21) * 1000);
        resetNetworkPeakPeriod();
        QCOMPARE(HomeBudgetLoader::getBudgetAutoRefreshInterval(), qint64(28'800'000));
    }

    void serverListIsAskedWithThePeriodAndStored()
    {
        signInWithBook(QStringLiteral("m10"));
        budgets->setBudgets(kBudgetUid, kBudgetBook, QStringLiteral("2024,5"),
                            {BudgetListService::budget(11, kBudgetUid, kBudgetBook, "2024,5", 1, 1000)});
        QVERIFY(HomeBudgetLoader::needsServerRefresh(DateFilter::create(2024, 5)));
        // waitFor() runs the event loop until the coroutine ends, which lets the server in the
        // same process answer the request.
        auto task = HomeBudgetLoader::loadFromAPI(DateFilter::create(2024, 5));
        const auto set = QCoro::waitFor(std::move(task));
        QVERIFY(set);
        QCOMPARE(set->getFullBudget()->money, 1000.0);

        QCOMPARE(budgets->calls().size(), 1);
        const auto& call = budgets->calls().first();
        QCOMPARE(call.uid, kBudgetUid);
        QCOMPARE(call.bookId, QStringLiteral("5"));
        // The period goes out as a JSON filter, while the book's own month start travels
        // separately as the range.
        QCOMPARE(call.flts, QStringLiteral("{\"month\":\"2024,5\"}"));
        QCOMPARE(call.range, std::optional<QString>(QStringLiteral("m10")));
        QVERIFY(!call.timezoneOffset.isEmpty());

        // The stamp lives under the user's own key.
        QCOMPARE(stampKey(), QStringLiteral("budget_refresh_5m10_2024,5"));
        QCOMPARE(KV::userKey(stampKey()), kBudgetUid + QStringLiteral("_budget_refresh_5m10_2024,5"));
        // The fake clock stands still during the request, so the stamp can be compared exactly.
        QCOMPARE(KV::getUserInt(stampKey()), clock->nowMs());
        QVERIFY(!HomeBudgetLoader::needsServerRefresh(DateFilter::create(2024, 5)));

        // The list is stored: the next local read has it.
        const auto local = HomeBudgetLoader::loadFromDB(DateFilter::create(2024, 5));
        QVERIFY(local->getFullBudget());
        QCOMPARE(local->getFullBudget()->money, 1000.0);
    }

    // Two kinds of failure: an error code, and a reply that reports success but has no list. The
    // second must not be taken for an empty list, which would wipe the stored budgets.
    void failedRepliesRecordNoStampAndKeepTheLocalBudgets_data()
    {
        QTest::addColumn<int>("failCode");
        QTest::addColumn<bool>("noList");
        QTest::newRow("server refuses") << 500 << false;
        QTest::newRow("success without a list") << 0 << true;
    }
    void failedRepliesRecordNoStampAndKeepTheLocalBudgets()
    {
        QFETCH(int, failCode);
        QFETCH(bool, noList);
        signInWithBook(QStringLiteral("m10"));
        const DateFilter may = DateFilter::create(2024, 5);
        QVERIFY(
            UserBudgetDao().saveBudgetList(kBudgetUid, kBudgetBook, may, {localTotal("2024,5", 800)}).ok());
        budgets->failWith(failCode);
        budgets->answerWithoutList(noList);
        auto task = HomeBudgetLoader::loadFromAPI(may);
        QVERIFY(!QCoro::waitFor(std::move(task)));
        QCOMPARE(budgets->calls().size(), 1);
        // With no stamp the next load asks the server again, instead of waiting out the interval
        // after a failure.
        QVERIFY(!KV::containsKey(KV::userKey(stampKey())));
        QVERIFY(HomeBudgetLoader::needsServerRefresh(may));
        QCOMPARE(HomeBudgetLoader::loadFromDB(may)->getFullBudget()->money, 800.0);
    }

    void signedOutNeverAsksTheServer()
    {
        QVERIFY(!HomeBudgetLoader::needsServerRefresh(DateFilter::create(2024, 5)));
        QVERIFY(!HomeState::enableBudgetEntry(BookManager::instance().currentBook().bookid));
        // Even with the card switched on, nobody signed in asks nothing.
        HomeState::instance().setHomeBudgetEnable(true);
        // Creating the card already schedules a load, and loadData() adds a second one. The short
        // wait below gives the scheduled one time to run, so neither may reach the server.
        BudgetEntryForMobile card;
        auto task = card.loadData();
        QCoro::waitFor(std::move(task));
        QTest::qWait(20);
        QVERIFY(budgets->calls().isEmpty());
    }

    void cardLoadsLocalThenServerAtMostOncePerInterval()
    {
        signInWithBook(QStringLiteral("m10"));
        const DateFilter may = DateFilter::create(2024, 5);
        QVERIFY(
            UserBudgetDao().saveBudgetList(kBudgetUid, kBudgetBook, may, {localTotal("2024,5", 800)}).ok());
        budgets->setBudgets(kBudgetUid, kBudgetBook, QStringLiteral("2024,5"),
                            {BudgetListService::budget(11, kBudgetUid, kBudgetBook, "2024,5", 1, 1000)});
        BudgetEntryForMobile card;
        // The first load, scheduled at creation.
        QTRY_COMPARE(budgets->calls().size(), 1);
        // First the stored 800 may show; the wait ends once the server's 1000 has replaced it.
        QTRY_COMPARE(shownLimit(), std::optional<double>(1000));

        // The first reply left a fresh stamp, so a second load within the interval makes no
        // further call.
        auto again = card.loadData();
        QCoro::waitFor(std::move(again));
        QCOMPARE(budgets->calls().size(), 1);

        // One millisecond past the 4 hours, so the stamp is certainly out of date and the server
        // is asked a second time.
        clock->advanceMs(14'400'000 + 1);
        auto later = card.loadData();
        QCoro::waitFor(std::move(later));
        QCOMPARE(budgets->calls().size(), 2);
    }

    void cardUsesTheHomeListsMonthOnlyWhileItHolds()
    {
        signInWithBook(std::nullopt);
        const DateFilter may = DateFilter::create(2024, 5);
        // A fresh stamp keeps this test on local data, where the bills decide the spending.
        recordExpire(stampKey());
        QVERIFY(
            UserBudgetDao().saveBudgetList(kBudgetUid, kBudgetBook, may, {localTotal("2024,5", 800)}).ok());
        const auto spend = [](qint64 id, double money) {
            Bill b = makeBill(id, Bill::kSpend, money, localTime(2024, 5, 10));
            b.userid = kBudgetUid;
            b.bookId = kBudgetBook;
            b.status = Bill::kStatusSynced;
            return b;
        };
        QVERIFY(BillDao().saveAll({spend(1, 30)}).ok());
        // Gives -1 when there is no set or no total budget, so a missing budget is not mistaken
        // for one with nothing spent.
        const auto used = [&may] {
            const auto set = HomeBudgetLoader::loadFromDB(may);
            return set && set->getFullBudget() ? set->getFullBudget()->used : -1.0;
        };
        // The home list reads the month first, as on a month switch.
        QVERIFY(HomePageDataLoader::loadData(HomeState::instance(), may));
        QCOMPARE(used(), 30.0);
        // A bill saved since: the card reads the month again.
        QVERIFY(BillDao().saveAll({spend(2, 20)}).ok());
        // 30 + 20 = 50. If the card still relied on the list read before the second bill was
        // saved, it would show 30.
        QCOMPARE(used(), 50.0);
        QVERIFY(HomePageDataLoader::loadData(HomeState::instance(), may));
        QCOMPARE(used(), 50.0);
        // Another month read last: May is read for itself.
        HomeState::instance().setHomeMonth(DateFilter::create(2024, 6));
        QVERIFY(HomePageDataLoader::loadData(HomeState::instance(), DateFilter::create(2024, 6)));
        // The home list now holds June, so taking its bills for May would lose the 50.
        QCOMPARE(used(), 50.0);
    }

    void serverSetOfAnAbandonedMonthIsDropped()
    {
        signInWithBook(QStringLiteral("m10"));
        QVERIFY(UserBudgetDao()
                    .saveBudgetList(kBudgetUid, kBudgetBook, DateFilter::create(2024, 6),
                                    {localTotal("2024,6", 600)})
                    .ok());
        budgets->setBudgets(kBudgetUid, kBudgetBook, QStringLiteral("2024,5"),
                            {BudgetListService::budget(11, kBudgetUid, kBudgetBook, "2024,5", 1, 1000)});
        // June's stamp is fresh, so only May asks the server.
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(2024, 6),
                                                            BookManager::instance().currentBook()));
        BudgetEntryForMobile card;
        // QCoro tasks start when they are called, so May's load is already under way when the
        // month changes in the next step.
        auto may = card.loadData();
        // The user moves on before the reply is in.
        HomeState::instance().setHomeMonth(DateFilter::create(2024, 6));
        QCoro::waitFor(std::move(may));
        QTRY_COMPARE(shownLimit(), std::optional<double>(600));
        // Leaves time for a late May reply to do harm. The limit must still be June's 600
        // afterwards, not May's 1000.
        QTest::qWait(50);
        QCOMPARE(shownLimit(), std::optional<double>(600));
        // The load scheduled when the card was created may ask as well, so the number of calls has
        // a lower bound and no exact value.
        QVERIFY(budgets->calls().size() >= 1);
    }
};

ZV_TEST_MAIN(TestHomeBudgetLoader)
#include "tst_home_budget_loader.moc"
