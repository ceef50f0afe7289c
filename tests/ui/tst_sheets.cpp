/*
 * Checks how sheets choose between a centred dialog and a bottom panel, how large they become, and
 * how they close, hold the focus and give way to pages. A test builds a Window, opens a sheet over
 * its page with openSheet() or showSheet(), and inspects the resulting overlay. Opening takes
 * effect at once, so geometry is read directly, whereas destruction after closing comes later and
 * is awaited through a QPointer or a flag.
 */
#include "support/test_main.h"
#include "ui/kit/bottom_sheet_overlay.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_dialog_react.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace zv;

namespace {

/// A window of the given size holding a page stack.
struct Window
{
    // Returns with the window active and the page focused. Focus needs an active window, so the
    // order of activating, waiting and setting the focus matters. A failed check leaves only the
    // constructor, and the test itself carries on.
    explicit Window(QSize size)
    {
        auto* layout = new QVBoxLayout(&widget);
        // Without margins the page stack fills the window, so tests can compare positions with the
        // window's own size.
        layout->setContentsMargins(0, 0, 0, 0);
        page = new QLineEdit;
        layout->addWidget(new PageNavigator(page, &widget));
        widget.resize(size);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
        page->setFocus();
    }
    QWidget widget;
    QLineEdit* page = nullptr;
};

/// Content of a fixed preferred height.
QWidget* tallContent(int height)
{
    auto* w = new QLabel(QStringLiteral("content"));
    // Sets minimum and maximum height alike, so the content cannot give way and the sheet's own
    // limits decide the result. The width stays free.
    w->setFixedHeight(height);
    return w;
}

} // namespace

class TestSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A width of 1100 is the first to give a dialog; at 1099 the sheet becomes a bottom panel.
    // With showAsDialog set, the width no longer matters.
    void formByWidth_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("showAsDialog");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("1100 is desktop") << QSize(1100, 800) << false << true;
        QTest::newRow("1099 is a bottom panel") << QSize(1099, 800) << false << false;
        QTest::newRow("phone") << QSize(400, 860) << false << false;
        QTest::newRow("showAsDialog on a phone") << QSize(400, 860) << true << true;
    }
    void formByWidth()
    {
        QFETCH(QSize, window);
        QFETCH(bool, showAsDialog);
        QFETCH(bool, dialog);
        Window w(window);
        QWidget* context = nullptr;
        // The builder runs before openSheet() returns, so it may capture locals by reference and
        // context is already set on the next line.
        ModalOverlay* sheet = openSheet(w.page,
                                        [&](QWidget* c) {
                                            context = c;
                                            return new QLabel(QStringLiteral("x"));
                                        },
                                        {.showAsDialog = showAsDialog});
        QVERIFY(sheet);
        QCOMPARE(context, sheet); // the builder's context is the sheet
        QCOMPARE(qobject_cast<DialogOverlay*>(sheet) != nullptr, dialog);
        QCOMPARE(qobject_cast<BottomSheetOverlay*>(sheet) != nullptr, !dialog);
        QCOMPARE(ModalOverlay::topOf(w.page), sheet);
        // The overlay covers the whole window, barrier included; the visible card or panel is a
        // smaller widget inside it.
        QCOMPARE(sheet->geometry(), w.widget.rect());
        if (auto* d = qobject_cast<DialogOverlay*>(sheet)) {
            auto* react = qobject_cast<ZVDialogReact*>(d->body());
            QVERIFY(react);
            QVERIFY(!react->titleLabel()); // content only: no title, no buttons
            QVERIFY(!react->confirmButton() && !react->cancelButton());
            QCOMPARE(react->contentPadding(), QMargins());
        }
    }

    void dialogBodyLimits()
    {
        Window w(QSize(1280, 800));
        auto* overlay = qobject_cast<DialogOverlay*>(openSheet(w.page, [](QWidget*) {
            auto* huge = new QLabel(QStringLiteral("huge"));
            // A minimum size beyond both limits shows that the cap of 512 by 600 wins even over
            // what the content demands.
            huge->setMinimumSize(2000, 2000);
            return huge;
        }));
        QVERIFY(overlay);
        auto* react = qobject_cast<ZVDialogReact*>(overlay->body());
        QVERIFY(react->body()->width() <= 512);
        QVERIFY(react->body()->height() <= 600);
        QCOMPARE(ZVDialogReact::bodyMaxSize(QSize(1280, 800)), QSize(512, 600));
        // Centred, inside the inset.
        const QRect card = overlay->card()->geometry();
        QVERIFY(card.left() >= 40 && card.top() >= 24);
        // QRect::center() works in whole pixels, so two centres may differ by one through
        // rounding.
        QVERIFY(qAbs(card.center().x() - overlay->rect().center().x()) <= 1);
    }

    // Up to a width of 375 the side insets are 24, from 376 on they are 40. Top and bottom stay at
    // 24.
    void insetPadding_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QMargins>("inset");
        QTest::newRow("360") << 360 << QMargins(24, 24, 24, 24);
        QTest::newRow("375") << 375 << QMargins(24, 24, 24, 24);
        QTest::newRow("376") << 376 << QMargins(40, 24, 40, 24);
        QTest::newRow("414") << 414 << QMargins(40, 24, 40, 24);
    }
    void insetPadding()
    {
        QFETCH(int, width);
        QFETCH(QMargins, inset);
        QCOMPARE(ZVDialogReact::defaultInsetPadding(QSize(width, 800)), inset);
        Window w(QSize(width, 800));
        // These widths would otherwise give a bottom panel, so the dialog form has to be asked
        // for.
        auto* overlay = qobject_cast<DialogOverlay*>(
            openSheet(w.page, [](QWidget*) { return tallContent(100); }, {.showAsDialog = true}));
        QVERIFY(overlay);
        QCOMPARE(overlay->insetPadding(), inset);
        const QRect card = overlay->card()->geometry();
        QVERIFY(card.left() >= inset.left());
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1: at a width of
        // 360 with an inset of 24, the card may reach 335.
        QVERIFY(card.right() <= width - 1 - inset.right());
    }

    // With isFullHeight the panel keeps between 40 and 80 percent of the window: at 900 high,
    // content of 100 is raised to 360, 500 is kept, and 2000 is cut to 720. The default form has
    // no such minimum, so 100 stays 100, and tall content stops at 506.
    void bottomPanelHeights_data()
    {
        QTest::addColumn<bool>("fullHeight");
        QTest::addColumn<int>("contentHeight");
        QTest::addColumn<int>("panelHeight");
        QTest::newRow("full height, small content") << true << 100 << 360;
        QTest::newRow("full height, medium content") << true << 500 << 500;
        QTest::newRow("full height, tall content") << true << 2000 << 720;
        QTest::newRow("default, small content") << false << 100 << 100;
        QTest::newRow("default, tall content") << false << 2000 << 506;
    }
    void bottomPanelHeights()
    {
        QFETCH(bool, fullHeight);
        QFETCH(int, contentHeight);
        QFETCH(int, panelHeight);
        Window w(QSize(600, 900));
        auto* overlay = qobject_cast<BottomSheetOverlay*>(openSheet(
            w.page, [&](QWidget*) { return tallContent(contentHeight); }, {.isFullHeight = fullHeight}));
        QVERIFY(overlay);
        QCOMPARE(overlay->panel()->height(), panelHeight);
        // The panel sits on the lower edge: a window 900 high has its last pixel row at 899.
        QCOMPARE(overlay->panel()->geometry().bottom(), 899);
        QCOMPARE(overlay->panel()->width(), 600);
        QCOMPARE(BottomSheetOverlay::heightLimits(1000, true), std::make_pair(400, 800));
    }

    void showSheetCompletesWhenClosed()
    {
        Window w(QSize(400, 860));
        QWidget* content = nullptr;
        bool done = false;
        // The closure is a named local and outlives the coroutine's work, so capturing by
        // reference is fine here. A QCoro task starts running when called, up to its first real
        // suspension, so content is set as soon as body() returns.
        auto body = [&]() -> QCoro::Task<void> {
            const SheetBuilder build = [&](QWidget*) { return content = new QLabel(QStringLiteral("c")); };
            co_await showSheet(w.page, build);
            done = true;
        };
        auto task = body();
        QVERIFY(content);
        QVERIFY(!done);
        QVERIFY(closeSheet(content));
        QVERIFY(!closeSheet(content)); // already closing
        QTRY_VERIFY(done);
        QVERIFY(!closeSheet(w.page)); // not inside a sheet
    }

    void barrierTapAndEscapeClose()
    {
        Window w(QSize(400, 860));
        QPointer<ModalOverlay> sheet = openSheet(w.page, [](QWidget*) { return tallContent(100); });
        // A press on the panel keeps it, a press on the barrier closes it.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(200, 820));
        QVERIFY(!sheet->isClosed());
        // The panel is as high as its content, 100, and so covers y 760 to 859 of the 860 high
        // window: y 820 lies on it and y 100 on the barrier.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(sheet->isClosed());
        // isClosed() turns true at once, but the overlay is deleted only later, when the QPointer
        // becomes null.
        QTRY_VERIFY(sheet.isNull());

        QPointer<ModalOverlay> dialog =
            openSheet(w.page, [](QWidget*) { return tallContent(100); }, {.showAsDialog = true});
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(dialog.isNull());
    }

    void focusStaysInsideTheTopLayer()
    {
        Window w(QSize(400, 860));
        auto* field = new QLineEdit;
        ModalOverlay* sheet = openSheet(w.page, [&](QWidget*) { return field; });
        QTRY_VERIFY(field->hasFocus());
        // Tries to pull the focus back to the page beneath, which the open sheet must not allow.
        w.page->setFocus();
        QVERIFY(!w.page->hasFocus());
        // isAncestorOf() is false for the sheet itself, so the case where the sheet holds the
        // focus needs its own check.
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()) || sheet->hasFocus());
        // Keys typed now never reach the page beneath.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        QCOMPARE(w.page->text(), QString());
    }

    void aPageOpenedFromADialogShowsInItsPlace()
    {
        Window w(QSize(1280, 800));
        QLabel* inside = nullptr;
        QPointer<ModalOverlay> dialog = openSheet(
            w.page, [&](QWidget*) { return inside = new QLabel(QStringLiteral("list")); }, {.showAsDialog = true});
        QVERIFY(dialog && inside);
        PageNavigator* nav = PageNavigator::of(w.page);
        QPointer<QWidget> page = new QLabel(QStringLiteral("details"));
        // The first argument decides what happens to the dialog: a widget inside it makes the
        // dialog step aside, while w.page further down leaves it visible. Stepping aside only
        // hides it, so going back can show it again.
        gotoPage(inside, page);
        QCOMPARE(nav->top(), page.data());
        // The page is not covered by the dialog it came from.
        QTRY_VERIFY(page->isVisible());
        QVERIFY(!dialog->isVisible());
        QVERIFY(!ModalOverlay::topOf(w.page));
        // Back from the page: the dialog is there again, on top and holding the keys.
        nav->pop();
        QTRY_VERIFY(page.isNull());
        QVERIFY(dialog && !dialog->isClosed());
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(ModalOverlay::topOf(w.page), dialog.data());

        // A page pushed from the window itself leaves an open dialog alone.
        QPointer<QWidget> other = new QLabel(QStringLiteral("other"));
        gotoPage(w.page, other);
        QVERIFY(dialog->isVisible());
        nav->pop();
        QTRY_VERIFY(other.isNull());

        // A dialog closed while its page was shown stays closed.
        QPointer<QWidget> third = new QLabel(QStringLiteral("third"));
        gotoPage(inside, third);
        QVERIFY(!dialog->isVisible());
        dialog->close();
        // Going back must not revive the closed dialog, and although it was hidden when closed, it
        // must still be destroyed.
        nav->pop();
        QTRY_VERIFY(third.isNull());
        QTRY_VERIFY(dialog.isNull());
    }

    // A builder may decline by returning null. openSheet() then returns null as well and leaves no
    // overlay behind, so callers have to check the result before using it.
    void builderWithoutContentShowsNothing()
    {
        Window w(QSize(1280, 800));
        QVERIFY(!openSheet(w.page, [](QWidget*) { return nullptr; }));
        QVERIFY(!ModalOverlay::topOf(w.page));
    }
};

ZV_TEST_MAIN(TestSheets)
#include "tst_sheets.moc"
