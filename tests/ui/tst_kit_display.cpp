/*
 * Qt Test suite for the small display widgets of the UI kit, plus the page lifecycle listener and
 * the behaviour of widgets when the theme changes. Most tests build a widget, show or resize it,
 * and compare geometry, text, font or grabbed pixels with fixed expectations; slots ending in
 * _data feed rows to the test of the same name. Before each test the hooks are reset and the
 * key-value store moves to a fresh folder, so a flag saved by one test cannot reach the next.
 * Theme tests work on application-wide state, which a scope object saves and puts back. Sizes that
 * settle through the event loop are awaited with the QTRY macros, not compared at once.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/kit/display/animation_utils.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/boxed_text.h"
#include "ui/kit/display/common_label_widget.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/exclude_semantics.h"
#include "core/format_money.h"
#include "ui/kit/display/guide_item_dot_widget.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/display/header_money_item_widget.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/display/line_through.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/display/safe_area_empty.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/display/scroll_edge_fade.h"
#include "ui/kit/display/status_badge_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/width_responsive_frame.h"
#include "ui/kit/display/zv_page_guide_widget.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_lifecycle_listener.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace zv;
using namespace zv::test;

/// Makes a kit widget in the theme in use.
using MakeWidget = std::function<QWidget*()>;
// Lets a factory travel as a column of test data, declared with addColumn and read back with
// QFETCH. The macro belongs at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(MakeWidget)

namespace {

// The guide is built with this key and the store is read with it as well, so both sides of the
// guide tests must go on sharing this one constant.
const QString kGuideKey = QStringLiteral("show_budget_guide2");

/// A boxed text of a chosen look.
class LookBox final : public BoxedText
{
public:
    // The base is constructed before m_look, so the look is not available while BoxedText's own
    // constructor runs; it counts from the first look() call after that.
    LookBox(const QString& text, const Look& look) : BoxedText(text), m_look(look) {}

protected:
    // The box gets its padding, margin, font size and wrap or elide choice through this override,
    // which is how one class covers each row of the boxed text tests.
    Look look() const override { return m_look; }

private:
    Look m_look;
};

/// A text whose width in the font has a fraction under a half, so a width
/// rounded to the nearest pixel is less than the text; empty when the font's
/// advances are whole pixels.
QString textWithFractionalWidth(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Words with a blank, so a wrapping box has somewhere to wrap.
    const QStringList words{QStringLiteral("Not in budget"), QStringLiteral("Not counted"),
                            QStringLiteral("Paid off"),      QStringLiteral("Real time"),
                            QStringLiteral("Book owner"),    QStringLiteral("Left over")};
    // Repeating a phrase changes the fraction of its total width, so six phrases at one to six
    // repeats give up to 36 candidates before the search gives up. With repeat at 3, "Paid off"
    // becomes "Paid off Paid off Paid off".
    for (int repeat = 1; repeat <= 6; ++repeat) {
        for (const QString& word : words) {
            const QString text = QStringList(repeat, word).join(QLatin1Char(' '));
            const qreal width = metrics.horizontalAdvance(text);
            const qreal fraction = width - std::floor(width);
            // A width of 100.3 qualifies: rounded to the nearest pixel it gives 100, too little
            // for the text. A width of 100.6 does not, since rounding gives 101 and would hide the
            // mistake the caller looks for. The lower limit keeps out widths that are whole but
            // for floating-point noise.
            if (fraction > 0.05 && fraction < 0.45)
                return text;
        }
    }
    // An empty result means that no candidate qualified; the caller skips its test then, as there
    // is nothing to round.
    return {};
}

// The user id reported by the hook that init() installs. The hook reads it at call time, so a test
// switches user just by assigning to it.
QString g_user;

/// Applies the light theme, and puts back the application's look when the
/// test ends: the other tests run without the theme's style sheet and font.
class ThemedRun final
{
public:
    // The members below are initialised before this body runs, so they hold the look from before
    // the light theme was applied.
    ThemedRun() { ThemeHelper::applyTheme(AppTheme::build(false)); }
    ~ThemedRun()
    {
        // The theme goes first because applying it changes the application's look as well; the
        // saved palette, font and style sheet follow so that they have the last word.
        ThemeHelper::applyTheme(m_theme);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        qApp->setStyleSheet(m_styleSheet);
        QApplication::setCursorFlashTime(m_flashTime);
    }
    Q_DISABLE_COPY_MOVE(ThemedRun)

private:
    // These initialisers are the snapshot itself. Moving one into the constructor body after
    // applyTheme would save the light theme's values and leave them behind for later tests.
    const ThemeData m_theme = ThemeHelper::currentTheme();
    const QPalette m_palette = QApplication::palette();
    const QFont m_font = QApplication::font();
    const QString m_styleSheet = qApp->styleSheet();
    const int m_flashTime = QApplication::cursorFlashTime();
};

/// A widget shown as a window of its own, its size fixed so that two of them
/// are laid out alike, once it is active (and its first field has focus).
std::unique_ptr<QWidget> showMade(const MakeWidget& make)
{
    // The factory's raw pointer is owned from here on, so the widget is also destroyed when
    // activation fails below.
    std::unique_ptr<QWidget> widget(make());
    // The width is the same for each widget, and the height is the size hint but at least 56, so a
    // hint of 40 gives 360 by 56. Two pictures can be compared pixel by pixel only if their sizes
    // agree.
    widget->resize(360, std::max(56, widget->sizeHint().height()));
    widget->show();
    widget->activateWindow();
    // Null tells the caller that the window did not become active in time. Callers must check it
    // before grabbing, as the focus state would differ between pictures.
    if (!QTest::qWaitForWindowActive(widget.get()))
        return nullptr;
    return widget;
}

// The margins of 12 above and 108 below matter to the test of the hidden guide, which expects
// their sum as the height. The guide reads its state for the current user, so g_user and any
// stored flag must be set before this call.
std::unique_ptr<ZVPageGuideWidget> makeGuide(const QStringList& items)
{
    auto guide = std::make_unique<ZVPageGuideWidget>(QStringLiteral("Budgets"), kGuideKey, items,
                                                     QMargins(0, 12, 0, 108));
    guide->resize(400, guide->sizeHint().height());
    guide->show();
    return guide;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls init() before each
// test function and each data row. A slot named like a test with _data at its end is not a test
// but fills that test's table.
class TestKitDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The content is 900 wide in a view of 300. At the start only the right side has more to show,
    // at the scroll maximum only the left, and in a view of 1000 neither.
    void scrollEdgeFadeShowsWhereTheRowGoesOn()
    {
        QScrollArea area;
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setFixedSize(900, 40);
        area.setWidget(content);
        area.resize(300, 40);
        auto* fade = new ScrollEdgeFade(&area, Qt::white);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The fade lies over the whole area as an overlay, which is why the last check of this
        // test wants it transparent for the mouse: otherwise it would take the clicks meant for
        // the row beneath.
        QCOMPARE(fade->geometry(), area.rect());
        QVERIFY(!fade->fadesLeft());
        QVERIFY(fade->fadesRight());
        area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
        QVERIFY(fade->fadesLeft());
        QVERIFY(!fade->fadesRight());
        // Everything in view: no edge fades.
        area.resize(1000, 40);
        // The overlay has to follow the area's new size before the fade flags say anything about
        // it, so the geometry is awaited first.
        QTRY_COMPARE(fade->geometry(), area.rect());
        QVERIFY(!fade->fadesLeft() && !fade->fadesRight());
        QVERIFY(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    /// A column that scrolls fades at its bottom edge, over the content
    /// cut there, and at the top once scrolled down.
    void scrollEdgeFadeCuesAColumnThatScrolls()
    {
        QScrollArea area;
        // Without a frame, the pixel positions sampled below count from the edge of the content
        // itself and do not land on a border.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setFixedSize(200, 900);
        // A black content under a white fade makes the fade measurable: where nothing fades the
        // pixel stays black, and near a fading edge it turns light.
        content->setAutoFillBackground(true);
        QPalette black = content->palette();
        black.setColor(QPalette::Window, Qt::black);
        content->setPalette(black);
        area.setWidget(content);
        area.resize(200, 300);
        auto* fade = new ScrollEdgeFade(&area, Qt::white, Qt::Vertical);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // For a vertical fade the same two flags are read along the other axis: fadesLeft() stands
        // for the top and fadesRight() for the bottom.
        QVERIFY(!fade->fadesLeft());
        QVERIFY(fade->fadesRight());
        const QImage shown = area.grab().toImage();
        // Halfway down the view of 300 the content must be untouched, while at row 298, just
        // inside the bottom edge, the fade must cover it almost fully.
        QCOMPARE(shown.pixelColor(100, 150), QColor(Qt::black));
        QVERIFY(shown.pixelColor(100, 298).lightness() > 200);
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QVERIFY(fade->fadesLeft());
        QVERIFY(!fade->fadesRight());
        QTRY_VERIFY(area.grab().toImage().pixelColor(100, 1).lightness() > 200);
    }

    void widgetsFollowAThemeChange_data();
    void widgetsFollowAThemeChange();
    void aBarIconOfAGivenColourKeepsIt();
    void aLaterThemedTextStyleReplacesTheEarlier();

    void init()
    {
        CoreHooks::reset();
        g_user.clear();
        // The lambda refers to the global and does not copy it, so a test may change the user
        // between two guides without installing the hook again.
        CoreHooks::userId = [] { return g_user; };
        // A new folder for each test matters most to the guide tests, as a closed flag left in the
        // store would hide the guide of a later one.
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("display")));
    }

    void widthFrame_data();
    void widthFrame();
    void widthFrameFollowsTheWindow();
    void readableColumn_data();
    void readableColumn();
    void listFooter_data();
    void listFooter();
    void listFooterFollowsItsWindow();

    void guideIsPerUserAndStaysClosed();
    void guideDotsOnlyWithTwoLines();
    void hiddenGuideKeepsItsMargin();

    void emptyHint();
    void lazyPageHasABarOnlyWithATitle();
    void headerFigures();
    void lifecycleMeasuresTheWholeAbsence();
    void lifecycleResumeWithoutDepartureIsHuge();
    void lifecycleMapsQtStates();

    void lineThroughOnOneLine();
    void lineThroughOnAWrappedText();

    void smallPieces();
    void boxedTextIsWholeAtItsSizeHint_data();
    void boxedTextIsWholeAtItsSizeHint();
    void boxedTextIsMeasuredInTheFontItIsPaintedIn_data();
    void boxedTextIsMeasuredInTheFontItIsPaintedIn();
    void scrollBarsByPlatform();
    void panelAnimationsStartOnePanelAway();
    void excludedWidgetsLeaveTheAccessibilityTree();
};

// The rows show which share of the window the content gets. A desktop in landscape gives 40
// percent (1400 to 560, 1200 to 480) and in portrait 60 percent (1100 to 660). A tablet gives 80
// percent in portrait (800 to 640) and 60 in landscape (900 to 540). The phone rows use the full
// width in both orientations.
void TestKitDisplay::widthFrame_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("width");
    QTest::newRow("desktop landscape") << QSize(1400, 900) << 560;
    QTest::newRow("desktop landscape 1200") << QSize(1200, 800) << 480;
    QTest::newRow("desktop portrait") << QSize(1100, 1400) << 660;
    QTest::newRow("tablet portrait") << QSize(600, 900) << 480;
    QTest::newRow("tablet portrait 800") << QSize(800, 1000) << 640;
    QTest::newRow("tablet landscape") << QSize(900, 600) << 540;
    QTest::newRow("phone") << QSize(400, 860) << 400;
    QTest::newRow("phone landscape") << QSize(480, 320) << 480;
}

void TestKitDisplay::widthFrame()
{
    QFETCH(QSize, window);
    QFETCH(int, width);
    int builds = 0;
    // The counter catches a frame that rebuilds its content while being sized and shown. A second
    // build would throw away whatever the user had typed into a form.
    WidthResponsiveFrame frame([&builds](QWidget* context) {
        ++builds;
        return new QLabel(QStringLiteral("form"), context);
    });
    frame.resize(window);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.content()->width(), width);
    QCOMPARE(frame.content()->geometry().center().x(), frame.rect().center().x());
    QCOMPARE(builds, 1);
}

void TestKitDisplay::widthFrameFollowsTheWindow()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // With the layout's default margins the frame would be narrower than the window, and the
    // widths of 560 and 400 expected below would not come out.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new WidthResponsiveFrame([](QWidget* c) { return new QLabel(QStringLiteral("form"), c); });
    layout->addWidget(frame);
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(frame->content()->width(), 560);
    window.resize(400, 860);
    // The window's resize reaches the frame through its layout, so the width is awaited. Going
    // from 1400 by 900 to 400 by 860 moves the frame from the 40 percent share to the full width.
    QTRY_COMPARE(frame->content()->width(), 400);
}

// The widest two rows expect the fixed column width and the phone row its own 400, so the column
// is an upper limit on the content's width and not a minimum.
void TestKitDisplay::readableColumn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("contentWidth");
    QTest::newRow("desktop: a column in the middle") << 1280 << ReadableColumn::kWidth;
    QTest::newRow("tablet: still the column") << 820 << ReadableColumn::kWidth;
    QTest::newRow("phone: the whole width") << 400 << 400;
}

void TestKitDisplay::readableColumn()
{
    QFETCH(int, width);
    QFETCH(int, contentWidth);
    // A page that scrolls: the column sits in the scrolling area and the
    // content's height follows the width it is given.
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    // The 200 placeholder characters are each replaced by a five-character word with its blank,
    // giving a text of 1000 characters that wraps at each tested width and so has a height that
    // depends on the width.
    auto* content =
        new QLabel(QString(200, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")));
    content->setWordWrap(true);
    auto* column = new ReadableColumn(content);
    area.setWidget(column);
    area.resize(width, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_COMPARE(content->width(), contentWidth);
    QCOMPARE(content->geometry().center().x(), column->rect().center().x());
    QCOMPARE(column->width(), area.viewport()->width());
    QVERIFY(column->hasHeightForWidth());
    // The column is asked with its own full width but must answer for the narrower width its
    // content gets. At 1280 the text wraps within kWidth, so a height computed for 1280 would be
    // too small and cut the last lines.
    QCOMPARE(column->heightForWidth(width), content->heightForWidth(contentWidth));
    // The content may be taller than its text needs, since a resizable scroll area stretches its
    // widget to fill the viewport.
    QVERIFY(content->height() >= content->heightForWidth(contentWidth));
}

// The 499 and 500 rows pin the boundary: below 500 the height is 96 whether tall or not, and from
// 500 on it is 64, or 150 when tall.
void TestKitDisplay::listFooter_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("tall");
    QTest::addColumn<int>("height");
    QTest::newRow("phone") << 400 << false << 96;
    QTest::newRow("phone tall") << 499 << true << 96;
    QTest::newRow("tablet") << 500 << false << 64;
    QTest::newRow("tablet tall") << 820 << true << 150;
    QTest::newRow("desktop") << 1280 << false << 64;
}

void TestKitDisplay::listFooter()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, tall);
    QFETCH(int, height);
    QCOMPARE(ResponsiveListFooter::heightFor(QSizeF(windowWidth, 800), tall), height);
}

// A tall footer is used because its height drops from 150 to 96 when the window gets narrow, so a
// height fixed at construction would be noticed.
void TestKitDisplay::listFooterFollowsItsWindow()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* footer = new ResponsiveListFooter(true);
    layout->addWidget(footer);
    layout->addStretch(1);
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(footer->height(), 150);
    window.resize(400, 860);
    QTRY_COMPARE(footer->height(), 96);
}

// Closing the guide has to outlive the widget: the first guide is closed and destroyed, and a
// second one for the same user must start hidden. Other users still see theirs.
void TestKitDisplay::guideIsPerUserAndStaysClosed()
{
    const QStringList items{QStringLiteral("Set a monthly budget"), QStringLiteral("Watch the balance")};
    g_user = QStringLiteral("1001");
    {
        auto guide = makeGuide(items);
        QVERIFY(guide->isShown());
        auto* close = guide->findChild<QToolButton*>(QStringLiteral("guideClose"));
        QVERIFY(close);
        QCOMPARE(close->toolTip(), S::common_close());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!guide->isShown());
        QVERIFY(guide->findChild<QWidget*>(QStringLiteral("guideCard"))->isHidden());
    }
    // The default passed is true, so a result of false can only come from a stored value.
    QCOMPARE(KV::getUserBool(kGuideKey, true), false);
    // The per-user flag is kept in the system store under the user id, an underscore and the key.
    // Changing that prefix would bring closed guides back for existing users.
    QCOMPARE(KV::getSysBool(QStringLiteral("1001_") + kGuideKey, true), false);
    QVERIFY(!makeGuide(items)->isShown());

    g_user = QStringLiteral("1002");
    QVERIFY(makeGuide(items)->isShown());
    g_user.clear();
    QVERIFY(makeGuide(items)->isShown());
}

// A dot serves to tell several lines apart, so a single line has none while each of two lines
// shows one.
void TestKitDisplay::guideDotsOnlyWithTwoLines()
{
    auto one = makeGuide({QStringLiteral("Only line")});
    const auto oneItems = one->findChildren<GuideItemDotWidget*>();
    QCOMPARE(oneItems.size(), 1);
    QVERIFY(!oneItems.first()->showsDot());

    auto two = makeGuide({QStringLiteral("First"), QStringLiteral("Second <b>not bold</b>")});
    const auto twoItems = two->findChildren<GuideItemDotWidget*>();
    QCOMPARE(twoItems.size(), 2);
    QVERIFY(twoItems.at(0)->showsDot());
    QVERIFY(twoItems.at(1)->showsDot());
    // The line's own markup is shown as text.
    const auto* label = twoItems.at(1)->findChild<QLabel*>(QStringLiteral("guideItemText"));
    // The label's text must hold the escaped form of the tag; unescaped, a rich text label would
    // take it as bold and drop the characters.
    QVERIFY(label->text().contains(QStringLiteral("&lt;b&gt;")));
}

// The flag is stored before the guide is made, so the guide starts hidden without a click. Its
// size hint is then 12 + 108 = 120, the margins alone, which keeps the spacing of the page around
// it.
void TestKitDisplay::hiddenGuideKeepsItsMargin()
{
    KV::saveUserBool(kGuideKey, false);
    auto guide = makeGuide({QStringLiteral("x")});
    QVERIFY(!guide->isShown());
    QCOMPARE(guide->sizeHint().height(), 12 + 108);
}

// The default hint appears only when neither title nor hint is given; a title alone leaves the
// hint unset instead of adding the default under it.
void TestKitDisplay::emptyHint()
{
    EmptyListHintWidget plain;
    QCOMPARE(plain.shownTitle(), std::nullopt);
    QCOMPARE(plain.shownHint(), std::optional(S::common_no_data()));
    QCOMPARE(plain.imageSize().height(), 128);
    QVERIFY(!plain.findChild<QLabel*>(QStringLiteral("emptyImage"))->pixmap().isNull());

    EmptyListHintWidget titled({QStringLiteral("No bills"), std::nullopt});
    QCOMPARE(titled.shownTitle(), std::optional(QStringLiteral("No bills")));
    QCOMPARE(titled.shownHint(), std::nullopt);

    EmptyListHintWidget both({QStringLiteral("No bills"), QStringLiteral("Add one")});
    QCOMPARE(both.shownHint(), std::optional(QStringLiteral("Add one")));
    // Below a title the hint is secondary and gets a smaller font than when it stands alone, hence
    // the comparison of the two widgets and not with a fixed size.
    QVERIFY(both.findChild<QLabel*>(QStringLiteral("emptyHint"))->font().pointSize() <
            plain.findChild<QLabel*>(QStringLiteral("emptyHint"))->font().pointSize());

    EmptyListHintWidget custom(
        {std::nullopt, std::nullopt, QStringLiteral("assets/icons/ic_checkbox_on.svg"), 200});
    QCOMPARE(custom.imageSize().height(), 200);
}

void TestKitDisplay::lazyPageHasABarOnlyWithATitle()
{
    LazyLoadEmptyPage bare;
    QVERIFY(!bare.appBar());

    LazyLoadEmptyPage titled({.title = QStringLiteral("Budgets"), .centerTitle = true});
    QVERIFY(titled.appBar());
    QCOMPARE(titled.appBar()->titleLabel()->text(), QStringLiteral("Budgets"));
    QVERIFY(titled.appBar()->titleLabel()->alignment() & Qt::AlignHCenter);
}

// Values are bold and captions centred by default. The second item passes its own text style and
// true as the last argument, which must replace the bold font and move the value to the leading
// edge.
void TestKitDisplay::headerFigures()
{
    HeaderMoneyItemWidget money(-1234.5, QStringLiteral("Expense"));
    QCOMPARE(money.moneyLabel()->text(), formatMoney(-1234.5));
    QVERIFY(money.moneyLabel()->font().bold());
    QCOMPARE(money.captionLabel()->text(), QStringLiteral("Expense"));

    HeaderItemWidget centred(QStringLiteral("Income"), QStringLiteral("88.00"));
    QVERIFY(centred.valueLabel()->font().bold());
    QVERIFY(centred.captionLabel()->alignment() & Qt::AlignHCenter);
    HeaderItemWidget start(QStringLiteral("Income"), QStringLiteral("88.00"),
                           TextStyle{QColor(Qt::red), 20, QFont::Normal}, true);
    QVERIFY(start.valueLabel()->alignment() & Qt::AlignLeading);
    QVERIFY(!start.valueLabel()->font().bold());
    QCOMPARE(start.valueLabel()->font().pointSize(), 20);
}

// Leaving passes through several states, and only the first departure may set the start of the
// absence. Here it lasts 5000 + 60000 + 1000 = 66000 ms; restarting the measure at the second
// Inactive would report just 1000.
void TestKitDisplay::lifecycleMeasuresTheWholeAbsence()
{
    FakeClock clock(1'700'000'000'000);
    int inactive = 0;
    QList<qint64> resumes;
    PageLifecycleListener listener([&] { ++inactive; }, [&](qint64 ms) { resumes.append(ms); });
    listener.handleState(Qt::ApplicationActive);
    // The first Active already reports a resume, as the next test shows, so it is dropped here to
    // leave only the one that follows the absence.
    resumes.clear();
    const qint64 t0 = clock.nowMs();
    listener.handleState(Qt::ApplicationInactive);
    clock.advanceMs(5000);
    listener.handleState(Qt::ApplicationHidden);
    clock.advanceMs(60000);
    listener.handleState(Qt::ApplicationInactive);
    clock.advanceMs(1000);
    listener.handleState(Qt::ApplicationActive);
    QCOMPARE(inactive, 1);
    QCOMPARE(resumes, QList<qint64>{clock.nowMs() - t0});
    QCOMPARE(listener.lastInActiveTime(), t0);
    QCOMPARE(listener.lastState(), std::optional(PageLifecycleListener::State::Resumed));
}

// With no departure recorded, the absence reported is the current time plus 1, as if the page had
// been left at time -1. A callback that reloads after a long absence therefore also fires on the
// first resume.
void TestKitDisplay::lifecycleResumeWithoutDepartureIsHuge()
{
    FakeClock clock(1'700'000'000'000);
    QList<qint64> resumes;
    // An empty function for the inactive callback is accepted, so a page may listen for resumes
    // alone.
    PageLifecycleListener listener({}, [&](qint64 ms) { resumes.append(ms); });
    QCOMPARE(listener.lastState(), std::nullopt);
    listener.handleState(Qt::ApplicationActive);
    QCOMPARE(resumes, QList<qint64>{clock.nowMs() + 1});
    // The first departure also counts when nothing was reported before it.
    PageLifecycleListener fresh({}, [](qint64) {});
    fresh.handleState(Qt::ApplicationInactive);
    QCOMPARE(fresh.lastInActiveTime(), clock.nowMs());
}

// Hidden and Suspended both become Paused, so code that reacts to Paused need not tell them apart.
void TestKitDisplay::lifecycleMapsQtStates()
{
    using State = PageLifecycleListener::State;
    QCOMPARE(PageLifecycleListener::fromQt(Qt::ApplicationActive), State::Resumed);
    QCOMPARE(PageLifecycleListener::fromQt(Qt::ApplicationInactive), State::Inactive);
    QCOMPARE(PageLifecycleListener::fromQt(Qt::ApplicationHidden), State::Paused);
    QCOMPARE(PageLifecycleListener::fromQt(Qt::ApplicationSuspended), State::Paused);
}

void TestKitDisplay::lineThroughOnOneLine()
{
    LineThrough strike(QStringLiteral("Dinner"), Qt::black, 1.5);
    const QFontMetricsF fm(strike.font());
    // The text is far narrower than 500, so a single strike is expected. It ends where the text
    // ends, not at the given width, and runs at half the line spacing.
    const QList<QLineF> lines = strike.strikesFor(500);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().x1(), 0.0);
    QCOMPARE(lines.first().x2(), fm.horizontalAdvance(QStringLiteral("Dinner")));
    QCOMPARE(lines.first().y1(), fm.lineSpacing() / 2);
}

void TestKitDisplay::lineThroughOnAWrappedText()
{
    const QString text = QStringLiteral("Reimbursed team dinner");
    LineThrough strike(text);
    const QFontMetricsF fm(strike.font());
    // At 70 percent of the full width the text needs exactly two lines, and the rest on the second
    // is shorter than the first.
    const int width = int(fm.horizontalAdvance(text) * 0.7);
    const QStringList lines = strike.linesFor(width);
    QCOMPARE(lines.size(), 2);
    // The parts are joined with nothing between them and must give the text back, so the split may
    // not drop a blank. It breaks after any character, not just between words.
    QCOMPARE(lines.join(QString()), text);
    QVERIFY(fm.horizontalAdvance(lines.at(0)) <= width);
    // The longest start that fits: one more character would not.
    QVERIFY(fm.horizontalAdvance(text.left(lines.at(0).size() + 1)) > width);

    const QList<QLineF> strikes = strike.strikesFor(width);
    QCOMPARE(strikes.size(), 2);
    // Two lines make a height of twice the line spacing. Strikes at a quarter and three quarters
    // of it run through the middle of each line: with a spacing of 20 the height is 40 and they
    // lie at 10 and 30.
    const qreal height = 2 * fm.lineSpacing();
    QCOMPARE(strikes.at(0).y1(), height / 4);
    QCOMPARE(strikes.at(0).x2(), fm.horizontalAdvance(lines.at(0)));
    QCOMPARE(strikes.at(1).y1(), height * 3 / 4);
    QCOMPARE(strikes.at(1).x2(), fm.horizontalAdvance(lines.at(1)));
    QVERIFY(strikes.at(1).x2() < strikes.at(0).x2());
    QCOMPARE(strike.heightForWidth(width), int(std::ceil(height)));
}

void TestKitDisplay::smallPieces()
{
    StatusBadgeWidget badge(QStringLiteral("Paid"), Qt::red);
    QCOMPARE(badge.text(), QStringLiteral(" Paid "));

    ArrowIndicatorRightWidget down(17, std::nullopt, false);
    QVERIFY(!down.pointsRight());
    QCOMPARE(down.size(), QSize(17, 17));
    std::unique_ptr<ArrowIndicatorRightWidget> built(buildArrowIndicator(QColor(Qt::blue)));
    QCOMPARE(built->size(), QSize(20, 20));
    QCOMPARE(built->color(), QColor(Qt::blue));

    CommonLabelWidget label(QStringLiteral("A rather long category name"));
    // The width is chosen between the minimum and the full text, so the label has to shorten the
    // name and end it with an ellipsis.
    label.resize(label.minimumSizeHint().width() + 20, label.sizeHint().height());
    QVERIFY(label.shownText().endsWith(QStringLiteral("…")));

    // Without an inset at the bottom the gap is 24; an inset of 34 is used as it is, not added to
    // the 24.
    QCOMPARE(SafeAreaEmpty::bottomGap(0), 24);
    QCOMPARE(SafeAreaEmpty::bottomGap(34), 34);
    QCOMPARE(SafeAreaEmpty().maximumHeight(), 24);
}

void TestKitDisplay::boxedTextIsWholeAtItsSizeHint_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("elide");
    QTest::addColumn<QMargins>("padding");
    QTest::newRow("one line") << false << false << QMargins(8, 4, 8, 4);
    QTest::newRow("wraps when squeezed") << true << false << QMargins(2, 0, 2, 0);
    QTest::newRow("elides when squeezed") << false << true << QMargins(3, 1, 3, 1);
}

// A size hint in whole pixels must round the text's width up. For a text of 100.3 pixels the room
// has to be 101; with 100 the box would elide or wrap at the very size it asked for.
void TestKitDisplay::boxedTextIsWholeAtItsSizeHint()
{
    QFETCH(bool, wrap);
    QFETCH(bool, elide);
    QFETCH(QMargins, padding);
    BoxedText::Look look;
    look.wrap = wrap;
    look.elide = elide;
    look.padding = padding;
    look.margin = QMargins(0, 0, 6, 0);
    look.fontSize = 12;
    const QFont font = FontConfigs::font(look.fontSize);
    const QString text = textWithFractionalWidth(font);
    if (text.isEmpty())
        QSKIP("the font's advances are whole pixels here: nothing to round");
    LookBox box(text, look);
    const QSize hint = box.sizeHint();
    // Only the right margin is subtracted because the look sets the others to zero; a row with a
    // left margin would need that taken off too.
    const int room = hint.width() - padding.left() - padding.right() - look.margin.right();
    QVERIFY2(room >= QFontMetricsF(font).horizontalAdvance(text),
             qPrintable(
                 QStringLiteral("%1 px for %2").arg(room).arg(QFontMetricsF(font).horizontalAdvance(text))));
    box.resize(hint);
    // At the size it asks for, nothing is cut and its one line does not wrap.
    QCOMPARE(box.shownText(), text);
    QCOMPARE(box.heightForWidth(hint.width()), hint.height());
    // Less than that cuts or wraps it, so the hint is the least that shows it.
    if (elide) {
        box.resize(hint.width() - 1, hint.height());
        // One pixel less than the hint has to shorten the text, which shows that the hint is
        // rounded up and no wider than that.
        QVERIFY(box.shownText() != text);
    } else if (wrap) {
        QVERIFY(box.heightForWidth(hint.width() - 1) > hint.height());
    }
}

void TestKitDisplay::boxedTextIsMeasuredInTheFontItIsPaintedIn_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qreal>("spacing");
    // What a sheet or a row around a tag may set: the painter takes what
    // the tag's look leaves open from the widget's font.
    QTest::newRow("a bold parent") << QString() << int(QFont::Bold) << qreal(0);
    QTest::newRow("a spaced parent") << QString() << int(QFont::Normal) << qreal(1.5);
    QTest::newRow("a style sheet's weight")
        << QStringLiteral("QWidget { font-weight: bold; }") << int(QFont::Normal) << qreal(0);
}

// The tag is measured and laid out in one font, then its parent's font changes. The size hint must
// be computed again from the font the painter will use; otherwise the wider text wraps inside a
// box sized for the narrower one.
void TestKitDisplay::boxedTextIsMeasuredInTheFontItIsPaintedIn()
{
    QFETCH(QString, styleSheet);
    QFETCH(int, weight);
    QFETCH(qreal, spacing);
    // The preview sheet's flag tag: small text, wrapping when squeezed.
    BoxedText::Look look;
    look.wrap = true;
    look.padding = QMargins(2, 0, 2, 0);
    look.fontSize = FontConfigs::TextTiny;
    const QString text = QStringLiteral("Exclude from Budget");
    QWidget sheet;
    auto* row = new QHBoxLayout(&sheet);
    auto* box = new LookBox(text, look);
    row->addWidget(box, 0, Qt::AlignLeft);
    row->addStretch(1);
    sheet.resize(400, 100);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // The sheet's font arrives after the tag was measured and laid out once.
    if (!styleSheet.isEmpty()) {
        // The weight and spacing columns are not read in this branch, so the style sheet is the
        // only cause of the wider text.
        sheet.setStyleSheet(styleSheet);
    } else {
        QFont font = sheet.font();
        font.setWeight(QFont::Weight(weight));
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        sheet.setFont(font);
    }
    // The font the painter draws with: the look's, completed from the widget's.
    const QFont painted(FontConfigs::font(look.fontSize).resolve(box->font()), box);
    // This guards the test itself: if the parent's font did not widen the text, the checks below
    // would pass without proving anything.
    QVERIFY2(QFontMetricsF(painted).horizontalAdvance(text) >
                 QFontMetricsF(FontConfigs::font(look.fontSize)).horizontalAdvance(text),
             "the sheet's font does not change the tag's text");
    const QFontMetricsF metrics(painted);
    // The huge rectangle leaves no reason to wrap, so this is the height of a single line in the
    // painted font, the measure for the layout below.
    const qreal oneLine = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextWordWrap, text).height();
    // The row gives the box its new width only after the changed hint has gone through the event
    // loop, so this is awaited before the box's rectangle is used.
    QTRY_VERIFY(box->width() >= box->sizeHint().width());
    // In the room inside its padding the text is laid out on one line.
    const QRectF room = QRectF(box->rect()).marginsRemoved(QMarginsF(look.padding));
    const QRectF laid = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    QVERIFY2(laid.height() <= oneLine && laid.width() <= room.width(),
             qPrintable(QStringLiteral("%1 px for %2 px").arg(room.width()).arg(laid.width())));
    QCOMPARE(box->shownText(), text);
    QCOMPARE(box->heightForWidth(box->width()), box->sizeHint().height());
}

void TestKitDisplay::scrollBarsByPlatform()
{
    using P = ScrollBehaviorAdaptive::Platform;
    std::unique_ptr<QScrollArea> strip(ScrollBehaviorAdaptive::wrap(new QLabel(QStringLiteral("months")),
                                                                    Qt::Horizontal, nullptr, P::Desktop));
    QCOMPARE(strip->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(strip->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // On the desktop a horizontal strip is wrapped in a container whose layout leaves 2 pixels
    // below the content. The vertical list and the phone strip hold the label directly, which the
    // casts below check.
    QCOMPARE(strip->widget()->layout()->contentsMargins(), QMargins(0, 0, 0, 2));

    std::unique_ptr<QScrollArea> list(
        ScrollBehaviorAdaptive::wrap(new QLabel(QStringLiteral("rows")), Qt::Vertical, nullptr, P::Desktop));
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(qobject_cast<QLabel*>(list->widget()));

    std::unique_ptr<QScrollArea> phone(ScrollBehaviorAdaptive::wrap(new QLabel(QStringLiteral("months")),
                                                                    Qt::Horizontal, nullptr, P::Phone));
    QCOMPARE(phone->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(qobject_cast<QLabel*>(phone->widget()));
    // The tests expect to run on a desktop. The cases above pass the platform explicitly, so the
    // phone behaviour can be checked here as well.
    QCOMPARE(ScrollBehaviorAdaptive::currentPlatform(), P::Desktop);
}

// Each start lies one panel height away from the resting place. With y at 40 and a height of 120,
// dropping down starts at 40 - 120 = -80 and rising up at 40 + 120 = 160, while x stays at 10.
void TestKitDisplay::panelAnimationsStartOnePanelAway()
{
    QWidget host;
    auto* panel = new QWidget(&host);
    panel->setGeometry(10, 40, 300, 120);
    QPropertyAnimation* down = AnimationUtils::buildDropDownPanelAnim(panel);
    QCOMPARE(down->startValue().toPoint(), QPoint(10, -80));
    QCOMPARE(down->endValue().toPoint(), QPoint(10, 40));
    QPropertyAnimation* up = AnimationUtils::buildBottomUpPanelAnim(panel);
    QCOMPARE(up->startValue().toPoint(), QPoint(10, 160));
    // Half the way at half the time, and less than a quarter of it after a quarter, describe a
    // curve that starts slowly and is not linear.
    QCOMPARE(up->easingCurve().valueForProgress(0.5), 0.5);
    QVERIFY(up->easingCurve().valueForProgress(0.25) < 0.25);
}

// The plain widget is the control: it is shown in the same way and must not be reported invisible,
// so the state of the other one comes from excludeSemantics(). Its label must vanish from the tree
// too, hence a child count of 0.
void TestKitDisplay::excludedWidgetsLeaveTheAccessibilityTree()
{
    QWidget plain;
    QWidget excluded;
    new QLabel(QStringLiteral("inside"), &excluded);
    excludeSemantics(&excluded);
    plain.show();
    excluded.show();
    QVERIFY(!QAccessible::queryAccessibleInterface(&plain)->state().invisible);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&excluded);
    QVERIFY(iface->state().invisible);
    QCOMPARE(iface->childCount(), 0);
}

// Rows carry factories and not finished widgets, because the test makes each widget twice, once in
// each theme.
void TestKitDisplay::widgetsFollowAThemeChange_data()
{
    QTest::addColumn<MakeWidget>("make");
    // Puts an action into a full app bar, so the picture also covers the bar's title and
    // background. The action is captured by value, as the factory runs long after this function
    // has returned.
    const auto inBar = [](std::function<QWidget*(QWidget*)> action) -> MakeWidget {
        return [action] {
            return new ZVAppBar(ZVAppBar::Params{
                .title = QStringLiteral("Currencies"),
                .makeActions = [action](QWidget* bar) { return QList<QWidget*>{action(bar)}; }});
        };
    };
    // The lambda is wrapped in MakeWidget explicitly because the stream operator stores the type
    // it is given, and a bare lambda would not match the column's type.
    QTest::newRow("empty list hint") << MakeWidget([] {
        EmptyListHintWidget::Options options;
        options.title = QStringLiteral("No bills for this month yet");
        options.hint = QStringLiteral("Click on the top to switch months");
        return new EmptyListHintWidget(std::move(options));
    });
    QTest::newRow("search field") << MakeWidget([] {
        SearchWidgetInList::Options options;
        options.hintText = QStringLiteral("Search");
        return new SearchWidgetInList([](const QString&) {}, options);
    });
    QTest::newRow("search field with text") << MakeWidget([] {
        SearchWidgetInList::Options options;
        options.text = QStringLiteral("coffee");
        return new SearchWidgetInList([](const QString&) {}, options);
    });
    QTest::newRow("bar title with a kit icon action")
        << inBar([](QWidget* bar) { return buildSimpleBarAction(bar, {}, {.icon = KitIcon::Kind::Add}); });
    QTest::newRow("bar picture action") << inBar([](QWidget* bar) {
        return buildSimpleBarAction(bar, {},
                                    {.iconAsset = QStringLiteral("assets/icons/ic_appbar_stat.png")});
    });
    QTest::newRow("bar text action") << inBar(
        [](QWidget* bar) { return buildSimpleBarAction(bar, {}, {.title = QStringLiteral("Save")}); });
    QTest::newRow("bar refresh button")
        << inBar([](QWidget* bar) { return new ZVRefreshAppBarButton({}, bar); });
    QTest::newRow("action button in its own colours")
        << MakeWidget([] { return new ProcessButton(QStringLiteral("Save"), [] {}); });
}

/// Made in the light theme and shown while the dark one is applied, a
/// widget looks as the same widget made in the dark theme.
void TestKitDisplay::widgetsFollowAThemeChange()
{
    QFETCH(MakeWidget, make);
    // Declared before the windows, so it is destroyed after them and the application's look is
    // also restored when a check returns early.
    const ThemedRun run;
    // A steady text cursor in a focused field.
    QApplication::setCursorFlashTime(0);
    QImage light;
    QImage changed;
    {
        const std::unique_ptr<QWidget> shown = showMade(make);
        QVERIFY(shown);
        light = shown->grab().toImage();
        ThemeHelper::applyTheme(AppTheme::build(true));
        // The colours are taken again in a call queued by the change.
        QCoreApplication::sendPostedEvents();
        changed = shown->grab().toImage();
    }
    const std::unique_ptr<QWidget> opened = showMade(make);
    QVERIFY(opened);
    const QImage dark = opened->grab().toImage();
    // A widget that ignores the theme altogether would give equal pictures in the comparison
    // below; this check makes sure the theme is visible in the widget at all.
    QVERIFY(dark != light);
    QCOMPARE(changed, dark);
}

// An icon with an explicit colour is the exception to following the theme: the pixels must be the
// same before and after.
void TestKitDisplay::aBarIconOfAGivenColourKeepsIt()
{
    const ThemedRun run;
    QWidget parent;
    QAbstractButton* action = buildSimpleBarAction(
        &parent, {},
        {.iconAsset = QStringLiteral("assets/icons/ic_appbar_filter.png"), .iconColor = QColor(Qt::red)});
    const QImage before = action->icon().pixmap(24).toImage();
    ThemeHelper::applyTheme(AppTheme::build(true));
    // A new tint could still be waiting in a queued call, so the queue is emptied before
    // comparing; otherwise an unchanged icon would prove nothing.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(action->icon().pixmap(24).toImage(), before);
}

// Each call ties the label to the theme through a function that is evaluated again on a change. A
// second call has to cut the first tie; otherwise both would run and the colour would depend on
// their order.
void TestKitDisplay::aLaterThemedTextStyleReplacesTheEarlier()
{
    const ThemedRun run;
    PlainLabel label(QStringLiteral("Largest: 0.00"));
    applyThemedTextStyle(&label, [](const ThemeData& t) {
        return TextStyle{t.hintColor, 12, QFont::Normal};
    });
    applyThemedTextStyle(&label, [](const ThemeData& t) {
        return TextStyle{t.scheme.onSurface, 14, QFont::Bold};
    });
    const ThemeData dark = AppTheme::build(true);
    // If both colours were equal in the dark theme, the checks could not tell which of the two
    // styles had won.
    QVERIFY(dark.scheme.onSurface != dark.hintColor);
    ThemeHelper::applyTheme(dark);
    QTRY_COMPARE(label.palette().color(QPalette::WindowText), dark.scheme.onSurface);
    // The colour may be right for a moment and then be overwritten by a queued call of the earlier
    // style, so the queue is emptied and the colour checked once more.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(label.palette().color(QPalette::WindowText), dark.scheme.onSurface);
    QCOMPARE(label.font().pointSize(), 14);
}

ZV_TEST_MAIN(TestKitDisplay)
#include "tst_kit_display.moc"
