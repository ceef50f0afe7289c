/*
 * Checks the two forms of the home screen's left side, the rail for desktop and tablet and the
 * phone's drawer, together with their headers, items and overlay. A tap on a rail item changes the
 * key in HomeState, and the selected item follows that key; a drawer item opens a named page
 * instead, which NamedPages records. Which items appear depends on the sign-in, the form and two
 * user switches. These live in singletons, so init() resets account, storage, opened pages and
 * key, and a test must set switches before it builds a side unless it is testing a live change.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "ui/home/drawer_overlay.h"
#include "ui/home/home_frame_placeholder.h"
#include "ui/home/leftside/left_side_header_mobile.h"
#include "ui/home/leftside/left_side_header_pc.h"
#include "ui/home/leftside/left_side_item_widget.h"
#include "ui/home/leftside/main_left_side_item_asset.h"
#include "ui/home/leftside/mobile_left_side.h"
#include "ui/home/leftside/pc_left_side.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QFontInfo>

using namespace zv;
using namespace zv::test;

namespace {

// In seconds, as User::time is; FakeClock takes milliseconds, so init() multiplies by 1000.
constexpr qint64 kNowSec = 1'772'000'000;
const QString kUid = QStringLiteral("5150");

/// A window with a page stack whose root holds the view.
struct Host
{
    std::unique_ptr<PageNavigator> navigator;

    // The view becomes a child of the root page, and the root goes into the navigator, so the view
    // lives as long as this Host. Tests therefore keep a plain pointer to a hosted view and a
    // unique_ptr to one that has no Host.
    explicit Host(QWidget* view, const QSize& size = QSize(1280, 800))
    {
        auto* root = BasePage::create<UnavailablePage>(QStringLiteral("Root"));
        view->setParent(root);
        // The width is capped at 320, whatever the window: both a 1280 and a 400 wide host give
        // the view 320. The height is that of the window.
        view->setGeometry(0, 0, std::min(size.width(), 320), size.height());
        navigator = std::make_unique<PageNavigator>(root);
        navigator->resize(size);
        navigator->show();
    }
};

// Titles come in display order and leave out hidden items, as shownItems() does.
QStringList titlesOf(const BaseLeftSide* side)
{
    QStringList titles;
    for (const LeftSideItemWidget* item : side->shownItems())
        titles.append(item->title());
    return titles;
}

NamedPages::Opened lastOpened()
{
    const QList<NamedPages::Opened> all = NamedPages::opened();
    // last() must not be called on an empty list, so a blank record is returned and a comparison
    // with an expected name fails normally.
    return all.isEmpty() ? NamedPages::Opened{} : all.last();
}

} // namespace

class TestLeftSide : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;

    // By default the user registered at the fake present, which makes this the first day of use.
    // Signing in must come before a side is built if the side should start with the items of a
    // signed-in user.
    static void signIn(std::optional<qint64> registered = kNowSec,
                       const QString& name = QStringLiteral("Ann"))
    {
        User user(kUid);
        user.name = name;
        user.time = registered;
        QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok")));
    }

private Q_SLOTS:
    // Runs once before the first test. init() resets the account for each test but does not
    // install the hooks again.
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        EventBus::eventBus().clear();
        // A new folder for each test, so nothing stored by one test is read by the next.
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("leftside")));
        AccountManager::instance().resetForTest();
        NamedPages::reset();
        // The key is kept in a singleton, so without this a test would start with whatever item
        // the last one selected.
        HomeState::instance().setNavKey(QStringLiteral("bills"));
        clock = std::make_unique<FakeClock>(kNowSec * 1000);
    }
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        clock.reset();
    }

    // The rows fix these rules: search appears on the tablet rail but not on the desktop one,
    // cards and install_repeat need a signed-in user, and baoxiao needs both the user and its
    // switch. The assets item follows its own switch, and settings comes last.
    void railItems_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("assets");
        QTest::addColumn<bool>("baoxiao");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("desktop, signed in, assets and reimbursement off")
            << false << true << false << false
            << QStringList{"bills", "budgets", "cards", "install_repeat", "settings"};
        QTest::newRow("tablet, signed out")
            << true << false << true << false
            << QStringList{"bills", "assets", "budgets", "search", "settings"};
        QTest::newRow("desktop, signed out")
            << false << false << true << false << QStringList{"bills", "assets", "budgets", "settings"};
        QTest::newRow("signed out hides reimbursement whatever the switch")
            << false << false << true << true << QStringList{"bills", "assets", "budgets", "settings"};
        QTest::newRow("tablet, signed in, reimbursement on")
            << true << true << true << true << QStringList{"bills",  "assets", "budgets",        "baoxiao",
                                                           "search", "cards",  "install_repeat", "settings"};
        QTest::newRow("desktop, signed in, reimbursement on")
            << false << true << true << true
            << QStringList{"bills", "assets", "budgets", "baoxiao", "cards", "install_repeat", "settings"};
    }
    void railItems()
    {
        QFETCH(bool, tablet);
        QFETCH(bool, signedIn);
        QFETCH(bool, assets);
        QFETCH(bool, baoxiao);
        QFETCH(QStringList, keys);
        if (signedIn)
            signIn();
        // Both switches are stored before the rail is made, because a new rail takes its first
        // items from the stored values.
        UserApiConfigs::updateUserSwitch(QStringLiteral("asseton2"), assets ? 1 : 0);
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), baoxiao ? 1 : 0);
        // No window is needed to ask for keys and items, so the rail stays hidden and is owned
        // here.
        std::unique_ptr<PcLeftSide> rail(BasePage::create<PcLeftSide>(tablet));
        QCOMPARE(rail->shownKeys(), keys);
        QCOMPARE(rail->width(), PcLeftSide::kWidth);
        for (const LeftSideItemWidget* item : rail->shownItems()) {
            QVERIFY(!item->isDrawer());
            QVERIFY(item->iconSize() >= 14);
            // QFontInfo gives the pixel size of the font really in use, also where the font was
            // set in points. An icon must not be smaller than the text beside it.
            QVERIFY(item->iconSize() >= QFontInfo(item->font()).pixelSize());
            QVERIFY(item->iconPath().startsWith(QStringLiteral("assets/nav/nav_")));
            // Renders each icon, so a path that has the right prefix but can't be drawn is caught
            // too.
            QVERIFY(!SvgPicture::render(item->iconPath(), QSize(14, 14), 1.0).isNull());
        }
    }

    void railTitles()
    {
        signIn();
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), 1);
        // Built as a tablet rail, signed in and with reimbursement on, because that combination
        // shows all eight items.
        std::unique_ptr<PcLeftSide> rail(BasePage::create<PcLeftSide>(true));
        QCOMPARE(titlesOf(rail.get()),
                 (QStringList{S::home_page(), S::asset_title_short(), S::budget_manage_title_short(),
                              S::baoxiao(), S::common_search(), S::card_manage_title_short(),
                              S::repeattask_installment_title_short(), S::common_setting()}));
        // The list above compares S with itself in any language; this literal also fixes that the
        // tests run in English.
        QCOMPARE(titlesOf(rail.get()).first(), QStringLiteral("Home"));
    }

    // The first row turns the reimbursement switch on without a user, and the item still stays
    // away. Unlike the rail, the drawer offers cards to signed-out users too. It has no entry for
    // bills or assets in any row.
    void drawerItems_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("baoxiao");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("signed out") << false << true
                                    << QStringList{"budgets", "search", "cards", "feedback", "settings"};
        QTest::newRow("signed in, reimbursement off")
            << true << false
            << QStringList{"budgets", "search", "cards", "install_repeat", "feedback", "settings"};
        QTest::newRow("signed in, reimbursement on")
            << true << true
            << QStringList{"budgets", "baoxiao", "search", "cards", "install_repeat", "feedback", "settings"};
    }
    void drawerItems()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, baoxiao);
        QFETCH(QStringList, keys);
        if (signedIn)
            signIn();
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), baoxiao ? 1 : 0);
        std::unique_ptr<MobileLeftSide> drawer(BasePage::create<MobileLeftSide>());
        QCOMPARE(drawer->shownKeys(), keys);
        for (const LeftSideItemWidget* item : drawer->shownItems()) {
            QVERIFY(item->isDrawer());
            QCOMPARE(item->iconSize(), 18);
            QVERIFY(!item->isSelected());
        }
        // The drawer uses a different text for this item than the rail, which shows S::baoxiao().
        if (signedIn && baoxiao)
            QCOMPARE(drawer->item(QStringLiteral("baoxiao"))->title(), S::baoxiao_title());
    }

    // The budgets item is missing here because its argument is a DateFilter taken from HomeState;
    // drawerBudgetsTakeTheHomeMonth() covers it.
    void drawerOpensPages_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("args");
        QTest::newRow("baoxiao") << "baoxiao"
                                 << "BxManagePage" << QVariantMap{{"type", 0}};
        QTest::newRow("search") << "search"
                                << "SearchPage" << QVariantMap();
        QTest::newRow("cards") << "cards"
                               << "CardManage" << QVariantMap();
        QTest::newRow("install_repeat") << "install_repeat"
                                        << "RepeatTaskTabPage" << QVariantMap{{"initialTab", 0}};
        QTest::newRow("feedback") << "feedback"
                                  << "GuideHomePage" << QVariantMap();
        QTest::newRow("settings") << "settings"
                                  << "SettingsPage" << QVariantMap();
    }
    void drawerOpensPages()
    {
        QFETCH(QString, key);
        QFETCH(QString, page);
        QFETCH(QVariantMap, args);
        signIn();
        // With a user and the switch on, the drawer has an item for every key in the table, so
        // item(key) is found in each row.
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), 1);
        auto* drawer = BasePage::create<MobileLeftSide>();
        Host host(drawer, QSize(400, 860));
        LeftSideItemWidget* item = drawer->item(key);
        QVERIFY(item);
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(lastOpened().name, page);
        QCOMPARE(lastOpened().args, args);
        // Depth 2 is the root plus the one page that was opened. That page is an UnavailablePage
        // which carries the requested name.
        QCOMPARE(host.navigator->depth(), 2);
        QCOMPARE(qobject_cast<UnavailablePage*>(host.navigator->top())->pageName(), page);
        // Opening never selects anything.
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("bills"));
    }

    void drawerBudgetsTakeTheHomeMonth()
    {
        // A month other than the fake present's, so the filter can't match by falling back to the
        // current date.
        HomeState::instance().setHomeMonth(DateFilter::create(2025, 11));
        auto* drawer = BasePage::create<MobileLeftSide>();
        Host host(drawer, QSize(400, 860));
        QTest::mouseClick(drawer->item(QStringLiteral("budgets")), Qt::LeftButton);
        QCOMPARE(lastOpened().name, QStringLiteral("BudgetManagePage"));
        // value<DateFilter>() gives a default object if the entry is missing or has another type,
        // so the year and month are what prove that the filter was passed.
        const DateFilter filter = lastOpened().args.value(QStringLiteral("filter")).value<DateFilter>();
        QCOMPARE(filter.year, 2025);
        QCOMPARE(filter.month, 11);
    }

    void drawerIgnoresKeysWithoutPage()
    {
        // The key starts as "settings" on purpose. With "bills" from init(), a drawer that wrongly
        // set the key on a book switch would go unnoticed.
        HomeState::instance().setNavKey(QStringLiteral("settings"));
        auto* drawer = BasePage::create<MobileLeftSide>();
        Host host(drawer, QSize(400, 860));
        drawer->onTabIndex(QStringLiteral("bills"));
        drawer->onTabIndex(QStringLiteral("assets"));
        drawer->onTabIndex(QStringLiteral("nonsense"));
        // A book switch reaches the drawer as "bills", which it has no page for.
        EventBus::eventBus().sendEvent(QStringLiteral("book.switch"));
        QVERIFY(NamedPages::opened().isEmpty());
        QCOMPARE(host.navigator->depth(), 1);
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("settings"));
    }

    // The same key behaves differently on each side: the rail selects a pane and opens no page,
    // while the drawer opens BxManagePage, as drawerOpensPages() checks.
    void railBaoxiaoSelectsAndDrawerBaoxiaoOpens()
    {
        signIn();
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), 1);
        auto* rail = BasePage::create<PcLeftSide>(false);
        Host host(rail);
        QTest::mouseClick(rail->item(QStringLiteral("baoxiao")), Qt::LeftButton);
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("baoxiao"));
        QVERIFY(rail->item(QStringLiteral("baoxiao"))->isSelected());
        QVERIFY(NamedPages::opened().isEmpty());
    }

    void railSelectionFollowsTheKey()
    {
        // Needs the tablet form, since the desktop rail has no search item to click.
        auto* rail = BasePage::create<PcLeftSide>(true);
        Host host(rail);
        QVERIFY(rail->item(QStringLiteral("bills"))->isSelected());
        QTest::mouseClick(rail->item(QStringLiteral("search")), Qt::LeftButton);
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("search"));
        QVERIFY(rail->item(QStringLiteral("search"))->isSelected());
        QVERIFY(!rail->item(QStringLiteral("bills"))->isSelected());
        // Selected by someone else (the desktop budget card).
        HomeState::instance().setNavKey(QStringLiteral("assets"));
        QVERIFY(rail->item(QStringLiteral("assets"))->isSelected());
        QVERIFY(!rail->item(QStringLiteral("search"))->isSelected());
        // A book switch returns the rail to Home.
        EventBus::eventBus().sendEvent(QStringLiteral("book.switch"));
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("bills"));
        QVERIFY(rail->item(QStringLiteral("bills"))->isSelected());
    }

    void itemColours()
    {
        const ThemeData& theme = ThemeHelper::currentTheme();
        // The two flags are selected and drawer, in that order; the empty last argument is the tap
        // callback, which this test doesn't use.
        LeftSideItemWidget selected(QStringLiteral("Home"), QStringLiteral("bills"), true, false,
                                    QStringLiteral("assets/nav/nav_home.svg"), {});
        // The fill of a selected rail item is the accent colour at 10 % opacity. The colour is
        // compared as a whole, so the alpha value counts as well.
        QColor tenPercent = theme.scheme.secondary;
        tenPercent.setAlphaF(0.10f);
        QCOMPARE(selected.backgroundColor(), tenPercent);
        QCOMPARE(selected.iconColor(), theme.scheme.secondary);
        QCOMPARE(selected.titleColor(), theme.scheme.secondary);
        LeftSideItemWidget plain(QStringLiteral("Home"), QStringLiteral("bills"), false, false,
                                 QStringLiteral("assets/nav/nav_home.svg"), {});
        QCOMPARE(plain.backgroundColor(), theme.cardColor);
        QCOMPARE(plain.iconColor(), theme.hintColor);
        LeftSideItemWidget drawer(QStringLiteral("Budgets"), QStringLiteral("budgets"), true, true,
                                  QStringLiteral("assets/nav/nav_budget.svg"), {});
        // In the drawer, being selected changes just the title: the icon keeps the hint colour
        // where the rail's takes the accent.
        QCOMPARE(drawer.iconColor(), theme.hintColor);
        QCOMPARE(drawer.titleColor(), theme.scheme.secondary);
        QCOMPARE(drawer.backgroundColor().alpha(), 0); // no fill until hovered
    }

    void itemTapPassesItsKey()
    {
        QString tapped;
        LeftSideItemWidget item(QStringLiteral("Cards"), QStringLiteral("cards"), false, true,
                                QStringLiteral("assets/nav/nav_card.svg"),
                                [&](const QString& k) { tapped = k; });
        // A real size and a shown widget, because mouseClick() aims at the centre of the widget.
        item.resize(200, 52);
        item.show();
        QTest::mouseClick(&item, Qt::LeftButton);
        QCOMPARE(tapped, QStringLiteral("cards"));
    }

    void reimbursementSwitchShowsAtOnceAndIsReadAgainLater()
    {
        signIn();
        {
            auto* rail = BasePage::create<PcLeftSide>(false);
            Host host(rail);
            QVERIFY(!rail->shownKeys().contains(QStringLiteral("baoxiao")));
            // Changes the live value in HomeState and leaves the stored switch off; the rail must
            // react without being rebuilt by the test.
            HomeState::instance().setBaoxiaoSwitch(true); // the settings page
            QVERIFY(rail->shownKeys().contains(QStringLiteral("baoxiao")));
            HomeState::instance().setBaoxiaoSwitch(false);
            QVERIFY(!rail->shownKeys().contains(QStringLiteral("baoxiao")));
            // Left on when the scope ends and Host destroys the rail. If the next rail shows no
            // item, the value must have come from storage and not from this live one.
            HomeState::instance().setBaoxiaoSwitch(true);
        }
        // Every watcher gone: the next rail reads the stored switch again (off).
        {
            std::unique_ptr<PcLeftSide> rail(BasePage::create<PcLeftSide>(false));
            QVERIFY(!rail->shownKeys().contains(QStringLiteral("baoxiao")));
        }
        // The second rail is gone by now as well, so the third one reads storage again and finds
        // the switch on.
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), 1);
        std::unique_ptr<PcLeftSide> rail(BasePage::create<PcLeftSide>(false));
        QVERIFY(rail->shownKeys().contains(QStringLiteral("baoxiao")));
    }

    void assetSwitchHidesTheItemButKeepsTheKey()
    {
        auto* rail = BasePage::create<PcLeftSide>(false);
        Host host(rail);
        HomeState::instance().setNavKey(QStringLiteral("assets"));
        HomeState::instance().setAssetSwitch(false);
        // Hiding the item is purely a matter of display: the key stays "assets", so the item comes
        // back already selected when the switch is turned on again.
        QVERIFY(!rail->shownKeys().contains(QStringLiteral("assets")));
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("assets"));
        HomeState::instance().setAssetSwitch(true);
        QVERIFY(rail->item(QStringLiteral("assets"))->isSelected());
    }

    // The expected visibility is the last value in switches, or true if the list is empty.
    // shownFirst decides whether those changes reach a rail that is already on screen or one that
    // is still hidden.
    void assetItemShowsWithItsRail_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::addColumn<QList<bool>>("switches");
        QTest::addColumn<bool>("visible");
        QTest::newRow("built hidden") << false << QList<bool>{} << true;
        QTest::newRow("off while hidden") << false << QList<bool>{false} << false;
        QTest::newRow("off and on while hidden") << false << QList<bool>{false, true} << true;
        QTest::newRow("off while shown") << true << QList<bool>{false} << false;
        QTest::newRow("off and on while shown") << true << QList<bool>{false, true} << true;
    }

    void assetItemShowsWithItsRail()
    {
        // Items of a rail built before its window shows are not shown one by
        // one; they show with the rail, and the asset switch still rules.
        QFETCH(bool, shownFirst);
        QFETCH(QList<bool>, switches);
        QFETCH(bool, visible);
        // The switch is set at the start and again at the end, because HomeState outlives the test
        // and a row may leave it off.
        HomeState::instance().setAssetSwitch(true);
        auto* rail = BasePage::create<PcLeftSide>(false);
        std::unique_ptr<Host> host;
        if (shownFirst)
            host = std::make_unique<Host>(rail);
        for (bool on : switches)
            HomeState::instance().setAssetSwitch(on);
        // In the rows with shownFirst false the window appears here, after the switches have been
        // applied to the hidden rail.
        if (!host)
            host = std::make_unique<Host>(rail);
        // findChild() also returns a hidden widget, which shownItems() and shownKeys() leave out,
        // so the item can be checked in both states.
        auto* asset = rail->findChild<MainLeftSideItemAsset*>();
        QVERIFY(asset);
        // isVisible() is true if the widget and its parents are shown, so this covers the item and
        // the rail around it together.
        QCOMPARE(asset->isVisible(), visible);
        QCOMPARE(rail->shownKeys().contains(QStringLiteral("assets")), visible);
        for (const LeftSideItemWidget* item : rail->shownItems())
            QVERIFY(item->isVisible());
        // A rebuild of the shown rail shows its new content at once.
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"), false);
        QVERIFY(rail->findChild<QWidget*>(QStringLiteral("content"))->isVisible());
        // Looked up again, because the rebuild may have replaced the item and the pointer from
        // before must not be used any more. The new item has to obey the switch as the old one
        // did.
        QCOMPARE(rail->findChild<MainLeftSideItemAsset*>()->isVisible(), visible);
        QVERIFY(rail->item(QStringLiteral("bills"))->isVisible());
        HomeState::instance().setAssetSwitch(true);
    }

    // Cards, install_repeat and baoxiao exist for a signed-in user alone, so signing out moves the
    // key back to "bills". Settings and assets remain available and keep the key.
    void signingOutLeavesPanesOfTheSignedInUser_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("after");
        QTest::newRow("cards") << "cards"
                               << "bills";
        QTest::newRow("install_repeat") << "install_repeat"
                                        << "bills";
        QTest::newRow("baoxiao") << "baoxiao"
                                 << "bills";
        QTest::newRow("settings stays") << "settings"
                                        << "settings";
        QTest::newRow("assets stays") << "assets"
                                      << "assets";
    }
    void signingOutLeavesPanesOfTheSignedInUser()
    {
        QFETCH(QString, selected);
        QFETCH(QString, after);
        signIn();
        auto* rail = BasePage::create<PcLeftSide>(false);
        Host host(rail);
        HomeState::instance().setNavKey(selected);
        // Taken just before signing out. The account change and the reset of the key happen
        // together but must cause one rebuild, not two.
        const int builds = rail->buildCount();
        AccountManager::instance().onLogout();
        QCOMPARE(HomeState::instance().navKey(), after);
        QCOMPARE(rail->buildCount(), builds + 1);
        QCOMPARE(rail->shownKeys(), (QStringList{"bills", "assets", "budgets", "settings"}));
    }

    void signingInAndRefreshRebuild()
    {
        auto* rail = BasePage::create<PcLeftSide>(false);
        auto* drawer = BasePage::create<MobileLeftSide>();
        Host host(rail);
        // Both sides are alive at the same time, so each event below has to reach the two of them.
        Host other(drawer, QSize(400, 860));
        QVERIFY(!rail->findChild<LeftSideHeaderPC*>()->nameLabel());
        signIn();
        // The sides were built signed out; the event with true makes them take in the new user and
        // the items that come with it.
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"), true);
        QCOMPARE(rail->shownKeys(),
                 (QStringList{"bills", "assets", "budgets", "cards", "install_repeat", "settings"}));
        QCOMPARE(rail->findChild<LeftSideHeaderPC*>()->nameLabel()->text(), QStringLiteral("Ann"));
        QVERIFY(drawer->shownKeys().contains(QStringLiteral("install_repeat")));

        // A copy of the current user is changed and handed to updateInfo(). The test sends no
        // event itself here, so the update alone must bring the new name to both headers.
        User renamed = *AccountManager::instance().user();
        renamed.name = QStringLiteral("Bea");
        QVERIFY(AccountManager::instance().updateInfo(renamed));
        // The header is searched for again each time, since a rebuild may have created a new one.
        QCOMPARE(rail->findChild<LeftSideHeaderPC*>()->nameLabel()->text(), QStringLiteral("Bea"));
        QCOMPARE(drawer->findChild<LeftSideHeaderMobile*>()->nameLabel()->text(), QStringLiteral("Bea"));
    }

    // Whole days are counted, part days are dropped, and the result is at least 1. 36 hours are
    // 1.5 days and show 1; 0 seconds would give 0 and also show 1; 2 * 86400 seconds show 2. The
    // word changes from "day" to "days" at 2.
    void dayLine_data()
    {
        QTest::addColumn<qint64>("registeredAgo");
        QTest::addColumn<QString>("line");
        QTest::newRow("today") << qint64(0) << "Have used for 1 day";
        QTest::newRow("36 hours") << qint64(36 * 3600) << "Have used for 1 day";
        QTest::newRow("two days") << qint64(2 * 86400) << "Have used for 2 days";
        QTest::newRow("five days") << qint64(5 * 86400) << "Have used for 5 days";
    }
    void dayLine()
    {
        QFETCH(qint64, registeredAgo);
        QFETCH(QString, line);
        // Counts back from the same moment at which the fake clock stands, so the age is exact.
        signIn(kNowSec - registeredAgo);
        LeftSideHeaderMobile drawerHeader;
        QCOMPARE(drawerHeader.dayLabel()->text(), line);
        LeftSideHeaderPC railHeader;
        QCOMPARE(railHeader.dayLabel()->text(), line);
    }

    void headersSignedIn()
    {
        // Spaces and line breaks around the name are removed, while the space inside it stays.
        signIn(kNowSec, QStringLiteral("  Ann Lee \n"));
        LeftSideHeaderMobile drawerHeader;
        QCOMPARE(drawerHeader.nameLabel()->text(), QStringLiteral("Ann Lee"));
        QVERIFY(!drawerHeader.loginLabel());
        QCOMPARE(drawerHeader.avatar()->width(), 64);
        LeftSideHeaderPC railHeader;
        QCOMPARE(railHeader.nameLabel()->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(railHeader.avatar()->width(), 48);
    }

    // Signed out, the drawer header keeps its avatar, without a picture address, and adds a login
    // prompt. The rail header has neither avatar nor name label but still takes up a height of
    // 120.
    void headersSignedOut()
    {
        LeftSideHeaderMobile drawerHeader;
        QCOMPARE(drawerHeader.nameLabel()->text(), S::account_login_not());
        QVERIFY(drawerHeader.dayLabel()->text().isEmpty());
        QVERIFY(drawerHeader.loginLabel());
        QCOMPARE(drawerHeader.loginLabel()->text(), S::login_tip_now());
        QVERIFY(drawerHeader.avatar()->url().isEmpty());
        LeftSideHeaderPC railHeader;
        QVERIFY(!railHeader.avatar());
        QVERIFY(!railHeader.nameLabel());
        QCOMPARE(railHeader.height(), 120);
    }

    void avatarComesThroughTheLoader()
    {
        QStringList asked;
        QList<int> sizes;
        // The loader notes each request and never calls back, so no picture is fetched. It refers
        // to two local lists, which is why it is removed before the function ends.
        CircleImage::setImageLoader(
            [&](const QString& url, int size, QObject*, std::function<void(const QPixmap&)>) {
                asked.append(url);
                sizes.append(size);
            });
        // Built by hand instead of with signIn(), which has no parameter for an avatar.
        User user(kUid);
        user.avatar = QStringLiteral("https://img.example.com/a.png");
        QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok")));
        LeftSideHeaderMobile drawerHeader;
        LeftSideHeaderPC railHeader;
        CircleImage::setImageLoader({});
        // One request for each header, in the order in which they were created.
        QCOMPARE(asked, (QStringList{user.avatar.value(), user.avatar.value()}));
        // Decoded at the diameter times the pixel ratio (1 offscreen).
        QCOMPARE(sizes, (QList<int>{64, 48}));
    }

    // A null page name means that the tap must open nothing. That holds for the signed-out rail
    // header, while the drawer's header leads to the login page.
    void headerTaps_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<QString>("page");
        QTest::newRow("drawer, signed in") << true << true << "AccountInfoPage";
        QTest::newRow("drawer, signed out") << false << true << "LoginPage";
        QTest::newRow("rail, signed in") << true << false << "AccountInfoPage";
        QTest::newRow("rail, signed out") << false << false << QString();
    }
    void headerTaps()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, drawer);
        QFETCH(QString, page);
        if (signedIn)
            signIn();
        // The cast gives both branches of the conditional the common type QWidget*.
        QWidget* header = drawer ? static_cast<QWidget*>(new LeftSideHeaderMobile) : new LeftSideHeaderPC;
        // A header needs a page stack around it, as its tap opens a page.
        Host host(header);
        header->resize(200, 150);
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, 20));
        // Without an expected page the test ends here, since there is no last record to compare.
        if (page.isNull()) {
            QVERIFY(NamedPages::opened().isEmpty());
            return;
        }
        QCOMPARE(lastOpened().name, page);
        if (page == QStringLiteral("AccountInfoPage"))
            QCOMPARE(lastOpened().args, (QVariantMap{{"flag", false}}));
    }

    void sidesFollowTheTheme_data()
    {
        QTest::addColumn<bool>("rail");
        QTest::newRow("desktop rail") << true;
        QTest::newRow("phone drawer") << false;
    }
    void sidesFollowTheTheme()
    {
        QFETCH(bool, rail);
        const ThemeData light = AppTheme::build(false);
        const ThemeData dark = AppTheme::build(true);
        // Applied before the side is built, so the first background is known whatever theme was
        // set before.
        ThemeHelper::applyTheme(light);
        std::unique_ptr<BaseLeftSide> side(rail ? static_cast<BaseLeftSide*>(BasePage::create<PcLeftSide>(false))
                                                : BasePage::create<MobileLeftSide>());
        side->resize(rail ? PcLeftSide::kWidth : 300, 700);
        side->show();
        QVERIFY(QTest::qWaitForWindowExposed(side.get()));
        const QString name = rail ? QStringLiteral("railColumn") : QStringLiteral("drawerColumn");
        // The column is searched for on each call, because a theme change may rebuild the content
        // and leave an old pointer dangling. If there is no column, the invalid colour makes the
        // comparison fail instead of crashing.
        const auto background = [&side, &name] {
            const QWidget* column = side->content()->findChild<QWidget*>(name);
            return column ? column->palette().color(QPalette::Window) : QColor();
        };
        // The two sides take their background from different theme fields: the rail from
        // cardColor, the drawer from the scheme's surface.
        const QColor lightBackground = rail ? light.cardColor : light.scheme.surface;
        const QColor darkBackground = rail ? dark.cardColor : dark.scheme.surface;
        // If both themes shared this colour, the waits below would pass without any change having
        // taken place.
        QVERIFY(lightBackground != darkBackground);
        QCOMPARE(background(), lightBackground);

        // While the user stays signed in: nothing but the theme changes.
        ThemeHelper::applyTheme(dark);
        QTRY_COMPARE(background(), darkBackground);
        const QList<LeftSideItemWidget*> items = side->shownItems();
        QVERIFY(!items.isEmpty());
        for (const LeftSideItemWidget* item : items) {
            QVERIFY(item->isVisible());
            // A selected rail item has an accent fill and a drawer item has none, so the card
            // colour is expected just for unselected items on the rail.
            if (rail && !item->isSelected())
                QCOMPARE(item->backgroundColor(), dark.cardColor);
            QCOMPARE(item->palette().color(QPalette::WindowText), dark.palette.color(QPalette::WindowText));
        }
        // Checks the way back too, and leaves the light theme set for the tests that follow, as
        // the theme is shared.
        ThemeHelper::applyTheme(light);
        QTRY_COMPARE(background(), lightBackground);
    }

    void drawerOverlayOpensAndCloses()
    {
        // The phone form of the frame is used, because the test needs the overlay that carries the
        // drawer.
        HomeFramePlaceholder frame(HomeFramePlaceholder::Frame::Phone);
        frame.resize(400, 860);
        frame.show();
        DrawerOverlay* overlay = frame.drawerOverlay();
        QVERIFY(overlay);
        QVERIFY(!overlay->isOpen());
        frame.openDrawer();
        QVERIFY(overlay->isOpen());
        QCOMPARE(overlay->geometry(), frame.rect());
        // At a width of 400 the margin of 56 would allow 344, and the drawer stops at its maximum
        // width, so the margin does not matter yet.
        QCOMPARE(overlay->drawer()->width(), DrawerOverlay::kMaxWidth);
        // A tap on the dimmed part closes it; a tap on the drawer does not.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, 10));
        // The point (10, 10) lies on the drawer, which starts at the left edge; x = 380 in the
        // next click is to the right of it, on the dimmed part.
        QVERIFY(overlay->isOpen());
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(380, 400));
        QVERIFY(!overlay->isOpen());
        frame.openDrawer();
        // Opened again first, so that the Escape key has an open drawer to close.
        QTest::keyClick(overlay, Qt::Key_Escape);
        QVERIFY(!overlay->isOpen());
        // A narrow frame keeps 56 of itself uncovered.
        frame.resize(300, 600);
        frame.openDrawer();
        // 300 - 56 = 244, which is less than the maximum width, so here the margin decides.
        QCOMPARE(overlay->drawer()->width(), 244);
    }
};

// As the test class with Q_OBJECT stands in this .cpp, its moc output is included below it.
ZV_TEST_MAIN(TestLeftSide)
#include "tst_left_side.moc"
