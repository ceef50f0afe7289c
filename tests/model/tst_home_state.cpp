/*
 * Drives HomeState through its setters and counts the signals with QSignalSpy, against a fake
 * clock and a fresh store for each test. Switches, home data and budget data follow one pattern: a
 * value set by hand is kept while some watcher QObject is registered, and is dropped when the last
 * one is destroyed or unwatched. The refresh counter starts from the clock's milliseconds, so the
 * tests move the clock to tell its values apart.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "model/billlist/home_page_data_list.h"
#include "model/budget/budget_set_v2.h"
#include "model/home/home_state.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QSignalSpy>

using namespace zv;
using namespace zv::test;

namespace {

// 10 June 2026, noon.
const qint64 kNow = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();

// Sets process-wide hooks, so its effect lasts until CoreHooks::reset(). The lambdas capture by
// value because they run after this function has returned. Its callers sign in before they build
// the HomeState.
void signIn(const QString& uid, qint64 bookId = 5)
{
    CoreHooks::userId = [uid] { return uid; };
    CoreHooks::currentBookId = [bookId] { return bookId; };
}

} // namespace

class TestHomeState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;

private Q_SLOTS:
    // Qt Test calls this before each test function. Hooks and store are renewed so that a user,
    // book or switch set by one test cannot reach the next.
    void init()
    {
        CoreHooks::reset();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("home")));
        clock = std::make_unique<FakeClock>(kNow);
    }
    // Qt Test runs this after a failed test too, so the fake clock and the hooks do not outlive
    // it.
    void cleanup()
    {
        clock.reset();
        CoreHooks::reset();
    }

    void startValues()
    {
        HomeState state;
        QCOMPARE(state.homeMonth().getValue(), QStringLiteral("2026,6"));
        QCOMPARE(state.navKey(), QStringLiteral("bills"));
        QCOMPARE(state.homeBudgetRefresh(), kNow);
        // With nothing stored, the weekly card starts with code 1 and version 0.
        QCOMPARE(state.weeklyParams(), (WeeklyEntryStatParams{1, 0}));
        QVERIFY(!state.homeBudgetData());
        QVERIFY(!state.weeklyData());
        QVERIFY(!state.homeBudgetEnable()); // nobody signed in
        QCOMPARE(&HomeState::instance(), &HomeState::instance());
    }

    void homeMonthChangesRestartTheCards()
    {
        HomeState state;
        QSignalSpy month(&state, &HomeState::homeMonthChanged);
        QSignalSpy budget(&state, &HomeState::homeBudgetRefreshChanged);
        QSignalSpy weekly(&state, &HomeState::weeklyParamsChanged);
        // Raises the version to 1 first, so that the 0 expected after the month change shows a
        // real restart. Clearing the spy then leaves only the signals of that change to count.
        state.refreshWeekly();
        QCOMPARE(state.weeklyParams().version, 1);
        weekly.clear();

        // June is already the month shown, so setting it again sends nothing.
        state.setHomeMonth(DateFilter::create(2026, 6));
        QCOMPARE(month.size(), 0);
        clock->advanceMs(500);
        state.setHomeMonth(DateFilter::create(2026, 5));
        QCOMPARE(month.size(), 1);
        QCOMPARE(month.at(0).at(0).value<DateFilter>().getValue(), QStringLiteral("2026,5"));
        QCOMPARE(state.homeBudgetRefresh(), kNow + 500);
        QCOMPARE(budget.size(), 1);
        // A past month hides the weekly card and starts the version again.
        QCOMPARE(state.weeklyParams(), (WeeklyEntryStatParams{-1, 0}));
        QCOMPARE(weekly.size(), 1);

        // A reset always tells its listeners, the same month included, and
        // restarts within one millisecond still change the counter.
        state.resetHomeMonth(DateFilter::create(2026, 5));
        // The clock stands at kNow + 500 during both resets, so the counter cannot simply copy it;
        // each reset has to yield another number. The month signals add up to 1 + 2 = 3.
        const qint64 first = state.homeBudgetRefresh();
        state.resetHomeMonth(DateFilter::create(2026, 5));
        QCOMPARE(month.size(), 3);
        QCOMPARE(budget.size(), 3);
        QVERIFY(first != kNow + 500 && state.homeBudgetRefresh() != first);

        // Anything but a month filter means this month.
        state.setHomeMonth(DateFilter::newYearFilter(2020));
        QCOMPARE(state.homeMonth().getValue(), QStringLiteral("2026,6"));
    }

    void navKey()
    {
        HomeState state;
        QSignalSpy spy(&state, &HomeState::navKeyChanged);
        // The first call repeats the start value and the third repeats the second, which leaves
        // one signal from three calls.
        state.setNavKey(QStringLiteral("bills"));
        state.setNavKey(QStringLiteral("stats"));
        state.setNavKey(QStringLiteral("stats"));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(state.navKey(), QStringLiteral("stats"));
    }

    void switchesLiveWhileWatched()
    {
        signIn(QStringLiteral("u1"));
        HomeState state;
        QSignalSpy spy(&state, &HomeState::baoxiaoSwitchChanged);
        QVERIFY(!state.baoxiaoSwitch()); // the configuration: off
        {
            // The inner scope sets how long the watchers live: both are destroyed at its closing
            // brace, which ends their watch without a call to unwatchSwitches().
            QObject rail;
            QVERIFY(!state.watchBaoxiaoSwitch(&rail));
            state.setBaoxiaoSwitch(true); // the settings page flips it
            QVERIFY(state.baoxiaoSwitch());
            QCOMPARE(spy.size(), 1);
            QObject drawer;
            QVERIFY(state.watchBaoxiaoSwitch(&drawer)); // a second watcher shares the value
        }
        // Every watcher is gone: the next read takes the stored switch again.
        QVERIFY(!state.baoxiaoSwitch());
        QObject again;
        QVERIFY(!state.watchBaoxiaoSwitch(&again));
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), 1);
        QVERIFY(!state.baoxiaoSwitch()); // watched: kept until set
        // Unwatching by hand has the same effect as destroying the watcher: the next read finds
        // the 1 stored above.
        state.unwatchSwitches(&again);
        QVERIFY(state.baoxiaoSwitch());

        QVERIFY(state.assetSwitch()); // default on
        QObject assets;
        QVERIFY(!state.watchBalanceSheetSwitch(&assets));
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 1);
        QSignalSpy sheet(&state, &HomeState::balanceSheetSwitchChanged);
        // Reloading is the way to bring a stored change into a switch that is being watched; it
        // signals the change from off to on.
        state.reloadBalanceSheetSwitch();
        QVERIFY(state.balanceSheetSwitch());
        QCOMPARE(sheet.size(), 1);
    }

    void homeDataIsDroppedWithItsLastReader()
    {
        HomeState state;
        QSignalSpy spy(&state, &HomeState::homeDataChanged);
        // Made for May while the clock says June, so the filter tells which of the two lists a
        // read returns.
        auto loaded = std::make_shared<HomePageDataList>(DateFilter::create(2026, 5));
        state.setHomeData(loaded);
        QCOMPARE(state.homeData()->filter.getValue(), QStringLiteral("2026,6")); // nobody reads: not kept
        QCOMPARE(spy.size(), 0);

        // Held by pointer so that the test can choose the moment the last reader goes. That moment
        // sends the second signal, and reads fall back to an empty list for June.
        auto reader = std::make_unique<QObject>();
        QCOMPARE(state.watchHomeData(reader.get())->filter.getValue(), QStringLiteral("2026,6"));
        state.setHomeData(loaded);
        QCOMPARE(state.homeData().get(), loaded.get());
        QCOMPARE(spy.size(), 1);
        reader.reset();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(state.homeData()->filter.getValue(), QStringLiteral("2026,6"));
        QVERIFY(state.homeData()->isEmpty());
    }

    void budgetCard()
    {
        signIn(QStringLiteral("u1"), 7);
        HomeState state;
        QVERIFY(state.homeBudgetEnable()); // signed in, switch not stored
        QVERIFY(HomeState::enableBudgetEntry(7));
        // The key ends in the book id, so switching the entry off for book 8 leaves book 7 on.
        KV::saveUserBool(QStringLiteral("budget_main_entry_8"), false);
        QVERIFY(!HomeState::enableBudgetEntry(8));

        QSignalSpy enable(&state, &HomeState::homeBudgetEnableChanged);
        QSignalSpy counter(&state, &HomeState::homeBudgetRefreshChanged);
        // The clock still shows the counter's start value, so the bump has to go one past it.
        // After two more seconds the counter can follow the clock again.
        state.bumpHomeBudgetRefresh();
        QCOMPARE(state.homeBudgetRefresh(), kNow + 1);
        clock->advanceMs(2000);
        state.setHomeBudgetEnable(true);
        QCOMPARE(enable.size(), 0);
        state.setHomeBudgetEnable(false);
        QCOMPARE(enable.size(), 1);
        QCOMPARE(state.homeBudgetRefresh(), kNow + 2000);
        QCOMPARE(counter.size(), 2);

        QSignalSpy data(&state, &HomeState::homeBudgetDataChanged);
        auto set = std::make_shared<BudgetSetV2>();
        state.setHomeBudgetData(set);
        QVERIFY(!state.homeBudgetData()); // nobody watches
        {
            QObject card;
            QVERIFY(!state.watchHomeBudgetData(&card));
            state.setHomeBudgetData(set);
            QCOMPARE(state.homeBudgetData().get(), set.get());
        }
        QVERIFY(!state.homeBudgetData());
        // One signal for the set made while the card watched and one for the drop when it was
        // destroyed; the unwatched set sent none.
        QCOMPARE(data.size(), 2);
    }

    void weeklyParams()
    {
        signIn(QStringLiteral("u1"), 5);
        KV::saveUserInt(QStringLiteral("main_week_entry_5"), 22);
        HomeState state;
        QCOMPARE(state.weeklyParams(), (WeeklyEntryStatParams{22, 0}));
        QSignalSpy params(&state, &HomeState::weeklyParamsChanged);
        QSignalSpy data(&state, &HomeState::weeklyDataChanged);

        // The card's data type comes with the weekly card; the state only
        // holds it, so any object stands in for it here.
        const auto owner = std::make_shared<int>(1);
        // The aliasing constructor shares ownership with the int, so releasing the last pointer
        // deletes an int. The cast pointer is only tested for null here and must not be
        // dereferenced.
        state.setWeeklyData(
            std::shared_ptr<WeeklyEntryData>(owner, reinterpret_cast<WeeklyEntryData*>(owner.get())));
        QVERIFY(state.weeklyData());
        state.refreshWeekly();
        QCOMPARE(state.weeklyParams(), (WeeklyEntryStatParams{22, 1}));
        QVERIFY(!state.weeklyData()); // loaded for the old params
        // 22 is already the code, so nothing is sent. Changing to 13 keeps version 1, as only a
        // refresh raises it.
        state.refreshWeeklyType(22);
        QCOMPARE(params.size(), 1);
        state.refreshWeeklyType(13);
        QCOMPARE(state.weeklyParams(), (WeeklyEntryStatParams{13, 1}));
        QCOMPARE(params.size(), 2);
        // One signal for setting the data and one for the refresh that dropped it. The later type
        // change had no data left to drop.
        QCOMPARE(data.size(), 2);

        // A source of the weekly card's own decides the code of a new month.
        state.setWeeklyCodeSource([](const DateFilter& month) { return month.month == 5 ? 2 : -1; });
        state.setHomeMonth(DateFilter::create(2026, 5));
        QCOMPARE(state.weeklyParams(), (WeeklyEntryStatParams{2, 0}));
    }
};

ZV_TEST_MAIN(TestHomeState)
#include "tst_home_state.moc"
