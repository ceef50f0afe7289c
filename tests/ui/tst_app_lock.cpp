/*
 * Tests the app lock at two levels: the four-digit code panel alone in a window, and the whole app
 * with the lock covering its pages. Digits arrive as key events or clicks on round keys, and the
 * outcome is read from the panel's count and texts, the attempt guard's failure count, the result
 * callback or the root's isLocked(). Time comes from a fake clock, so waits and the away limit are
 * checked to the millisecond without sleeping. The lock's settings live in the key-value store
 * behind a cache, so init() must reset both and save the code before a test builds a panel or the
 * app.
 */
#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "core/pin_attempt_guard.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/root/main_app.h"
#include "ui/root/main_app_widget.h"
#include "ui/security/auth_panel_code.h"
#include "ui/security/circle_key_button.h"
#include "ui/security/local_auth_error_sheet.h"
#include "ui/security/local_auth_page.h"

#include <QLabel>
#include <QPushButton>

using namespace zv;
using namespace zv::test;

namespace {

/// The waiting text for `seconds`: the figure and its unit joined by a
/// no-break space, so a wrapping line never leaves the unit alone.
QString waitText(int seconds)
{
    QString tail = QString::number(seconds) + S::security_code_wait_suffix();
    // The replacement covers the figure and its unit and leaves the prefix alone, so the line can
    // still wrap at the prefix's own spaces.
    tail.replace(QLatin1Char(' '), QChar::Nbsp);
    return S::security_code_wait_prefix() + tail;
}

// Milliseconds since the epoch. Tests move forward from here with advanceMs().
constexpr qint64 kStart = 1'700'000'000'000;
// Nineteen digits, which is more than a double can hold exactly, so an id that passed through one
// would no longer match the keys built from this text.
const QString kUid = QStringLiteral("1234567890123456789");
const QString kCode = QStringLiteral("1234");

/// A code panel alone in a window of the given size.
struct PanelHost
{
    // The window is the panel's parent and deletes it. There is no layout between them, so the
    // panel has to be given its size by hand.
    explicit PanelHost(QSize size = {400, 860}, bool withBio = false)
    {
        window.resize(size);
        // Records the answers the panel gives. A wrong code adds nothing here, so an empty list
        // means that the panel is still asking.
        panel = new AuthPanelCode(withBio, [this](bool ok) { results.append(ok); }, &window);
        panel->resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Finds a key by the end of its object name, such as "1", "delete" or "help". The result is
    // null when the panel has no such key, so check it where the key may be absent.
    CircleKeyButton* key(const QString& name) const
    {
        return panel->findChild<CircleKeyButton*>(QStringLiteral("auth_key_") + name);
    }
    // Sends the keys straight to the panel, so it does not matter which widget has the focus;
    // keyboardUnlocksTheRoot covers the focus path.
    void type(const QString& digits) const
    {
        for (QChar c : digits)
            QTest::keyClick(panel, c.toLatin1());
    }
    QWidget window;
    AuthPanelCode* panel = nullptr;
    QList<bool> results;
};

} // namespace

class TestAppLock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<AppState> state;
    /// The pages behind the lock read a database of the test's own, closed
    /// (its kept statements first) before the process ends.
    std::unique_ptr<TempDatabase> db;

    // The app keeps using `state` by reference, so it must be gone before cleanup() resets it;
    // tests hold the returned pointer in a local, which sees to that.
    std::unique_ptr<MainApp> makeApp(QSize size = {600, 800})
    {
        auto app = std::make_unique<MainApp>(*state);
        // An opener that does nothing keeps the bill editor from appearing over the pages under
        // test.
        app->rootState()->setBillEditorOpener([](QWidget*) {});
        app->resize(size);
        app->show();
        return app;
    }
    // Returns null once the lock page is gone, so callers check it or use it while the root is
    // locked.
    static AuthPanelCode* panelOf(MainAppWidget* root)
    {
        return root->lockPage() ? root->lockPage()->codePanel() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { db = std::make_unique<TempDatabase>(QStringLiteral("lock")); }
    void cleanupTestCase() { db.reset(); }

    // Brings the shared state back to a known start. The order matters: hooks are cleared before
    // the account manager installs its own, and the store is opened before the code is saved into
    // it.
    void init()
    {
        CoreHooks::reset();
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("lock")));
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        // The kit remembers settings read from the store. Without this it could go on answering
        // from the previous test's folder.
        LocalAuthKit::resetCache();
        clock = std::make_unique<FakeClock>(kStart);
        state = std::make_unique<AppState>();
        // Nobody is signed in at this point, so this code belongs to the signed-out device and not
        // to kUid.
        LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_CODE, kCode);
    }
    void cleanup()
    {
        // The state goes before the clock, so it never outlives the fake time it was created
        // under.
        state.reset();
        clock.reset();
        AccountManager::instance().resetForTest();
        EventBus::eventBus().clear();
        CoreHooks::reset();
    }

    // The fourth digit triggers the check. "1235" is wrong, so the count falls from 3 to 0 and the
    // title changes, but the callback stays silent; "1234" then reports true.
    void wrongFourthDigitClearsAndRightCodeUnlocks()
    {
        PanelHost host;
        QCOMPARE(host.panel->titleText(), S::security_code_title());
        host.type(QStringLiteral("123"));
        QCOMPARE(host.panel->typedCount(), 3);
        host.type(QStringLiteral("5"));
        QCOMPARE(host.panel->typedCount(), 0);
        QVERIFY(host.panel->failed());
        QCOMPARE(host.panel->titleText(), S::security_code_verify_failed());
        QVERIFY(host.results.isEmpty());
        host.type(kCode);
        QCOMPARE(host.results, QList<bool>{true});
        // The digits stay until the page goes; a fifth digit is not taken.
        QCOMPARE(host.panel->typedCount(), 4);
        host.type(QStringLiteral("9"));
        QCOMPARE(host.panel->typedCount(), 4);
        QCOMPARE(host.results.size(), 1);
        // The failure line stays while the panel lives.
        QCOMPARE(host.panel->titleText(), S::security_code_verify_failed());
    }

    void keyboard_data()
    {
        QTest::addColumn<QList<int>>("keys"); // key codes pressed and released in turn
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("typed");
        QTest::newRow("backspace with nothing typed") << QList<int>{Qt::Key_Backspace} << Qt::KeyboardModifiers() << 0;
        QTest::newRow("backspace after two") << QList<int>{Qt::Key_1, Qt::Key_2, Qt::Key_Backspace}
                                             << Qt::KeyboardModifiers() << 1;
        QTest::newRow("delete after two") << QList<int>{Qt::Key_1, Qt::Key_2, Qt::Key_Delete}
                                          << Qt::KeyboardModifiers() << 1;
        QTest::newRow("number pad digits") << QList<int>{Qt::Key_7, Qt::Key_8}
                                           << Qt::KeyboardModifiers(Qt::KeypadModifier) << 2;
        // Of the three keys only the 1 counts; the letter and the space are dropped without
        // clearing what was typed.
        QTest::newRow("letters ignored") << QList<int>{Qt::Key_A, Qt::Key_1, Qt::Key_Space}
                                         << Qt::KeyboardModifiers() << 1;
    }
    void keyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, typed);
        PanelHost host;
        for (int k : keys) {
            // Qt's codes for the digit keys equal the characters' own codes (Key_7 is 0x37, which
            // is '7'), so the code converts straight to the event's text. Other keys get an empty
            // text here.
            const QString text = k >= Qt::Key_0 && k <= Qt::Key_9 ? QString(QChar(k)) : QString();
            QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
            QApplication::sendEvent(host.panel, &press);
            QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
            QApplication::sendEvent(host.panel, &release);
        }
        QCOMPARE(host.panel->typedCount(), typed);
    }

    void heldKeyRepeats()
    {
        PanelHost host;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        QApplication::sendEvent(host.panel, &press);
        // The final true marks the event as an auto-repeat. It must count as a second digit, so
        // holding a key types on as it does in a text field.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
        QApplication::sendEvent(host.panel, &repeat);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        QApplication::sendEvent(host.panel, &release);
        QCOMPARE(host.panel->typedCount(), 2);
    }

    // The keys are 68 by 68 with a radius of 34 around (34, 34). The point (34, 2) is 32 away and
    // hits, while (9, 9) is 25 off on both axes, about 35.4 away, and misses although it lies
    // inside the widget's square.
    void keysAreHitOnTheCircle_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("taken");
        QTest::newRow("centre") << QPoint(34, 34) << true;
        QTest::newRow("near the rim") << QPoint(34, 2) << true;
        QTest::newRow("top-left corner") << QPoint(2, 2) << false;
        QTest::newRow("bottom-right corner") << QPoint(65, 65) << false;
        QTest::newRow("just outside the rim") << QPoint(9, 9) << false;
    }
    void keysAreHitOnTheCircle()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, taken);
        PanelHost host;
        CircleKeyButton* five = host.key(QStringLiteral("5"));
        QVERIFY(five);
        QCOMPARE(five->size(), QSize(68, 68));
        QTest::mouseClick(five, Qt::LeftButton, {}, pos);
        QCOMPARE(host.panel->typedCount(), taken ? 1 : 0);
        // The delete key is a circle too.
        CircleKeyButton* del = host.key(QStringLiteral("delete"));
        // In the rows that hit, a digit has just been typed, so this click has to take it back for
        // the count to return to 0.
        QTest::mouseClick(del, Qt::LeftButton, {}, pos);
        QCOMPARE(host.panel->typedCount(), 0);
    }

    void keypadGapFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("gap");
        QTest::newRow("phone") << QSize(400, 860) << 16;
        QTest::newRow("tablet") << QSize(820, 1180) << 24;
        QTest::newRow("desktop") << QSize(1280, 800) << 32;
    }
    void keypadGapFollowsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(int, gap);
        PanelHost host(size);
        // QRect::right() is the last pixel inside, hence the extra 1: a key from 0 to 67 with its
        // neighbour at 84 gives 84 - 67 - 1 = 16. The first comparison polls, since the layout may
        // still be settling; the second can then read directly.
        QTRY_COMPARE(host.key(QStringLiteral("2"))->x() - host.key(QStringLiteral("1"))->geometry().right() - 1, gap);
        QCOMPARE(host.key(QStringLiteral("4"))->y() - host.key(QStringLiteral("1"))->geometry().bottom() - 1, gap);
    }

    void titleAndFailureFullyVisibleOnAPhone()
    {
        // Both languages are tried because their texts differ in length. That makes two wrong
        // codes for each, four together, one short of the five that start a wait.
        for (const char* lang : {"en", "zh"}) {
            QVERIFY(S::load(AppLocale(QString::fromLatin1(lang))));
            PanelHost host({400, 860});
            auto* title = host.panel->findChild<QLabel*>(QStringLiteral("auth_code_title"));
            QVERIFY(title);
            // Round 0 measures the opening title and then enters a wrong code; round 1 measures
            // the failure text that this put in its place.
            for (int round = 0; round < 2; ++round) {
                QVERIFY(host.panel->rect().contains(title->geometry()));
                // A wrapped label can lie inside the panel and still cut off its last line, so its
                // height is compared with what the text needs at this width.
                QVERIFY2(title->height() >= title->heightForWidth(title->width()), lang);
                QVERIFY(title->width() <= 400);
                host.type(QStringLiteral("0000")); // the failure text next
                QCOMPARE(title->text(), S::security_code_verify_failed());
                // Lets the layout take in the new text before the next round measures it.
                QCoreApplication::processEvents();
            }
        }
        // The loaded language is shared by the whole process, so English has to be put back for
        // the tests that follow.
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
    }

    // Walks through two waits: 30 s after the fifth wrong code and 60 s after the tenth. Both are
    // probed one millisecond before the end, where digits are still refused, and exactly at the
    // end, where they are taken.
    void repeatedFailuresWait()
    {
        PanelHost host;
        for (int i = 0; i < 5; ++i)
            host.type(QStringLiteral("9999"));
        QCOMPARE(PinAttemptGuard::failures(), 5);
        // The next digit is refused, from the keyboard and the keypad alike.
        host.type(QStringLiteral("1"));
        QTest::mouseClick(host.key(QStringLiteral("1")), Qt::LeftButton);
        QCOMPARE(host.panel->typedCount(), 0);
        QCOMPARE(host.panel->waitText(),
                 waitText(30));
        QVERIFY(!host.key(QStringLiteral("1"))->isEnabled());
        // The help key stays: the way out is never closed.
        QVERIFY(host.key(QStringLiteral("help"))->isEnabled());
        clock->advanceMs(29999);
        host.type(QStringLiteral("1"));
        QCOMPARE(host.panel->typedCount(), 0);
        clock->advanceMs(1);
        host.type(QStringLiteral("1"));
        QCOMPARE(host.panel->typedCount(), 1);
        // The digit is accepted as soon as the clock allows it, but the waiting text and the
        // greyed keys may catch up a little later through the event loop, hence the polling.
        QTRY_VERIFY(host.panel->waitText().isEmpty());
        QVERIFY(host.key(QStringLiteral("1"))->isEnabled());
        // Five more wrong codes: twice as long.
        host.type(QStringLiteral("999"));
        // The 1 typed above and "999" make "1999", the sixth failure, and these four bring the
        // count to ten. The clock does not move in between, so failures six to nine must not start
        // a wait of their own.
        for (int i = 0; i < 4; ++i)
            host.type(QStringLiteral("9999"));
        QCOMPARE(PinAttemptGuard::failures(), 10);
        clock->advanceMs(59999);
        host.type(QStringLiteral("1"));
        QCOMPARE(host.panel->typedCount(), 0);
        clock->advanceMs(1);
        host.type(kCode);
        QCOMPARE(host.results, QList<bool>{true});
        // The right code forgets the count.
        QCOMPARE(PinAttemptGuard::failures(), 0);
    }

    // Simulates a restart: the first panel is destroyed, the store is written out and closed, the
    // cache is dropped, and the same folder is opened again. The wait must come back from what was
    // stored.
    void waitSurvivesARestart()
    {
        {
            PanelHost host;
            for (int i = 0; i < 5; ++i)
                host.type(QStringLiteral("1111"));
        }
        const QString folder = KV::folder();
        QVERIFY(KV::flush());
        KV::close();
        LocalAuthKit::resetCache();
        KV::initAt(folder);
        // 20 of the 30 seconds pass while the app is closed, so the new panel must show the 10
        // that are left and not begin again at 30.
        clock->advanceMs(20000);
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QVERIFY(root->isLocked());
        AuthPanelCode* panel = panelOf(root);
        QVERIFY(panel);
        QCOMPARE(panel->waitText(),
                 waitText(10));
        // Even the right code is refused during the wait. It has to be typed again afterwards,
        // because these digits are not kept.
        for (QChar c : kCode)
            QTest::keyClick(panel, c.toLatin1());
        QVERIFY(root->isLocked());
        clock->advanceMs(10000);
        for (QChar c : kCode)
            QTest::keyClick(panel, c.toLatin1());
        QTRY_VERIFY(!root->isLocked());
    }

    // Takes a picture of the locked app, changes the texts behind the lock, takes another and
    // compares them pixel by pixel. This checks what can really be seen, however the cover is
    // drawn.
    void lockHidesWhatItLocks()
    {
        auto app = makeApp({1280, 800});
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
        MainAppWidget* root = app->rootState();
        QVERIFY(root->isLocked());
        QList<QLabel*> texts;
        // The search starts at the navigator, which holds the pages behind the lock, so the lock's
        // own texts stay as they are and cannot cause a difference.
        for (QLabel* label : root->navigator()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                texts << label;
        }
        // With no text to change, the two pictures would match and the test would prove nothing.
        QVERIFY(!texts.isEmpty());
        // Both pictures are converted to 32 bits per pixel, so their scan lines can be read as
        // QRgb values below.
        const QImage before = app->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Every text of the pages behind changes to a long dark word: were
        // any of it legible through the lock, the picture would change with it.
        for (QLabel* label : std::as_const(texts)) {
            label->setText(QStringLiteral("WWWWWWWWWWWW"));
            label->setStyleSheet(QStringLiteral("color: black"));
        }
        QCoreApplication::processEvents();
        const QImage after = app->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(after.size(), before.size());
        // Holds the largest difference in any colour channel of any pixel: a red of 200 that
        // becomes 206 counts as 6 and still passes, 207 fails.
        int largest = 0;
        for (int y = 0; y < before.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
            for (int x = 0; x < before.width(); ++x) {
                largest =
                    std::max({largest, std::abs(qRed(a[x]) - qRed(b[x])),
                              std::abs(qGreen(a[x]) - qGreen(b[x])), std::abs(qBlue(a[x]) - qBlue(b[x]))});
            }
        }
        // A few levels of 255: a faint smudge where text was, no letter.
        QVERIFY2(largest <= 6,
                 qPrintable(QStringLiteral("the pages behind show through by %1 levels").arg(largest)));
    }

    // Unlike the other tests, this one sends the digits to whatever has the focus. It waits for
    // the window to be active first, since the application has no focus widget before that.
    void keyboardUnlocksTheRoot()
    {
        auto app = makeApp({400, 860});
        MainAppWidget* root = app->rootState();
        QVERIFY(root->isLocked());
        QVERIFY(QTest::qWaitForWindowActive(app.get()));
        QTRY_COMPARE(QApplication::focusWidget(), panelOf(root));
        // Typed at the window: the panel holds the focus.
        for (QChar c : kCode)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTRY_VERIFY(!root->isLocked());
    }

    // The limit itself is still allowed: exactly 60,000 ms away keeps the app open, and one
    // millisecond more locks it.
    void awayAtTheLimit_data()
    {
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<bool>("covered");
        QTest::newRow("60,000 ms") << qint64(60000) << false;
        QTest::newRow("60,001 ms") << qint64(60001) << true;
    }
    void awayAtTheLimit()
    {
        QFETCH(qint64, awayMs);
        QFETCH(bool, covered);
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QVERIFY(panelOf(root));
        for (QChar c : kCode)
            QTest::keyClick(panelOf(root), c.toLatin1());
        QTRY_VERIFY(!root->isLocked());
        // Going inactive marks the start of the absence and becoming active again measures it.
        // Calling the handler directly avoids depending on the desktop's real window switching.
        root->handleApplicationState(Qt::ApplicationInactive);
        clock->advanceMs(awayMs);
        root->handleApplicationState(Qt::ApplicationActive);
        QCOMPARE(root->isLocked(), covered);
    }

    // The text link and the help key are two ways to the same sheet, so both run through the same
    // checks.
    void errorSheetOpens_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("Unable to Verify?") << "auth_failed_link";
        QTest::newRow("help key") << "auth_key_help";
    }
    void errorSheetOpens()
    {
        QFETCH(QString, opener);
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        AuthPanelCode* panel = panelOf(root);
        QVERIFY(panel);
        auto* link = panel->findChild<QPushButton*>(QStringLiteral("auth_failed_link"));
        QVERIFY(link && link->isVisible());
        QCOMPARE(link->text(), S::auth_failed());
        auto* button = panel->findChild<QAbstractButton*>(opener);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ModalOverlay* sheet = ModalOverlay::topOf(root);
        QVERIFY(sheet);
        auto* content = sheet->findChild<LocalAuthErrorSheet*>();
        QVERIFY(content);
        auto* guide = content->findChild<QLabel*>(QStringLiteral("auth_failed_guide"));
        QCOMPARE(guide->text(), S::auth_failed_guide());

        // "Close" keeps the cover and the lock.
        QTest::mouseClick(content->findChild<QWidget*>(QStringLiteral("auth_error_close")), Qt::LeftButton);
        QTRY_VERIFY(!ModalOverlay::topOf(root));
        QVERIFY(root->isLocked());
        QCOMPARE(LocalAuthKit::securityType(), 2);
        // The focus has to return to the panel, or a code typed after closing the sheet would go
        // nowhere. The cast gives both sides of the comparison the same type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel));
    }

    void logOutClearsTheLockAndSignsOut()
    {
        // Only the signed-in user's lock: the signed-out device has none.
        LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_NONE);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        // Saved after the sign-in, so the code is stored under the user's id; the next check
        // confirms the key that logging out must remove.
        LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_CODE, kCode);
        QVERIFY(KV::containsKey(kUid + QStringLiteral("_securityPinCode")));
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        QVERIFY(root->isLocked());
        int changes = 0;
        // The listener is registered with this object as its owner so that it can be removed at
        // the end; it refers to the local `changes` and must not stay on the bus after the test
        // returns.
        EventBus::eventBus().addListener(QStringLiteral("account.change"), [&changes](const QVariant&) { ++changes; },
                                         this);
        QTest::mouseClick(panelOf(root)->findChild<QPushButton*>(QStringLiteral("auth_failed_link")), Qt::LeftButton);
        auto* content = ModalOverlay::topOf(root)->findChild<LocalAuthErrorSheet*>();
        QVERIFY(content);
        QTest::mouseClick(content->findChild<QWidget*>(QStringLiteral("auth_error_logout")), Qt::LeftButton);

        QCOMPARE(changes, 1);
        QVERIFY(!AccountManager::instance().isLogin());
        // -1 is the value for no lock. It must show both in the user's stored setting and in what
        // the kit now answers for the signed-out device.
        QCOMPARE(KV::getSysInt(kUid + QStringLiteral("_securityProtect")), qint64(-1));
        QVERIFY(!KV::containsKey(kUid + QStringLiteral("_securityPinCode")));
        QCOMPARE(LocalAuthKit::securityType(), -1);
        QTRY_VERIFY(!ModalOverlay::topOf(root));
        QTRY_VERIFY(!root->isLocked());
        EventBus::eventBus().removeOwner(this);
    }

    // Code with biometrics, where biometrics are not supported: the face key takes the help key's
    // place, the checks end in a message, and the code remains the way in.
    void codeWithBiometricsOnThisBuild()
    {
        ToastRecorder toasts;
        LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_CODE_BIO, kCode);
        auto app = makeApp();
        MainAppWidget* root = app->rootState();
        AuthPanelCode* panel = panelOf(root);
        QVERIFY(panel);
        QVERIFY(panel->findChild<CircleKeyButton*>(QStringLiteral("auth_key_face")));
        QVERIFY(!panel->findChild<CircleKeyButton*>(QStringLiteral("auth_key_help")));
        // The automatic check after 200 ms can only say it is not supported.
        QTRY_COMPARE(toasts.texts(), QStringList{S::bio_disabled()});
        QCOMPARE(toasts.messages[0].gravity.alignment, Qt::AlignBottom | Qt::AlignHCenter);
        QCOMPARE(toasts.messages[0].gravity.offset, QPoint(0, -30));
        QTest::mouseClick(panel->findChild<CircleKeyButton*>(QStringLiteral("auth_key_face")), Qt::LeftButton);
        // Pressing the face key by hand adds the second message at once, so no polling is needed
        // here.
        QCOMPARE(toasts.texts().size(), 2);
        QCoreApplication::processEvents();
        QVERIFY(root->isLocked());
        // The reference time is still -1 as well, so a check that could not run leaves no trace of
        // an unlock.
        QCOMPARE(root->referenceTime(), qint64(-1));
        for (QChar c : kCode)
            QTest::keyClick(panel, c.toLatin1());
        QTRY_VERIFY(!root->isLocked());
    }
};

ZV_TEST_MAIN(TestAppLock)
#include "tst_app_lock.moc"
