/*
 * Checks how long a toast stays up, first as plain arithmetic through shownMs() and then in real
 * time with an overlay on a shown window. toast() is given no overlay, so the timed tests create
 * one before sending, and they depend on the event loop running while they wait.
 */
#include "core/toast.h"
#include "support/test_main.h"
#include "ui/kit/toast_overlay.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

using namespace zv;

/// The toast layer as the user sees it: each message long enough on screen
/// to be read, a quick second message after the first instead of over it.
class TestToastOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownLongEnoughToRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        QTest::newRow("a word: the time asked") << "Saved" << 2000 << 2000;
        // 60 characters at 60 ms each add 3600 ms to the minimum, which beats the 2000 ms asked
        // for.
        QTest::newRow("a sentence: its reading time")
            << QString(60, QLatin1Char('a')) << 2000 << ToastOverlay::kMinShownMs + 60 * 60;
        // 1000 characters would come to 60000 ms plus the minimum, so the reading time is cut to
        // 10000.
        QTest::newRow("a page of text: ten seconds at most")
            << QString(1000, QLatin1Char('a')) << 2000 << 10000;
        // The ten-second limit applies to the reading time, not to a longer time that the caller
        // asks for.
        QTest::newRow("asked for longer") << "Saved" << 15000 << 15000;
        QTest::newRow("asked for less")
            << QString(40, QLatin1Char('a')) << 300 << ToastOverlay::kMinShownMs + 40 * 60;
    }
    void shownLongEnoughToRead()
    {
        QFETCH(QString, text);
        QFETCH(int, asked);
        QFETCH(int, shown);
        ToastMessage message;
        message.text = text;
        message.durationMs = asked;
        QCOMPARE(ToastOverlay::shownMs(message), shown);
    }

    void sentenceOutlastsTheDefaultTwoSeconds()
    {
        QWidget host;
        host.resize(800, 600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ToastOverlay overlay(&host);
        const QString text = QStringLiteral("The service cannot be reached; try again in a moment.");
        toast(text);
        // The text has 53 characters, so reading adds 3180 ms to the minimum and the toast must
        // still be up after 2300 ms.
        QTest::qWait(2300);
        QVERIFY(overlay.currentLabel());
        QCOMPARE(overlay.currentText(), text);
    }

    void quickSecondToastWaitsItsTurn()
    {
        QWidget host;
        host.resize(800, 600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ToastOverlay overlay(&host);
        QElapsedTimer clock;
        clock.start();
        toast(QStringLiteral("Saved"));
        toast(QStringLiteral("Request failed"));
        // The same text again while it shows is not shown twice.
        toast(QStringLiteral("Saved"));
        QCOMPARE(overlay.currentText(), QStringLiteral("Saved"));
        QTRY_COMPARE_WITH_TIMEOUT(overlay.currentText(), QStringLiteral("Request failed"), 5000);
        // The 50 ms of slack allow for a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= ToastOverlay::kMinShownMs - 50);
        // After its own time the last one goes, and nothing follows.
        QTRY_VERIFY_WITH_TIMEOUT(!overlay.currentLabel(), 10000);
        QTest::qWait(ToastOverlay::kMinShownMs + 100);
        QVERIFY(!overlay.currentLabel());
    }
};

ZV_TEST_MAIN(TestToastOverlay)
#include "tst_toast_overlay.moc"
