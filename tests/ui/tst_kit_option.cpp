/*
 * Drives the option rows, list tiles, switches and check box of the kit with key and mouse events,
 * and reads back text, geometry and callback results. Tests that need a window with a second field
 * put a heap-made widget into a host that takes ownership; others build widgets on the stack or in
 * a window of their own. Two models of state are kept apart: the switch and the segment pill
 * report a tap and leave the value to the caller, while the check box flips itself. Tests of long
 * trailing values derive the row width from measured text.
 */
#include "support/test_main.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/cupertino_seg_item.h"
#include "ui/kit/option/exclude_semantics_switch.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/option_group.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/option/zv_check_box.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zv;

namespace {

/// A shown window holding the widget (and, for focus checks, another field).
struct Host
{
    // Owns the content: adding it to the layout makes it a child of this window, which deletes its
    // children. Pass a widget made with new, not one on the stack, and declare the variables its
    // callbacks capture before the host.
    QWidget window;
    QLineEdit* other = nullptr;

    explicit Host(QWidget* content)
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        layout->addWidget(content);
        window.resize(420, 300);
        window.show();
        // Activation can take effect later than this call, so a test that depends on focus has to
        // wait until the window is active.
        window.activateWindow();
    }
};

} // namespace

// Slots with the _data suffix fill the table for the slot of the same name; the others run as
// tests in this order.
class TestKitOption : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moneyEditTakesTwoDecimals();
    void editLengthLimit_data();
    void editLengthLimit();
    void editLines_data();
    void editLines();
    void multiLineEditGrowsUpToItsLines();
    void clearEmptiesWithoutSubmitting();
    void enterSubmits();
    void rowClickFocusesTheTarget();
    void disabledEditTakesNoInput();

    void optionItemWithoutSubtitleHasOneLine();
    void tileInsets_data();
    void tileInsets();
    void longTrailingPrefersViewsOverText();
    void longTrailingTextIsNeverCut_data();
    void longTrailingTextIsNeverCut();
    void longTrailingTextShrinksOnlyWhenAloneTooWide();
    void optionGroupTitleAndTrailing();

    void switchReportsAndKeepsTheCallersValue();
    void switchAccessibility();
    void switchButtonReportsEveryTap();
    void checkBoxVeto_data();
    void checkBoxVeto();
    void checkBoxWithoutOnChangedOnlyShows();
    void checkBoxMarginIsPartOfTheTarget();
    void checkBoxRebuildKeepsItsOwnValue();
    void segItemSizes();
};

// Money rows get a numeric input hint by default, tested here as one flag that may stand beside
// others. Hints passed by the caller replace it: the second row must have exactly ImhDigitsOnly,
// with the default not added.
void TestKitOption::moneyEditTakesTwoDecimals()
{
    auto* item = new OptionEditItem(QStringLiteral("Amount"), {.isMoney = true});
    Host host(item);
    QVERIFY(item->lineEdit());
    QVERIFY(item->lineEdit()->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    QTest::keyClicks(item->lineEdit(), QStringLiteral("12.345"));
    QCOMPARE(item->text(), QStringLiteral("12.34"));

    auto* typed =
        new OptionEditItem(QStringLiteral("Code"), {.isMoney = true, .inputHints = Qt::ImhDigitsOnly});
    Host other(typed);
    QCOMPARE(typed->lineEdit()->inputMethodHints(), Qt::InputMethodHints(Qt::ImhDigitsOnly));
}

// Zero and a negative limit mean no limit, so all twenty digits stay. In the last row the typed
// text is exactly six characters long, so the limit of 6 cannot be what cuts it; the decimals rule
// stops it at "1.23".
void TestKitOption::editLengthLimit_data()
{
    QTest::addColumn<bool>("money");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString digits = QStringLiteral("12345678901234567890");
    QTest::newRow("no limit") << false << 0 << digits << digits;
    QTest::newRow("negative") << false << -1 << digits << digits;
    QTest::newRow("twelve") << false << 12 << digits << digits.left(12);
    QTest::newRow("money twelve") << true << 12 << digits << digits.left(12);
    QTest::newRow("money decimals first") << true << 6 << QStringLiteral("1.2345") << QStringLiteral("1.23");
}

void TestKitOption::editLengthLimit()
{
    QFETCH(bool, money);
    QFETCH(int, limit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto* item = new OptionEditItem(QStringLiteral("Name"), {.isMoney = money, .lengthLimit = limit});
    Host host(item);
    QTest::keyClicks(item->lineEdit(), typed);
    QCOMPARE(item->text(), kept);
}

// The values -1, 0 and 1 all give the single-line editor, and maxLines() then answers 1, not the
// number passed in. With 3 the multi-line editor is made instead.
void TestKitOption::editLines_data()
{
    QTest::addColumn<int>("maxLine");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("default") << -1 << true;
    QTest::newRow("zero") << 0 << true;
    QTest::newRow("one") << 1 << true;
    QTest::newRow("three") << 3 << false;
}

void TestKitOption::editLines()
{
    QFETCH(int, maxLine);
    QFETCH(bool, oneLine);
    OptionEditItem item(QStringLiteral("Remark"), {.maxLine = maxLine});
    // One editor exists at a time and the accessor of the other returns null, so code that handles
    // both kinds must test the pointer or go through field().
    QCOMPARE(item.lineEdit() != nullptr, oneLine);
    QCOMPARE(item.textEdit() != nullptr, !oneLine);
    QCOMPARE(item.maxLines(), oneLine ? 1 : maxLine);
}

// The field starts one line high and grows with its text up to maxLine. Comparing the difference
// of two heights cancels out frame and margins: two more lines add two line spacings. With five
// lines the height stays at three, a scroll bar becomes possible, and text() still returns them
// all.
void TestKitOption::multiLineEditGrowsUpToItsLines()
{
    auto* item = new OptionEditItem(QStringLiteral("Remark"), {.maxLine = 3});
    Host host(item);
    const int one = item->textEdit()->height();
    item->setText(QStringLiteral("a\nb\nc"));
    // Read straight after setText with no event loop in between, so the height has to be updated
    // inside that call.
    const int three = item->textEdit()->height();
    QCOMPARE(three - one, 2 * QFontMetrics(item->textEdit()->font()).lineSpacing());
    item->setText(QStringLiteral("a\nb\nc\nd\ne"));
    QCOMPARE(item->textEdit()->height(), three);
    QCOMPARE(item->textEdit()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(item->text(), QStringLiteral("a\nb\nc\nd\ne"));
}

// The clear button calls onClear and not onFieldSubmitted, so a caller that saves on submit hears
// of a cleared field through onClear.
void TestKitOption::clearEmptiesWithoutSubmitting()
{
    int clears = 0;
    int submits = 0;
    auto* item =
        new OptionEditItem(QStringLiteral("Name"), {.onFieldSubmitted = [&](const QString&) { ++submits; },
                                                    .withClearButton = true,
                                                    .onClear = [&] { ++clears; }});
    Host host(item);
    item->setText(QStringLiteral("Wallet"));
    QVERIFY(item->clearButton());
    QTest::mouseClick(item->clearButton(), Qt::LeftButton);
    QCOMPARE(item->text(), QString());
    QCOMPARE(clears, 1);
    QCOMPARE(submits, 0);
}

// Return submits in both kinds of editor. In the three-line one it must not break the line as
// well, so the text stays "Trip" without a line break at the end.
void TestKitOption::enterSubmits()
{
    QStringList submitted;
    auto* item = new OptionEditItem(QStringLiteral("Name"),
                                    {.onFieldSubmitted = [&](const QString& t) { submitted.append(t); }});
    auto* notes = new OptionEditItem(
        QStringLiteral("Notes"),
        {.maxLine = 3, .onFieldSubmitted = [&](const QString& t) { submitted.append(t); }});
    auto* both = new QWidget;
    auto* layout = new QVBoxLayout(both);
    layout->addWidget(item);
    layout->addWidget(notes);
    Host host(both);
    QTest::keyClicks(item->lineEdit(), QStringLiteral("Cash"));
    QTest::keyClick(item->lineEdit(), Qt::Key_Return);
    QTest::keyClicks(notes->textEdit(), QStringLiteral("Trip"));
    QTest::keyClick(notes->textEdit(), Qt::Key_Return);
    QCOMPARE(submitted, (QStringList{QStringLiteral("Cash"), QStringLiteral("Trip")}));
    QCOMPARE(notes->text(), QStringLiteral("Trip"));
}

// A click on the row moves the focus when a focus target was set. The row without a target is
// clicked first, while the other field still holds the focus; in the reverse order that field
// would already have lost it and its check would fail.
void TestKitOption::rowClickFocusesTheTarget()
{
    auto* targeted = new OptionEditItem(QStringLiteral("Name"));
    targeted->setFocusTarget(targeted->field());
    auto* untargeted = new OptionEditItem(QStringLiteral("Note"));
    auto* both = new QWidget;
    auto* layout = new QVBoxLayout(both);
    layout->addWidget(targeted);
    layout->addWidget(untargeted);
    Host host(both);
    QVERIFY(QTest::qWaitForWindowActive(&host.window));

    host.other->setFocus();
    QTRY_VERIFY(host.other->hasFocus());
    // The event goes to the row itself, four pixels from its left edge, and not to the editor
    // inside it.
    QTest::mouseClick(untargeted, Qt::LeftButton, {}, QPoint(4, untargeted->height() / 2));
    QVERIFY(host.other->hasFocus());
    QTest::mouseClick(targeted, Qt::LeftButton, {}, QPoint(4, targeted->height() / 2));
    QTRY_VERIFY(targeted->field()->hasFocus());
}

// Disabling the row has to reach the editor within it, so that typed keys leave the text empty.
void TestKitOption::disabledEditTakesNoInput()
{
    auto* item = new OptionEditItem(QStringLiteral("Name"), {.isEnabled = false});
    Host host(item);
    QVERIFY(!item->field()->isEnabled());
    QTest::keyClicks(item->lineEdit(), QStringLiteral("x"));
    QCOMPARE(item->text(), QString());
}

// An empty subtitle makes no label at all, so subTitleLabel() returns null and callers must test
// it. The bottom line of 0.5 is there without being set in the options. The click near the row's
// corner shows that the tap target is the row, not just the value.
void TestKitOption::optionItemWithoutSubtitleHasOneLine()
{
    int taps = 0;
    auto* item = new OptionItem(QStringLiteral("Currency"), new QLabel(QStringLiteral("CNY")),
                                {.subTitle = QString(), .onTap = [&] { ++taps; }});
    Host host(item);
    QVERIFY(!item->subTitleLabel());
    QCOMPARE(item->bottomLine(), 0.5);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(taps, 1);

    OptionItem withSub(QStringLiteral("Currency"), new QLabel(QStringLiteral("CNY")),
                       {.subTitle = QStringLiteral("Base")});
    QVERIFY(withSub.subTitleLabel());
}

// The top and bottom insets depend on what ends the tile: 8 for both kinds of switch, 16 for an
// arrow or a value. A subtitle brings the arrow tile down to 8. The left inset is 16 whatever the
// row.
void TestKitOption::tileInsets_data()
{
    QTest::addColumn<QString>("trailing");
    QTest::addColumn<bool>("subtitle");
    QTest::addColumn<int>("inset");
    QTest::newRow("switch") << "switch" << false << 8;
    QTest::newRow("plain switch") << "exclude switch" << false << 8;
    QTest::newRow("arrow") << "arrow" << false << 16;
    QTest::newRow("arrow with subtitle") << "arrow" << true << 8;
    QTest::newRow("value") << "label" << false << 16;
}

void TestKitOption::tileInsets()
{
    QFETCH(QString, trailing);
    QFETCH(bool, subtitle);
    QFETCH(int, inset);
    QWidget* end = nullptr;
    if (trailing == QLatin1String("switch"))
        end = new ZVSwitchWidget(true, [](bool) {});
    else if (trailing == QLatin1String("exclude switch"))
        end = new ExcludeSemanticsSwitch(true, [](bool) {});
    else if (trailing == QLatin1String("arrow"))
        end = buildArrowIndicator();
    else
        end = new QLabel(QStringLiteral("CNY"));
    ZVListTile tile({.title = QStringLiteral("Sync"),
                     .subtitle = subtitle ? QStringLiteral("Every hour") : QString(),
                     .trailing = end});
    // Read without showing the tile, so the insets have to be settled by the time the constructor
    // returns.
    const QMargins margins = tile.layout()->contentsMargins();
    QCOMPARE(margins.top(), inset);
    QCOMPARE(margins.bottom(), inset);
    QCOMPARE(margins.left(), 16);
    QCOMPARE(tile.subtitleLabel() != nullptr, subtitle);
}

// When views and text are both given, the views win and neither label nor arrow is made. The view
// becomes a child of the row, which from then on deletes it; the caller must not.
void TestKitOption::longTrailingPrefersViewsOverText()
{
    auto* view = new QLabel(QStringLiteral("view"));
    ListTileWithLongTrailing withView({.title = QStringLiteral("Book"),
                                       .trailingWidgets = {view},
                                       .trailingText = QStringLiteral("Daily")});
    QVERIFY(!withView.trailingLabel());
    QVERIFY(!withView.arrow());
    QCOMPARE(view->parentWidget(), &withView);
    QCOMPARE(withView.layout()->contentsMargins().top(), 16);

    TextStyle style{QColor(0xFF3792FA), 14, QFont::Normal};
    ListTileWithLongTrailing withText({.title = QStringLiteral("Book"),
                                       .hint = QStringLiteral("The book bills go to"),
                                       .trailingText = QStringLiteral("Daily"),
                                       .trailingTextStyle = style,
                                       .withDivider = true});
    QVERIFY(withText.trailingLabel());
    QCOMPARE(withText.trailingLabel()->text(), QStringLiteral("Daily"));
    QVERIFY(withText.arrow());
    // The arrow takes the colour of the value's text style. The row further down that passes no
    // style gets the colour of a default arrow.
    QCOMPARE(withText.arrow()->color(), style.color);
    QCOMPARE(withText.layout()->contentsMargins().top(), 12);
    QCOMPARE(withText.bottomLine(), 0.5);

    ListTileWithLongTrailing bare({.title = QStringLiteral("Book"), .trailingText = QStringLiteral("Daily")});
    QVERIFY(bare.arrow());
    QCOMPARE(bare.arrow()->color(), ArrowIndicatorRightWidget().color());

    // The arrow comes with the trailing text: with neither text nor views there is no label and no
    // arrow, and both accessors return null.
    ListTileWithLongTrailing nothing({.title = QStringLiteral("Book")});
    QVERIFY(!nothing.trailingLabel());
    QVERIFY(!nothing.arrow());
}

// Widths are named, not given in pixels, because measured text differs with the fonts of the
// machine; the test turns each name into a number. The last column tells whether the value ends up
// below the title.
void TestKitOption::longTrailingTextIsNeverCut_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    // How the row's width is found from the widths of its parts.
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("stacked");
    const QString title = QStringLiteral("Export from Which Ledger");
    const QString book = QStringLiteral("\u5bb6\u5ead\u8d26\u672c Household");
    QTest::newRow("room for both on a line") << title << book << QStringLiteral("hint") << false;
    QTest::newRow("the title wraps beside the value")
        << title << book << QStringLiteral("title wraps") << false;
    QTest::newRow("the value goes under the title")
        << title << book << QStringLiteral("no room beside") << true;
    QTest::newRow("an amount under a long title")
        << QStringLiteral("Remaining principal of the plan") << QStringLiteral("1,234,567.89")
        << QStringLiteral("no room beside") << true;
    // This title has no spaces, so it can wrap only if lines may break between characters and not
    // just between words.
    QTest::newRow("Chinese title wraps beside the value")
        << QStringLiteral("\u4ece\u54ea\u4e2a\u8d26\u672c\u5bfc\u51fa\u8d26\u5355\u548c\u9644\u4ef6") << book
        << QStringLiteral("title wraps") << false;
}

// Starts from the row's preferred width and takes away part of the title's. For a title 150 wide,
// "title wraps" removes 50 and leaves it 100, so it takes more lines beside the value; "no room
// beside" removes 100 and leaves 50, so the value moves below. Any other name keeps the full
// width.
void TestKitOption::longTrailingTextIsNeverCut()
{
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, width);
    QFETCH(bool, stacked);
    QWidget window;
    // The window is the parent and deletes the row, so nothing is freed here.
    auto& row =
        *new ListTileWithLongTrailing({.title = title, .trailingText = value, .withDivider = true}, &window);
    ElidedLabel* shownValue = row.trailingLabel();
    QVERIFY(shownValue);
    const int valueWidth = shownValue->sizeHint().width();
    const int titleWidth = row.titleLabel()->sizeHint().width();
    int rowWidth = row.sizeHint().width();
    if (width == QLatin1String("title wraps"))
        rowWidth -= titleWidth / 3;
    else if (width == QLatin1String("no room beside"))
        rowWidth -= titleWidth - titleWidth / 3;
    window.resize(rowWidth, 400);
    // The window has no layout, so the row is placed by hand, with the height it asks for at this
    // width. Showing the window then runs the row's own layout, which is why the boxes of its
    // parts are read after the wait.
    row.setGeometry(0, 0, rowWidth, row.heightForWidth(rowWidth));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The row never asks for more than it was given.
    QVERIFY(row.minimumSizeHint().width() <= rowWidth);
    // The value is whole and the title is never cut for it.
    QCOMPARE(shownValue->shownText(), value);
    QCOMPARE(shownValue->width(), valueWidth);
    // Equal pixel sizes mean the value was not shrunk to make it fit. QFontInfo gives the size of
    // the font in actual use, so the comparison does not depend on how the size was requested.
    QCOMPARE(QFontInfo(shownValue->shownFont()).pixelSize(), QFontInfo(shownValue->font()).pixelSize());
    QCOMPARE(row.titleLabel()->shownText(), title);
    const QRect titleBox = row.titleLabel()->geometry();
    // QRect::right() is the last column inside the box: a box at 100 with width 50 has right()
    // 149. Hence the + 1 below to get the column where the arrow starts.
    const QRect valueBox = shownValue->geometry();
    QVERIFY(!titleBox.intersects(valueBox));
    QVERIFY(titleBox.bottom() < row.height() && valueBox.bottom() < row.height());
    // Beside the title or under it, the value ends at the chevron.
    QCOMPARE(valueBox.right() + 1, row.arrow()->geometry().left());
    // Works in both directions: a stacked value has to start below the title's last line, and one
    // beside the title must not.
    QCOMPARE(valueBox.top() > titleBox.bottom(), stacked);
    // Makes sure the reduced width really forced the title onto more than one line; the other
    // checks would also hold for a title still on a single line.
    if (width == QLatin1String("title wraps"))
        QVERIFY(titleBox.height() > QFontMetrics(row.titleLabel()->font()).lineSpacing());
}

// Here the value does not fit even with the whole row to itself. The row is half the value's width
// plus 60, so a value 300 wide gets 210. The font size is not compared, as shrinking is allowed in
// this case; losing characters is not.
void TestKitOption::longTrailingTextShrinksOnlyWhenAloneTooWide()
{
    const QString value = QStringLiteral("Cash, Savings account, Credit card, Travel fund");
    QWidget window;
    auto& row =
        *new ListTileWithLongTrailing({.title = QStringLiteral("Accounts"), .trailingText = value}, &window);
    ElidedLabel* shownValue = row.trailingLabel();
    const int rowWidth = shownValue->sizeHint().width() / 2 + 60;
    window.resize(rowWidth, 400);
    row.setGeometry(0, 0, rowWidth, row.heightForWidth(rowWidth));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(row.minimumSizeHint().width() <= rowWidth);
    // Under the title, on the row's whole width, on two lines and smaller
    // if it must: still whole.
    QVERIFY(shownValue->geometry().top() > row.titleLabel()->geometry().bottom());
    QCOMPARE(shownValue->shownText(), value);
    QCOMPARE(row.titleLabel()->shownText(), QStringLiteral("Accounts"));
}

// A plain string becomes a bold label, and without a trailing builder trailingView() is null. The
// accessibility state has to mark the group as invisible.
void TestKitOption::optionGroupTitleAndTrailing()
{
    OptionGroup plain(QStringLiteral("Assets"));
    auto* title = qobject_cast<QLabel*>(plain.titleView());
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Assets"));
    QVERIFY(title->font().bold());
    QVERIFY(!plain.trailingView());
    QVERIFY(QAccessible::queryAccessibleInterface(&plain)->state().invisible);

    // Filled in by the title builder, to prove that titleView() returns that very widget. A
    // builder gets the container as its argument and uses it as the parent, so the group's side
    // owns the result.
    QWidget* built = nullptr;
    OptionGroup custom(
        {.titleBuilder = [&](QWidget* c) { return built = new QLabel(QStringLiteral("Custom"), c); },
         .trailingBuilder = [](QWidget* c) { return new QLabel(QStringLiteral("Edit"), c); }});
    QCOMPARE(custom.titleView(), built);
    QVERIFY(custom.trailingView());
    QCOMPARE(custom.layout()->contentsMargins().top(), 12);
}

// The switch does not flip itself. A click reports the opposite of the current value and leaves
// the value alone: at false it reports true and stays false; after setValue(true) the next click
// reports false and it stays true. setValue itself makes no report, or the list would hold a third
// entry.
void TestKitOption::switchReportsAndKeepsTheCallersValue()
{
    QList<bool> reports;
    auto* sw = new ZVSwitchWidget(false, [&](bool v) { reports.append(v); });
    Host host(sw);
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(reports, QList<bool>{true});
    QVERIFY(!sw->value());
    sw->setValue(true);
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(reports, (QList<bool>{true, false}));
    QVERIFY(sw->value());

    // Without a callback the switch just shows its value: it takes no focus, and toggle() leaves
    // it as it was.
    ZVSwitchWidget readOnly(true);
    QVERIFY(!readOnly.isInteractive());
    QCOMPARE(readOnly.focusPolicy(), Qt::NoFocus);
    readOnly.toggle();
    QVERIFY(readOnly.value());
    // The host layout must not stretch the switch, although the window is 420 wide.
    QCOMPARE(sw->size(), QSize(41, 25));
}

// Screen readers are told of the plain switch as a check box with its checked state, while the
// second kind is marked invisible to them.
void TestKitOption::switchAccessibility()
{
    ZVSwitchWidget sw(true, [](bool) {});
    // Qt also reports a widget that is not shown as invisible, so both switches are shown before
    // their state is read. Otherwise the flag would not tell the two classes apart.
    sw.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&sw);
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    QVERIFY(iface->state().checked);
    QVERIFY(!iface->state().invisible);

    ExcludeSemanticsSwitch hidden(true, [](bool) {});
    hidden.show();
    QVERIFY(QAccessible::queryAccessibleInterface(&hidden)->state().invisible);
}

// A tap on the segment already selected is reported like a tap on the other one, and the selection
// stays with the caller: after taps on 1 and 0 the index is still 1. An empty list is allowed and
// asks for no space.
void TestKitOption::switchButtonReportsEveryTap()
{
    SwitchButton empty({}, 0, [](int) {});
    QCOMPARE(empty.sizeHint(), QSize(0, 0));

    QList<int> taps;
    auto* pill = new SwitchButton({QStringLiteral("Month"), QStringLiteral("Year")}, 1,
                                  [&](int i) { taps.append(i); });
    Host host(pill);
    QTest::mouseClick(pill, Qt::LeftButton, {}, pill->itemRect(1).center());
    QTest::mouseClick(pill, Qt::LeftButton, {}, pill->itemRect(0).center());
    QCOMPARE(taps, (QList<int>{1, 0}));
    QCOMPARE(pill->selectedIndex(), 1);
    QVERIFY(pill->itemRect(0).right() < pill->itemRect(1).left());
    // A point outside the segments gives -1, so the result must be tested before it is used as an
    // index.
    QCOMPARE(pill->itemAt(QPoint(0, 0)), -1);
}

// Of the possible answers, false alone stops the change. An empty optional counts as consent, just
// like true or having no check at all.
void TestKitOption::checkBoxVeto_data()
{
    QTest::addColumn<int>("answer"); // -1 no check, 0 nothing, 1 true, 2 false
    QTest::addColumn<bool>("flips");
    QTest::newRow("no check") << -1 << true;
    QTest::newRow("answers nothing") << 0 << true;
    QTest::newRow("answers true") << 1 << true;
    QTest::newRow("answers false") << 2 << false;
}

void TestKitOption::checkBoxVeto()
{
    QFETCH(int, answer);
    QFETCH(bool, flips);
    QList<bool> reports;
    int asked = 0;
    ZVCheckBox::Options options;
    options.onChanged = [&](bool v) { reports.append(v); };
    if (answer >= 0) {
        options.beforeChange = [&, answer]() -> std::optional<bool> {
            ++asked;
            if (answer == 0)
                return std::nullopt;
            return answer == 1;
        };
    }
    auto* box = new ZVCheckBox(false, options);
    Host host(box);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->value(), flips);
    // A vetoed click neither flips the box nor calls onChanged. The check runs once for the click,
    // so it may have side effects such as asking the user.
    QCOMPARE(reports, flips ? QList<bool>{true} : QList<bool>{});
    QCOMPARE(asked, answer >= 0 ? 1 : 0);
}

// Without onChanged the click ends before the check is reached: asked stays 0 and the box stays
// ticked, although the check would have agreed.
void TestKitOption::checkBoxWithoutOnChangedOnlyShows()
{
    int asked = 0;
    auto* box = new ZVCheckBox(true, {.beforeChange = [&]() -> std::optional<bool> {
                                   ++asked;
                                   return true;
                               }});
    Host host(box);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->value());
    QCOMPARE(asked, 0);
}

// The margin counts towards the widget's own size: 10 + 18 + 10 gives 38 each way, with the box at
// (10, 10). Clicks in that border therefore reach the widget.
void TestKitOption::checkBoxMarginIsPartOfTheTarget()
{
    QList<bool> reports;
    auto* box = new ZVCheckBox(
        false, {.onChanged = [&](bool v) { reports.append(v); }, .margin = QMargins(10, 10, 10, 10)});
    Host host(box);
    QCOMPARE(box->size(), QSize(38, 38));
    QCOMPARE(box->boxRect(), QRect(10, 10, 18, 18));
    // 8 pixels left of the box, inside the margin.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 19));
    QCOMPARE(reports, QList<bool>{true});
}

// setValue compares with the value last given by the page, not with the one shown. The page gave
// false and the click made the box true; giving false again is no news and is ignored. Then true
// is new and is taken, which makes the final false new as well, so the box clears. Comparing with
// the shown value would undo the user's click at each rebuild.
void TestKitOption::checkBoxRebuildKeepsItsOwnValue()
{
    auto* box = new ZVCheckBox(false, {.onChanged = [](bool) {}});
    Host host(box);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->value());
    box->setValue(false); // the page rebuilt with the value it gave before
    QVERIFY(box->value());
    box->setValue(true); // a new value from the page
    QVERIFY(box->value());
    box->setValue(false);
    QVERIFY(!box->value());
}

// The second argument selects the small form, with a left margin of 8 instead of 12 and a 12-point
// font.
void TestKitOption::segItemSizes()
{
    CupertinoSegItem normal(QStringLiteral("1列"));
    CupertinoSegItem small(QStringLiteral("2列"), true);
    QCOMPARE(normal.contentsMargins().left(), 12);
    QCOMPARE(small.contentsMargins().left(), 8);
    QCOMPARE(small.font().pointSize(), 12);
}

// The test class is defined in a source file, so its moc output has to be included after it;
// without that the meta-object is undefined and linking fails.
ZV_TEST_MAIN(TestKitOption)
#include "tst_kit_option.moc"
