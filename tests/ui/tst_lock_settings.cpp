/*
 * Drives the lock settings sheet through real clicks and key presses, then checks what reaches the
 * key-value store, the toasts and the change callback. Each test gets a fresh storage folder and a
 * logged-in user, opens the sheet in its own window, and usually goes on to the nested widget in
 * which a code is entered twice. Lock types are plain numbers: -1 no lock, 1 biometric, 2 code, 3
 * both. The last test skips the widgets and checks the rules for moving between those numbers as a
 * table.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/security/local_auth_code_set_widget.h"
#include "ui/security/security_protect_option_sheet.h"
#include "ui/security/security_protect_rules.h"

#include <QPushButton>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("1234567890123456789");

// The storage keys are spelled out here, so the tests also pin their format. An absence check on a
// misspelt key would pass for nothing; the tests that read a value back through the same key guard
// against that.
QString typeKey()
{
    return kUid + QStringLiteral("_securityProtect");
}
QString codeKey()
{
    return kUid + QStringLiteral("_securityPinCode");
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so rows share
// no lock state. Only the private slots run as tests, which is why the helpers sit in the plain
// private section.
class TestLockSettings : public QObject
{
    Q_OBJECT

private:
    // Owns the host window. It is a member so that the sheet outlives openSheet() and cleanup()
    // can destroy it even when a check has ended the test early.
    std::unique_ptr<QWidget> window;
    int lockChanges = 0;

    /// Opens the sheet in a window of the given width.
    SecurityProtectOptionSheet* openSheet(int width = 400)
    {
        window = std::make_unique<QWidget>();
        window->resize(width, 860);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        // Returns null instead of checking here, because QVERIFY leaves with a bare return and so
        // cannot be used in a function with a result. Callers must verify the pointer.
        ModalOverlay* sheet = SecurityProtectOptionSheet::open(window.get(), [this] { ++lockChanges; });
        return sheet ? sheet->findChild<SecurityProtectOptionSheet*>() : nullptr;
    }
    static LocalAuthCodeSetWidget* setterOf(SecurityProtectOptionSheet* sheet)
    {
        return sheet->codeSetter() ? sheet->codeSetter()->findChild<LocalAuthCodeSetWidget*>() : nullptr;
    }
    static void tap(LocalAuthCodeSetWidget* setter, const QString& digits)
    {
        // Keys are found by object name, one click per character: "12" clicks pin_key_1, then
        // pin_key_2.
        for (QChar c : digits)
            QTest::mouseClick(setter->findChild<QPushButton*>(QStringLiteral("pin_key_") + c), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        CoreHooks::reset();
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("settings")));
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        // The user id must be kUid, since the expected storage keys begin with it.
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        // Storage was just replaced, so a lock remembered from the preceding test must not survive
        // into this one.
        LocalAuthKit::resetCache();
        lockChanges = 0;
    }
    void cleanup()
    {
        // The window goes first, while the account and hooks its widgets may rely on are still in
        // place.
        window.reset();
        AccountManager::instance().resetForTest();
        CoreHooks::reset();
    }

    void settingTheCodeTwice()
    {
        ToastRecorder toasts;
        SecurityProtectOptionSheet* sheet = openSheet();
        QVERIFY(sheet);
        QVERIFY(!sheet->codeSwitch()->value());
        // No biometric row on this build.
        QVERIFY(!sheet->bioSwitch());
        QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("security_protect_bio")));

        QTest::mouseClick(sheet->findChild<QWidget*>(QStringLiteral("security_protect_code")), Qt::LeftButton);
        LocalAuthCodeSetWidget* setter = setterOf(sheet);
        QVERIFY(setter);
        QCOMPARE(setter->titleText(), S::security_code_step_1());
        tap(setter, QStringLiteral("1234"));
        QCOMPARE(setter->titleText(), S::security_code_step_2());
        // The four digits of step one must not count towards step two.
        QCOMPARE(setter->state().typedCount(), 0);
        tap(setter, QStringLiteral("1234"));

        // The setter closes through the event loop, so this polls instead of checking once. From
        // here on the old setter pointer must not be used; it is fetched anew below.
        QTRY_VERIFY(!sheet->codeSetter());
        QCOMPARE(KV::getSysInt(typeKey()), qint64(2));
        const QString record = KV::getSysString(codeKey());
        QVERIFY(record.startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(!record.contains(QStringLiteral("1234")));
        QVERIFY(LocalAuthKit::matchesRecord(QStringLiteral("1234"), record));
        // Same digits in another order, so a comparison that ignores position would fail here.
        QVERIFY(!LocalAuthKit::matchesRecord(QStringLiteral("1243"), record));
        QVERIFY(sheet->codeSwitch()->value());
        QCOMPARE(toasts.texts(), QStringList{S::security_protect_opened()});
        QCOMPARE(lockChanges, 1);
        // The sheet stays open so that the switch shows the new state.
        QVERIFY(ModalOverlay::topOf(window.get()));

        // Off (no toast) and on again with the same code: a new salt, a new record.
        sheet->codeSwitch()->toggle();
        QCOMPARE(KV::getSysInt(typeKey()), qint64(-1));
        QVERIFY(!KV::containsKey(codeKey()));
        QCOMPARE(toasts.texts().size(), 1);
        QCOMPARE(lockChanges, 2);
        sheet->codeSwitch()->toggle();
        setter = setterOf(sheet);
        QVERIFY(setter);
        // Typed on the keyboard this time.
        for (QChar c : QStringLiteral("12341234"))
            QTest::keyClick(setter, c.toLatin1());
        QTRY_VERIFY(!sheet->codeSetter());
        const QString second = KV::getSysString(codeKey());
        QVERIFY(LocalAuthKit::matchesRecord(QStringLiteral("1234"), second));
        QVERIFY(second != record);
        QCOMPARE(lockChanges, 3);
    }

    void secondEntryMustMatch()
    {
        SecurityProtectOptionSheet* sheet = openSheet();
        QVERIFY(sheet);
        sheet->toggleCode();
        LocalAuthCodeSetWidget* setter = setterOf(sheet);
        QVERIFY(setter);
        QVERIFY(setter->errorText().isEmpty());
        tap(setter, QStringLiteral("1234"));
        tap(setter, QStringLiteral("1243"));
        // A mismatch clears only the second entry. The first is kept and the step stays 2, so the
        // user need not start over.
        QCOMPARE(setter->state().step(), 2);
        QCOMPARE(setter->state().first(), QStringLiteral("1234"));
        QVERIFY(setter->state().second().isEmpty());
        QCOMPARE(setter->errorText(), S::security_code_step_error());
        QVERIFY(!KV::containsKey(typeKey()));
        QVERIFY(!KV::containsKey(codeKey()));
        QCOMPARE(lockChanges, 0);
        // The error line stays while typing again; then the first entry completes.
        tap(setter, QStringLiteral("12"));
        QCOMPARE(setter->errorText(), S::security_code_step_error());
        tap(setter, QStringLiteral("34"));
        QTRY_VERIFY(!sheet->codeSetter());
        QCOMPARE(KV::getSysInt(typeKey()), qint64(2));
        QVERIFY(LocalAuthKit::matchesRecord(QStringLiteral("1234"), KV::getSysString(codeKey())));
    }

    void cancelInStepTwoChangesNothing()
    {
        ToastRecorder toasts;
        SecurityProtectOptionSheet* sheet = openSheet();
        QVERIFY(sheet);
        sheet->toggleCode();
        // Kept in a variable because the cancel button is looked up in the overlay around the
        // setter, not in the setter itself.
        ModalOverlay* setterSheet = sheet->codeSetter();
        tap(setterOf(sheet), QStringLiteral("5678"));
        QTest::mouseClick(setterSheet->findChild<QPushButton*>(QStringLiteral("code_set_cancel")), Qt::LeftButton);
        QTRY_VERIFY(!sheet->codeSetter());
        QVERIFY(!KV::containsKey(typeKey()));
        QVERIFY(toasts.texts().isEmpty());
        QCOMPARE(lockChanges, 0);
        QVERIFY(!sheet->codeSwitch()->value());
        // A new setter starts at step 1 again.
        sheet->toggleCode();
        QCOMPARE(setterOf(sheet)->state().step(), 1);
        QCOMPARE(setterOf(sheet)->titleText(), S::security_code_step_1());
    }

    void notSet_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("no lock") << -1;
        QTest::newRow("code") << 2;
        QTest::newRow("code and biometric") << 3;
    }
    void notSet()
    {
        QFETCH(int, type);
        ToastRecorder toasts;
        // The "no lock" row saves nothing, so the type key is absent rather than -1.
        // securityType() must report -1 in both cases.
        if (type != -1)
            QVERIFY(LocalAuthKit::saveSecurityType(type, QStringLiteral("2468")));
        SecurityProtectOptionSheet* sheet = openSheet(1280);
        QVERIFY(sheet);
        QCOMPARE(sheet->codeSwitch()->value(), type != -1);
        // A QPointer turns null when the overlay is deleted. The sheet is a child of that overlay,
        // so after the wait below only storage, toasts and the counter may be examined.
        QPointer<ModalOverlay> overlay = ModalOverlay::topOf(window.get());
        QTest::mouseClick(sheet->findChild<QWidget*>(QStringLiteral("security_protect_none")), Qt::LeftButton);
        QTRY_VERIFY(!overlay);
        QCOMPARE(LocalAuthKit::securityType(), -1);
        QVERIFY(!KV::containsKey(codeKey()));
        if (type == -1) {
            // Choosing "none" with no lock set is no change: no toast, no callback.
            QVERIFY(toasts.texts().isEmpty());
            QCOMPARE(lockChanges, 0);
        } else {
            QCOMPARE(KV::getSysInt(typeKey()), qint64(-1));
            QCOMPARE(toasts.texts(), QStringList{S::security_protect_closed()});
            QCOMPARE(lockChanges, 1);
        }
    }

    void switchingTheCodeOff_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("code") << 2;
        // Without biometrics nothing would be left: the lock goes.
        QTest::newRow("code and biometric") << 3;
    }
    void switchingTheCodeOff()
    {
        QFETCH(int, type);
        ToastRecorder toasts;
        // Saved before the sheet opens, so that the switch starts in the on position.
        QVERIFY(LocalAuthKit::saveSecurityType(type, QStringLiteral("2468")));
        SecurityProtectOptionSheet* sheet = openSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->codeSwitch()->value());
        QTest::mouseClick(sheet->codeSwitch(), Qt::LeftButton);
        // Type 3 must also end at -1, not 1, matching afterCodeOff(3, false) in the rules table.
        QCOMPARE(KV::getSysInt(typeKey()), qint64(-1));
        QVERIFY(!KV::containsKey(codeKey()));
        QVERIFY(!sheet->codeSwitch()->value());
        QVERIFY(!sheet->codeSetter());
        QVERIFY(toasts.texts().isEmpty());
        QCOMPARE(lockChanges, 1);
        QVERIFY(ModalOverlay::topOf(window.get()));
    }

    void lockTypeRules_data()
    {
        QTest::addColumn<int>("t");
        QTest::addColumn<bool>("codeOn");
        QTest::addColumn<bool>("bioOn");
        QTest::addColumn<int>("codeOffHere");
        QTest::addColumn<int>("codeOffWithBio");
        QTest::addColumn<int>("codeOn_");
        QTest::addColumn<int>("bioOff");
        QTest::addColumn<int>("bioOn_");
        // Values follow the column order above, and their types must match. The "none" row also
        // guards against testing bits: -1 has all bits set, so -1 & 2 is not zero although no code
        // is on.
        QTest::newRow("none") << -1 << false << false << -1 << -1 << 2 << -1 << 1;
        QTest::newRow("biometric") << 1 << false << true << -1 << -1 << 3 << -1 << 1;
        QTest::newRow("code") << 2 << true << false << -1 << -1 << 2 << -1 << 3;
        // From 3, code off leaves 1 if biometrics are available and -1 if not. Switching one
        // method on from 3 yields that method alone: 2 for code, 1 for biometric.
        QTest::newRow("both") << 3 << true << true << -1 << 1 << 2 << 2 << 1;
    }
    void lockTypeRules()
    {
        QFETCH(int, t);
        using R = SecurityProtectRules;
        // QTEST compares the result with the named column of the current row, so the strings must
        // match the names given to addColumn.
        QTEST(R::codeOn(t), "codeOn");
        QTEST(R::bioOn(t), "bioOn");
        QTEST(R::afterCodeOff(t, false), "codeOffHere");
        QTEST(R::afterCodeOff(t, true), "codeOffWithBio");
        QTEST(R::afterCodeOn(t), "codeOn_");
        QTEST(R::afterBioOff(t), "bioOff");
        QTEST(R::afterBioOn(t), "bioOn_");
    }
};

ZV_TEST_MAIN(TestLockSettings)
#include "tst_lock_settings.moc"
