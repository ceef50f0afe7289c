/*
 * Checks that an address handed to the system either opens or is told to the user. Recorders for
 * the URL opener, the clipboard and the toasts take effect by being constructed, so they are made
 * before OutsideLink is called and their contents are compared afterwards. With a window, a
 * failure brings up a dialog whose confirm button copies the address; without one, a toast carries
 * the text.
 */
#include "core/package_utils.h"
#include "i18n/s.h"
#include "support/recording_clipboard.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "support/top_dialogs.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/outside_link.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace zv;
using namespace zv::test;

class TestOutsideLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The opens column is also the expected return value, and shown decides the rest: when it is
    // empty, neither a dialog nor a toast may appear.
    void failureIsToldWithTheAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("beauty");
        QTest::addColumn<bool>("handler");  // the system has a handler for the scheme
        QTest::addColumn<bool>("opens");    // and it reports the address opened
        QTest::addColumn<QString>("shown"); // what the dialog shows and copies; empty: no dialog
        QTest::addColumn<bool>("mail");
        const QString guide = QStringLiteral("https://help.zelvik.com/guide/index.html");
        QTest::newRow("no browser") << guide << false << true << false << guide << false;
        QTest::newRow("no handler at all") << guide << false << false << false << guide << false;
        // With beauty set, the dialog has to show the address as it was changed for opening, not
        // the one passed in.
        QTest::newRow("with the client parameters")
            << guide << true << true << false << PackageUtils::beautyWebUrl(guide) << false;
        // For mail, the user gets just the part between the scheme and the question mark, which
        // can be pasted into a mail program; the subject is dropped.
        QTest::newRow("no mail program") << QStringLiteral("mailto:help@zelvik.com?subject=Hi") << false << true
                                         << false << QStringLiteral("help@zelvik.com") << true;
        QTest::newRow("opened") << guide << false << true << true << QString() << false;
        // Never offered: such an address is not for the system's handler at all.
        QTest::newRow("refused address") << QStringLiteral("file:///etc/passwd") << false << true << false
                                         << QString() << false;
    }
    void failureIsToldWithTheAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, beauty);
        QFETCH(bool, handler);
        QFETCH(bool, opens);
        QFETCH(QString, shown);
        QFETCH(bool, mail);
        RecordingUrlOpener opener;
        opener.canOpenAnswer = handler;
        opener.openAnswer = opens;
        RecordingClipboard clipboard;
        ToastRecorder toasts;
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // False doesn't tell whether the user saw anything: the refused address also returns
        // false, but without a dialog.
        QCOMPARE(OutsideLink::open(&window, url, beauty), opens);
        ZVDialogReact* dialog = topReactDialog(&window);
        if (shown.isEmpty()) {
            QVERIFY(!dialog);
            QCOMPARE(toasts.texts(), QStringList());
            return;
        }
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), S::link_not_opened_title());
        const QString message = dialog->messageLabel()->text();
        // The message is a lead sentence for mail or web, a blank line, then the address. Start
        // and end are checked apart, and a failure prints the whole text.
        QVERIFY2(message.startsWith(mail ? S::link_not_opened_mail() : S::link_not_opened_web()),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("\n\n") + shown), qPrintable(message));
        QCOMPARE(dialog->confirmButton()->text(), S::common_copy());
        QCOMPARE(dialog->cancelButton()->text(), S::common_close());

        dialog->confirmButton()->click();
        // Only the address is copied, without the lead sentence shown above it.
        QCOMPARE(clipboard.texts, QStringList{shown});
        QCOMPARE(toasts.texts(), QStringList{S::common_copied()});
        // The dialog may need the event loop to go away, so its end is waited for.
        QTRY_VERIFY(!topReactDialog(&window));
    }

    void closingCopiesNothing()
    {
        RecordingUrlOpener opener;
        // Just the open itself fails here; canOpenAnswer keeps the recorder's default.
        opener.openAnswer = false;
        RecordingClipboard clipboard;
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!OutsideLink::open(&window, QStringLiteral("https://www.zelvik.com/"), false));
        ZVDialogReact* dialog = topReactDialog(&window);
        QVERIFY(dialog);
        dialog->cancelButton()->click();
        QTRY_VERIFY(!topReactDialog(&window));
        // Checked after the dialog has gone, so a copy made while it closes would be noticed too.
        QCOMPARE(clipboard.texts, QStringList());
    }

    void withoutAWindowAToastTells()
    {
        RecordingUrlOpener opener;
        opener.openAnswer = false;
        ToastRecorder toasts;
        const QString address = QStringLiteral("https://www.zelvik.com/");
        // With no window to lay a dialog over, the toast takes the whole message, built from the
        // same lead sentence, blank line and address.
        QVERIFY(!OutsideLink::showNotOpened(nullptr, address));
        QCOMPARE(toasts.texts(), QStringList{S::link_not_opened_web() + QStringLiteral("\n\n") + address});
    }
};

ZV_TEST_MAIN(TestOutsideLink)
#include "tst_outside_link.moc"
