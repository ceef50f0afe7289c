/*
 * Checks the notice box in two ways. breakLongRuns is fed texts and widths directly, and the other
 * tests post a notice over a shown window and examine the QMessageBox found among its children as
 * "AppNotice". The window is registered only around post and cleared before the first check, so a
 * check that returns early leaves no pointer to a destroyed window.
 */
#include "app/app_notices.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

using namespace zv;

namespace {

// The last part of this path is 39 characters with no space or slash, so a narrow box can't wrap
// it unaided.
const QString kKeptAs = QStringLiteral("/home/me/.local/share/Zelvik/Zelvik/settings.key.unreadable-20260315-091500");

} // namespace

/// A notice over a phone-wide window stays within it: file names too long
/// for a line are cut where a character no longer fits; everything else
/// reads as written.
class TestAppNotices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void breakLongRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("changed");
        QTest::newRow("sentence fits") << QStringLiteral("The key file could not be read.") << 120 << false;
        QTest::newRow("path whose parts fit") << QStringLiteral("Kept as:\n/home/me/.local/share/a.key") << 200
                                              << false;
        QTest::newRow("long file name") << QStringLiteral("Kept as:\n") + kKeptAs << 160 << true;
        QTest::newRow("very narrow") << kKeptAs << 30 << true;
        // Each symbol takes two UTF-16 units, so these 8 characters are 16 QChars; a cut counted
        // in QChars could split a pair, which the isValidUtf16 check would catch.
        QTest::newRow("wide characters") << QStringLiteral("\U0001F512\U0001F512\U0001F512\U0001F512\U0001F512"
                                                           "\U0001F512\U0001F512\U0001F512")
                                         << 30 << true;
    }

    void breakLongRuns()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, changed);
        const QFontMetrics metrics(QApplication::font());
        const QString out = AppNotices::breakLongRuns(text, metrics, width);
        // Holds in both directions: a text that already fits must come back untouched, not merely
        // still readable.
        QCOMPARE(out != text, changed);
        // Nothing is lost or reordered: only line breaks come in.
        QCOMPARE(QString(out).remove(QLatin1Char('\n')), QString(text).remove(QLatin1Char('\n')));
        QVERIFY(out.isValidUtf16());
        // Every piece the box cannot break itself now fits the width
        // (a single character wider than the width stands alone).
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            // The lookbehind splits after a space or slash and keeps it with the piece before:
            // "/home/me/" gives "/", "home/" and "me/".
            for (const QString& piece : line.split(QRegularExpression(QStringLiteral("(?<=[ /])")))) {
                const QString run = piece.trimmed();
                // Counted in code points, so a symbol made of a surrogate pair is one character
                // here although its QString size is 2.
                QVERIFY2(metrics.horizontalAdvance(run) <= width || run.toUcs4().size() == 1,
                         qPrintable(run));
            }
        }
    }

    void boxOverANarrowWindowFitsIt()
    {
        QWidget window;
        window.resize(400, 860);
        window.show();
        AppNotices::setWindow(&window);
        AppNotices::post(QStringLiteral("The unreadable file was kept as:\n") + kKeptAs);
        AppNotices::setWindow(nullptr);
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("AppNotice"));
        QVERIFY(box);
        QVERIFY2(box->sizeHint().width() <= window.width(), qPrintable(QString::number(box->sizeHint().width())));
        const QString posted = QStringLiteral("The unreadable file was kept as:\n") + kKeptAs;
        // Line breaks are taken out of both sides because the posted text has one of its own after
        // the colon.
        QCOMPARE(QString(box->text()).remove(QLatin1Char('\n')), QString(posted).remove(QLatin1Char('\n')));
        box->close();
    }

    /// The box's one button speaks the interface's language, not Qt's
    /// untranslated "OK".
    void buttonInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("button");
        QTest::newRow("zh") << QStringLiteral("zh") << QStringLiteral("好的");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("OK");
    }

    void buttonInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, button);
        // Loaded before post, so that the box is built with this language in force.
        S::load(AppLocale(language));
        QWidget window;
        window.resize(820, 1180);
        window.show();
        AppNotices::setWindow(&window);
        AppNotices::post(QStringLiteral("The database is in use by another program."));
        AppNotices::setWindow(nullptr);
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("AppNotice"));
        QVERIFY(box);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->button(QMessageBox::Ok)->text(), button);
        box->close();
        // The strings are shared by the whole process, so English is put back for whatever runs
        // next.
        S::load(AppLocale(QStringLiteral("en")));
    }
};

ZV_TEST_MAIN(TestAppNotices)
#include "tst_app_notices.moc"
