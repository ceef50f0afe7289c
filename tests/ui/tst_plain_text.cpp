/*
 * Checks that text which looks like markup is shown as plain characters in toasts, dialogs and kit
 * labels, and then how labels and toasts fit text into the room they have. The first group feeds
 * the same sample string to each widget and hands the labels it finds to one shared check. The
 * second group measures text with the font in use and derives label widths from that, so the
 * expected results follow the platform's font. toast() is not told where to show its message, so
 * each toast test creates its ToastOverlay first.
 */
#include "core/toast.h"
#include "net/configkit/config_kit_notice.h"
#include "support/test_main.h"
#include "ui/configkit/config_kit_dialogs.h"
#include "ui/configkit/config_kit_notice_dialog.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/toast_overlay.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace zv;

namespace {

// A reply's message that a label reading markup would turn into bold text and a link.
QString markup()
{
    // The tests compare a label's text with a second call, so this has to return the same string
    // every time.
    return QStringLiteral("<b>x</b><a href='http://e'>y</a>").replace(QLatin1Char('\''), QLatin1Char('"'));
}

// Whether the label shows its text as the characters themselves: plain text,
// nothing to click, and as wide as the whole text rather than the two
// letters markup would leave.
void verifyLiteral(const QLabel* label, const QString& text)
{
    // Comes first because a failed check returns from this helper only: it protects the lines
    // below from a null label, while the calling test carries on.
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Only the two link flags are masked out, so a label whose text can be selected still passes.
    QCOMPARE(label->textInteractionFlags() & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard),
             Qt::TextInteractionFlags());
    QVERIFY(!label->openExternalLinks());
    QTextDocument rich;
    rich.setDefaultFont(label->font());
    rich.setHtml(text);
    // As markup the text shrinks to "xy", while the literal string has 32 characters. The factor
    // of three leaves room for the margin that QTextDocument adds to its width.
    QVERIFY(rich.idealWidth() * 3 < label->fontMetrics().horizontalAdvance(text));
}

} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toastShowsMarkupLiterally()
    {
        // Makes sure the sample is worth testing: if Qt did not take it for rich text, a label
        // that guesses its format would pass as well.
        QVERIFY(Qt::mightBeRichText(markup()));
        QWidget host;
        host.resize(800, 600);
        ToastOverlay overlay(&host);
        toast(markup());
        verifyLiteral(overlay.currentLabel(), markup());
        toastError(markup());
        // The label is fetched again, since the second message may be shown by another one.
        verifyLiteral(overlay.currentLabel(), markup());
    }

    void dialogShowsMarkupLiterally()
    {
        ConfigKitNotice n;
        n.noticeId = QStringLiteral("n1");
        n.title = markup();
        n.content = markup();
        n.gotoUrl = QStringLiteral("open_budget");
        n.gotoTitle = markup();
        QWidget parent;
        QPointer<QDialog> dialog = ConfigKitDialogs::showInFrame(&parent, new ConfigKitNoticeDialog(n));
        QVERIFY(dialog);
        // Found by object name; if that name changes, findChild returns null and the helper's
        // first check fails.
        verifyLiteral(dialog->findChild<QLabel*>("title"), markup());
        verifyLiteral(dialog->findChild<QLabel*>("content"), markup());
        // Covers the remaining labels too, whatever they are called.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        delete dialog;
    }

    void kitDialogShowsMarkupLiterally()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* page = new QWidget;
        // The dialog is opened from a page, so the page is placed in a navigator inside a shown
        // window first.
        layout->addWidget(new PageNavigator(page, &window));
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DialogReactOptions options;
        // The button text is markup as well, so that any label showing it falls under the loop at
        // the end.
        options.confirmText = markup();
        QPointer<DialogOverlay> dialog = openDialogReact(page, markup(), markup(), options);
        QVERIFY(dialog);
        verifyLiteral(dialog->findChild<QLabel*>("dialogTitle"), markup());
        verifyLiteral(dialog->findChild<QLabel*>("dialogMessage"), markup());
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void kitLabelsArePlainByDefault()
    {
        PlainLabel label(markup());
        verifyLiteral(&label, markup());
        label.setText(QStringLiteral("<i>later</i>"));
        // A later setText must not bring back format guessing.
        QCOMPARE(label.textFormat(), Qt::PlainText);
        ElidedLabel elided(markup());
        verifyLiteral(&elided, markup());
    }

    void elidedLabelShrinksBeforeItCuts_data()
    {
        QTest::addColumn<QString>("text");
        // Shrinking stops at 12 of 16 pixels, so a text can come down to roughly 0.75 of its
        // natural width. The shares below lie on either side of that.
        QTest::addColumn<double>("room");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<int>("shownLines");
        // room: the label's width as a share of the text's width at its own size.
        QTest::newRow("fits") << QStringLiteral("Cash") << 1.2 << 1 << true << true << false << 1;
        // 0.9 is above 0.75, so a slightly smaller font is enough and nothing is cut.
        QTest::newRow("a little too long: smaller") << QStringLiteral("Transit card") << 0.9 << 1 << true << true
                                                    << true << 1;
        QTest::newRow("without shrinking: cut") << QStringLiteral("Transit card") << 0.9 << 1 << false << false
                                                << false << 1;
        // 0.4 is below what even 12 pixels can reach, so the text is both smaller and cut.
        QTest::newRow("far too long: cut at the floor") << QStringLiteral("Membership card") << 0.4 << 1 << true
                                                        << false << true << 1;
        // 0.8 can still be reached on one line, so the second line that is allowed stays unused.
        QTest::newRow("one smaller line before two") << QStringLiteral("Membership card") << 0.8 << 2 << true
                                                     << true << true << 1;
        // 0.55 is too narrow for one line at 12 pixels, so the text wraps, and it is still shown
        // whole.
        QTest::newRow("two lines when one will not do") << QStringLiteral("Membership card") << 0.55 << 2 << true
                                                        << true << true << 2;
    }
    void elidedLabelShrinksBeforeItCuts()
    {
        QFETCH(QString, text);
        QFETCH(double, room);
        QFETCH(int, lines);
        QFETCH(bool, shrink);
        QFETCH(bool, whole);
        QFETCH(bool, smaller);
        QFETCH(int, shownLines);
        ElidedLabel label(text);
        QFont font = label.font();
        font.setPixelSize(16);
        label.setFont(font);
        label.setMaxLines(lines);
        label.setShrinkToFit(shrink);
        const int natural = QFontMetrics(font).horizontalAdvance(text);
        // The height is generous, so only the width and the line limit decide the outcome.
        label.resize(int(natural * room), 200);
        QCOMPARE(label.shownText() == text, whole);
        // QFontInfo gives the size really used, which can differ from the one requested.
        QCOMPARE(QFontInfo(label.shownFont()).pixelSize() < 16, smaller);
        QVERIFY(QFontInfo(label.shownFont()).pixelSize() >= 12);
        // The line count is checked through the height, and only where wrapping is allowed; in the
        // one-line rows shownLines is not used.
        if (lines > 1)
            QCOMPARE(label.heightForWidth(label.width()),
                     shownLines * QFontMetrics(label.shownFont()).lineSpacing());
    }

    void balancedLinesBreakWhereTheyComeOutAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("balanced");
        QTest::addColumn<QStringList>("shown");
        // A break keeps the space at the end of the upper line, so the expected lines joined
        // together give the text back.
        const QString twoLanguages = QStringLiteral("\u50a8\u84c4\u5361 Debit card");
        QTest::newRow("two languages, balanced")
            << twoLanguages << true << QStringList{QStringLiteral("\u50a8\u84c4\u5361 "), QStringLiteral("Debit card")};
        // Without balancing, the first line takes every word that fits and leaves "card" alone on
        // the second.
        QTest::newRow("two languages, as late as the line allows")
            << twoLanguages << false << QStringList{QStringLiteral("\u50a8\u84c4\u5361 Debit "), QStringLiteral("card")};
        QTest::newRow("three words, balanced")
            << QStringLiteral("Card of Transit") << true << QStringList{QStringLiteral("Card of "), QStringLiteral("Transit")};
    }
    void balancedLinesBreakWhereTheyComeOutAlike()
    {
        QFETCH(QString, text);
        QFETCH(bool, balanced);
        QFETCH(QStringList, shown);
        ElidedLabel label(text);
        QFont font = label.font();
        font.setPixelSize(16);
        label.setFont(font);
        // One more line than needed, so the choice of two lines comes from the text and not from
        // the limit.
        label.setMaxLines(3);
        label.setBalancedLines(balanced);
        // Room for all but the last word on the first line.
        const QString head = text.left(text.lastIndexOf(QLatin1Char(' ')));
        // Four pixels of slack over the measured head, so the first line could hold it but not the
        // whole text.
        label.resize(QFontMetrics(font).horizontalAdvance(head) + 4, 200);
        QCOMPARE(label.shownLines(), shown);
        // The text is whole, so the lines were only broken and nothing was cut.
        QCOMPARE(label.shownText(), text);
    }

    void toastTextIsFitted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Saved" << "Saved";
        // A line break in the message itself survives the fitting.
        QTest::newRow("own line break") << "Saved\nSynced" << "Saved\nSynced";
        QTest::newRow("empty") << "" << "";
    }
    void toastTextIsFitted()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ToastOverlay::fitText(text, QFont(), 300), shown);
    }

    void longLinkIsCut_data()
    {
        QTest::addColumn<QString>("text");
        // Has no space to break at, so it must be split inside the word.
        QTest::newRow("200,000-character link") << "https://e.com/?q=" + QString(200000, QLatin1Char('a'));
        QTest::newRow("many words") << QStringLiteral("word ").repeated(5000);
        // Each line is short, so here the number of lines is what forces the cut.
        QTest::newRow("many lines") << QStringLiteral("line\n").repeated(100);
    }
    void longLinkIsCut()
    {
        QFETCH(QString, text);
        QWidget host;
        host.resize(1280, 800);
        ToastOverlay overlay(&host);
        toast(text);
        const QLabel* label = overlay.currentLabel();
        QVERIFY(label);
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6);
        // U+2026 is the ellipsis, which shows that the text was cut. It has to fit as well, since
        // the last line is measured with it below.
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        for (const QString& line : lines)
            QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= 420 - 2 * 12, qPrintable(line));
        QVERIFY(label->geometry().width() <= 420);
        // Even the longest message stays under 400 of the host's 800 pixels.
        QVERIFY(label->geometry().height() < host.height() / 2);
    }
};

// As the test class with Q_OBJECT lives in this .cpp file, its moc output has to be included here.
ZV_TEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
