/*
 * Drives the labs settings page, the list of bills waiting for upload and the user log page
 * against a temporary database, an API fixture and a fake clock. init() builds that environment
 * and swaps LabsState::restartSync for a counter; cleanup() takes it apart again and resets the
 * singletons, which outlive a single test. A typical test signs in, writes rows through the DAOs,
 * puts a page into a PageHost, and then compares the page's state object and its widgets. Checks
 * on widgets that may follow their state a little later wait with the QTRY macros.
 */
#include "core/app_state.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/server_host_config.h"
#include "db/bill_dao.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/recording_clipboard.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/fps_overlay.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/kit/zv_dialog_button.h"
#include <algorithm>
#include "ui/settings/labs_page.h"
#include "ui/settings/labs_state.h"
#include "ui/settings/unsync_bill_list_page.h"
#include "ui/settings/unsync_bill_list_state.h"
#include "ui/userlog/user_log_item.h"
#include "ui/userlog/user_log_page.h"
#include "ui/userlog/user_log_state.h"

#include <QLabel>
#include <QSqlQuery>
#include <QStackedWidget>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u1");

// The user and the status decide whether a reset deletes a bill and whether the unsynced list
// shows it; type, amount and book are the same for every bill built here.
Bill bill(qint64 id, const QString& user, int status, qint64 time)
{
    Bill b = makeBill(id, Bill::kSpend, 10, time);
    b.userid = user;
    b.status = status;
    b.bookId = 1;
    return b;
}

// Sorted by id, so a comparison with a literal list does not depend on the order in which the DAO
// returns rows.
QList<qint64> storedIds()
{
    QList<qint64> ids;
    const auto all = BillDao().listAll();
    for (const Bill& b : all.value())
        ids << b.id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The message is derived from the id, so entry 1 reads "m1". A null tag is a valid value and means
// that the entry has none.
UserLog logEntry(qint64 id, const QString& user, qint64 time, const std::optional<QString>& tag)
{
    UserLog log;
    log.logid = id;
    log.userid = user;
    log.time = time;
    log.tag = tag;
    log.message = QStringLiteral("m%1").arg(id);
    return log;
}

} // namespace

class TestLabsPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> f;
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;
    // Counts calls of the LabsState::restartSync hook that init() installs.
    int restarts = 0;

    // Both sides must know the user: the fixture, and the AccountManager that the pages take the
    // account from.
    void signIn()
    {
        f->signIn(kUser, QStringLiteral("tok"));
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("tok")));
    }

    static QWidget* topPage(QWidget* any) { return PageNavigator::of(any)->top(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        QVERIFY(f->started);
        db = std::make_unique<TempDatabase>(QStringLiteral("labs"));
        // Starts at a fixed time in milliseconds and moves on when a test calls advanceMs(), so
        // time limits can be tested without waiting.
        clock = std::make_unique<FakeClock>(1760000000000);
        AccountManager::instance().resetForTest();
        EventBus::eventBus().clear();
        restarts = 0;
        LabsState::restartSync = [this] { ++restarts; };
    }
    void cleanup()
    {
        // The hook is static and captures this, so it is emptied rather than left set between
        // tests.
        LabsState::restartSync = {};
        AccountManager::instance().resetForTest();
        AppState::instance().setSyncState(SyncState{});
        EventBus::eventBus().clear();
        GotoPages::reset();
        // Clock, database and fixture go in the reverse order of their creation in init().
        clock.reset();
        db.reset();
        f.reset();
    }

    void rowsFollowTheSignIn()
    {
        // A route that is not in the region's list shows no label.
        auto* custom = BasePage::create<LabsPage>();
        PageHost host0(custom, {400, 860});
        QVERIFY(!custom->row("route")->findChild<QLabel*>("trailingText"));

        ServerHostConfig::updateSelectHost(QString());
        auto* page = BasePage::create<LabsPage>();
        PageHost host(page, {400, 860});
        QVERIFY(page->row("route"));
        QVERIFY(page->row("proxy"));
        QVERIFY(page->row("fps"));
        QVERIFY(page->row("unsync"));
        QVERIFY(!page->row("reset"));
        // The automatic route is chosen: "Default".
        QLabel* route = page->row("route")->findChild<QLabel*>("trailingText");
        QVERIFY(route);
        QCOMPARE(route->text(), S::network_route_default());
        // The automatic route is the last entry of routes() and has no address, which is why
        // choosing it stores an empty host.
        QCOMPARE(LabsState::routes().last().address, QString());

        signIn();
        // The reset row belongs to a signed-in user, so a second page is built after signing in
        // and compared with the first one, which had no such row.
        auto* signedIn = BasePage::create<LabsPage>();
        PageHost host2(signedIn, {400, 860});
        QVERIFY(signedIn->row("reset"));
        AppState::instance().setSyncState(SyncState{true, 0});
        // The row is looked up again in each try, so the check holds even if the page replaces its
        // rows when the sync state changes. The first half of the condition guards the moment
        // without a row.
        QTRY_VERIFY(signedIn->row("reset") && signedIn->row("reset")->findChild<QLabel*>("trailingText"));
        QCOMPARE(signedIn->row("reset")->findChild<QLabel*>("trailingText")->text(), S::sync_ing());
    }

    void routeChoiceToastsAndStores()
    {
        auto* page = BasePage::create<LabsPage>();
        PageHost host(page);
        const Host automatic = LabsState::routes().last();
        // Another host is stored first, so the first choice below is a real change and the empty
        // host at the end can't be a leftover.
        ServerHostConfig::updateSelectHost(QStringLiteral("http://127.0.0.1:1/"));
        page->state()->chooseRoute(automatic);
        page->state()->chooseRoute(automatic); // the chosen one again: toast again
        QCOMPARE(f->toasts.texts(), (QStringList{S::network_route_switch(), S::network_route_switch()}));
        QCOMPARE(ServerHostConfig::getSelectHost(), QString());
    }

    void fpsSwitchStoresAndTellsTheOverlay()
    {
        QWidget window;
        FpsOverlay overlay(&window, false);
        // The global key now points at a widget on this function's stack. It has to be set back to
        // nullptr before the function returns, or later users of the key would reach a destroyed
        // overlay.
        fpsOverlayKey.overlay = &overlay;
        auto* page = BasePage::create<LabsPage>();
        PageHost host(page);
        QVERIFY(!page->state()->fpsEnabled());
        page->row("fps")->tap();
        QCOMPARE(KV::getSysInt(QStringLiteral("enable_fps")), 1);
        QVERIFY(overlay.isOverlayEnabled());
        // The stored value and the overlay change within the tap itself, but the switch widget may
        // catch up later, hence the wait.
        QTRY_VERIFY(page->row("fps")->findChild<ZVSwitchWidget*>()->value());
        // The switch inside the row is used this time, to show that it leads to the same store and
        // overlay as a tap on the row.
        page->row("fps")->findChild<ZVSwitchWidget*>()->toggle();
        QCOMPARE(KV::getSysInt(QStringLiteral("enable_fps")), 0);
        QVERIFY(!overlay.isOverlayEnabled());
        fpsOverlayKey.overlay = nullptr;
        // Read once when a page is made.
        KV::saveSysInt(QStringLiteral("enable_fps"), 1);
        QVERIFY(LabsState().fpsEnabled());
    }

    void twoTitleTapsOpenTheUserLog()
    {
        auto* page = BasePage::create<LabsPage>();
        PageHost host(page);
        page->tapTitle();
        QCOMPARE(topPage(page), page);
        clock->advanceMs(3600 * 1000); // no time limit between the taps
        page->tapTitle();
        QVERIFY(qobject_cast<UserLogPage*>(topPage(page)));
        // Opening the log starts the count over: after coming back, one tap leaves the labs page
        // on top and the second opens the log again.
        PageNavigator::of(page)->pop();
        page->tapTitle();
        QCOMPARE(topPage(page), page);
        page->tapTitle();
        QVERIFY(qobject_cast<UserLogPage*>(topPage(page)));
    }

    void resetIsGuardedAndKeepsWaitingBills()
    {
        signIn();
        // Bill 1 is the one bill that is both synced and owned by the signed-in user, so a reset
        // may delete it. Bills 2 and 3 carry changes still to be uploaded and bill 4 belongs to
        // someone else, which leaves 2, 3 and 4.
        QVERIFY(
            BillDao()
                .saveAll({bill(1, kUser, Bill::kStatusSynced, 100), bill(2, kUser, Bill::kStatusDeleted, 100),
                          bill(3, kUser, Bill::kStatusChanged, 100),
                          bill(4, QStringLiteral("u2"), Bill::kStatusSynced, 100)})
                .ok());
        auto* page = BasePage::create<LabsPage>();
        PageHost host(page);
        page->showResetSyncDialog();
        auto* dialog = topReactDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->messageLabel()->text(), S::sync_reset_confirm_msg());
        QCOMPARE(dialog->confirmButton()->text(), S::common_confirm());
        dialog->confirmButton()->click();
        QCOMPARE(restarts, 1);
        QCOMPARE(storedIds(), (QList<qint64>{2, 3, 4}));

        // The limit counts from the confirmed reset: 59 s later is too early, 61 s later is
        // allowed. The refused attempt in between does not start the period again, or the call 2 s
        // after it would be refused as well.
        clock->advanceMs(59000);
        page->showResetSyncDialog();
        QCOMPARE(f->toasts.texts(), QStringList{S::common_refresh_too_quick()});
        clock->advanceMs(2000);
        page->showResetSyncDialog();
        QVERIFY(topReactDialog(page));
        // Still the one toast from the refused attempt, so the allowed one added none.
        QCOMPARE(f->toasts.texts().size(), 1);

        // While a sync runs a tap does nothing at all.
        PageNavigator::maybePop(topReactDialog(page));
        AppState::instance().setSyncState(SyncState{true, 0});
        QCOMPARE(page->state()->checkReset(), LabsState::ResetCheck::Ignored);
    }

    void linkAndNamedPageOpenLabs()
    {
        // The link can be resolved once the pages are registered; cleanup() drops the registration
        // with GotoPages::reset().
        LabsPage::registerPages();
        auto* root = new QWidget;
        PageHost host(root);
        QVERIFY(GotoHandler::openGoto(root, QStringLiteral("zvgoto://zelvik.com/open_lab")));
        QVERIFY(qobject_cast<LabsPage*>(topPage(root)));
    }

    void unsyncedBillsListAndReload()
    {
        signIn();
        auto* page = BasePage::create<UnSyncBillListPage>();
        PageHost host(page, {400, 860});
        QCOMPARE(page->appBar()->titleLabel()->text(), S::title_un_sync_bills());
        QCOMPARE(page->currentBody(), page->emptyHint()->parentWidget());

        const qint64 day = localTime(2025, 3, 10);
        // Bills 1, 2 and 3 count as unsynced: a changed one, a deleted one, and a changed one
        // without any user. Bill 4 is already synced and bill 5 belongs to another user. Bill 2
        // lies 86400 s earlier, which puts it under a day header of its own.
        QVERIFY(BillDao()
                    .saveAll({bill(1, kUser, Bill::kStatusChanged, day),
                              bill(2, kUser, Bill::kStatusDeleted, day - 86400),
                              bill(3, QString(), Bill::kStatusChanged, day),
                              bill(4, kUser, Bill::kStatusSynced, day),
                              bill(5, QStringLiteral("u2"), Bill::kStatusChanged, day)})
                    .ok());
        // The page is already built, so the new rows reach it through this event. The reload does
        // not depend on the number sent along: 0 here and 3 further down both refresh the list.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.on_sync_success"), QVariantList{0});
        QCOMPARE(page->state()->billCount(), 3);
        QCOMPARE(page->appBar()->titleLabel()->text(), S::title_un_sync_bills() + QStringLiteral(" (3)"));
        QCOMPARE(page->currentBody(), page->list());
        // Two days: two headers and three bills.
        QCOMPARE(page->state()->list()->rows.size(), 5);

        // The sync uploaded them.
        QVERIFY(BillDao().deleteAll().ok());
        EventBus::eventBus().sendEvent(QStringLiteral("bill.on_sync_success"), QVariantList{3});
        QCOMPARE(page->appBar()->titleLabel()->text(), S::title_un_sync_bills());
        QCOMPARE(page->currentBody(), page->emptyHint()->parentWidget());
    }

    void userLogListsTheNewest400OfTheUser()
    {
        signIn();
        QList<UserLog> logs;
        // Ids run from 1000 to 1449, one second apart. The first 40 are tagged "Old", after that
        // odd entries get "AssetDiff" and even ones no tag. The newest 400 are therefore 1050 to
        // 1449.
        for (int i = 0; i < 450; ++i)
            QVERIFY(UserLogDao()
                        .insert(logEntry(1000 + i, kUser, 1700000000000 + i * 1000,
                                         i < 40  ? std::optional<QString>(QStringLiteral("Old"))
                                         : i % 2 ? std::optional<QString>(QStringLiteral("AssetDiff"))
                                                 : std::optional<QString>()))
                        .ok());
        // These are newer than every entry of kUser, so a query that ignored the user would list
        // them first.
        for (int i = 0; i < 10; ++i)
            QVERIFY(
                UserLogDao()
                    .insert(logEntry(5000 + i, QStringLiteral("u2"), 1800000000000 + i, QStringLiteral("X")))
                    .ok());
        // Written without a user. It must stay out of the list of u1 and is the one entry left
        // after signing out.
        QVERIFY(UserLogDao()
                    .insert(logEntry(6000, QString(), 1800000000000, QStringLiteral("SwitchLocation")))
                    .ok());

        auto* page = BasePage::create<UserLogPage>();
        PageHost host(page, {400, 860});
        const QList<UserLog>& shown = page->state()->logs();
        QCOMPARE(shown.size(), 400);
        QCOMPARE(shown.first().logid, 1449);
        QCOMPARE(shown.last().logid, 1050);
        for (const UserLog& log : shown)
            QCOMPARE(log.userid.value_or(QString()), kUser);
        // The 40 oldest fell off, and their tag with them.
        QCOMPARE(page->state()->tags(), QStringList{QStringLiteral("AssetDiff")});
        // The first chip stands for no tag filter and is chosen at the start; the second is
        // "AssetDiff".
        QCOMPARE(page->chips().size(), 2);
        QVERIFY(page->chips().first()->property("chosen").toBool());

        page->chips().at(1)->tap();
        QTRY_COMPARE(page->state()->selectedTag(), std::optional<QString>(QStringLiteral("AssetDiff")));
        // Odd values of i from 41 to 449 give (449 - 41) / 2 + 1 = 205. The 400 entries shown
        // before hold 200 of them, so the tag is applied to the stored entries before the limit of
        // 400, not to the visible list.
        QCOMPARE(page->state()->logs().size(), 205); // every odd entry from the 41st
        QCOMPARE(page->chips().size(), 2);
        QVERIFY(page->chips().at(1)->property("chosen").toBool());
        page->chips().at(1)->tap(); // un-choosing does nothing
        // Runs the event loop for a moment, so a delayed change of the tag would show up before
        // the comparison.
        QTest::qWait(10);
        QCOMPARE(page->state()->selectedTag(), std::optional<QString>(QStringLiteral("AssetDiff")));
        page->chips().first()->tap();
        QTRY_COMPARE(page->state()->selectedTag(), std::nullopt);
        QCOMPARE(page->state()->logs().size(), 400);

        // Signed out, only the entries written while nobody was signed in.
        f->signOut();
        AccountManager::instance().resetForTest();
        UserLogState state;
        state.load();
        QCOMPARE(state.logs().size(), 1);
        QCOMPARE(state.logs().first().logid, 6000);
    }

    void userLogShowsErrorWhenTheTableFails()
    {
        // The table is dropped before the page is built, so the very first load already fails.
        QSqlQuery drop(db->db());
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE user_log")));
        auto* page = BasePage::create<UserLogPage>();
        PageHost host(page, {400, 860});
        QVERIFY(page->state()->hasError());
        QVERIFY(page->errorLabel()->isVisible());
        QCOMPARE(page->errorLabel()->text(), QStringLiteral("ERROR"));
    }

    void userLogItemShowsBadgeTimeTagAndMessage()
    {
        // The badge is the index plus one. 1700000000 s is 22:13:20 UTC on 14 November 2023, so
        // the expected text is local time at UTC+8. The remaining 999 ms are cut off, not rounded
        // up to :21.
        UserLogItemWidget tagged(0, logEntry(1, kUser, 1700000000999, QStringLiteral("AssetDiff")));
        QCOMPARE(tagged.badge()->text(), QStringLiteral("1"));
        QCOMPARE(tagged.timeLabel()->text(), QStringLiteral("2023-11-15 06:13:20"));
        QCOMPARE(tagged.tagLabel()->text(), QStringLiteral("#AssetDiff"));
        QCOMPARE(tagged.messageLabel()->text(), QStringLiteral("m1"));
        // A long record wraps at its separators; a tap copies it unchanged.
        UserLog longLog = logEntry(3, kUser, 0, QStringLiteral("AssetDiff"));
        longLog.message =
            QStringLiteral("name=Cash;id=ass1001;oldValue=120.5;newValue=99;generateDiffBill=true");
        UserLogItemWidget wrapped(1, longLog);
        RecordingClipboard clipboard;
        wrapped.tap();
        QCOMPARE(clipboard.texts, QStringList{longLog.message});
        // The label holds zero-width spaces (U+200B) as break points. With them removed it equals
        // the message, while the clipboard text above must never contain them.
        QCOMPARE(wrapped.messageLabel()->text().remove(QChar(0x200B)), longLog.message);
        UserLogItemWidget plain(4, logEntry(2, kUser, 0, std::nullopt));
        QCOMPARE(plain.badge()->text(), QStringLiteral("5"));
        QVERIFY(!plain.tagLabel());
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
ZV_TEST_MAIN(TestLabsPage)
#include "tst_labs_page.moc"
