#include "core/app_state.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QSignalSpy>

using namespace zv;

class TestAppState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialValues()
    {
        test::FakeClock clock(1700000000000LL);
        AppState state;
        QCOMPARE(state.themeId(), QString());
        QCOMPARE(state.language(), QString());
        QCOMPARE(state.homeMonth(), QDate());
        QCOMPARE(state.selectedNavKey(), QStringLiteral("bills"));
        QCOMPARE(state.syncState(), SyncState{});
        QCOMPARE(state.homeBudgetRefresh(), 1700000000000LL);
        QCOMPARE(state.statRefresh(), 0);
        QCOMPARE(&AppState::instance(), &AppState::instance());
    }

    void settersEmitOnlyOnChange()
    {
        AppState state;
        QSignalSpy theme(&state, &AppState::themeIdChanged);
        QSignalSpy language(&state, &AppState::languageChanged);
        QSignalSpy nav(&state, &AppState::selectedNavKeyChanged);
        QSignalSpy sync(&state, &AppState::syncStateChanged);

        state.setThemeId("dblack");
        state.setThemeId("dblack");
        state.setThemeId(QString());
        QCOMPARE(theme.size(), 2);
        QCOMPARE(theme.at(0).at(0).toString(), QStringLiteral("dblack"));

        state.setLanguage("en");
        state.setLanguage("en");
        QCOMPARE(language.size(), 1);

        state.setSelectedNavKey("bills");
        QCOMPARE(nav.size(), 0);
        state.setSelectedNavKey("stats");
        QCOMPARE(nav.size(), 1);
        QCOMPARE(state.property("selectedNavKey").toString(), QStringLiteral("stats"));

        state.setSyncState({true, 0});
        state.setSyncState({true, 0});
        state.setSyncState({true, 200});
        QCOMPARE(sync.size(), 2);
        QCOMPARE(sync.at(1).at(0).value<SyncState>(), (SyncState{true, 200}));
    }

    void homeMonthIsTheFirstDay()
    {
        AppState state;
        QSignalSpy spy(&state, &AppState::homeMonthChanged);
        state.setHomeMonth(QDate(2024, 5, 17));
        QCOMPARE(state.homeMonth(), QDate(2024, 5, 1));
        state.setHomeMonth(QDate(2024, 5, 31));
        QCOMPARE(spy.size(), 1);
        state.setHomeMonth(QDate(2024, 6, 1));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toDate(), QDate(2024, 6, 1));
    }

    void refreshCounters()
    {
        test::FakeClock clock(1000);
        AppState state;
        QSignalSpy budget(&state, &AppState::homeBudgetRefreshChanged);
        QSignalSpy stat(&state, &AppState::statRefreshChanged);
        state.bumpHomeBudgetRefresh();
        QCOMPARE(state.homeBudgetRefresh(), 1001);
        clock.setNowMs(5000);
        state.resetHomeBudgetRefresh();
        QCOMPARE(state.homeBudgetRefresh(), 5000);
        state.resetHomeBudgetRefresh();
        QCOMPARE(budget.size(), 2);

        state.bumpStatRefresh();
        state.bumpStatRefresh();
        QCOMPARE(state.statRefresh(), 2);
        QCOMPARE(stat.size(), 2);
    }
};

ZV_TEST_MAIN(TestAppState)
#include "tst_app_state.moc"
