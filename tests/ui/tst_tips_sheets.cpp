/*
 * Drives the tips sheets and the widgets they are built from: on their own as top-level widgets,
 * and once through openSheet inside a modal overlay. Most sheets take their texts and callbacks
 * from params(), whose callbacks count into fields of the test object, so a test clicks a real
 * button and then reads the counts. The data tables pair optional texts with the buttons that
 * should exist. Positions and sizes are compared after the window is exposed, because the layout
 * has not settled before that.
 */
#include "support/test_main.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/bottom_panel_wrapper.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/kit/tips/line_spaced_label.h"
#include "ui/kit/tips/list_item_widget.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/simple_sheet_header_widget.h"
#include "ui/kit/tips/simple_tips_sheet.h"
#include "ui/kit/tips/tile_tips_item_widget.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/zv_button_common.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

using namespace zv;
using namespace zv::test;

// Lets an optional text be a column type in the data tables below and be read back with QFETCH. It
// stands at global scope, ahead of the first use, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTipsSheets : public QObject
{
    Q_OBJECT

private:
    int confirms = 0;
    int cancels = 0;
    // The sheet that the confirm callback was handed. It is compared by address and not owned, and
    // it dangles once the test's sheet is gone, until init() clears it.
    QWidget* confirmedSheet = nullptr;

    // Sets both callbacks even when a text is absent, so whether a button appears depends on the
    // texts alone. The callbacks capture the test object, which outlives the sheets made in its
    // tests.
    BaseTipsListSheet::Params params(std::optional<QString> confirmText, std::optional<QString> cancelText)
    {
        BaseTipsListSheet::Params p;
        p.title = QStringLiteral("How it works");
        p.confirmText = std::move(confirmText);
        p.cancelText = std::move(cancelText);
        p.onConfirm = [this](QWidget* sheet) {
            ++confirms;
            confirmedSheet = sheet;
        };
        p.onCancel = [this] { ++cancels; };
        return p;
    }

private Q_SLOTS:
    // Qt Test runs this before each data row as well as before each plain test, which is why the
    // tests can expect a count of exactly 1 after one click.
    void init()
    {
        confirms = 0;
        cancels = 0;
        confirmedSheet = nullptr;
    }

    // An absent optional and one that holds a value are separate cases here. The last two columns
    // say whether the main (confirm) and the secondary (cancel) button must exist.
    void buttons_data()
    {
        QTest::addColumn<std::optional<QString>>("confirmText");
        QTest::addColumn<std::optional<QString>>("cancelText");
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("secondary");
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << false << false;
        // The two texts follow different rules: both optionals hold a value in this row, yet the
        // confirm button alone is expected.
        QTest::newRow("empty confirm, empty cancel")
            << std::optional<QString>("") << std::optional<QString>("") << true << false;
        QTest::newRow("both") << std::optional<QString>("OK") << std::optional<QString>("Later") << true
                              << true;
        QTest::newRow("cancel only") << std::optional<QString>() << std::optional<QString>("Later") << false
                                     << true;
    }
    // A button that should be missing must come back as a null pointer, so each later step runs
    // only when its column says the button is there.
    void buttons()
    {
        QFETCH(std::optional<QString>, confirmText);
        QFETCH(std::optional<QString>, cancelText);
        QFETCH(bool, main);
        QFETCH(bool, secondary);
        IndexTipsListSheet sheet(params(confirmText, cancelText), QStringList{"one"});
        sheet.resize(400, 500);
        sheet.show();
        QCOMPARE(sheet.confirmButton() != nullptr, main);
        QCOMPARE(sheet.cancelButton() != nullptr, secondary);
        // Dereferencing the optional is fine under this condition, because main is true just in
        // the rows where confirmText holds a value.
        if (main)
            QCOMPARE(sheet.confirmButton()->button()->text(), *confirmText);
        if (main && secondary) {
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            // Both tops are mapped into the sheet's coordinates, so they can be compared whatever
            // the buttons' parents are. y grows downwards, so the smaller value for cancel means
            // that it sits above confirm.
            const int mainTop = sheet.confirmButton()->mapTo(&sheet, QPoint(0, 0)).y();
            const int secondaryTop = sheet.cancelButton()->mapTo(&sheet, QPoint(0, 0)).y();
            QVERIFY(secondaryTop < mainTop);
        }
        if (main) {
            // mouseClick delivers its events before it returns, so the count can be read on the
            // next line without waiting. The sheet is a local and is still needed for the cancel
            // click, so the confirm callback must not destroy it.
            QTest::mouseClick(sheet.confirmButton()->button(), Qt::LeftButton);
            QCOMPARE(confirms, 1);
            QCOMPARE(confirmedSheet, &sheet);
        }
        if (secondary) {
            QTest::mouseClick(sheet.cancelButton()->button(), Qt::LeftButton);
            QCOMPARE(cancels, 1);
        }
    }

    // Both callbacks are left unset. There is no value to compare after the click: the test passes
    // when the press comes back without bringing the program down.
    void pressWithoutActionDoesNothing()
    {
        BaseTipsListSheet::Params p;
        p.title = QStringLiteral("t");
        p.confirmText = QStringLiteral("OK");
        IndexTipsListSheet sheet(p, QStringList{});
        sheet.show();
        // A disabled button would swallow the click, and the test would then pass without reaching
        // the press handling.
        QVERIFY(sheet.confirmButton()->button()->isEnabled());
        QTest::mouseClick(sheet.confirmButton()->button(), Qt::LeftButton);
    }

    // Badges count from 1 although list positions start at 0, and rows() must keep the order of
    // the given texts: "a" gets 1 and "c" gets 3.
    void numberedFromOne()
    {
        IndexTipsListSheet sheet(params(std::nullopt, std::nullopt), QStringList{"a", "b", "c"});
        QStringList numbers;
        QStringList texts;
        for (QWidget* row : sheet.rows()) {
            auto* item = qobject_cast<ListItemWidget*>(row);
            // The cast gives null for any other row type, and QVERIFY then leaves the test before
            // item is dereferenced.
            QVERIFY(item);
            numbers << item->badge()->text();
            texts << item->textLabel()->text();
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
        QCOMPARE(texts, (QStringList{"a", "b", "c"}));
    }

    // The parts a tile lacks must be null, not empty widgets. Rows are taken by position, so plain
    // has to stay first in the list and full second.
    void tileRows()
    {
        TileItem plain{QStringLiteral("Cash"), std::nullopt, std::nullopt};
        TileItem full{QStringLiteral("Card"), QStringLiteral("Credit cards"),
                      QStringLiteral("assets/icons/ic_check_circle.svg")};
        TileTipsListSheet sheet(params(std::nullopt, std::nullopt), {plain, full});
        sheet.resize(400, 500);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto* first = qobject_cast<TileTipsItemWidget*>(sheet.rows()[0]);
        auto* second = qobject_cast<TileTipsItemWidget*>(sheet.rows()[1]);
        QVERIFY(first && second);
        QVERIFY(!first->icon());
        QVERIFY(!first->textLabel());
        QVERIFY(second->icon());
        QCOMPARE(second->icon()->size(), QSize(32, 32));
        QCOMPARE(second->textLabel()->text(), QStringLiteral("Credit cards"));
        // Without a picture the title starts where the picture would.
        QCOMPARE(first->titleLabel()->x(), second->icon()->x());
    }

    void simpleTipsSheet_data()
    {
        QTest::addColumn<std::optional<QString>>("confirmText");
        QTest::newRow("no button") << std::optional<QString>();
        QTest::newRow("button") << std::optional<QString>("Got it");
    }
    // The callback is passed in both rows, so the button's presence follows from confirmText
    // alone. The text must come back with its tags exactly as given.
    void simpleTipsSheet()
    {
        QFETCH(std::optional<QString>, confirmText);
        SimpleTipsSheet sheet(QStringLiteral("Fees"), QStringLiteral("<b>not markup</b>"), confirmText,
                              [this](QWidget* s) {
                                  ++confirms;
                                  confirmedSheet = s;
                              });
        sheet.resize(400, 400);
        sheet.show();
        QCOMPARE(sheet.textView()->text(), QStringLiteral("<b>not markup</b>"));
        QCOMPARE(sheet.confirmButton() != nullptr, confirmText.has_value());
        if (confirmText) {
            QTest::mouseClick(sheet.confirmButton()->button(), Qt::LeftButton);
            QCOMPARE(confirms, 1);
            QCOMPARE(confirmedSheet, &sheet);
        }
    }

    // Goes through openSheet because closing involves the overlay around the sheet, not the sheet
    // alone.
    void closeButtonClosesWithoutAction()
    {
        QWidget window;
        window.resize(1280, 800);
        window.show();
        // Clears itself when the sheet is deleted, which is how the test sees that closing
        // destroyed it. A raw pointer would dangle instead.
        QPointer<IndexTipsListSheet> sheet;
        // The builder captures locals by reference. The check on sheet right after the call shows
        // that it has already run by the time openSheet returns.
        ModalOverlay* overlay = openSheet(&window, [&](QWidget*) {
            sheet = new IndexTipsListSheet(params(QStringLiteral("OK"), QStringLiteral("Later")),
                                           QStringList{"a"});
            return sheet.data();
        });
        QVERIFY(overlay);
        QVERIFY(sheet);
        QAbstractButton* close = sheet->header()->closeButton();
        QVERIFY(close);
        QCOMPARE(close->toolTip(), QStringLiteral("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        // Polls because the deletion may need further turns of the event loop. The counts are read
        // afterwards, so a callback fired during the closing would show up too.
        QTRY_VERIFY(!sheet);
        QCOMPARE(confirms, 0);
        QCOMPARE(cancels, 0);
    }

    // The action carries a text and nothing else, and the header must still offer its close button
    // beside it.
    void headerWithAction()
    {
        ActionItem action;
        action.text = QStringLiteral("Help");
        SimpleSheetHeaderWidget header(QStringLiteral("Title"), QStringLiteral("Sub"), action);
        header.show();
        QVERIFY(header.closeButton());
    }

    // The wrapper moves the child into its panel, so the child needs no delete here: Qt destroys
    // it along with its parent.
    void bottomPanelHoldsItsChild()
    {
        auto* child = new QLabel(QStringLiteral("panel"));
        BottomPanelWrapper wrapper(child);
        wrapper.resize(400, 300);
        wrapper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
        QCOMPARE(child->parentWidget(), wrapper.panel());
        // QRect::bottom() is top + height - 1, so with the wrapper 300 high both sides are 299. A
        // panel floating above the lower edge would give less.
        QCOMPARE(wrapper.panel()->geometry().bottom(), wrapper.rect().bottom());
    }

    /// The panel's shadow takes the new theme's colour when the theme
    /// changes while it is shown, as a panel made in that theme has.
    void bottomPanelShadowFollowsAThemeChange()
    {
        // The theme outlives this test's widgets, so the light one is put back on every way out,
        // including a failed check that returns early. Otherwise later tests would run in the dark
        // theme.
        const auto lightAgain = qScopeGuard([] { ThemeHelper::applyTheme(AppTheme::build(false)); });
        const auto shadowOf = [](const BottomPanelWrapper& w) {
            return qobject_cast<QGraphicsDropShadowEffect*>(w.panel()->graphicsEffect())->color();
        };
        BottomPanelWrapper wrapper(new QLabel(QStringLiteral("panel")));
        wrapper.resize(400, 300);
        wrapper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
        const QColor light = shadowOf(wrapper);
        ThemeHelper::applyTheme(AppTheme::build(true));
        // Built after the switch, this panel supplies the expected colour, so no colour value has
        // to be written into the test.
        const BottomPanelWrapper made(nullptr);
        // If both themes gave the same shadow colour, the comparison below would pass without the
        // shown panel having changed at all.
        QVERIFY(shadowOf(made) != light);
        QTRY_COMPARE(shadowOf(wrapper), shadowOf(made));
    }
};

ZV_TEST_MAIN(TestTipsSheets)

#include "tst_tips_sheets.moc"
