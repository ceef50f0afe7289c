/*
 * Checks that the sync entry card and the action button follow the sync state held in AppState,
 * and that tapping them gives the right toast. State changes go in through setSyncState and the
 * widget is read straight after, with no event loop between, so updates have to arrive
 * synchronously. The pull time stored in KV decides whether the card disappears and whether a tap
 * counts as too soon.
 */
#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "net/sync/data_syncer_v2.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/sync/sync_entry_widget.h"
#include "ui/sync/sync_ing_action_button.h"

#include <QTest>

using namespace zv;

class TestSyncControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Runs before each test function; the new folder keeps a pull time saved by one test from
        // reaching the next.
        CoreHooks::reset();
        KV::initAt(zv::test::TestEnvironment::newFolder(QStringLiteral("sync")));
    }

    void entryCardFollowsTheSyncState();
    void entryCardIsGoneAfterTheFirstPull();
    void tapTooSoonSaysSo();
    void actionButtonShowsOnlyWhileSyncing();
};

void TestSyncControls::entryCardFollowsTheSyncState()
{
    AppState state;
    DataSyncerV2 syncer(&state);
    SyncEntryWidget card(syncer, state);
    QCOMPARE(card.text(), S::sync_entry_start());
    QVERIFY(!card.isSpinning());

    state.setSyncState(SyncState{true, 0});
    QCOMPARE(card.text(), S::sync_ing() + QStringLiteral("..."));
    QVERIFY(card.isSpinning());

    // A count above zero is shown in parentheses: 37 gives "(37)...", while 0 above gave only the
    // dots.
    state.setSyncState(SyncState{true, 37});
    QCOMPARE(card.text(), S::sync_ing() + QStringLiteral("(37)..."));

    state.setSyncState(SyncState{});
    QCOMPARE(card.text(), S::sync_entry_start());
}

void TestSyncControls::entryCardIsGoneAfterTheFirstPull()
{
    AppState state;
    DataSyncerV2 syncer(&state);
    SyncEntryWidget card(syncer, state);
    state.setSyncState(SyncState{true, 3});
    KV::saveUserString(QStringLiteral("syncbook_times_v2"), QStringLiteral(R"({"-1":1700000000})"));
    // The time was written to KV directly, so the pull cache is cleared before the state change
    // makes the card look again.
    syncer.clearPullCache();
    state.setSyncState(SyncState{});
    QVERIFY(!card.isCardShown());
    QCOMPARE(card.text(), QString());

    syncer.reset();
    state.setSyncState(SyncState{true, 0});
    QVERIFY(card.isCardShown());
}

void TestSyncControls::tapTooSoonSaysSo()
{
    // The clock counts milliseconds, the stored time seconds: this is 1 s after the pull, and the
    // taps after the advance come 6 s after it.
    zv::test::FakeClock clock(1700000001000LL);
    zv::test::ToastRecorder toasts;
    AppState state;
    DataSyncerV2 syncer(&state);
    KV::saveUserString(QStringLiteral("syncbook_times_v2"), QStringLiteral(R"({"-1":1700000000})"));
    SyncEntryWidget card(syncer, state);
    card.onTap();
    QCOMPARE(toasts.texts(), QStringList{S::common_refresh_too_quick()});
    // Later: the synchroniser decides (nobody signed in: refused, silent).
    clock.advanceMs(5000);
    card.onTap();
    card.onDoubleTap();
    QCOMPARE(toasts.texts().size(), 1);
}

void TestSyncControls::actionButtonShowsOnlyWhileSyncing()
{
    zv::test::ToastRecorder toasts;
    AppState state;
    SyncIngActionButton button(state);
    QVERIFY(button.isHidden());
    state.setSyncState(SyncState{true, 0});
    QVERIFY(!button.isHidden());
    button.click();
    QCOMPARE(toasts.texts(), QStringList{S::sync_ing()});
    state.setSyncState(SyncState{});
    QVERIFY(button.isHidden());
}

ZV_TEST_MAIN(TestSyncControls)
#include "tst_sync_controls.moc"
