/*
 * Checks how HomePage picks its layout and contents from the window size, the account and the
 * selected rail key. Most window tests create a HomeWindow, resize it or click in it, and read
 * back the layout, the rail and the frame inside the right pane. Others call checkMonth(),
 * resetMonth() and pageNameOf() directly, without a window. HomeState, AccountManager, EventBus
 * and NamedPages are shared by all tests, so init() restores them, and the account must be set
 * before the window is built.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/home/frames/home_page_for_mobile.h"
#include "ui/home/home_frame_placeholder.h"
#include "ui/home/home_month.h"
#include "ui/home/home_page.h"
#include "ui/home/leftside/left_side_item_widget.h"
#include "ui/home/leftside/pc_left_side.h"
#include "ui/home/main_right_content_delegate.h"
#include "ui/home/main_right_side.h"
#include "ui/home/token_refresh_compat_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_button_common.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QSignalSpy>

using namespace zv;
using namespace zv::test;

namespace {

using Frame = HomeFramePlaceholder::Frame;

// The default is noon, well away from the day changes that the month tests probe with explicit
// times.
QDateTime local(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

/// A window whose page stack has a new home page at its root.
struct HomeWindow
{
    std::unique_ptr<PageNavigator> navigator;
    HomePage* home = nullptr;

    explicit HomeWindow(const QSize& size)
    {
        // The page has to exist before the navigator that takes it as its root. The plain pointer
        // is for access and must not be used once the navigator is gone.
        home = BasePage::create<HomePage>();
        navigator = std::make_unique<PageNavigator>(home);
        navigator->resize(size);
        navigator->show();
    }
    void resize(const QSize& size) { navigator->resize(size); }
    // Phone is also the answer when there is no right pane, no MainRightSide in it or no frame
    // yet. It therefore means that no pane frame was found, and a phone layout has to be checked
    // through content() instead.
    Frame paneFrame() const
    {
        auto* side = home->rightPane() ? home->rightPane()->findChild<MainRightSide*>() : nullptr;
        return side && side->frame() ? side->frameKind() : Frame::Phone;
    }
};

} // namespace

// addColumn() and QFETCH need these types known to the meta-type system. The macro has to stand at
// global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(HomePage::Layout)
Q_DECLARE_METATYPE(HomeFramePlaceholder::Frame)

class TestHomePage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    // The desktop frame reads the home month from the database.
    std::unique_ptr<TempDatabase> db;

private Q_SLOTS:
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("home")));
        AccountManager::instance().resetForTest();
        NamedPages::reset();
        // The selected key lives in a singleton, and railSelectsThePane changes it; without this a
        // later window could open on another pane.
        HomeState::instance().setNavKey(QStringLiteral("bills"));
        // The fake date, 5 March 2026, is where the 2026 and 3 expected from resetMonth() and a
        // new home page come from.
        clock = std::make_unique<FakeClock>(local(2026, 3, 5).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("homedb"));
    }
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        clock.reset();
        db.reset();
    }

    // With m10 a book month starts on day 10 and bears the name of the month it starts in: 9 March
    // 23:59:59 still belongs to February, and midnight of 10 March opens March. 5 January falls
    // back to December 2025, so the year moves too. With m31, 30 April has not reached day 31 and
    // stays in March.
    void checkMonthFollowsTheBookMonth_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("m10 before day 10") << "m10" << local(2026, 3, 5) << 2026 << 2;
        QTest::newRow("m10 last second before") << "m10" << local(2026, 3, 9, 23, 59, 59) << 2026 << 2;
        QTest::newRow("m10 midnight of day 10") << "m10" << local(2026, 3, 10, 0, 0, 0) << 2026 << 3;
        QTest::newRow("m10 after day 10") << "m10" << local(2026, 3, 20) << 2026 << 3;
        QTest::newRow("m10 January goes to last December") << "m10" << local(2026, 1, 5) << 2025 << 12;
        QTest::newRow("m31 in a month of 30 days") << "m31" << local(2026, 4, 30) << 2026 << 3;
        QTest::newRow("m1 is calendar") << "m1" << local(2026, 3, 5) << 2026 << 3;
        QTest::newRow("year option is calendar") << "y" << local(2026, 3, 5) << 2026 << 3;
        QTest::newRow("no configuration") << QString() << local(2026, 1, 1, 0, 0, 0) << 2026 << 1;
    }
    void checkMonthFollowsTheBookMonth()
    {
        QFETCH(QString, range);
        QFETCH(QDateTime, now);
        QFETCH(int, year);
        QFETCH(int, month);
        std::optional<BookConfig> config;
        // The null string of the last row leaves the optional unset, which is different from a
        // configuration with an unusual range.
        if (!range.isNull())
            config = BookConfig(std::optional<QString>(range));
        const auto result = checkMonth(now.date().year(), now.date().month(), config, now);
        QCOMPARE(result.first, year);
        QCOMPARE(result.second, month);
    }

    void resetMonthAlwaysNotifies()
    {
        HomeState& state = HomeState::instance();
        // Moves to another month before the spy exists, so the count holds the two resets alone.
        state.setHomeMonth(DateFilter::create(2020, 1));
        QSignalSpy spy(&state, &HomeState::homeMonthChanged);
        resetMonth(state);
        resetMonth(state); // the same month again still tells the listeners
        QCOMPARE(spy.count(), 2);
        QCOMPARE(state.homeMonth().year, 2026);
        QCOMPARE(state.homeMonth().month, 3);
    }

    void homePageSetsTheHomeMonth()
    {
        // Starts from a month far from the clock's, so a page that left the home month alone would
        // fail.
        HomeState::instance().setHomeMonth(DateFilter::create(2019, 7));
        HomeWindow w(QSize(1280, 800));
        QCOMPARE(HomeState::instance().homeMonth().year, 2026);
        QCOMPARE(HomeState::instance().homeMonth().month, 3);
    }

    // Below 500 wide is Phone, 500 to 1099 is Tablet, and from 1100 on Desktop. Within Tablet the
    // pane frame follows the orientation: 1099 by 800 gets the desktop frame and 1099 by 1180 the
    // tablet one, with a square counting as portrait. Desktop ignores orientation, so 1100 by 1400
    // keeps the desktop frame. Only the tablet layout has search in the rail.
    void layoutByWindowSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<HomePage::Layout>("layout");
        QTest::addColumn<bool>("search");
        QTest::addColumn<Frame>("frame");
        using L = HomePage::Layout;
        QTest::newRow("499 phone") << QSize(499, 860) << L::Phone << false << Frame::Phone;
        QTest::newRow("500 portrait") << QSize(500, 860) << L::Tablet << true << Frame::Tablet;
        QTest::newRow("500 landscape") << QSize(500, 400) << L::Tablet << true << Frame::Desktop;
        QTest::newRow("square tablet") << QSize(800, 800) << L::Tablet << true << Frame::Tablet;
        QTest::newRow("1099 portrait") << QSize(1099, 1180) << L::Tablet << true << Frame::Tablet;
        QTest::newRow("1099 landscape") << QSize(1099, 800) << L::Tablet << true << Frame::Desktop;
        QTest::newRow("1100") << QSize(1100, 800) << L::Desktop << false << Frame::Desktop;
        QTest::newRow("1100 portrait") << QSize(1100, 1400) << L::Desktop << false << Frame::Desktop;
    }
    void layoutByWindowSize()
    {
        QFETCH(QSize, size);
        QFETCH(HomePage::Layout, layout);
        QFETCH(bool, search);
        QFETCH(Frame, frame);
        HomeWindow w(size);
        QCOMPARE(w.home->layoutKind(), layout);
        if (layout == HomePage::Layout::Phone) {
            QVERIFY(!w.home->rail());
            auto* phone = qobject_cast<HomePageForMobile*>(w.home->content());
            QVERIFY(phone);
            QVERIFY(phone->drawerOverlay());
            // The phone layout has no rail, so the checks below, which use the rail and the pane,
            // must not run for it.
            return;
        }
        QVERIFY(w.home->rail());
        QCOMPARE(w.home->rail()->showsSearch(), search);
        QCOMPARE(w.home->rail()->width(), PcLeftSide::kWidth);
        // The tablet layout keeps a 1-wide gap between the rail and the pane.
        QCOMPARE(w.home->railGap() != nullptr, layout == HomePage::Layout::Tablet);
        if (w.home->railGap())
            QCOMPARE(w.home->railGap()->width(), 1);
        QCOMPARE(w.paneFrame(), frame);
        // The pane starts right after the rail, moved by 1 in the tablet layout to make room for
        // the gap.
        QCOMPARE(w.home->rightPane()->x(), PcLeftSide::kWidth + (w.home->railGap() ? 1 : 0));
    }

    void layoutFollowsTheWindow()
    {
        HomeWindow w(QSize(1280, 800));
        QCOMPARE(w.home->layoutKind(), HomePage::Layout::Desktop);
        w.resize(QSize(400, 860));
        // Waits, because the layout may follow the resize only after events have been processed.
        QTRY_COMPARE(w.home->layoutKind(), HomePage::Layout::Phone);
        w.resize(QSize(820, 1180));
        QTRY_COMPARE(w.home->layoutKind(), HomePage::Layout::Tablet);
        QCOMPARE(w.paneFrame(), Frame::Tablet);
        // Turning the tablet window sideways swaps the frame, not the layout.
        PcLeftSide* rail = w.home->rail();
        w.resize(QSize(1000, 700));
        QTRY_COMPARE(w.paneFrame(), Frame::Desktop);
        // 820 and 1000 wide both lie in the tablet range, so the layout stays and the rail must be
        // the same object. Only the pane's frame is swapped, as 1000 by 700 is landscape.
        QCOMPARE(w.home->rail(), rail);
    }

    void railSelectsThePane()
    {
        HomeWindow w(QSize(1280, 800));
        PcLeftSide* rail = w.home->rail();
        LeftSideItemWidget* settings = rail->item(QStringLiteral("settings"));
        QVERIFY(settings);
        QTest::mouseClick(settings, Qt::LeftButton);
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("settings"));
        QVERIFY(settings->isSelected());
        QVERIFY(!rail->item(QStringLiteral("bills"))->isSelected());
        QCOMPARE(w.home->rightPane()->key(), QStringLiteral("settings"));
        auto* page = qobject_cast<UnavailablePage*>(w.home->rightPane()->pane());
        QVERIFY(page);
        QCOMPARE(page->pageName(), QStringLiteral("SettingsPage"));

        // A book switch brings the month view back.
        EventBus::eventBus().sendEvent(QStringLiteral("book.switch"));
        // Checked straight after sendEvent(), so the key has to change before that call returns.
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("bills"));
        QVERIFY(w.home->rightPane()->findChild<MainRightSide*>());
    }

    // An empty page name means that the key has no named page of its own. This holds for bills,
    // whose pane is a MainRightSide, and for keys that are not known.
    void paneOfEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("args");
        QTest::newRow("bills") << "bills" << QString() << QVariantMap();
        QTest::newRow("stats") << "stats"
                               << "BillStatPage" << QVariantMap();
        QTest::newRow("assets") << "assets"
                                << "AssetListPage" << QVariantMap();
        QTest::newRow("baoxiao") << "baoxiao"
                                 << "BxManagePage" << QVariantMap{{"type", 0}};
        QTest::newRow("budgets without filter") << "budgets"
                                                << "BudgetManagePage" << QVariantMap();
        QTest::newRow("search") << "search"
                                << "SearchPage" << QVariantMap();
        QTest::newRow("cards") << "cards"
                               << "CardManage" << QVariantMap();
        QTest::newRow("install_repeat") << "install_repeat"
                                        << "RepeatTaskTabPage" << QVariantMap{{"initialTab", 0}};
        QTest::newRow("settings") << "settings"
                                  << "SettingsPage" << QVariantMap();
        QTest::newRow("unknown") << "nothing" << QString() << QVariantMap();
    }
    void paneOfEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, page);
        QFETCH(QVariantMap, args);
        QVariantMap got;
        QCOMPARE(MainRightContentDelegate::pageNameOf(key, &got), page);
        // Compares the whole map, so an extra argument fails as much as a missing one; keys
        // without arguments must leave it empty.
        QCOMPARE(got, args);
    }

    void signedInWithoutTokenShowsOnlyThePlaceholder_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(400, 860);
        QTest::newRow("tablet") << QSize(820, 1180);
        QTest::newRow("desktop") << QSize(1280, 800);
    }
    void signedInWithoutTokenShowsOnlyThePlaceholder()
    {
        QFETCH(QSize, size);
        // An empty token with a signed-in user is the state that leads to the placeholder. It has
        // to be set before the window is built, because the layout is read right after.
        QVERIFY(AccountManager::instance().onPreLogin(User(QStringLiteral("77")), QString()));
        HomeWindow w(size);
        // The window size has no say here: all three sizes give the same layout, without a rail or
        // a phone frame.
        QCOMPARE(w.home->layoutKind(), HomePage::Layout::TokenRefresh);
        QVERIFY(!w.home->rail());
        auto* placeholder = qobject_cast<TokenRefreshCompatWidget*>(w.home->content());
        QVERIFY(placeholder);
        QVERIFY(!w.home->findChild<HomePageForMobile*>());
    }

    void placeholderSignsOutAndOpensLogin()
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(QStringLiteral("77")), QString()));
        bool announced = false;
        // Only a false value counts as the sign-out message. A later true would set the flag back,
        // so the check also fails if a sign-in is announced last.
        EventBus::eventBus().addListener(QStringLiteral("account.change"),
                                         [&](const QVariant& v) { announced = !v.toBool(); });
        HomeWindow w(QSize(1280, 800));
        auto* placeholder = qobject_cast<TokenRefreshCompatWidget*>(w.home->content());
        QVERIFY(placeholder);
        // Clears itself when the button is deleted, so the wait at the end can see that without
        // touching freed memory.
        QPointer<ZVButtonCommon> button = placeholder->button();
        QTest::mouseClick(button.data(), Qt::LeftButton);

        QVERIFY(!AccountManager::instance().isLogin());
        QVERIFY(announced);
        // The normal layout is back as soon as the click returns, and the login page lies on top
        // of it: depth 2 is the home page plus that one page.
        QCOMPARE(w.home->layoutKind(), HomePage::Layout::Desktop);
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, QStringLiteral("LoginPage"));
        QCOMPARE(w.navigator->depth(), 2);
        auto* login = qobject_cast<UnavailablePage*>(w.navigator->top());
        QVERIFY(login);
        QCOMPARE(login->pageName(), QStringLiteral("LoginPage"));
        // The old placeholder goes once its button's press has returned.
        QTRY_VERIFY(!button);
    }

    // The counterpart of the placeholder tests: the same user with a token that is not empty gets
    // the layout of the window's size.
    void normalLayoutWithToken()
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(QStringLiteral("77")), QStringLiteral("tok")));
        HomeWindow w(QSize(400, 860));
        QCOMPARE(w.home->layoutKind(), HomePage::Layout::Phone);
    }
};

ZV_TEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
