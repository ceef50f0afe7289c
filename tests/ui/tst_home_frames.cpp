/*
 * Builds the phone and tablet home frames in a PageNavigator window and checks which tabs, title,
 * actions and add-bill button they offer. The frames are steered through shared singletons:
 * HomeState for the month and the asset switch, AccountManager for the sign-in, and NamedPages,
 * which supplies the month list and records the pages opened. Tests therefore set builder, account
 * and switch first, call show(), then act and compare. init() puts that shared state back before a
 * test, and cleanup() drops the window before it touches the state the window listens to.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/asset/asset_editor_screens.h"
#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/asset/submit/submit_asset_common_widget.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/app_bar_chose_month_widget.h"
#include "ui/home/drawer_overlay.h"
#include "ui/home/frames/home_frame_parts.h"
#include "ui/home/frames/home_page_for_mobile.h"
#include "ui/home/frames/home_page_for_tablet.h"
#include "ui/home/frames/home_page_tab_bar.h"
#include "ui/home/frames/home_refreshable.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QAbstractButton>
#include <QCoroSignal>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

/// A month list with rows that says whether it has any.
QWidget* buildList(bool empty)
{
    // 200 rows overflow the 860-high phone window, which clickOnTheCurrentTabScrollsToTheTop
    // needs: it requires a scroll value above 0 before it clicks.
    auto* list = new QListWidget;
    for (int i = 0; i < 200; ++i)
        list->addItem(QStringLiteral("row %1").arg(i));
    // The rows are there even when empty is true; this dynamic property alone tells a frame
    // whether the month has bills. Tests flip it later without touching the rows.
    list->setProperty("isEmpty", empty);
    return list;
}

/// Tells an awaiting refresh that it is over.
class RefreshEnd final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void done();
};

/// A page under the refresh button whose refresh ends when the test says so.
class RefreshablePage final : public QListWidget, public HomeRefreshable
{
public:
    // One entry per refresh call, holding its force flag, so a test can check the number of calls
    // and their values in one comparison.
    QList<bool> asked;
    // The signal sits in a member object because this class has no Q_OBJECT of its own and so
    // cannot declare signals.
    RefreshEnd end;

    QCoro::Task<void> refreshFromHome(bool force) override
    {
        // Noted before the first suspension, so a test can read it as soon as the click on the
        // refresh button returns.
        asked << force;
        // Suspends until the test emits done(). The connection is made here, so an emission before
        // this point would be missed and the refresh would never end.
        co_await qCoro(&end, &RefreshEnd::done);
    }
};

} // namespace

class TestHomeFrames : public QObject
{
    Q_OBJECT

private:
    // Stands at 5 March 2026 for each test, in the same month that init() gives HomeState.
    std::unique_ptr<FakeClock> clock;
    // The bill editor reads its categories.
    std::unique_ptr<TempDatabase> db;
    // The window under test. A second show() within a test would destroy the earlier window, so
    // frames from it must not be used afterwards.
    std::unique_ptr<PageNavigator> nav;
    // Keeps the asset switch as the test sets it.
    std::unique_ptr<QObject> switchHolder;

    static void signIn()
    {
        // A failed QVERIFY returns from this helper only, so the calling test would carry on
        // signed out although the failure is recorded. The token is not empty, and afterLogin() is
        // not called here.
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok")));
    }

    // The frame becomes the root page of a new navigator, which is sized before it is shown so
    // that the frame first appears at the wanted size. The default is a narrow portrait window;
    // tablet tests pass 800 or 820 by 1180.
    template <class Frame> Frame* show(QSize size = {400, 860})
    {
        auto* frame = new Frame;
        nav = std::make_unique<PageNavigator>(frame);
        nav->resize(size);
        nav->show();
        return frame;
    }

    static QString lastOpened()
    {
        // Returns an empty string when nothing was opened, so callers can compare without checking
        // the list first. Arguments are left out; a test that needs them reads
        // NamedPages::opened() itself.
        const QList<NamedPages::Opened> all = NamedPages::opened();
        return all.isEmpty() ? QString() : all.last().name;
    }

private Q_SLOTS:
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        // Listeners left by an earlier test go first, so they do not hear the resets that follow.
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("homeframes")));
        AccountManager::instance().resetForTest();
        NamedPages::reset();
        // The factor turns seconds into the milliseconds that FakeClock takes.
        clock = std::make_unique<FakeClock>(localTime(2026, 3, 5) * 1000);
        db = std::make_unique<TempDatabase>(QStringLiteral("homeframes"));
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 3));
        switchHolder = std::make_unique<QObject>();
        // The watch is in place before the switch is set, and the holder stays alive until
        // cleanup() has ended the watch.
        HomeState::instance().watchAssetSwitch(switchHolder.get());
        HomeState::instance().setAssetSwitch(false);
    }
    void cleanup()
    {
        // The window goes before the switch and the account are reset; otherwise a live frame
        // would rebuild itself during the teardown.
        nav.reset();
        HomeState::instance().setAssetSwitch(false);
        // Has to run before switchHolder.reset(), since it passes the holder's pointer, which
        // would be null afterwards.
        HomeState::instance().unwatchSwitches(switchHolder.get());
        switchHolder.reset();
        AccountManager::instance().resetForTest();
        clock.reset();
        db.reset();
    }

    // With assets off the button shows if the user is signed in or the list has bills: signed out
    // with an empty list is the one such row without it. With assets on the phone has no button,
    // even for a signed-in user with bills.
    void phoneLayoutFollowsTheAssetSwitch_data()
    {
        QTest::addColumn<bool>("assets");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("listEmpty");
        QTest::addColumn<bool>("fab");
        QTest::newRow("assets off, signed in") << false << true << true << true;
        QTest::newRow("assets off, signed out, empty month") << false << false << true << false;
        QTest::newRow("assets off, signed out, bills kept") << false << false << false << true;
        QTest::newRow("assets on") << true << true << false << false;
    }
    void phoneLayoutFollowsTheAssetSwitch()
    {
        QFETCH(bool, assets);
        QFETCH(bool, signedIn);
        QFETCH(bool, listEmpty);
        QFETCH(bool, fab);
        if (signedIn)
            signIn();
        NamedPages::setBuilder(QString(PageNames::kMainBillListForMobile),
                               [listEmpty](const QVariantMap&) { return buildList(listEmpty); });
        // Builder, account and switch are all set before show(), so this checks how a frame is
        // first built; later changes have their own tests.
        HomeState::instance().setAssetSwitch(assets);
        auto* frame = show<HomePageForMobile>();
        QCOMPARE(frame->tabCount(), assets ? 3 : 0);
        QCOMPARE(bool(frame->tabBar()), assets);
        QCOMPARE(bool(frame->pages()), assets);
        QCOMPARE(bool(frame->fab()), fab);
        QVERIFY(frame->monthList());
        QVERIFY(frame->calendarAction());
        QVERIFY(frame->statAction());
        QVERIFY(frame->refreshAction());
        QVERIFY(frame->drawerOverlay());
        QVERIFY(qobject_cast<AppBarChoseMonthWidget*>(frame->appBar()->titleWidget()));
        if (fab) {
            QCOMPARE(frame->fab()->accessibleName(), S::a11y_add_bill_btn());
            // QRect::contains() with a rectangle needs the whole button inside the frame, so one
            // that is partly cut off fails.
            QVERIFY(frame->rect().contains(frame->fab()->geometry()));
        }
    }

    void signedOutFabFollowsTheListsBills_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    void signedOutFabFollowsTheListsBills()
    {
        QFETCH(bool, tablet);
        NamedPages::setBuilder(QString(PageNames::kMainBillListForMobile),
                               [](const QVariantMap&) { return buildList(true); });
        // Asks the frame again on each call, because the button is created and removed as the list
        // changes and a kept pointer would go stale. A failed cast to the phone frame means the
        // tablet one, as these are the two kinds used here.
        const auto fabOf = [](QWidget* frame) {
            auto* phone = qobject_cast<HomePageForMobile*>(frame);
            return phone ? phone->fab() : static_cast<HomePageForTablet*>(frame)->fab();
        };
        // Both branches are cast to QWidget* because the two frame types do not convert to each
        // other, which the conditional operator would need.
        QWidget* frame = tablet ? static_cast<QWidget*>(show<HomePageForTablet>({820, 1180}))
                                : static_cast<QWidget*>(show<HomePageForMobile>());
        QWidget* list = tablet ? static_cast<HomePageForTablet*>(frame)->monthList()
                               : static_cast<HomePageForMobile*>(frame)->monthList();
        QVERIFY(!fabOf(frame));
        // The month's first bill brings the button, the last one takes it away.
        list->setProperty("isEmpty", false);
        // Checked without waiting: setProperty() delivers its change event before it returns, and
        // the frame must have its button by then.
        QVERIFY(fabOf(frame));
        list->setProperty("isEmpty", true);
        QVERIFY(!fabOf(frame));
    }

    void signingInAndOutRebuildsTheFabOfAnEmptyMonth_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet at 820") << true;
    }
    // The list reports empty throughout, so the account is the only thing that can bring the
    // button or take it away. Sign-in takes two steps, onPreLogin() inside signIn() and then
    // afterLogin(), and the button is looked for after both.
    void signingInAndOutRebuildsTheFabOfAnEmptyMonth()
    {
        QFETCH(bool, tablet);
        // A new user's month is as empty after the sign-in as before it.
        NamedPages::setBuilder(QString(PageNames::kMainBillListForMobile),
                               [](const QVariantMap&) { return buildList(true); });
        const auto fabOf = [](QWidget* frame) {
            auto* phone = qobject_cast<HomePageForMobile*>(frame);
            return phone ? phone->fab() : static_cast<HomePageForTablet*>(frame)->fab();
        };
        QWidget* frame = tablet ? static_cast<QWidget*>(show<HomePageForTablet>({820, 1180}))
                                : static_cast<QWidget*>(show<HomePageForMobile>());
        QVERIFY(!fabOf(frame));
        signIn();
        QVERIFY(AccountManager::instance().afterLogin());
        QVERIFY(fabOf(frame));
        // A child added to a window that is already shown stays hidden until it is shown itself,
        // so having the button is not enough.
        QVERIFY(fabOf(frame)->isVisible());
        QVERIFY(frame->rect().contains(fabOf(frame)->geometry()));
        QTest::mouseClick(fabOf(frame), Qt::LeftButton);
        QVERIFY(qobject_cast<SubmitBillPage*>(nav->top()));
        // The bill editor still covers the frame at this point, so the frame has to follow the
        // logout while it is not the top page.
        QVERIFY(AccountManager::instance().onLogout());
        QVERIFY(!fabOf(frame));
    }

    void switchingAssetsKeepsTheListAndTheTab()
    {
        signIn();
        HomeState::instance().setAssetSwitch(true);
        auto* frame = show<HomePageForMobile>();
        QWidget* list = frame->monthList();
        frame->onTabClick(2);
        QCOMPARE(frame->pages()->currentWidget(), frame->assetList());
        HomeState::instance().setAssetSwitch(false);
        QVERIFY(!frame->tabBar());
        QVERIFY(!frame->pages());
        // The same pointer must survive: the list has to leave the page stack before the stack
        // goes, or it would be deleted with it and lose its scroll position.
        QCOMPARE(frame->monthList(), list);
        QVERIFY(list->isVisible());
        // Title and actions stay those of the assets tab until a new frame.
        QVERIFY(frame->assetTitle());
        QCOMPARE(frame->currentTab(), 2);
        HomeState::instance().setAssetSwitch(true);
        QCOMPARE(frame->monthList(), list);
        // The tab stayed 2 while the switch was off, so the new stack opens on the asset list and
        // not on the bills.
        QCOMPARE(frame->pages()->currentWidget(), frame->assetList());
    }

    void assetsTabShowsAssetsTitleAndActions_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    void assetsTabShowsAssetsTitleAndActions()
    {
        QFETCH(bool, signedIn);
        if (signedIn)
            signIn();
        HomeState::instance().setAssetSwitch(true);
        auto* frame = show<HomePageForMobile>();
        QTest::mouseClick(frame->tabBar()->assetTab(), Qt::LeftButton);
        QCOMPARE(frame->currentTab(), 2);
        QCOMPARE(frame->tabBar()->currentIndex(), 2);
        QVERIFY(frame->tabBar()->assetTab()->isHighlighted());
        QVERIFY(!frame->tabBar()->billTab()->isHighlighted());
        // Tab and page numbers differ: tab 2 shows page 1, while tab 0 shows page 0.
        QCOMPARE(frame->pages()->currentIndex(), 1);
        QVERIFY(frame->assetTitle());
        QCOMPARE(frame->assetTitle()->text(), S::asset_title());
        // The hidden-assets action needs a signed-in user. The add action is there either way and
        // answers a signed-out click with a toast instead of a page.
        QCOMPARE(bool(frame->hiddenAssetsAction()), signedIn);
        QVERIFY(frame->addAssetAction());
        QVERIFY(!frame->calendarAction());
        QVERIFY(!frame->statAction());
        QVERIFY(frame->refreshAction());

        ToastRecorder toasts;
        // Installed before the click, so that the chooser and the account editor open as real
        // screens and not as an UnavailablePage.
        AssetEditorScreens::install();
        frame->addAssetAction()->click();
        if (signedIn) {
            QCOMPARE(lastOpened(), QString(PageNames::kChooseAssetType));
            // The chooser itself opens, with its installment entry, and a
            // cash type goes on to the account editor.
            QPointer<ChooseAssetTypeSheetWidget> chooser;
            // The assignment inside the condition repeats the search on each poll until the sheet
            // exists. The QPointer clears itself once the sheet is deleted, which the later wait
            // for !chooser relies on.
            QTRY_VERIFY((chooser = frame->window()->findChild<ChooseAssetTypeSheetWidget*>()));
            QVERIFY(chooser->withInstallment());
            // The frame's own tabs may be placeholders here; the chooser is not.
            for (const UnavailablePage* missing : frame->window()->findChildren<UnavailablePage*>())
                QVERIFY(missing->objectName() != PageNames::kChooseAssetType);
            AssetType cash;
            cash.type = 1;
            cash.stype = 11;
            cash.name = QStringLiteral("Cash");
            chooser->onTypeTap(cash);
            QTRY_VERIFY(!chooser);
            SubmitAssetCommonWidget* editor = nullptr;
            QTRY_VERIFY((editor = frame->window()->findChild<SubmitAssetCommonWidget*>()));
            PageNavigator::maybePop(editor);
            // Waits until the editor is really gone before the frame's own action underneath is
            // clicked.
            QTRY_VERIFY(!frame->window()->findChild<SubmitAssetCommonWidget*>());
            frame->hiddenAssetsAction()->click();
            QCOMPARE(lastOpened(), QString(PageNames::kHideAssetList));
        } else {
            // A signed-out click opens nothing and leaves exactly one toast, the login reminder.
            QVERIFY(NamedPages::opened().isEmpty());
            QCOMPARE(toasts.texts(), QStringList{S::login_check_not()});
        }

        // Back to the bills.
        QTest::mouseClick(frame->tabBar()->billTab(), Qt::LeftButton);
        QCOMPARE(frame->pages()->currentIndex(), 0);
        QVERIFY(!frame->assetTitle());
        QVERIFY(frame->calendarAction());
    }

    void clickOnTheCurrentTabScrollsToTheTop()
    {
        signIn();
        NamedPages::setBuilder(QString(PageNames::kMainBillListForMobile),
                               [](const QVariantMap&) { return buildList(false); });
        HomeState::instance().setAssetSwitch(true);
        auto* frame = show<HomePageForMobile>();
        auto* list = qobject_cast<QListWidget*>(frame->monthList());
        QVERIFY(list);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Guards the test itself: if the list could not scroll, the later comparison with 0 would
        // pass without proving anything.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        QTest::mouseClick(frame->tabBar()->billTab(), Qt::LeftButton);
        QCOMPARE(frame->currentTab(), 0);
        // Polls for up to 3 seconds, so the list may take its time to travel to the top.
        QTRY_COMPARE_WITH_TIMEOUT(list->verticalScrollBar()->value(), 0, 3000);

        // A tap on the app bar does the same.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Clicks 120 to the right of the bar's middle, at x 320 if the bar fills the 400-wide
        // window, instead of the middle that mouseClick() would pick by default.
        QTest::mouseClick(frame->appBar(), Qt::LeftButton, {},
                          QPoint(frame->appBar()->width() / 2 + 120, 10));
        QTRY_COMPARE_WITH_TIMEOUT(list->verticalScrollBar()->value(), 0, 3000);
    }

    void phoneActionsOpenTheirPages()
    {
        signIn();
        auto* frame = show<HomePageForMobile>();
        frame->calendarAction()->click();
        // last() needs a list that is not empty, so the click must have recorded its page before
        // it returns. Year and month come from the home month set in init().
        const NamedPages::Opened calendar = NamedPages::opened().last();
        QCOMPARE(calendar.name, QString(PageNames::kCalendarHub));
        QCOMPARE(calendar.args.value(QStringLiteral("year")).toInt(), 2026);
        QCOMPARE(calendar.args.value(QStringLiteral("month")).toInt(), 3);
        frame->statAction()->click();
        QCOMPARE(lastOpened(), QString(PageNames::kBillStat));
        QCOMPARE(frame->appBar()->leadingWidget()->toolTip(), S::home_open_navigation_menu());
        frame->openDrawer();
        QVERIFY(frame->drawerOverlay()->isOpen());
    }

    void refreshSpinsUntilThePageIsDone_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("refreshable");
        QTest::newRow("bills") << 0 << true;
        QTest::newRow("assets") << 2 << true;
        QTest::newRow("a page that cannot refresh") << 0 << false;
    }
    void refreshSpinsUntilThePageIsDone()
    {
        QFETCH(int, tab);
        QFETCH(bool, refreshable);
        signIn();
        QPointer<RefreshablePage> page;
        // The return type is spelled out because one branch returns a QWidget* and the other a
        // QPointer, which the compiler could not deduce as one type.
        const auto build = [&page, refreshable](const QVariantMap&) -> QWidget* {
            if (!refreshable)
                return buildList(false);
            page = new RefreshablePage;
            return page;
        };
        NamedPages::setBuilder(tab == 2 ? QString(PageNames::kAssetList)
                                        : QString(PageNames::kMainBillListForMobile),
                               build);
        HomeState::instance().setAssetSwitch(true);
        auto* frame = show<HomePageForMobile>();
        // The refresh goes to the page of the current tab, so the asset list has to be in front
        // before the button is clicked.
        if (tab == 2)
            frame->onTabClick(2);
        auto* button = qobject_cast<ZVRefreshAppBarButton*>(frame->refreshAction());
        QVERIFY(button);
        // Attached before the click, since a page that cannot refresh makes the button start and
        // stop within the click.
        QSignalSpy states(button, &ZVRefreshButtonBase::refreshStateChanged);
        button->click();
        if (!refreshable) {
            // Started and stopped at once.
            QCOMPARE(states.size(), 2);
            QVERIFY(!button->isRefreshing());
            return;
        }
        QVERIFY(page);
        QCOMPARE(page->asked, QList<bool>{true});
        QVERIFY(button->isRefreshing());
        // Runs the event loop for a moment to show that the button does not stop by itself while
        // the page is still refreshing.
        QTest::qWait(50);
        QVERIFY(button->isRefreshing());
        // Resumes the coroutine suspended in refreshFromHome(); when that ends, the button may
        // stop spinning.
        Q_EMIT page->end.done();
        QTRY_VERIFY(!button->isRefreshing());
    }

    void monthChangeRebuildsTheTitle()
    {
        auto* frame = show<HomePageForMobile>();
        QWidget* before = frame->appBar();
        HomeState::instance().setHomeMonth(DateFilter::create(2025, 11));
        // The whole bar is replaced and not just its title, so code that keeps an appBar() pointer
        // across a month change must fetch it again.
        QVERIFY(frame->appBar() != before);
        QVERIFY(qobject_cast<AppBarChoseMonthWidget*>(frame->appBar()->titleWidget()));
    }

    // A short press opens the editor with initType 0 and a long press with 1.
    void fabOpensSpendingOrIncome_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<int>("initType");
        QTest::newRow("press") << false << 0;
        QTest::newRow("long press") << true << 1;
    }
    void fabOpensSpendingOrIncome()
    {
        QFETCH(bool, hold);
        QFETCH(int, initType);
        signIn();
        auto* frame = show<HomePageForMobile>();
        QVERIFY(frame->fab());
        if (hold) {
            QTest::mousePress(frame->fab(), Qt::LeftButton);
            // Holds 150 ms beyond the limit so that a slow run still counts as a long press.
            // qWait() keeps the event loop going, which a hold timer needs in order to fire.
            QTest::qWait(FabButton::kHoldMs + 150);
            QTest::mouseRelease(frame->fab(), Qt::LeftButton);
        } else {
            QTest::mouseClick(frame->fab(), Qt::LeftButton);
        }
        auto* editor = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(editor);
        QCOMPARE(editor->state().args().initType, initType);
    }

    void tabletHasNoDrawerNoTabsAndCalendarAndStatistics()
    {
        signIn();
        HomeState::instance().setAssetSwitch(true);
        auto* frame = show<HomePageForTablet>(QSize(800, 1180));
        QVERIFY(!frame->findChild<DrawerOverlay*>());
        QVERIFY(!frame->findChild<HomePageTabBar*>());
        QVERIFY(!frame->appBar()->leadingWidget());
        QVERIFY(frame->calendarAction());
        QVERIFY(frame->statAction());
        // Exactly the calendar and the statistics, so a tablet bar has no refresh action, unlike
        // the phone's.
        QCOMPARE(frame->appBar()->actions().size(), 2);
        // Assets do not hide the button on a tablet.
        QVERIFY(frame->fab());
        QVERIFY(qobject_cast<AppBarChoseMonthWidget*>(frame->appBar()->titleWidget()));
    }

    // No list builder is set here, so the button has to stay away with the default month page too,
    // not only with the list from buildList().
    void tabletSignedOutEmptyMonthHasNoFab()
    {
        auto* frame = show<HomePageForTablet>(QSize(800, 1180));
        QVERIFY(!frame->fab());
    }
};

// The .moc include that follows holds the meta-objects of the Q_OBJECT classes defined in this
// .cpp; without it they would not link.
ZV_TEST_MAIN(TestHomeFrames)
#include "tst_home_frames.moc"
