/*
 * Exercises the dialog kit by opening dialogs over a page in a real window and sending them mouse
 * and key events. The opening functions return an overlay, from which a test digs out the single
 * content widget and then its buttons, labels and field. A rule shared by many cases is that a
 * dialog is closed before its callback runs, so callbacks look at the overlay's state from inside.
 * Overlays are deleted some time after closing, which is why tests that outlive a close hold them
 * in a QPointer. Other cases measure geometry and pixels to show that texts fit and that one
 * overlay at a time shades the window.
 */
#include "core/toast.h"
#include "i18n/s.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/zv_simple_dialog_option_cancel.h"
#include "ui/kit/zv_simple_dialog_title.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// A top-level window with a navigator holding one page, which the tests pass as the place to open
// dialogs from. The size is a parameter because dialogs lay themselves out differently on phone
// and desktop windows.
struct Window
{
    explicit Window(QSize size = QSize(1280, 800))
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new QLabel(QStringLiteral("page"));
        layout->addWidget(new PageNavigator(page, &widget));
        widget.resize(size);
        widget.show();
        // Waits until the window is on screen, since sizes, clicks and grabs in the tests depend
        // on a window that has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    // Held by value and the parent of the navigator, so leaving the test's scope tears down the
    // widget tree.
    QWidget widget;
    QLabel* page = nullptr;
};

// Finds the one descendant of type T at any depth, and gives null for none as well as for several.
// A test therefore cannot pick up an arbitrary match when a dialog holds two widgets of the kind.
template <class T> T* only(QWidget* root)
{
    const auto found = root->findChildren<T*>();
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The code source is global state. An empty function brings back the default one, so a fixed
    // code from one test cannot leak into the next, even when that test fails halfway.
    void cleanup() { setConfirmCodeSource({}); }

    void confirmCodeMustBeTypedExactly()
    {
        Window w;
        ToastRecorder toasts;
        // Fixes the code before the dialog opens, so that the expected message and the typed text
        // are known.
        setConfirmCodeSource([] { return 4821; });
        int runs = 0;
        bool closedBeforeAction = false;
        // Declared before the call and captured by reference, because the callback has to look at
        // the overlay that the call has yet to return.
        QPointer<DialogOverlay> dialog;
        dialog = showConfirmCodeDialog(w.page, [&] {
            ++runs;
            // The null check makes the flag false if the overlay is already deleted, so the test
            // asks for closed but still alive.
            closedBeforeAction = dialog && dialog->isClosed();
        });
        QVERIFY(dialog);
        auto* content = only<TextFieldAlertContent>(dialog);
        QVERIFY(content);
        QCOMPARE(content->titleLabel()->text(), S::common_warning());
        QCOMPARE(content->messageLabel()->text(),
                 S::clear_book_confirm_msg() + S::common_money_space() + QStringLiteral("4821"));
        QVERIFY(!dialog->barrierDismissible());

        // The leading space makes the text differ from the code, and the input must not be trimmed
        // into a match.
        QTest::keyClicks(content->field(), QStringLiteral(" 4821"));
        QTest::mouseClick(content->confirmButton(), Qt::LeftButton);
        QCOMPARE(toasts.texts(), QStringList{S::error_confirm_code_wrong()});
        // The wrong text is wiped, which lets the next attempt type 4821 into an empty field
        // instead of adding to " 4821".
        QCOMPARE(content->field()->text(), QString());
        QVERIFY(!dialog->isClosed());
        QCOMPARE(runs, 0);

        // The barrier does not close it.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!dialog->isClosed());

        QTest::keyClicks(content->field(), QStringLiteral("4821"));
        QTest::keyClick(content->field(), Qt::Key_Return); // the done key confirms too
        QCOMPARE(runs, 1);
        QVERIFY(closedBeforeAction);
        // Still the one toast from the wrong attempt, so the right code adds none.
        QCOMPARE(toasts.texts().size(), 1);
        // Deletion comes after closing, so it is waited for and not expected at once.
        QTRY_VERIFY(dialog.isNull());
    }

    void confirmCodeMessageAndCancel()
    {
        Window w;
        // Twenty dialogs sample the default source, as a single code would say little about its
        // range.
        for (int i = 0; i < 20; ++i) {
            setConfirmCodeSource({});
            DialogOverlay* d = showConfirmCodeDialog(w.page, {});
            const QString message = only<TextFieldAlertContent>(d)->messageLabel()->text();
            // The code ends the message, so its last four characters are the number. For a message
            // ending in 4821 this gives 4821, within the bounds; text that is not a number gives 0
            // and fails.
            const int code = message.right(4).toInt();
            QVERIFY2(code >= 1000 && code <= 9999, qPrintable(message));
            d->close();
        }
        int runs = 0;
        DialogOverlay* d = showConfirmCodeDialog(
            w.page, [&] { ++runs; }, QStringLiteral("Book A. "), QStringLiteral("Clear"));
        auto* content = only<TextFieldAlertContent>(d);
        // The caller's text is put in front of the standard warning and does not replace it.
        QVERIFY(content->messageLabel()->text().startsWith(QStringLiteral("Book A. ") +
                                                           S::clear_book_confirm_msg()));
        QCOMPARE(content->titleLabel()->text(), QStringLiteral("Clear"));
        QTest::mouseClick(content->cancelButton(), Qt::LeftButton);
        QVERIFY(d->isClosed());
        QCOMPARE(runs, 0);
    }

    void dialogReactParts_data()
    {
        QTest::addColumn<bool>("withCancel");
        QTest::addColumn<bool>("withConfirm");
        QTest::newRow("both") << true << true;
        QTest::newRow("confirm only") << false << true;
        QTest::newRow("cancel only") << true << false;
        QTest::newRow("no buttons") << false << false;
    }
    // Builds the content widget directly, without a window or overlay. A button that is switched
    // off is not created at all, so its accessor returns null instead of a hidden widget; the
    // title falls back to the common one when none is set.
    void dialogReactParts()
    {
        QFETCH(bool, withCancel);
        QFETCH(bool, withConfirm);
        ZVDialogReact::Params p;
        p.message = QStringLiteral("text");
        p.withCancel = withCancel;
        p.withConfirm = withConfirm;
        ZVDialogReact d(std::move(p));
        QCOMPARE(d.titleLabel()->text(), S::common_tips());
        QCOMPARE(d.cancelButton() != nullptr, withCancel);
        QCOMPARE(d.confirmButton() != nullptr, withConfirm);
        if (withConfirm)
            QCOMPARE(d.confirmButton()->text(), S::common_confirm());
        if (withCancel)
            QCOMPARE(d.cancelButton()->text(), S::common_cancel());
    }

    // Custom content takes over the whole dialog: the title and message set beside it are dropped
    // and no buttons are made. The one QLabel left is the body itself.
    void contentHidesEverythingElse()
    {
        ZVDialogReact::Params p;
        p.content = new QLabel(QStringLiteral("body"));
        p.title = QStringLiteral("title");
        p.message = QStringLiteral("message");
        ZVDialogReact d(std::move(p));
        QVERIFY(!d.titleLabel() && !d.messageLabel() && !d.cancelButton() && !d.confirmButton());
        QCOMPARE(d.findChildren<QLabel*>().size(), 1);
        QCOMPARE(d.contentPadding(), ZVDialogReact::defaultContentPadding());
    }

    // With both set, the message text must not appear anywhere, which is checked over the texts of
    // all labels and not just through the accessor.
    void messageWidgetWinsOverMessage()
    {
        ZVDialogReact::Params p;
        p.message = QStringLiteral("text");
        p.messageWidget = new QLabel(QStringLiteral("view"));
        ZVDialogReact d(std::move(p));
        QVERIFY(!d.messageLabel());
        QStringList texts;
        for (const QLabel* l : d.findChildren<QLabel*>())
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("view")));
        QVERIFY(!texts.contains(QStringLiteral("text")));
    }

    void buttonsCloseFirstThenAct()
    {
        Window w;
        // One round per button. The callback of the other button is left null, so a count of 1 can
        // come from the clicked button alone.
        for (const bool confirm : {true, false}) {
            QPointer<DialogOverlay> d;
            bool closedFirst = false;
            int calls = 0;
            DialogReactOptions options;
            // Captures d by reference, as d is assigned after the options have been filled.
            auto check = [&] {
                ++calls;
                closedFirst = d && d->isClosed();
            };
            options.confirmCallback = confirm ? std::function<void()>(check) : nullptr;
            options.cancelCallback = confirm ? nullptr : std::function<void()>(check);
            d = openDialogReact(w.page, QStringLiteral("t"), QStringLiteral("m"), options);
            auto* react = only<ZVDialogReact>(d);
            QTest::mouseClick(confirm ? react->confirmButton() : react->cancelButton(), Qt::LeftButton);
            QCOMPARE(calls, 1);
            QVERIFY(closedFirst);
        }
    }

    void showDialogReactCompletesOnClose()
    {
        Window w;
        bool done = false;
        // The lambda is kept in a named variable because a coroutine lambda reaches its captures
        // through the closure object, which must outlive the suspended coroutine.
        auto body = [&]() -> QCoro::Task<void> {
            co_await showDialogReact(w.page, QStringLiteral("t"), QStringLiteral("m"));
            done = true;
        };
        // A QCoro task starts running at once and stops at its first real wait, so the dialog is
        // already open on the next line. It is found as the window's top overlay, because the
        // awaited call hands out no pointer.
        auto task = body();
        auto* dialog = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(w.page));
        QVERIFY(dialog);
        QVERIFY(!done);
        QTest::mouseClick(only<ZVDialogReact>(dialog)->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(done);
    }

    void textFieldDialog()
    {
        Window w;
        QStringList received;
        // A field of the caller's keeps its own text; the initial text is not used.
        auto* field = new QLineEdit(QStringLiteral("kept "));
        // No title is given, so no title label exists. With keepDialogIfConfirm the dialog stays
        // open after a confirm, which lets the same dialog be confirmed twice, by key and by
        // button.
        DialogOverlay* d = openTextFieldAlertDialog(w.page, std::nullopt, QStringLiteral("ignored"),
                                                    QString(), [&](const QString& text) { received << text; },
                                                    {.keepDialogIfConfirm = true, .textField = field});
        auto* content = only<TextFieldAlertContent>(d);
        QVERIFY(!content->titleLabel());
        QCOMPARE(content->field(), field);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(received, QStringList{QStringLiteral("kept ")}); // untrimmed
        QVERIFY(!d->isClosed());                                  // kept open
        QTest::mouseClick(content->confirmButton(), Qt::LeftButton);
        // One text from the Return key and one from the button: both paths reach the same
        // callback.
        QCOMPARE(received.size(), 2);
        d->close();

        QPointer<DialogOverlay> closing = openTextFieldAlertDialog(
            w.page, QStringLiteral("Name"), QStringLiteral("abc"), QStringLiteral("hint"),
            [&](const QString& text) {
                received << text;
                // Without the keep option the dialog closes before the callback. A failed QVERIFY
                // here leaves the lambda and not the test function, though the failure is still
                // recorded.
                QVERIFY(closing && closing->isClosed());
            },
            {.inputFormatters = [](QLineEdit* f) { f->setMaxLength(2); }});
        // The formatter limits the field to 2 characters, so the initial text "abc" is cut to "ab"
        // before anything is typed.
        auto* second = only<TextFieldAlertContent>(closing);
        QCOMPARE(second->field()->text(), QStringLiteral("ab"));
        QCOMPARE(second->field()->placeholderText(), QStringLiteral("hint"));
        QTest::keyClick(second->field(), Qt::Key_Return);
        QCOMPARE(received.last(), QStringLiteral("ab"));
        QVERIFY(closing->isClosed());
    }

    void loadingDialog()
    {
        Window w;
        int cancels = 0;
        // The last argument turns dismissing off, so neither a click nor Escape closes the dialog
        // or reports a cancel.
        QPointer<LoadingDialog> fixed = showLoadingDialog(
            w.page, [&] { ++cancels; }, false);
        QCOMPARE(fixed->box()->size(), QSize(100, 100));
        // Both centres round the same way: in a window 1280 wide a centred box spans 590 to 689,
        // and its centre is 639, as is that of 0 to 1279.
        QCOMPARE(fixed->box()->geometry().center(), w.widget.rect().center());
        QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(fixed, Qt::Key_Escape);
        QVERIFY(!fixed->isClosed());
        QCOMPARE(cancels, 0);
        fixed->close();

        QPointer<LoadingDialog> dismissible = showLoadingDialog(w.page, [&] { ++cancels; });
        QTest::mouseClick(dismissible, Qt::LeftButton, {}, dismissible->rect().center());
        QVERIFY(dismissible->isClosed());
        // The count is shared with the first dialog, so 1 also shows that closing that one by code
        // did not count as a cancel.
        QCOMPARE(cancels, 1);
        QTRY_VERIFY(dismissible.isNull());
    }

    void simpleChoiceDialog()
    {
        Window w(QSize(400, 860));
        QStringList picked;
        QPointer<DialogOverlay> d;
        bool closedFirst = false;
        d = showSimpleChoiceDialog(w.page, QStringLiteral("Week starts on"), QStringLiteral("sub"),
                                   {{QStringLiteral("Monday"),
                                     [&] {
                                         picked << "mon";
                                         closedFirst = d->isClosed();
                                     },
                                     {}},
                                    {QStringLiteral("Sunday"), [&] { picked << "sun"; }, {}}});
        auto* title = only<ZVSimpleDialogTitle>(d);
        QCOMPARE(title->titleLabel()->text(), QStringLiteral("Week starts on"));
        QCOMPARE(title->subTitleLabel()->text(), QStringLiteral("sub"));
        const auto options = d->findChildren<ZVSimpleDialogOption*>();
        // Two choices and the cancel row, which is found as an option too and comes after them.
        QCOMPARE(options.size(), 3);
        QTest::mouseClick(options.at(0), Qt::LeftButton);
        QCOMPARE(picked, QStringList{QStringLiteral("mon")});
        QVERIFY(closedFirst);

        // No choices and no subtitle: the dialog still offers cancel, and the subtitle label is
        // not created.
        DialogOverlay* second = showSimpleChoiceDialog(w.page, QStringLiteral("t"), std::nullopt, {});
        QVERIFY(!only<ZVSimpleDialogTitle>(second)->subTitleLabel());
        QTest::mouseClick(only<ZVSimpleDialogOptionCancel>(second), Qt::LeftButton);
        QVERIFY(second->isClosed());
        QCOMPARE(picked.size(), 1);
    }

    /// A choice longer than the dialog is wide wraps, and its row grows to
    /// hold both lines instead of clipping them.
    void longChoicesWrapInTallerRows()
    {
        Window w(QSize(400, 860));
        DialogOverlay* d = showSimpleChoiceDialog(
            w.page, QStringLiteral("Breakfast"), std::nullopt,
            {{QStringLiteral("Edit"), [] {}, {}},
             {QStringLiteral("Move Under Another Category of the Same Kind"), [] {}, {}}});
        const auto options = d->findChildren<ZVSimpleDialogOption*>();
        QCOMPARE(options.size(), 3);
        ZVSimpleDialogOption* shortOne = options.at(0);
        ZVSimpleDialogOption* longOne = options.at(1);
        QTRY_VERIFY(longOne->width() > 0);
        // Shows that the text cannot fit on one line at this width; otherwise the height checks
        // below would prove nothing about wrapping.
        QVERIFY(longOne->fontMetrics().horizontalAdvance(longOne->text()) > longOne->width());
        // Two lines of text where one would do for the short choice.
        QVERIFY(longOne->height() >= shortOne->height() + longOne->fontMetrics().lineSpacing() - 1);
        QVERIFY(longOne->height() >= longOne->heightForWidth(longOne->width()));
        // Options are mapped into the overlay's coordinates before they are compared with the
        // card, as their own positions are relative to their parents.
        const QRect card = d->card()->geometry();
        for (ZVSimpleDialogOption* option : options)
            QVERIFY(card.contains(QRect(option->mapTo(d, QPoint()), option->size())));
    }

    /// Every text of a message dialog shows whole on a phone-sized window:
    /// a long title wraps, a long message scrolls above the buttons, and
    /// buttons too long to sit side by side stack.
    void narrowWindowsShowWholeTexts_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<int>("messageLines");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<bool>("scrolls");
        // The rows vary one thing at a time: the long confirm text stacks the buttons at 400 wide
        // but not at 1280, and 80 message lines scroll where 2 do not, whether or not the buttons
        // stack.
        QTest::newRow("phone, short") << QSize(400, 860) << "OK" << 2 << false << false;
        QTest::newRow("phone, long confirm")
            << QSize(400, 860) << "Confirm the deletion of it all" << 2 << true << false;
        QTest::newRow("phone, long message")
            << QSize(400, 860) << "Confirm the deletion of it all" << 80 << true << true;
        QTest::newRow("small phone, long message") << QSize(360, 640) << "OK" << 80 << false << true;
        QTest::newRow("desktop, long confirm")
            << QSize(1280, 800) << "Confirm the deletion of it all" << 2 << false << false;
    }
    void narrowWindowsShowWholeTexts()
    {
        QFETCH(QSize, window);
        QFETCH(QString, confirm);
        QFETCH(int, messageLines);
        QFETCH(bool, stacked);
        QFETCH(bool, scrolls);
        Window w(window);
        QStringList lines;
        for (int i = 0; i < messageLines; ++i)
            lines << QStringLiteral("Line %1 of what goes with the record.").arg(i + 1);
        DialogReactOptions options;
        options.confirmText = confirm;
        DialogOverlay* d =
            openDialogReact(w.page, QStringLiteral("Are you sure you want to delete this asset?"),
                            lines.join(QLatin1Char('\n')), std::move(options));
        auto* react = only<ZVDialogReact>(d);
        QVERIFY(react);
        const QRect card = d->card()->geometry();
        QVERIFY(d->rect().contains(card));
        QCOMPARE(react->buttonsStacked(), stacked);
        // Gives a child's rectangle in the overlay's coordinates, so widgets with different
        // parents can be compared with each other and with the card.
        const auto inCard = [&](QWidget* child) {
            return QRect(child->mapTo(d, QPoint(0, 0)), child->size());
        };
        // The title wraps instead of being cut.
        QLabel* title = react->titleLabel();
        // A wrapped label needs more height as it gets narrower, so its height is held against
        // what its present width asks for.
        QVERIFY(title->height() >= title->heightForWidth(title->width()));
        QVERIFY(card.contains(inCard(title)));
        // Each button is wide enough for its label and inside the card.
        for (ZVDialogButton* button : {react->cancelButton(), react->confirmButton()}) {
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            QVERIFY(card.contains(inCard(button)));
        }
        // Stacked puts confirm above cancel, while side by side puts cancel on the left. QRect's
        // bottom() and right() are the last pixel inside, so rectangles that just touch, such as
        // bottom 99 and top 100, still pass.
        if (stacked)
            QVERIFY(inCard(react->confirmButton()).bottom() < inCard(react->cancelButton()).top());
        else
            QVERIFY(inCard(react->cancelButton()).right() < inCard(react->confirmButton()).left());
        // The message is whole or scrolls; it never runs under the buttons.
        QLabel* message = react->messageLabel();
        // A scroll area parents its widget to the viewport, so the area is two levels above the
        // label. Putting a container between them would make this cast fail.
        auto* frame = qobject_cast<QAbstractScrollArea*>(message->parentWidget()->parentWidget());
        QVERIFY(frame);
        // A scroll bar's maximum is above 0 when the content is taller than the viewport.
        QCOMPARE(frame->verticalScrollBar()->maximum() > 0, scrolls);
        QVERIFY(inCard(frame).bottom() < inCard(react->confirmButton()).top());
        QVERIFY(inCard(frame).bottom() < inCard(react->cancelButton()).top());
        if (!scrolls)
            QVERIFY(frame->height() >= message->heightForWidth(frame->viewport()->width()));
    }

    /// A dialog opened over another shades the one below with the window,
    /// so the two cards of the same colour are told apart; closing it gives
    /// the shade back to the one below.
    void theTopDialogShadesTheDialogsBelow()
    {
        Window w;
        DialogOverlay* below = openDialogReact(w.page, QStringLiteral("Edit"), QStringLiteral("a long form"));
        QVERIFY(below->dimsWindow());
        DialogOverlay* top = showSimpleChoiceDialog(w.page, QStringLiteral("Limit"), std::nullopt,
                                                    {{QStringLiteral("Set"), [] {}, {}}});
        QVERIFY(top->dimsWindow());
        QVERIFY(!below->dimsWindow());
        // A point of the lower card outside the upper one shows the card
        // colour under the shade.
        const QRect lower(below->card()->mapTo(&w.widget, QPoint(0, 0)), below->card()->size());
        const QRect upper(top->card()->mapTo(&w.widget, QPoint(0, 0)), top->card()->size());
        // Sits 4 pixels below the top edge of the lower card, where plain background is expected
        // and not text. The next check makes sure that the upper card does not cover it.
        const QPoint probe(lower.center().x(), lower.top() + 4);
        QVERIFY(!upper.contains(probe));
        const QColor card = ThemeHelper::currentTheme().dialogBackground;
        // Lightness runs from 0 to 255, so a card at 255 must drop below 215 here; a theme whose
        // card is at 40 or less could not pass. The window is grabbed anew on each poll, so the
        // shade may take a while to appear.
        QTRY_VERIFY(w.widget.grab().toImage().pixelColor(probe).lightness() < card.lightness() - 40);
        QTest::mouseClick(only<ZVSimpleDialogOptionCancel>(top), Qt::LeftButton);
        QVERIFY(top->isClosed());
        QVERIFY(below->dimsWindow());
        // With the shade gone from above it, the lower card must be back to its exact colour, not
        // just a lighter one.
        QTRY_COMPARE(w.widget.grab().toImage().pixelColor(probe), card);
    }

    void cancelButtonOnItsOwnClosesTheTopDialog()
    {
        Window w;
        DialogOverlay* d = openDialogReact(w.page, QStringLiteral("t"), QStringLiteral("m"));
        int taps = 0;
        // A cancel button placed outside any dialog closes the window's top one.
        ZVDialogButton* cancel = ZVDialogReact::buildCancelButton(&w.widget, [&] { ++taps; });
        cancel->show();
        cancel->click();
        QVERIFY(d->isClosed());
        QCOMPARE(taps, 1);
    }
};

ZV_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
