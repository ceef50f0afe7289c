/*
 * Exercises the settings page from three sides: its state object alone, its row list inside a host
 * window, and its two-pane desktop layout. A toggle or tap is followed to where it lands: the
 * key-value store, the event bus, the test server's config calls, toasts, the clipboard or the
 * page navigator. Much of the state under test sits in process-wide singletons, so init() and
 * cleanup() reset them around each test. Tests that need per-user keys or server copies call
 * signIn() first. Tests on the list reach it through loadedContent(), and the host's width decides
 * whether a row fills a pane or pushes a page.
 */
#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "core/user_api_configs.h"
#include "i18n/app_locale.h"
#include "i18n/language_notifier.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/user_config_service.h"
#include "support/api_test_fixture.h"
#include "support/page_host.h"
#include "support/recording_clipboard.h"
#include "support/recording_url_opener.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "support/top_dialogs.h"
#include "ui/export/export_page.h"
#include "ui/goto/goto_handler.h"
#include "ui/home/weekly/weekly_entry_helper.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/profile/cross_platform_page.h"
#include "ui/profile/cross_platform_widget.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_page_content.h"
#include "ui/settings/settings_page_pc_delegate.h"
#include "ui/settings/settings_page_state.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// While signed in, this id prefixes the stored keys, as in "42_confu_mcurrency"; signed out, the
// same settings sit under plain "confu_" keys.
const QString kUser = QStringLiteral("42");
const QString kToken = QStringLiteral("tok42");

// Turns short names into row ids, so ids({"asset", "balance"}) gives "setting_asset" and
// "setting_balance". A row whose id lacks the prefix, such as "base_currency", must be written out
// in full by the test.
QStringList ids(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QStringLiteral("setting_") + QLatin1String(n);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one and
// each data row. The helpers stay in the plain private section so that they are not run as tests
// themselves.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private:
    // The config service is built on this fixture's server, so the fixture must be created before
    // it and destroyed after it.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<UserConfigService> m_configs;
    std::unique_ptr<TempDatabase> m_db;
    // Events heard through listen(), in order of arrival, each written as "name=value".
    QStringList m_events;

    // The user and token are registered on the test server before the login uses them. A failing
    // QVERIFY returns from this helper only: the test is marked as failed, but its caller carries
    // on.
    void signIn()
    {
        m_fixture->server.addUser(kUser, kToken);
        User user(kUser);
        user.time = 1600000000;
        QVERIFY(AccountManager::instance().onPreLogin(user, kToken));
    }

    // Records each event of this name in m_events. An event without a payload is kept as the name
    // and a bare "=", because an empty QVariant converts to an empty string. The listener stays
    // until the bus is cleared in cleanup().
    void listen(const QString& name)
    {
        EventBus::eventBus().addListener(
            name, [this, name](const QVariant& v) { m_events << name + QLatin1Char('=') + v.toString(); },
            this);
    }

    // The page's list is not there at once, so tests take the content through this helper before
    // they look up rows.
    static SettingsPageContent* loadedContent(SettingsPage* page)
    {
        SettingsPageContent* content = page->content();
        // QTRY_VERIFY contains a bare return, which does not compile in a function that returns a
        // value; the void lambda takes it. After a timeout the content is still returned, with the
        // failure already recorded.
        [&] { QTRY_VERIFY(content->listView()); }();
        return content;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        // When the server did not start, init() fails here and Qt Test does not run the test
        // function.
        QVERIFY(m_fixture->started);
        m_configs = std::make_unique<UserConfigService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("settings"));
        // Account, cached configs, lock cache and bus listeners outlive a single test, so they are
        // brought back to a signed-out start here as well as in cleanup().
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        UserApiConfigs::onLogout();
        LocalAuthKit::resetCache();
        EventBus::eventBus().clear();
        m_events.clear();
    }
    void cleanup()
    {
        // Listeners may hold references to locals of the test that has just returned, so they go
        // first, before the resets below could lead to another event.
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        UserApiConfigs::onLogout();
        // Torn down in the reverse order of init(): the config service must go before the fixture
        // that owns its server.
        m_db.reset();
        m_configs.reset();
        m_fixture.reset();
    }

    // The switches.

    void multiCurrencyStoresAnnouncesAndCopiesToTheServer()
    {
        signIn();
        listen(QStringLiteral("bill.main_refresh_local"));
        QSignalSpy holder(&HomeState::instance(), &HomeState::multiCurrencyChanged);
        SettingsPageState state;
        // The store, the event and the HomeState signal are checked straight after this call
        // because they happen within it. Only the server copy is asynchronous and has to be
        // polled.
        state._toggleMultiCurrency();
        // The default of -1 tells a missing key apart from a stored 0 or 1.
        QCOMPARE(KV::getSysInt(kUser + QStringLiteral("_confu_mcurrency"), -1), qint64(1));
        QVERIFY(UserApiConfigs::isMultiCurrencyOpen());
        QCOMPARE(m_events, QStringList{QStringLiteral("bill.main_refresh_local=")});
        QCOMPARE(holder.count(), 1);
        QTRY_COMPARE(m_configs->values().size(), 1);
        // The server gets the bare key "mcurrency", without the user and "confu_" prefixes of the
        // local key.
        QCOMPARE(m_configs->values().first(), QJsonObject({{QStringLiteral("mcurrency"), 1}}));
        QCOMPARE(m_configs->calls().first().first, kUser);
        QCOMPARE(m_configs->config(kUser).value(QStringLiteral("mcurrency")).toInt(), 1);
    }

    // Each row names the key that a toggle would write. The text must match an entry of the map in
    // the test, since a key not found there gives an empty std::function, and calling that throws.
    void guardedToggleSignedOutChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("images") << "billimageon";
        QTest::newRow("reimbursement") << "baoxiaoon";
        QTest::newRow("multi-currency") << "mcurrency";
        QTest::newRow("assets") << "asseton2";
        QTest::newRow("grace period") << "graceperiod";
        QTest::newRow("balance sheet") << "assetrecord";
        QTest::newRow("home budget") << "budget";
    }
    void guardedToggleSignedOutChangesNothing()
    {
        QFETCH(QString, key);
        SettingsPageState state;
        state.load();
        const QMap<QString, std::function<void()>> toggles{
            {QStringLiteral("billimageon"), [&] { state._toggleBillImage(); }},
            {QStringLiteral("baoxiaoon"), [&] { state._toggleBaoxiaoSwitch(); }},
            {QStringLiteral("mcurrency"), [&] { state._toggleMultiCurrency(); }},
            {QStringLiteral("asseton2"), [&] { state._toggleAssetSwitch(); }},
            {QStringLiteral("graceperiod"), [&] { state._toggleGracePeriodSwitch(); }},
            {QStringLiteral("assetrecord"), [&] { state._toggleAssetRecordSwitch(); }},
            {QStringLiteral("budget"), [&] { state._toggleBudgetEntry(); }},
        };
        // Taken before the toggle, so that the comparison below shows an unchanged value whatever
        // the default is.
        const bool image = state.billImage();
        const bool budget = SettingsPageState::budgetEntryOn();
        toggles.value(key)();
        QCOMPARE(m_fixture->toasts.texts(), QStringList{S::login_check_not()});
        // Signed out, a write would go to the key without a user prefix, so that is the one which
        // must stay absent.
        QVERIFY(!KV::containsKey(QStringLiteral("confu_") + key));
        // The budget card is kept per book, under a key that ends in the book id, so the check
        // above would not notice it.
        QVERIFY(!KV::containsKey(QStringLiteral("budget_main_entry_") +
                                 QString::number(BookManager::instance().currentBook().bookid)));
        QCOMPARE(state.billImage(), image);
        QCOMPARE(SettingsPageState::budgetEntryOn(), budget);
        QVERIFY(!budget); // the budget card reads off while signed out
        // That nothing is sent cannot be polled for, so a stray request gets 50 ms to arrive
        // before the call list is checked.
        QTest::qWait(50);
        QVERIFY(m_configs->calls().isEmpty());
    }

    // The counterpart of the guarded toggles: bill time may be switched without an account. The
    // value is stored locally under the key without a user prefix, and no request goes out.
    void unguardedToggleSignedOutStaysOnTheDevice()
    {
        SettingsPageState state;
        state.load();
        QVERIFY(!state.billTime());
        state._toggleBillTime();
        QVERIFY(state.billTime());
        QCOMPARE(KV::getSysInt(QStringLiteral("confu_billtimeon"), -1), qint64(1));
        QTest::qWait(50);
        QVERIFY(m_configs->calls().isEmpty());
    }

    // The two choices behave differently when repeated. Choosing true while it is in force is
    // dropped, whereas choosing false twice sends two events and two requests. The last change
    // back to true is a real one, so it arrives as the third request.
    void amountColours()
    {
        signIn();
        listen(QStringLiteral("money_color_switch"));
        SettingsPageState state;
        QVERIFY(SettingsPageState::redSpend());
        // "Red & Green" while in force: nothing at all.
        state._onSwitchColor(true);
        QTest::qWait(50);
        QVERIFY(m_configs->calls().isEmpty());
        QVERIFY(m_events.isEmpty());
        // "Green & Red" stores, announces and sends every time.
        state._onSwitchColor(false);
        state._onSwitchColor(false);
        QVERIFY(!SettingsPageState::redSpend());
        QCOMPARE(KV::getSysInt(kUser + QStringLiteral("_confu_moneycolor"), -1), qint64(0));
        // Both calls with false are announced, so the list holds the same entry twice.
        QCOMPARE(m_events, QStringList(2, QStringLiteral("money_color_switch=false")));
        QTRY_COMPARE(m_configs->values().size(), 2);
        QCOMPARE(m_configs->values().at(1), QJsonObject({{QStringLiteral("moneycolor"), 0}}));
        state._onSwitchColor(true);
        QTRY_COMPARE(m_configs->values().size(), 3);
        QCOMPARE(m_configs->values().at(2), QJsonObject({{QStringLiteral("moneycolor"), 1}}));
        QVERIFY(SettingsPageState::redSpend());
    }

    void thousandsAnnouncesBeforeItStores()
    {
        // Starts as true so that the test also fails when the event never arrives; only a listener
        // that ran and read the old value makes it false.
        bool storedWhenAnnounced = true;
        EventBus::eventBus().addListener(
            QStringLiteral("bill.main_refresh_ui"),
            [&](const QVariant&) { storedWhenAnnounced = UserApiConfigs::isThousandsEnabled(); }, this);
        SettingsPageState state;
        QVERIFY(!state.thousands());
        // The event goes out before the value is written, so a listener that reads the setting
        // during the event still sees the previous one. Swapping the two steps would change what
        // such listeners get.
        state._toggleThousands();
        QVERIFY(!storedWhenAnnounced);
        QVERIFY(state.thousands());
        QVERIFY(UserApiConfigs::isThousandsEnabled());
    }

    // The local value is written without regard to the server's answer, and a failed copy does not
    // roll it back.
    void failedServerCopyKeepsTheLocalValue()
    {
        signIn();
        m_configs->failWith(500);
        SettingsPageState state;
        state.load();
        // Coupons are on by default, so one toggle must store 0.
        QVERIFY(state.coupon());
        state._toggleCoupon();
        QTRY_COMPARE(m_configs->calls().size(), 1);
        // The call is counted when it reaches the server; the wait leaves time for the 500 reply
        // to come back, so that a rollback would show in the checks below.
        QTest::qWait(50);
        QVERIFY(!state.coupon());
        QVERIFY(!UserApiConfigs::isCouponOpen());
        QCOMPARE(KV::getSysInt(kUser + QStringLiteral("_confu_couponon"), -1), qint64(0));
    }

    void weeklyCardSwitchStoresOffAndThisWeek()
    {
        SettingsPageState state;
        const qint64 book = BookManager::instance().currentBook().bookid;
        // The stored entry and the one held by HomeState are separate, so both are set to 12 to
        // begin from a matching state.
        WeeklyEntryHelper::setWeeklyEntry(book, 12);
        HomeState::instance().refreshWeeklyType(12);
        QVERIFY(SettingsPageState::weeklyEntryOn());
        state._toggleWeeklyStatEntry();
        // Off is stored as -1 and does not remove the entry.
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(book), -1);
        QVERIFY(!SettingsPageState::weeklyEntryOn());
        state._toggleWeeklyStatEntry();
        // Switching on again stores 1 and does not bring back the earlier 12, and HomeState
        // follows at once.
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(book), 1);
        QCOMPARE(HomeState::instance().weeklyParams().code, 1);
    }

    void themeIsStoredAndAppliedAtOnce()
    {
        SettingsPageState state;
        state.setTheme(QStringLiteral("dblack"));
        QCOMPARE(KV::getSysString(QStringLiteral("theme_id")), QStringLiteral("dblack"));
        // Read without waiting: setTheme() applies the theme before it returns.
        QVERIFY(ThemeHelper::currentTheme().isDark());
        QCOMPARE(SettingsPageState::getThemeName(), S::theme_id_dark());
        state.setTheme(QStringLiteral("white"));
        QVERIFY(!ThemeHelper::currentTheme().isDark());
        QCOMPARE(SettingsPageState::getThemeName(), S::theme_id_white());
        // "System" keeps nothing.
        state.setTheme(QString());
        QVERIFY(!KV::containsKey(QStringLiteral("theme_id")));
        QCOMPARE(SettingsPageState::getThemeName(), S::theme_id_auto());
    }

    void languageIsStoredAndLoaded()
    {
        // Kept for the end of the test, because the loaded language is shared by the whole
        // process.
        const QString before = S::localeName();
        SettingsPageState state;
        state._setLanguage(QStringLiteral("zh"));
        QCOMPARE(KV::getSysString(QStringLiteral("app_language")), QStringLiteral("zh"));
        QVERIFY(S::localeName().startsWith(QStringLiteral("zh")));
        state._setLanguage(QStringLiteral("en"));
        QCOMPARE(KV::getSysString(QStringLiteral("app_language")), QStringLiteral("en"));
        // Compares with a literal text, which shows that the strings themselves were loaded and
        // not just the locale name changed.
        QCOMPARE(S::title_theme(), QStringLiteral("Theme"));
        // Only the language part is passed on: a name such as "en_US" is cut at the underscore to
        // "en".
        S::load(AppLocale(before.section(QLatin1Char('_'), 0, 0)));
    }

    // The list.

    void signedOutList()
    {
        PageHost host(BasePage::create<SettingsPage>(), {400, 860});
        auto* page = host.widget.findChild<SettingsPage*>();
        SettingsPageContent* content = loadedContent(page);
        // The list view can exist before its last rows do, so the groups are compared only once
        // the changelog row is there.
        QTRY_VERIFY(content->shownRows().contains(QStringLiteral("setting_changelog")));
        // Without an account there are no asset, currency or category rows. Group order and row
        // order both count in the comparison.
        const QList<QStringList> expected{
            ids({"theme"}),
            ids({"coupon", "billimg", "billflag", "billtime"}),
            ids({"import", "export"}),
            ids({"quick", "decimal_group", "budget", "weekly", "security", "money_color"}),
            ids({"guide", "changelog"}),
            ids({"labs", "i18n"}),
        };
        QCOMPARE(content->shownGroups(), expected);
        // Corners follow a row's place in its group: the first row is rounded at the top, the last
        // at the bottom, and a row on its own all round.
        QCOMPARE(content->row(QStringLiteral("setting_coupon"))->corners(), CornerRadii::top(8));
        QCOMPARE(content->row(QStringLiteral("setting_export"))->corners(), CornerRadii::bottom(8));
        QCOMPARE(content->row(QStringLiteral("setting_theme"))->corners(), CornerRadii::all(8));
        auto* version = content->row(QStringLiteral("setting_changelog"))
                            ->findChild<QLabel*>(QStringLiteral("trailingText"));
        QCOMPARE(version->text(), QStringLiteral("4.1.1-1260"));
        // The accessible name joins title, switch state and hint with single spaces; other tests
        // here rely on that form.
        QCOMPARE(content->row(QStringLiteral("setting_billtime"))->accessibleName(),
                 S::bill_time() + QLatin1Char(' ') + S::a11y_switch_off() + QLatin1Char(' ') +
                     S::a11_double_click_to_toggle());
        // Categories and import need an account; export does not.
        content->openCategories();
        content->openImport();
        QCOMPARE(m_fixture->toasts.texts(), (QStringList{S::login_check_not(), S::import_not_login_tips()}));
        // Depth 1 is the settings page alone, so neither refused action pushed a page.
        QCOMPARE(PageNavigator::of(page)->depth(), 1);
    }

    void assetRowsFollowTheSwitch()
    {
        signIn();
        // The asset switch is held both in HomeState and in the user configs; both are turned off
        // before the page is built.
        HomeState::instance().setAssetSwitch(false);
        UserApiConfigs::updateUserSwitch(QStringLiteral("asseton2"), 0);
        PageHost host(BasePage::create<SettingsPage>(), {820, 1180});
        SettingsPageContent* content = loadedContent(host.widget.findChild<SettingsPage*>());
        // Signed in, the asset group takes index 1, where the signed-out list has the coupon
        // group.
        QCOMPARE(content->shownGroups().at(1), ids({"asset"}));
        QCOMPARE(content->row(QStringLiteral("setting_asset"))->corners(), CornerRadii::all(8));
        QVERIFY(content->shownRows().contains(QStringLiteral("setting_category")));
        QVERIFY(content->shownRows().contains(QStringLiteral("setting_expand_sub")));
        content->state()->_toggleAssetSwitch();
        // The list follows the switch later, not within the call, so the groups are polled.
        QTRY_COMPARE(content->shownGroups().at(1), ids({"asset", "grace_period", "balance"}));
        // The row is looked up again after the change, not kept from before, since the update may
        // have replaced it. Being no longer alone in its group, it has lost its bottom corners.
        QCOMPARE(content->row(QStringLiteral("setting_asset"))->corners(), CornerRadii::top(8));
        // Takes the text up to the first space as the title, which works only while that title is
        // a single word.
        QCOMPARE(
            content->row(QStringLiteral("setting_balance"))->accessibleName().section(QLatin1Char(' '), 0, 0),
            S::asset_title());
    }

    void multiCurrencyReplacesTheBaseCurrencyRow()
    {
        signIn();
        // Set before the page is built, so that the row shown after the switch has a known code to
        // display.
        UserApiConfigs::updateBaseCurrency(QStringLiteral("USD"));
        PageHost host(BasePage::create<SettingsPage>(), {820, 1180});
        SettingsPageContent* content = loadedContent(host.widget.findChild<SettingsPage*>());
        // Spelled out because "base_currency" has no "setting_" prefix, which ids() would add.
        QCOMPARE(content->shownGroups().at(2),
                 (QStringList{QStringLiteral("setting_currency"), QStringLiteral("base_currency")}));
        content->state()->_toggleMultiCurrency();
        QTRY_COMPARE(content->shownGroups().at(2), ids({"currency", "currency_manage"}));
        auto* code = content->row(QStringLiteral("setting_currency_manage"))
                         ->findChild<QLabel*>(QStringLiteral("trailingText"));
        QCOMPARE(code->text(), QStringLiteral("USD"));
    }

    // Stored lock types and the icons they must give, in order: -1 gives none, 2 the password
    // icon, and 3 the fingerprint icon followed by the password icon.
    void securityRowShowsTheLockType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("icons");
        QTest::newRow("none") << -1 << QStringList();
        QTest::newRow("code") << 2 << QStringList{QStringLiteral("lock_password")};
        QTest::newRow("both") << 3
                              << QStringList{QStringLiteral("lock_fingerprint"),
                                             QStringLiteral("lock_password")};
    }
    void securityRowShowsTheLockType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, icons);
        signIn();
        // Saved under the current user, so signIn() has to come first, and before the page is
        // built, so that the row reads it.
        KV::saveUserInt(QStringLiteral("securityProtect"), type);
        PageHost host(BasePage::create<SettingsPage>(), {820, 1180});
        SettingsPageContent* content = loadedContent(host.widget.findChild<SettingsPage*>());
        QWidget* box = content->row(QStringLiteral("setting_security"))
                           ->findChild<QWidget*>(QStringLiteral("lockIcons"));
        QStringList shown;
        // children() also returns objects that are not icons, such as a layout, hence the filter
        // by name. It keeps the order in which children were added, so the comparison covers the
        // icons' order too.
        for (QObject* child : box->children()) {
            if (child->objectName().startsWith(QStringLiteral("lock_")))
                shown << child->objectName();
        }
        QCOMPARE(shown, icons);
    }

    void keyboardReachesAndSwitchesRows()
    {
        PageHost host(BasePage::create<SettingsPage>(), {820, 1180});
        SettingsPageContent* content = loadedContent(host.widget.findChild<SettingsPage*>());
        ZVListTile* row = content->row(QStringLiteral("setting_billtime"));
        // The row takes the focus and the switch inside it does not, so the Tab key stops once per
        // row and Space acts on the row.
        QCOMPARE(row->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(row->findChild<QWidget*>(QStringLiteral("switch"))->focusPolicy(), Qt::NoFocus);
        QVERIFY(!content->state()->billTime());
        QTest::keyClick(row, Qt::Key_Space);
        QVERIFY(content->state()->billTime());
        // The state changes with the key press, but the row's text follows later. The row is
        // looked up on each attempt because the update may replace it.
        QTRY_VERIFY(
            content->row(QStringLiteral("setting_billtime"))->accessibleName().contains(S::a11y_switch_on()));
    }

    void deviceInfoLine()
    {
        // The pixel size is the logical size times the ratio: 1280 x 1.5 = 1920 and 720 x 1.5 =
        // 1080.
        QCOMPARE(SettingsPageContent::deviceInfoFor(1000, 700, 2),
                 QStringLiteral("logic=1000x700 pixel=2000x1400"));
        QCOMPARE(SettingsPageContent::deviceInfoFor(1280, 720, 1.5),
                 QStringLiteral("logic=1280x720 pixel=1920x1080"));
        PageHost host(BasePage::create<SettingsPage>(), {1000, 700});
        SettingsPageContent* content = loadedContent(host.widget.findChild<SettingsPage*>());
        // The logical size comes from the host window, but the pixel part depends on the screen's
        // ratio on the machine running the test, so the check stops before it.
        QVERIFY(content->deviceInfoLine().startsWith(QStringLiteral("DeviceInfo logic=1000x700 pixel=")));
        auto* line = content->listView()->findChild<QLabel*>(QStringLiteral("deviceInfo"));
        QCOMPARE(line->text(), content->deviceInfoLine());
        RecordingClipboard clipboard;
        content->copyDeviceInfo();
        QCOMPARE(clipboard.texts, QStringList{content->getDeviceInfo()});
        QCOMPARE(m_fixture->toasts.texts(), QStringList{S::settings_resolution_copied()});
    }

    // The desktop.

    void userGuideWithoutABrowserOffersTheAddress()
    {
        RecordingUrlOpener browser;
        // Makes the opener report failure, which is what leads the page to offer the address in a
        // dialog.
        browser.openAnswer = false;
        RecordingClipboard clipboard;
        ToastRecorder toasts;
        PageHost host(BasePage::create<SettingsPage>(), {820, 1180});
        SettingsPageContent* content = loadedContent(host.widget.findChild<SettingsPage*>());
        QTRY_VERIFY(content->row(QStringLiteral("setting_guide")));
        content->row(QStringLiteral("setting_guide"))->tap();

        const QString guide = GotoHandler::helpSiteUrl(QStringLiteral("guide/index.html"));
        // Opening is still tried, exactly once, before the dialog takes over.
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(guide)});
        ZVDialogReact* dialog = topReactDialog(&host.widget);
        QVERIFY(dialog);
        QVERIFY2(dialog->messageLabel()->text().contains(guide), qPrintable(dialog->messageLabel()->text()));
        // Confirming copies the bare address, not the whole message that contains it.
        dialog->confirmButton()->click();
        QCOMPARE(clipboard.texts, QStringList{guide});
        QCOMPARE(toasts.texts(), QStringList{S::common_copied()});
    }

    void desktopRowsChooseThePane()
    {
        signIn();
        PageHost host(BasePage::create<SettingsPage>(), {1280, 800});
        auto* page = host.widget.findChild<SettingsPage*>();
        QTRY_VERIFY(page->isDesktopLayout());
        SettingsPageContent* content = loadedContent(page);
        QVERIFY(content->inDesktopPane());
        // No pane is open until a row is chosen.
        QVERIFY(!page->desktop()->pane());
        content->row(QStringLiteral("setting_export"))->tap();
        QCOMPARE(page->paneId(), std::optional<QString>(QStringLiteral("export")));
        QVERIFY(qobject_cast<ExportPage*>(page->desktop()->pane()));
        // The export page opened inside the pane, so the navigator still holds the settings page
        // alone.
        QCOMPARE(PageNavigator::of(page)->depth(), 1);
        auto* row = static_cast<QBoxLayout*>(page->desktop()->layout());
        QCOMPARE(row->stretch(0), 2);
        QCOMPARE(row->stretch(1), 3);
        // With stretches of 2 and 3, twice the pane's width equals three times the list's: 512 and
        // 768 would both give 1536. One pixel rounded from one side to the other shifts the
        // difference by 2 + 3 = 5, hence the tolerance.
        QTRY_VERIFY(qAbs(page->desktop()->pane()->width() * 2 - content->width() * 3) <= 5);
        // An id that matches no pane falls back to the cross-platform page, so the next step
        // checks the id, which the fallback alone does not set to "cross_platform".
        page->setPaneId(QStringLiteral("unknown"));
        QVERIFY(qobject_cast<CrossPlatformPage*>(page->desktop()->pane()));
        // The cross-platform card chooses its pane too, pushing nothing.
        content->listView()->findChild<CrossPlatformWidget*>()->tap();
        QCOMPARE(page->paneId(), std::optional<QString>(QStringLiteral("cross_platform")));
        QCOMPARE(PageNavigator::of(page)->depth(), 1);
    }

    // The chosen pane belongs to one page object. Deleting a page with a pane set must leave
    // nothing behind for the next one to pick up.
    void reopenedSettingsStartWithoutAPane()
    {
        auto* first = BasePage::create<SettingsPage>();
        first->setPaneId(QStringLiteral("lab"));
        delete first;
        PageHost host(BasePage::create<SettingsPage>(), {1280, 800});
        auto* page = host.widget.findChild<SettingsPage*>();
        QTRY_VERIFY(page->isDesktopLayout());
        QVERIFY(!page->paneId());
        QVERIFY(!page->desktop()->pane());
    }

    void tabletRowsPushTheirPages()
    {
        PageHost host(BasePage::create<SettingsPage>(), {820, 1180});
        auto* page = host.widget.findChild<SettingsPage*>();
        SettingsPageContent* content = loadedContent(page);
        // At a width of 820 the page has no second pane, so the same tap that fills it on the
        // desktop pushes a page here and leaves the pane id unset.
        QVERIFY(!page->isDesktopLayout());
        content->row(QStringLiteral("setting_export"))->tap();
        QTRY_COMPARE(PageNavigator::of(page)->depth(), 2);
        QVERIFY(qobject_cast<ExportPage*>(PageNavigator::of(page)->top()));
        QVERIFY(!page->paneId());
    }

    /// The list is built again on a change of theme (and of language): it
    /// stays where it was scrolled, here at its end, and keeps its bar.
    void listBuiltAgainKeepsItsPlace()
    {
        signIn();
        // A failed check returns early from the test; the guard restores the light theme on that
        // path too, because the theme is shared with later tests.
        const auto lightAgain = qScopeGuard([] { ThemeHelper::applyTheme(AppTheme::build(false)); });
        PageHost host(BasePage::create<SettingsPage>(), {400, 860});
        auto* page = host.widget.findChild<SettingsPage*>();
        SettingsPageContent* content = loadedContent(page);
        QTRY_VERIFY(content->shownRows().contains(QStringLiteral("setting_changelog")));
        QScrollBar* bar = content->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The range of the list shown now: its rows are laid out at once.
        QApplication::processEvents();
        const int end = bar->maximum();
        bar->setValue(end);
        // Turns null when the old list is deleted, which is the sign that the rebuild has really
        // taken place.
        QPointer<QWidget> list = content->listView();
        ThemeHelper::applyTheme(AppTheme::build(true));
        QTRY_VERIFY(!list);
        QTRY_VERIFY(content->appBar()->isVisible());
        // A scroll bar clamps its value to its range, so the position can only be judged once the
        // new list has reached the old height.
        QTRY_COMPARE(bar->maximum(), end);
        QCOMPARE(bar->value(), end);
    }

    void languageChangeKeepsThePane()
    {
        const QString before = S::localeName();
        PageHost host(BasePage::create<SettingsPage>(), {1280, 800});
        auto* page = host.widget.findChild<SettingsPage*>();
        SettingsPageContent* content = loadedContent(page);
        content->row(QStringLiteral("setting_labs"))->tap();
        // Kept to compare the pointer later: the list is translated around the pane, and the pane
        // itself must remain the same widget.
        QWidget* pane = page->desktop()->pane();
        QVERIFY(pane);
        content->state()->_setLanguage(QStringLiteral("zh"));
        // The expected title is read anew on each attempt, so it is the text of the new language;
        // the match shows that the page has been translated.
        QTRY_COMPARE(content->appBar()->titleLabel()->text(), S::title_settings_about());
        QCOMPARE(page->paneId(), std::optional<QString>(QStringLiteral("lab")));
        QCOMPARE(page->desktop()->pane(), pane);
        S::load(AppLocale(before.section(QLatin1Char('_'), 0, 0)));
    }

    // Here the page object itself is replaced while the language changes, so the pane id has to
    // pass from the old page to the new one.
    void pageBuiltAnewDuringALanguageChangeKeepsThePane()
    {
        const QString before = S::localeName();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QPointer<SettingsPage> old = BasePage::create<SettingsPage>();
        layout->addWidget(old);
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(old->isDesktopLayout());
        old->setPaneId(QStringLiteral("export"));
        // The window builds its content again on the change, as the desktop home does.
        QPointer<SettingsPage> fresh;
        connect(&LanguageNotifier::instance(), &LanguageNotifier::languageChanged, &window, [&] {
            // The new page is created while the old one still exists. replaceWidget() hands back
            // the old layout item, which the caller must delete; the old page is a separate object
            // and is deleted after it.
            fresh = BasePage::create<SettingsPage>();
            delete layout->replaceWidget(old, fresh);
            delete old;
        });
        SettingsPageState state;
        state._setLanguage(QStringLiteral("zh"));
        // Already set, because the signal is handled within _setLanguage().
        QVERIFY(fresh);
        QTRY_VERIFY(fresh->isDesktopLayout());
        QCOMPARE(fresh->paneId(), std::optional<QString>(QStringLiteral("export")));
        QVERIFY(qobject_cast<ExportPage*>(fresh->desktop()->pane()));
        // The hand-over ends with the change: a page opened later starts alone.
        QTest::qWait(10);
        auto* later = BasePage::create<SettingsPage>();
        layout->addWidget(later);
        QTRY_VERIFY(later->isDesktopLayout());
        QVERIFY(!later->paneId());
        // The slot refers to locals of this test and to the old page, which is already gone, so it
        // must not run for a later language change.
        QObject::disconnect(&LanguageNotifier::instance(), nullptr, &window, nullptr);
        S::load(AppLocale(before.section(QLatin1Char('_'), 0, 0)));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it, or
// the meta-object code is missing at link time.
ZV_TEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
