/*
 * Runs the main window on a fake clock and checks when the lock covers the home page, when the
 * bill editor opens by itself, and how theme and language changes reach the window. A test first
 * stores its lock and quick-open settings, then calls makeApp(), which acts on them at start.
 * After that it moves the app with typed codes, goAway() and changes to the shared AppState. Times
 * away are simulated, while the quick-open timer and the theme fade run in real time and are
 * waited for.
 */
#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/home/home_page.h"
#include "ui/kit/page_navigator.h"
#include "ui/root/main_app.h"
#include "ui/root/main_app_widget.h"
#include "ui/security/auth_panel_code.h"
#include "ui/security/local_auth_page.h"
#include "ui/theme/theme_helper.h"
#include "ui/kit/display/cross_fade_overlay.h"

#include <QPointer>
#include <QVariantAnimation>

using namespace zv;
using namespace zv::test;

namespace {
// Start of the fake clock in milliseconds. A reference time equal to it shows that the time came
// from this clock.
constexpr qint64 kStart = 1'700'000'000'000;
}

class TestMainApp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    // Shared with each window made by makeApp(), so it must outlive them. It is created after the
    // clock and released before it.
    std::unique_ptr<AppState> state;
    // Calls of the opener that makeApp() installs, which counts instead of showing an editor.
    int editorOpens = 0;

    // The opener is set after construction, when the quick-open timer may already be running. That
    // is early enough, since a timer fires only once the event loop runs. The caller owns the
    // window, which refers to *state and has to be gone before cleanup().
    std::unique_ptr<MainApp> makeApp()
    {
        auto app = std::make_unique<MainApp>(*state);
        app->rootState()->setBillEditorOpener([this](QWidget*) { ++editorOpens; });
        app->resize(600, 800);
        app->show();
        return app;
    }

    // Sends the digits to the code panel as key presses; no confirming key follows, as the last
    // digit starts the check. A failed QVERIFY leaves only this helper, and the calling test goes
    // on.
    static void typeCode(MainAppWidget* root, const QString& code)
    {
        QVERIFY(root->lockPage());
        AuthPanelCode* panel = root->lockPage()->codePanel();
        QVERIFY(panel);
        for (QChar c : code)
            QTest::keyClick(panel, c.toLatin1());
    }

    // The lock may go a little after the last digit, so its end is waited for.
    static void unlock(MainAppWidget* root, const QString& code)
    {
        typeCode(root, code);
        QTRY_VERIFY(!root->isLocked());
    }

    /// Leaves the foreground, stays away for awayMs, and comes back. The
    /// first report is the departure: a return without one counts as a
    /// return after a very long absence.
    void goAway(MainAppWidget* root, qint64 awayMs)
    {
        root->handleApplicationState(Qt::ApplicationInactive);
        // Moved between the two reports, so the absence has exactly this length and costs no real
        // time.
        clock->advanceMs(awayMs);
        root->handleApplicationState(Qt::ApplicationActive);
    }

private Q_SLOTS:
    void init()
    {
        CoreHooks::reset();
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("root")));
        // Comes after the switch to a new folder, so that no lock settings remembered from the
        // previous test are used.
        LocalAuthKit::resetCache();
        clock = std::make_unique<FakeClock>(kStart);
        state = std::make_unique<AppState>();
        editorOpens = 0;
    }
    void cleanup()
    {
        state.reset();
        clock.reset();
        // Takes back the platform setting that the theme tests replace.
        ThemeHelper::resetPlatformIsDark();
    }

    void noLockShowsTheHomePage()
    {
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QVERIFY(root->homePage());
        // The home page is the root of the window's page stack.
        QCOMPARE(root->navigator()->root(), root->homePage());
        QVERIFY(!root->navigator()->canPop());
        QCOMPARE(PageNavigator::of(root->homePage()), root->navigator());
        QVERIFY(!root->isLocked());
        // Quick open was never stored in this fresh folder, so it is off by default.
        QVERIFY(!root->quickOpenTimer().isActive());
    }

    void lockCoversTheHomePageAtStart()
    {
        LocalAuthKit::saveSecurityType(2, QStringLiteral("1234"));
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        HomePage* home = root->homePage();
        QVERIFY(home);
        QVERIFY(root->isLocked());
        QVERIFY(!root->quickOpenTimer().isActive());

        // A wrong code keeps the lock and shows the failure line.
        typeCode(root, QStringLiteral("1235"));
        QVERIFY(root->isLocked());
        // A wrong code empties the input, so the next attempt starts at the first digit.
        QCOMPARE(root->lockPage()->codePanel()->typedCount(), 0);
        QCOMPARE(root->lockPage()->codePanel()->titleText(), S::security_code_verify_failed());

        unlock(root, QStringLiteral("1234"));
        QCOMPARE(root->homePage(), home); // kept, not rebuilt
        // Unlocking sets the reference time to the current clock, which has not moved since the
        // start.
        QCOMPARE(root->referenceTime(), kStart);
    }

    void quickOpenAfterUnlocking()
    {
        KV::saveUserBool("isQuickOpen", true);
        LocalAuthKit::saveSecurityType(2, QStringLiteral("9876"));
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QVERIFY(!root->quickOpenTimer().isActive()); // locked: nothing opens at start
        unlock(root, QStringLiteral("9876"));
        // unlock() runs the event loop, so the timer may have fired already; either a running
        // timer or an opened editor is accepted.
        QTRY_VERIFY(root->quickOpenTimer().isActive() || editorOpens == 1);
        QCOMPARE(root->quickOpenTimer().interval(), 250);
        QTRY_COMPARE(editorOpens, 1);

        // And after every later unlock, also on return from the background.
        goAway(root, 61000);
        QVERIFY(root->isLocked());
        unlock(root, QStringLiteral("9876"));
        QTRY_COMPARE(editorOpens, 2);
    }

    void quickOpenAtStartWithoutLock_data()
    {
        QTest::addColumn<bool>("quickOpen");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void quickOpenAtStartWithoutLock()
    {
        QFETCH(bool, quickOpen);
        KV::saveUserBool("isQuickOpen", quickOpen);
        auto app = makeApp();
        QCOMPARE(app->rootState()->quickOpenTimer().isActive(), quickOpen);
        // The interval is set even when quick open is off; only starting the timer depends on the
        // setting.
        QCOMPARE(app->rootState()->quickOpenTimer().interval(), 250);
        if (quickOpen)
            QTRY_COMPARE(editorOpens, 1);
        QCOMPARE(editorOpens, quickOpen ? 1 : 0);
    }

    // An absence of exactly 60000 ms still returns unlocked; the lock needs more than that, and
    // 61000 ms is enough.
    void lockOnReturn_data()
    {
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<bool>("locked");
        QTest::newRow("59 s") << qint64(59000) << false;
        QTest::newRow("60 s") << qint64(60000) << false;
        QTest::newRow("61 s") << qint64(61000) << true;
    }
    void lockOnReturn()
    {
        QFETCH(qint64, awayMs);
        QFETCH(bool, locked);
        LocalAuthKit::saveSecurityType(2, QStringLiteral("1111"));
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        unlock(root, QStringLiteral("1111"));
        clock->advanceMs(120000); // in the foreground the time since the unlock does not matter
        // In the first row 179000 ms have passed since the unlock, yet the app stays open: the
        // absence is measured from the departure, not from the unlock.
        goAway(root, awayMs);
        QCOMPARE(root->isLocked(), locked);
    }

    void leavingWhileLockedKeepsTheLock()
    {
        LocalAuthKit::saveSecurityType(2, QStringLiteral("1111"));
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QVERIFY(root->isLocked());
        goAway(root, 1000);
        QVERIFY(root->isLocked());
        // -1 means not unlocked yet. Leaving while locked must not set a time, or a return after
        // one second would look like a short absence of an unlocked app.
        QCOMPARE(root->referenceTime(), qint64(-1));
    }

    // A theme change also checks the age of the unlock, without the app leaving the foreground. At
    // 30 s nothing happens; at 30 + 40 = 70 s it locks. The first change does not restart the
    // count, or the second would see only 40 s and leave the app open.
    void themeChangeAfter70sLocks()
    {
        LocalAuthKit::saveSecurityType(2, QStringLiteral("1111"));
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        unlock(root, QStringLiteral("1111"));
        clock->advanceMs(30000);
        state->setThemeId(QStringLiteral("dblack"));
        QVERIFY(!root->isLocked());
        clock->advanceMs(40000);
        state->setThemeId(QStringLiteral("white"));
        QVERIFY(root->isLocked());
    }

    void accountChangeRereadsTheLock()
    {
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QVERIFY(!root->isLocked());
        // The user is switched before the lock is written, so that the values are saved for "u1".
        // They are written directly to KV, and the event is what makes the window read them.
        CoreHooks::userId = [] { return QStringLiteral("u1"); };
        KV::saveUserInt("securityProtect", 2);
        KV::saveUserString("securityPinCode", LocalAuthKit::makeCodeRecord(QStringLiteral("1234")));
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"));
        // The cover is required as soon as sendEvent() returns, while its removal further down may
        // take a moment.
        QVERIFY(root->isLocked());
        // Signing out clears the lock of the user who leaves.
        LocalAuthKit::saveSecurityType(-1);
        CoreHooks::userId = [] { return QString(); };
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"));
        QTRY_VERIFY(!root->isLocked());
    }

    // A cover appears only if the stored code can be used to remove it, otherwise the user would
    // be shut out. Types 1, 2 and 3 and the older switch all lead to the code panel when a code
    // exists, in record or clear form. No code, a damaged record or the unknown type 7 gives no
    // cover.
    void lockThisMachineCanServe_data()
    {
        QTest::addColumn<QVariant>("type"); // stored "securityProtect"; none: not stored
        QTest::addColumn<bool>("bioSwitch");
        QTest::addColumn<QString>("code"); // "record", "clear", "damaged", "" (none stored)
        QTest::addColumn<bool>("covered");
        QTest::newRow("biometric with a code: the code is asked") << QVariant(1) << false << "record" << true;
        QTest::newRow("older biometric switch with a code") << QVariant() << true << "record" << true;
        QTest::newRow("biometric with a clear code of an older build")
            << QVariant(1) << false << "clear" << true;
        QTest::newRow("code with biometric and a code") << QVariant(3) << false << "record" << true;
        QTest::newRow("biometric without a code: no cover") << QVariant(1) << false << "" << false;
        QTest::newRow("older biometric switch without a code") << QVariant() << true << "" << false;
        QTest::newRow("code lock without a code: no cover") << QVariant(2) << false << "" << false;
        QTest::newRow("code with biometric without a code") << QVariant(3) << false << "" << false;
        QTest::newRow("damaged code record: no cover") << QVariant(2) << false << "damaged" << false;
        QTest::newRow("unknown lock type: no cover") << QVariant(7) << false << "record" << false;
    }
    void lockThisMachineCanServe()
    {
        QFETCH(QVariant, type);
        QFETCH(bool, bioSwitch);
        QFETCH(QString, code);
        QFETCH(bool, covered);
        if (type.isValid())
            KV::saveUserInt("securityProtect", type.toInt());
        if (bioSwitch)
            KV::saveUserBool("isBioAuthOpen", true);
        QString stored;
        if (code == "record")
            stored = LocalAuthKit::makeCodeRecord(QStringLiteral("2580"));
        else if (code == "clear")
            stored = QStringLiteral("2580");
        else if (code == "damaged")
            stored = QStringLiteral("pbkdf2-sha256$120000$xx$yy");
        if (!stored.isEmpty())
            KV::saveUserString("securityPinCode", stored);
        // Turned on in each row, so that the timer shows whether the start went on behind the lock
        // check.
        KV::saveUserBool("isQuickOpen", true);

        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QCOMPARE(root->isLocked(), covered);
        // Without a cover the start goes on as without a lock.
        QCOMPARE(root->quickOpenTimer().isActive(), !covered);
        if (covered) {
            QVERIFY(root->lockPage()->codePanel());
            // The same digits open both forms of the stored code.
            unlock(root, QStringLiteral("2580"));
        }
        // The lock setting is left as it is.
        QCOMPARE(KV::containsKey("securityProtect"), type.isValid());
        // Falling back to no cover must not rewrite or delete the user's choice, so each stored
        // value is compared with what was put in.
        if (type.isValid())
            QCOMPARE(KV::getUserInt("securityProtect"), qint64(type.toInt()));
        QCOMPARE(KV::getUserBool("isBioAuthOpen"), bioSwitch);
        QCOMPARE(KV::containsKey("securityPinCode"), !stored.isEmpty());
    }

    // A named theme wins over the platform; only the empty id follows it. That is why "white"
    // stays light on a dark platform while "" turns dark.
    void themeFollowsTheSharedId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("white on a dark platform") << "white" << true << false;
        QTest::newRow("system on a dark platform") << "" << true << true;
        QTest::newRow("system on a light platform") << "" << false << false;
        QTest::newRow("dblack") << "dblack" << false << true;
    }
    void themeFollowsTheSharedId()
    {
        QFETCH(QString, id);
        QFETCH(bool, platformDark);
        QFETCH(bool, dark);
        ThemeHelper::platformIsDark = [platformDark] { return platformDark; };
        // Starts from a different id, so that setThemeId() below is a real change: "white" starts
        // from "dblack", the other rows from "white".
        state->setThemeId(id == "white" ? QStringLiteral("dblack") : QStringLiteral("white"));
        auto app = makeApp();
        state->setThemeId(id);
        QCOMPARE(app->isDarkShown(), dark);
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), dark ? 0xFF000000u : 0xFFF5F5F5u);
    }

    void aNewThemeFadesInOver200Ms()
    {
        ThemeHelper::platformIsDark = [] { return false; };
        state->setThemeId(QStringLiteral("white"));
        auto app = makeApp();
        // The window must be on screen before the theme changes, since the fade starts from a
        // picture of it.
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
        const QImage light = app->grab().toImage();
        state->setThemeId(QStringLiteral("dblack"));
        // Held in a QPointer because the overlay is destroyed when the fade ends, which the wait
        // below detects.
        QPointer<CrossFadeOverlay> fade = app->findChild<CrossFadeOverlay*>();
        QVERIFY(fade);
        QCOMPARE(fade->animation()->duration(), MainApp::kThemeChangeMs);
        QCOMPARE(fade->geometry(), app->rect());
        // Clicks pass through to the window during the fade.
        QVERIFY(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
        // It starts as the old picture and is gone once the fade is over.
        QCOMPARE(fade->opacity(), 1.0);
        QCOMPARE(fade->grab().toImage().pixel(5, 5), light.pixel(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(!fade, 1000);
        QVERIFY(app->isDarkShown());
        // A change while the window is hidden has nothing to fade from.
        app->hide();
        state->setThemeId(QStringLiteral("white"));
        QVERIFY(!app->findChild<CrossFadeOverlay*>());
    }

    void languageFollowsTheSharedValue()
    {
        auto app = makeApp();
        state->setLanguage(QStringLiteral("en"));
        QCOMPARE(S::localeName(), QStringLiteral("en"));
        QCOMPARE(S::security_code_title(), QStringLiteral("Please enter the security code to unlock"));
        state->setLanguage(QStringLiteral("zh"));
        QVERIFY(S::localeName().startsWith(QStringLiteral("zh")));
        // The language belongs to the whole process and outlives this window, so English is put
        // back.
        state->setLanguage(QStringLiteral("en"));
    }
};

ZV_TEST_MAIN(TestMainApp)
#include "tst_main_app.moc"
