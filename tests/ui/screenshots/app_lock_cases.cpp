/*
 * Pictures the application's lock page in several states, and the sheets that set the lock up. The
 * lock lives in settings shared by the whole process, so its order matters: buildLocked() saves a
 * code before the application is made, and the step run on the shown window clears it before doing
 * anything else. The sheet cases stand on a plain backdrop instead and have no lock page.
 */
#include "core/app_state.h"
#include "core/local_auth_kit.h"
#include "core/pin_attempt_guard.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/modal_overlay.h"
#include "ui/root/main_app.h"
#include "ui/root/main_app_widget.h"
#include "ui/security/auth_panel_code.h"
#include "ui/security/local_auth_code_set_widget.h"
#include "ui/security/local_auth_error_sheet.h"
#include "ui/security/local_auth_page.h"
#include "ui/security/security_protect_option_sheet.h"

#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kShotCode = QStringLiteral("1234");

/// The application covered by its lock page. The lock stays set until the
/// window has been shown (`releaseLock`), so no later case finds it.
std::unique_ptr<QWidget> buildLocked(const ScreenshotContext& context, int wrongCodes)
{
    // Static, so that it outlives each window built on it. Being shared between cases, it needs
    // its language set again on every call.
    static AppState state;
    state.setLanguage(context.language);
    LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_CODE, kShotCode);
    // Recorded before the application is made, so the lock page meets the failures from its start;
    // with 0 nothing is recorded.
    for (int i = 0; i < wrongCodes; ++i)
        PinAttemptGuard::recordFailure();
    auto app = std::make_unique<MainApp>(state);
    app->rootState()->setBillEditorOpener([](QWidget*) {});
    return app;
}

/// Removes the lock from the settings; the page already shown keeps its panel.
void releaseLock()
{
    // Pending events run while the lock is still saved, so queued work that reads the setting does
    // not find it gone.
    QCoreApplication::processEvents();
    LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_NONE);
}

// The cast is unchecked: pass only windows from buildLocked(), not a backdrop. Null when no lock
// page is up.
AuthPanelCode* lockPanel(QWidget* window)
{
    auto* app = static_cast<MainApp*>(window);
    LocalAuthPage* page = app->rootState()->lockPage();
    return page ? page->codePanel() : nullptr;
}

// Takes decimal digits only, since digitValue() is -1 for other characters.
void typeDigits(QWidget* window, const QString& digits)
{
    AuthPanelCode* panel = lockPanel(window);
    QVERIFY(panel);
    for (QChar c : digits)
        panel->enterDigit(c.digitValue());
}

void lockShown(QWidget* window, const ScreenshotContext&)
{
    releaseLock();
    QVERIFY(lockPanel(window));
    typeDigits(window, QStringLiteral("12"));
}

// The four nines complete a code that differs from 1234. The fifth digit starts another entry, and
// the panel must still report the failure.
void lockFailed(QWidget* window, const ScreenshotContext&)
{
    releaseLock();
    typeDigits(window, QStringLiteral("99991"));
    QVERIFY(lockPanel(window)->failed());
}

void lockWaiting(QWidget* window, const ScreenshotContext&)
{
    releaseLock();
    QVERIFY(lockPanel(window));
    QVERIFY(!lockPanel(window)->waitText().isEmpty());
}

void errorSheet(QWidget* window, const ScreenshotContext&)
{
    releaseLock();
    QVERIFY(LocalAuthErrorSheet::open(lockPanel(window)));
}

// The code is saved only around the opening, so the sheet is built with a lock set and later cases
// find none.
void settingsSheet(QWidget* window, const ScreenshotContext&)
{
    LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_CODE, kShotCode);
    QVERIFY(SecurityProtectOptionSheet::open(hostTop(window), [] {}));
    LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_NONE);
}

// The callback drops the new code, so nothing is saved. Null when the sheet did not open or holds
// no setter.
LocalAuthCodeSetWidget* openSetter(QWidget* window)
{
    ModalOverlay* sheet = LocalAuthCodeSetWidget::open(hostTop(window), [](const QString&) {});
    return sheet ? sheet->findChild<LocalAuthCodeSetWidget*>() : nullptr;
}

void setterStep1(QWidget* window, const ScreenshotContext&)
{
    LocalAuthCodeSetWidget* setter = openSetter(window);
    QVERIFY(setter);
    setter->enterDigit(QStringLiteral("1"));
    setter->enterDigit(QStringLiteral("2"));
}

void setterMismatch(QWidget* window, const ScreenshotContext&)
{
    LocalAuthCodeSetWidget* setter = openSetter(window);
    QVERIFY(setter);
    // 1234 finishes step 1, 1243 fails to repeat it, and the last 1 begins the repeat again: still
    // step 2, with the mismatch showing.
    for (QChar c : QStringLiteral("123412431"))
        setter->enterDigit(QString(c));
    QCOMPARE(setter->state().step(), 2);
    QVERIFY(setter->state().mismatch());
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("app_lock"), [](const ScreenshotContext& c) { return buildLocked(c, 0); },
                    lockShown});
ZV_SCREENSHOT_CASE({QStringLiteral("app_lock_failed"), [](const ScreenshotContext& c) { return buildLocked(c, 0); },
                    lockFailed});
ZV_SCREENSHOT_CASE({QStringLiteral("app_lock_waiting"),
                    [](const ScreenshotContext& c) { return buildLocked(c, PinAttemptGuard::kFailuresPerWait); },
                    lockWaiting});
ZV_SCREENSHOT_CASE({QStringLiteral("app_lock_error_sheet"),
                    [](const ScreenshotContext& c) { return buildLocked(c, 0); }, errorSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("lock_settings_sheet"), hostBackdrop, settingsSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("lock_code_setter_step1"), hostBackdrop, setterStep1});
ZV_SCREENSHOT_CASE({QStringLiteral("lock_code_setter_mismatch"), hostBackdrop, setterMismatch});
