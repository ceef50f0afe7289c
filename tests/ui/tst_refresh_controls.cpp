/*
 * Checks the refresh button of the app bar, which accepts or refuses a press by the time since the
 * last accepted one, and the list indicator, which runs one refresh coroutine at a time and also
 * answers F5. A fake clock moves the button's time, so no test waits real seconds. A Completion
 * holds a refresh open, so the state in the middle of a run can be checked.
 */
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/kit/completion.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/kit/zv_refresh_indicator_adaptive.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QListWidget>
#include <QSignalSpy>

using namespace zv;
using namespace zv::test;

namespace {
// An arbitrary start time; the presses in the data rows are offsets from it in milliseconds.
constexpr qint64 kT = 1'700'000'000'000;
}

class TestRefreshControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A press counts when at least 3000 ms have passed since the last accepted one; otherwise it
    // only shows a toast. In the first row 2000 is refused and 3500 accepted: two refreshes, one
    // toast.
    void pressesAreThrottled_data()
    {
        QTest::addColumn<QList<qint64>>("presses");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("toasts");
        QTest::newRow("t, t+2000, t+3500") << QList<qint64>{0, 2000, 3500} << 2 << 1;
        QTest::newRow("2999 apart") << QList<qint64>{0, 2999} << 1 << 1;
        // The press at 3000 is measured from 0, not from the refused one at 2999, so it is
        // accepted.
        QTest::newRow("rejected presses do not move the reference") << QList<qint64>{0, 2999, 3000} << 2 << 1;
        // 0 and 3000 are accepted. 1000, 2000 and 4000 are refused, the last because it is only
        // 1000 after 3000.
        QTest::newRow("one a second") << QList<qint64>{0, 1000, 2000, 3000, 4000} << 2 << 3;
    }
    void pressesAreThrottled()
    {
        QFETCH(QList<qint64>, presses);
        QFETCH(int, refreshes);
        QFETCH(int, toasts);
        FakeClock clock(kT);
        ToastRecorder recorder;
        int calls = 0;
        ZVRefreshAppBarButton button([&] { ++calls; });
        QCOMPARE(button.toolTip(), S::common_refresh());
        for (qint64 at : presses) {
            clock.setNowMs(kT + at);
            button.click();
        }
        QCOMPARE(calls, refreshes);
        QCOMPARE(recorder.texts().size(), toasts);
        for (const QString& text : recorder.texts())
            QCOMPARE(text, S::common_refresh_too_quick());
    }

    void aPressWhileBusyIsAcceptedByTime()
    {
        FakeClock clock(kT);
        int calls = 0;
        ZVRefreshAppBarButton button([&] { ++calls; });
        button.click();
        // Puts the button into its busy state, which does not block a press: after 3000 ms the
        // click below is accepted all the same.
        button.startRefresh();
        clock.advanceMs(3000);
        button.click();
        QCOMPARE(calls, 2);
        QCOMPARE(button.lastClickTime(), kT + 3000);
    }

    void refreshStateRedrawsOnChangeOnly()
    {
        ZVRefreshAppBarButton button({});
        QSignalSpy spy(&button, &ZVRefreshButtonBase::refreshStateChanged);
        // Stopping an idle button is no change and sends no signal; neither does the second start
        // below.
        button.stopRefresh();
        QCOMPARE(spy.size(), 0);
        button.startRefresh();
        button.startRefresh();
        QCOMPARE(spy.size(), 1);
        QVERIFY(button.isRefreshing());
        QVERIFY(button.icon().isNull()); // the spinner shows instead
        button.stopRefresh();
        QCOMPARE(spy.size(), 2);
        QVERIFY(!button.icon().isNull());
    }

    void indicatorRunsFromCodeAndF5()
    {
        // The refresh coroutine waits on this gate, so a run stays open until the test completes
        // it.
        Completion<bool> gate;
        int runs = 0;
        auto* list = new QListWidget;
        ZVRefreshIndicator indicator(list, [&]() -> QCoro::Task<void> {
            ++runs;
            co_await gate;
        });
        indicator.resize(300, 400);
        indicator.show();
        QSignalSpy finished(&indicator, &ZVRefreshIndicator::refreshFinished);
        QVERIFY(indicator.refresh());
        QVERIFY(indicator.isRefreshing());
        QVERIFY(!indicator.refresh()); // one at a time
        // Refused like the call above: the run still waits at the gate.
        QTest::keyClick(list, Qt::Key_F5);
        QCOMPARE(runs, 1);
        gate.complete(true);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!indicator.isRefreshing());

        // F5 inside the list starts the next one.
        Completion<bool> second;
        // The coroutine refers to gate itself, so the next run waits on the new one. This must
        // precede F5: the old gate is already complete and would let the run end at once.
        // Completing second releases the waiter on its copy.
        gate = second;
        QTest::keyClick(list, Qt::Key_F5);
        QCOMPARE(runs, 2);
        second.complete(true);
        QTRY_COMPARE(finished.size(), 2);
    }

    void disabledIndicatorIgnoresF5()
    {
        int runs = 0;
        auto* list = new QListWidget;
        // The last argument switches off the key alone, not refresh().
        ZVRefreshIndicator indicator(
            list,
            [&]() -> QCoro::Task<void> {
                ++runs;
                co_return;
            },
            false);
        indicator.show();
        QTest::keyClick(list, Qt::Key_F5);
        QCOMPARE(runs, 0);
        QVERIFY(indicator.refresh()); // from code it still runs
        QCOMPARE(runs, 1);
    }

    void indicatorColour()
    {
        ThemeHelper::applyTheme(AppTheme::build(false)); // white primary
        QCOMPARE(ZVRefreshIndicator::indicatorColor(), ThemeHelper::currentTheme().scheme.secondary);
        ThemeHelper::applyTheme(AppTheme::build(true));
        QCOMPARE(ZVRefreshIndicator::indicatorColor(), ThemeHelper::currentTheme().scheme.primary);
        // The theme is shared by the whole process, so the light one is put back for later tests.
        ThemeHelper::applyTheme(AppTheme::build(false));
    }

    // The same pointer comes back, so no wrapper takes over the list, which lives on the stack
    // here.
    void adaptiveAddsNothing()
    {
        QListWidget list;
        QCOMPARE(ZVRefreshIndicatorAdaptive::wrap(&list), &list);
    }
};

ZV_TEST_MAIN(TestRefreshControls)
#include "tst_refresh_controls.moc"
