/*
 * Checks the app bar and the small controls used around it: bar actions, process, tinted and
 * floating buttons, and cached icons. The bar tests cover which title and leading control win, how
 * back and close act on pages and sheets, and how a visible bar follows a change of theme. Theme
 * tests build a second bar under the new theme and use it as the reference for the one that lived
 * through the change. The theme is shared by the whole program, so cleanup restores the light one
 * after each test.
 */
#include "i18n/s.h"
#include "support/test_main.h"
#include "ui/kit/abs_zv_colored_button.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/base_page.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_alert_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_builder.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace zv;

namespace {

/// A page with an app bar over a long list.
class ListPage final : public BasePage
{
public:
    ListPage(Key key, ZVAppBar::Params params) : BasePage(key)
    {
        auto* layout = new QVBoxLayout(this);
        bar = new ZVAppBar(std::move(params), this);
        layout->addWidget(bar);
        list = new QListWidget(this);
        // 200 rows are more than the 860 px window can show, so tapsOnTheBar has something to
        // scroll.
        for (int i = 0; i < 200; ++i)
            list->addItem(QStringLiteral("row %1").arg(i));
        layout->addWidget(list);
    }
    // Names the list as the page's scroll area, which a bar with tapScrollToTop moves back to its
    // start.
    QAbstractScrollArea* primaryScrollArea() const override { return list; }

    ZVAppBar* bar = nullptr;
    QListWidget* list = nullptr;
};

// A shown window with a navigator whose root is a plain label, so the depth is 1 before a test
// pushes a page.
struct Window
{
    Window()
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        nav = new PageNavigator(new QLabel(QStringLiteral("root")), &widget);
        layout->addWidget(nav);
        widget.resize(400, 860);
        widget.show();
        // A failure here leaves just the constructor; the test body still runs, already marked as
        // failed.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    QWidget widget;
    PageNavigator* nav = nullptr;
};

} // namespace

class TestAppBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs even when a test stops at a failed check, so a dark theme applied halfway does not
    // reach the next test.
    void cleanup() { ThemeHelper::applyTheme(AppTheme::build(false)); }

    void titleAndLeading()
    {
        // Title text and title view are both given, as are a leading view and a close icon, to
        // show which of each pair the bar keeps.
        ZVAppBar::Params p;
        p.title = QStringLiteral("text");
        p.titleWidget = new QLabel(QStringLiteral("view"));
        p.leading = new QLabel(QStringLiteral("lead"));
        p.closeIcon = KitIcon::Kind::Close;
        ZVAppBar bar(std::move(p));
        QCOMPARE(bar.height(), ZVAppBar::kHeight);
        QVERIFY(!bar.titleLabel()); // the view wins
        QCOMPARE(qobject_cast<QLabel*>(bar.titleWidget())->text(), QStringLiteral("view"));
        QVERIFY(bar.closeButton());
        QCOMPARE(bar.leadingWidget(), bar.closeButton()); // close beats leading
        QCOMPARE(bar.closeButton()->accessibleName(), S::common_close());
        // Only the title view is left as a label. The unused leading view must be removed from the
        // bar, not just hidden, since findChildren would still find a hidden one.
        QCOMPARE(bar.findChildren<QLabel*>().size(), 1); // the leading view is gone
    }

    void actionsAndTitleMadeInsideTheBarMatchGivenOnes()
    {
        // The same bar twice: once with finished widgets handed over, once with
        // them made inside the bar. Parents, order, layout and focus order agree.
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        ZVAppBar::Params given;
        // Automatic back controls are turned off in both bars, so focus order and layout depend
        // only on the actions and the title.
        given.autoLeading = false;
        // These actions start as children of the host and the title starts with no parent. The bar
        // has to take over both, as the parent checks below show.
        given.actions = {new QPushButton(QStringLiteral("a"), &host),
                         new QPushButton(QStringLiteral("b"), &host)};
        given.titleWidget = new QPushButton(QStringLiteral("title"));
        auto* first = new ZVAppBar(std::move(given), &host);
        ZVAppBar::Params made;
        made.autoLeading = false;
        // The callback receives the bar, so the buttons are its children from the start and need
        // no change of parent.
        made.makeActions = [](QWidget* bar) {
            return QList<QWidget*>{new QPushButton(QStringLiteral("a"), bar),
                                   new QPushButton(QStringLiteral("b"), bar)};
        };
        QWidget* madeTitle = nullptr;
        // The created title is also kept outside, so the test can check that titleWidget() returns
        // this very widget and not a wrapper.
        made.makeTitle = [&madeTitle](QWidget* bar) {
            return madeTitle = new QPushButton(QStringLiteral("title"), bar);
        };
        auto* second = new ZVAppBar(std::move(made), &host);
        column->addWidget(first);
        column->addWidget(second);
        host.resize(400, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        QCOMPARE(second->titleWidget(), madeTitle);
        for (ZVAppBar* bar : {first, second}) {
            QCOMPARE(bar->titleWidget()->parentWidget(), bar);
            QCOMPARE(bar->actions().size(), 2);
            for (QWidget* action : bar->actions())
                QCOMPARE(action->parentWidget(), bar);
        }
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(qobject_cast<QPushButton*>(second->actions().at(i))->text(),
                     qobject_cast<QPushButton*>(first->actions().at(i))->text());
            // Geometry is relative to the parent bar, so the two can agree although one bar lies
            // below the other. The column gives both the same width.
            QCOMPARE(second->actions().at(i)->geometry(), first->actions().at(i)->geometry());
        }
        QCOMPARE(second->titleWidget()->geometry(), first->titleWidget()->geometry());
        // Tab goes through the actions, then the title, in both.
        const auto focusOrder = [&host](ZVAppBar* bar) {
            QStringList texts;
            // The focus chain is a ring, so the walk starts at the host and ends when it comes
            // round to it again. Buttons of the other bar are passed over by the ancestor check.
            QWidget* w = &host;
            do {
                w = w->nextInFocusChain();
                if (auto* button = qobject_cast<QPushButton*>(w); button && bar->isAncestorOf(button))
                    texts << button->text();
            } while (w != &host);
            return texts;
        };
        QCOMPARE(focusOrder(second),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("title")}));
        // The literal list fixes the expected order, and this comparison ties the first bar to it
        // as well.
        QCOMPARE(focusOrder(second), focusOrder(first));
    }

    void backShowsOnlyAbovetheRootAndPops()
    {
        Window w;
        // A QPointer, because the click on back must lead to the page being deleted and not merely
        // hidden.
        QPointer<ListPage> page =
            BasePage::create<ListPage>(ZVAppBar::Params{.title = QStringLiteral("Page")});
        w.nav->push(page);
        QTRY_VERIFY(page->bar->backButton()->isVisible());
        QCOMPARE(page->bar->leadingWidget(), page->bar->backButton());
        QTest::mouseClick(page->bar->backButton(), Qt::LeftButton);
        // The pop takes effect within the click, while the deletion of the page may follow later
        // and is polled.
        QCOMPARE(w.nav->depth(), 1);
        QTRY_VERIFY(page.isNull());

        // On the root there is nothing to go back to.
        auto* root = BasePage::create<ListPage>(ZVAppBar::Params{.title = QStringLiteral("Root")});
        // Replacing the root leaves the depth at 1, so this page has nothing beneath it.
        w.nav->replace(root);
        QTRY_VERIFY(root->isVisible());
        // At the root the back button still exists but is hidden, and leadingWidget() gives null.
        // With autoLeading off, as below, there is no button object at all.
        QVERIFY(!root->bar->backButton()->isVisible());
        QVERIFY(!root->bar->leadingWidget());

        // No automatic back: no control at all.
        ZVAppBar plain(ZVAppBar::Params{.title = QStringLiteral("x"), .autoLeading = false});
        QVERIFY(!plain.backButton());
    }

    void closeInASheetClosesTheSheet()
    {
        Window w;
        ZVAppBar* bar = nullptr;
        // The builder runs before openSheet returns, which is why bar can be checked and clicked
        // straight afterwards.
        ModalOverlay* sheet = openSheet(w.nav->top(), [&](QWidget*) {
            ZVAppBar::Params p;
            p.title = QStringLiteral("Sheet");
            p.closeIcon = KitIcon::Kind::Close;
            return bar = new ZVAppBar(std::move(p));
        });
        QVERIFY(bar);
        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        QVERIFY(sheet->isClosed());
        // The close control belongs to the sheet here, so the page underneath has to stay in the
        // navigator.
        QCOMPARE(w.nav->depth(), 1);
    }

    void dividerInTheLightThemeOnly()
    {
        // Uses the light theme that is in force when a test begins.
        ZVAppBar light(ZVAppBar::Params{.title = QStringLiteral("x")});
        QVERIFY(light.showsDivider());
        ZVAppBar none(ZVAppBar::Params{.title = QStringLiteral("x"), .withDivider = false});
        QVERIFY(!none.showsDivider());
        ThemeHelper::applyTheme(AppTheme::build(true));
        ZVAppBar dark(ZVAppBar::Params{.title = QStringLiteral("x")});
        QVERIFY(!dark.showsDivider());
        // The line is drawn in the bottom row of the bar.
        ThemeHelper::applyTheme(AppTheme::build(false));
        light.resize(200, ZVAppBar::kHeight);
        // At x = 100 the bottom row holds the divider, and row 10 stands for the bar's plain
        // background. The two must differ for the line to have been painted.
        const QImage image = light.grab().toImage();
        QVERIFY(image.pixelColor(100, ZVAppBar::kHeight - 1) != image.pixelColor(100, 10));
    }

    /// A bar shown while the theme changes: its title and close control
    /// take the new theme's colours at once, as a bar made in it has.
    void titleAndCloseFollowATheThemeChange()
    {
        ZVAppBar bar(ZVAppBar::Params{.title = QStringLiteral("x"), .closeIcon = KitIcon::Kind::Close});
        bar.resize(200, ZVAppBar::kHeight);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Colour and icon are copied while the theme is light, since the bar's own values will
        // change below.
        const QColor lightText = bar.titleLabel()->palette().color(QPalette::WindowText);
        const QImage lightIcon = bar.closeButton()->icon().pixmap(24).toImage();
        ThemeHelper::applyTheme(AppTheme::build(true));
        // Made after the switch, so it shows what a bar built in the dark theme looks like.
        ZVAppBar made(ZVAppBar::Params{.title = QStringLiteral("x"), .closeIcon = KitIcon::Kind::Close});
        const QColor darkText = made.titleLabel()->palette().color(QPalette::WindowText);
        // Guards the test: if both themes used the same text colour, the comparison below would
        // pass without a change.
        QVERIFY(lightText != darkText);
        QTRY_COMPARE(bar.titleLabel()->palette().color(QPalette::WindowText), darkText);
        QTRY_COMPARE(bar.closeButton()->icon().pixmap(24).toImage(),
                     made.closeButton()->icon().pixmap(24).toImage());
        // The same guard for the icon: matching the reference means little if the drawing had
        // stayed the same.
        QVERIFY(bar.closeButton()->icon().pixmap(24).toImage() != lightIcon);
    }

    /// Colours a page gives its bar from the theme of the moment take the
    /// same use in a new theme, as if the bar were made in it; colours of
    /// its own (a photo's black and white) stay.
    void givenColoursFollowAThemeChange_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("icons");
        QTest::addColumn<QColor>("darkBackground");
        QTest::addColumn<QColor>("darkIcons");
        // Both themes are read directly, so each row can pair a light colour with the one that has
        // the same role in the dark theme.
        const ThemeData light = ThemeBuilder::getThemeData(ThemeBuilder::kLightId);
        const ThemeData dark = ThemeBuilder::getThemeData(ThemeBuilder::kDarkId);
        QTest::newRow("card and text")
            << light.cardColor << light.bodyMedium.color << dark.cardColor << dark.bodyMedium.color;
        QTest::newRow("page and caption") << light.scaffoldBackground << light.bodySmall.color
                                          << dark.scaffoldBackground << dark.bodySmall.color;
        // Black on white belongs to no theme role in this row, so the expected colours after the
        // change equal the given ones.
        QTest::newRow("own colours") << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black)
                                     << QColor(Qt::white);
    }

    void givenColoursFollowAThemeChange()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, icons);
        QFETCH(QColor, darkBackground);
        QFETCH(QColor, darkIcons);
        // An action drawn in the given colour too.
        const auto help = [](const QColor& color) {
            // Made without a parent and anew for each call, because a bar takes its actions over
            // and two bars cannot share one widget.
            return QList<QWidget*>{buildSimpleBarAction(
                nullptr, {},
                {.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg"), .iconColor = color})};
        };
        // Builds both bars in the same way and at the same size, which the pixel comparison at the
        // end needs.
        const auto shownBar = [&help](const QColor& background, const QColor& icons) {
            auto bar = std::make_unique<ZVAppBar>(ZVAppBar::Params{.title = QStringLiteral("x"),
                                                                   .closeIcon = KitIcon::Kind::Close,
                                                                   .actions = help(icons),
                                                                   .backgroundColor = background,
                                                                   .iconColor = icons});
            bar->resize(200, ZVAppBar::kHeight);
            bar->show();
            return bar;
        };
        const std::unique_ptr<ZVAppBar> shown = shownBar(background, icons);
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        ZVAppBar& bar = *shown;
        // The order matters: the first bar is already on screen when the theme changes, and the
        // reference is built after it.
        ThemeHelper::applyTheme(AppTheme::build(true));
        const std::unique_ptr<ZVAppBar> opened = shownBar(darkBackground, darkIcons);
        QVERIFY(QTest::qWaitForWindowExposed(opened.get()));
        ZVAppBar& made = *opened;
        // The background is polled because the bar may update through the event loop. The icon
        // colour is then expected to have changed with it.
        QTRY_COMPARE(bar.backgroundColor(), darkBackground);
        QCOMPARE(bar.iconColor(), darkIcons);
        QTRY_COMPARE(bar.closeButton()->icon().pixmap(24).toImage(),
                     made.closeButton()->icon().pixmap(24).toImage());
        // A comparison of the whole picture also covers the help action, whose icon was given the
        // same colour.
        QCOMPARE(bar.grab().toImage(), made.grab().toImage());
    }

    void tapsOnTheBar()
    {
        Window w;
        int taps = 0;
        auto* page = BasePage::create<ListPage>(
            ZVAppBar::Params{.title = QStringLiteral("t"), .tapScrollToTop = true, .onTap = [&] { ++taps; }});
        w.nav->push(page);
        QTRY_VERIFY(page->isVisible());
        // Starts from the bottom, and the next line makes sure that the list has really moved,
        // since a list already at 0 would prove nothing.
        page->list->verticalScrollBar()->setValue(page->list->verticalScrollBar()->maximum());
        QVERIFY(page->list->verticalScrollBar()->value() > 0);
        // The point lies near the middle of the bar, away from the back control at its start.
        QTest::mouseClick(page->bar, Qt::LeftButton, {}, QPoint(200, 28));
        QCOMPARE(taps, 1);
        // One tap does both things: onTap has already been counted, and the list is polled, so the
        // scroll may take some time.
        QTRY_COMPARE(page->list->verticalScrollBar()->value(), 0);

        // Without a list the tap still reaches onTap; without handlers nothing reacts.
        ZVAppBar noList(
            ZVAppBar::Params{.title = QStringLiteral("t"), .tapScrollToTop = true, .onTap = [&] { ++taps; }});
        noList.resize(300, 56);
        // This bar stands in no page, so there is no scroll area to find. The tap must still reach
        // onTap, which raises the count from 1 to 2.
        QTest::mouseClick(&noList, Qt::LeftButton, {}, QPoint(150, 28));
        QCOMPARE(taps, 2);
        ZVAppBar inert(ZVAppBar::Params{.title = QStringLiteral("t")});
        // With neither a handler nor scrolling asked for, the bar does not present itself as
        // clickable.
        QVERIFY(!inert.isClickable());
    }

    void simpleBarActions()
    {
        int presses = 0;
        QWidget parent;
        // Icon, asset and title are all given. The icon form wins, so the result is a tool button
        // and the title does not appear as its text.
        auto* icon = qobject_cast<QToolButton*>(
            buildSimpleBarAction(&parent, [&] { ++presses; },
                                 {.icon = KitIcon::Kind::Add,
                                  .iconAsset = QStringLiteral("assets/icons/ic_appbar_stat.png"),
                                  .title = QStringLiteral("ignored"),
                                  .tooltips = QStringLiteral("Add")}));
        QVERIFY(icon);
        QCOMPARE(icon->toolTip(), QStringLiteral("Add"));
        QCOMPARE(icon->accessibleName(), QString());
        QVERIFY(icon->text().isEmpty());
        icon->click();
        QCOMPARE(presses, 1);

        // An asset path alone also gives a tool button. The check for a non-null icon shows that
        // the picture was found or drawn.
        auto* asset = qobject_cast<QToolButton*>(buildSimpleBarAction(
            &parent, {}, {.iconAsset = QStringLiteral("assets/icons/ic_appbar_filter.png")}));
        QVERIFY(asset);
        QVERIFY(!asset->icon().isNull());

        // With just a title the result is a push button, so callers cannot rely on one widget
        // class for bar actions.
        auto* text = qobject_cast<QPushButton*>(
            buildSimpleBarAction(&parent, [&] { ++presses; }, {.title = QStringLiteral("Save")}));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Save"));
        QCOMPARE(text->toolTip(), QString());
        text->click();
        QCOMPARE(presses, 2);

        // The bar takes the button over from its first parent. Deleting the bar below therefore
        // deletes the button too, and it must not be used afterwards.
        ZVAppBar* built = AppTheme::buildAppBar(QStringLiteral("Title"), {.actions = {text}});
        QCOMPARE(built->titleLabel()->text(), QStringLiteral("Title"));
        QCOMPARE(built->actions(), QList<QWidget*>{text});
        delete built;
    }

    void processButton()
    {
        int presses = 0;
        ProcessButton button(QStringLiteral("Save"), [&] { ++presses; }, {.loading = true});
        button.resize(200, 36);
        button.show();
        QVERIFY(button.indicator()->isVisible());
        // Two clicks during loading, neither of which may reach the callback. The button swallows
        // them itself, since it stays enabled.
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 0);
        QVERIFY(button.isEnabled()); // keeps its enabled look
        button.setLoading(false);
        QVERIFY(!button.indicator()->isVisible());
        // The same click counts as soon as loading ends, which proves that the earlier ones were
        // held back by the loading state alone.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 1);

        // By default the button expands to the width it is offered. With fullWidth off it keeps to
        // its size hint, which for a short text is under 100 px.
        ProcessButton narrow(QStringLiteral("Go"), {}, {.fullWidth = false});
        QCOMPARE(narrow.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QVERIFY(narrow.sizeHint().width() < 100);
        QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(button.sizeHint().height(), 36);
    }

    void tintedButtons()
    {
        int presses = 0;
        ZVSecondaryButton normal(QStringLiteral("OK"), [&] { ++presses; });
        QVERIFY(!normal.isSmall());
        QCOMPARE(normal.color(), ThemeHelper::currentTheme().scheme.secondary);
        QVERIFY(normal.sizeHint().width() >= 64 && normal.sizeHint().height() >= 36);
        // The factory returns a plain pointer and the caller owns the button, hence the
        // unique_ptr.
        std::unique_ptr<ZVAlertButton> small(ZVAlertButton::small(QStringLiteral("Delete"), {}));
        QVERIFY(small->isSmall());
        QCOMPARE(small->color(), ThemeHelper::currentTheme().scheme.error);
        QVERIFY(small->sizeHint().width() >= 56 && small->sizeHint().height() >= 28);
        // The empty callback is what disables the button; no separate flag is set.
        QVERIFY(!small->isEnabled()); // no action: disabled
        small->show();
        QTest::mouseClick(small.get(), Qt::LeftButton);
        normal.click();
        // The single press comes from the normal button. The click on the disabled one before it
        // has nothing to call.
        QCOMPARE(presses, 1);

        // The common button follows the same rule: an empty callback disables it and a real one
        // enables it.
        ZVButtonCommon off(QStringLiteral("x"), {});
        QVERIFY(!off.isEnabled());
        ZVButtonCommon on(QStringLiteral("x"), [&] { ++presses; }, {.icon = KitIcon::Kind::Add});
        on.click();
        QCOMPARE(presses, 2);
        // No colour was given, so the theme's secondary colour is used as the background.
        QCOMPARE(on.backgroundColor(), ThemeHelper::currentTheme().scheme.secondary);
    }

    void fabClickAndHold()
    {
        int presses = 0;
        int tips = 0;
        // Takes two callbacks, the first for a press and the second for a hold.
        FabButton fab([&] { ++presses; }, [&] { ++tips; }, QStringLiteral("New bill"));
        fab.show();
        QCOMPARE(fab.toolTip(), QStringLiteral("New bill"));
        QTest::mouseClick(&fab, Qt::LeftButton);
        QCOMPARE(presses, 1);
        // The button is held down with no release while the next line waits for the hold to be
        // recognised.
        QTest::mousePress(&fab, Qt::LeftButton);
        QTRY_COMPARE(tips, 1);
        // The release ends a hold that has already been reported, so it must not count as a click
        // as well.
        QTest::mouseRelease(&fab, Qt::LeftButton);
        QCOMPARE(presses, 1); // a hold is not a press
    }

    // Icons are drawn once and kept: a kept one is the drawing to the pixel,
    // and no other colour, size, scale or picture is taken for it.
    void keptIconsAreTheirDrawing_data()
    {
        // A kind of -1 marks the rows that draw an asset by its path; the others draw a built-in
        // icon and leave the path empty.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("dpr");
        const int back = int(KitIcon::Kind::Back);
        const int add = int(KitIcon::Kind::Add);
        // The base case. The other rows for this icon change one property each: colour, opacity,
        // size or pixel ratio.
        QTest::newRow("back") << back << QString() << QColor(Qt::black) << 24 << 1.0;
        QTest::newRow("back, another colour") << back << QString() << QColor(200, 30, 30) << 24 << 1.0;
        QTest::newRow("back, half transparent") << back << QString() << QColor(0, 0, 0, 128) << 24 << 1.0;
        QTest::newRow("back, smaller") << back << QString() << QColor(Qt::black) << 16 << 1.0;
        QTest::newRow("back, twice the pixels") << back << QString() << QColor(Qt::black) << 24 << 2.0;
        QTest::newRow("add") << add << QString() << QColor(Qt::black) << 24 << 1.0;
        QTest::newRow("asset drawn by the kit")
            << -1 << QStringLiteral("assets/icons/ic_appbar_filter.png") << QColor(Qt::black) << 24 << 1.0;
        QTest::newRow("asset, another colour")
            << -1 << QStringLiteral("assets/icons/ic_appbar_filter.png") << QColor(10, 120, 240) << 24 << 1.0;
        QTest::newRow("picture asset")
            << -1 << QStringLiteral("assets/icons/ic_more_vert.svg") << QColor(Qt::black) << 24 << 1.0;
    }

    void keptIconsAreTheirDrawing()
    {
        QFETCH(int, kind);
        QFETCH(QString, asset);
        QFETCH(QColor, color);
        QFETCH(int, size);
        QFETCH(qreal, dpr);
        // Fetches the icon through the public call for its source. assetPixmap takes no pixel
        // ratio, so the dpr column has no effect on asset rows.
        const auto get = [&] {
            return kind >= 0 ? KitIcon::pixmap(KitIcon::Kind(kind), color, size, dpr)
                             : KitIcon::assetPixmap(asset, color, size);
        };
        // Empties the cache so that the first call has to draw, while the second can take the kept
        // picture.
        QPixmapCache::clear();
        const QImage drawn = get().toImage();
        const QImage kept = get().toImage();
        QCOMPARE(kept, drawn);
        // The image is measured in device pixels: size 24 at ratio 2.0 must give 48 by 48. Asset
        // rows are left out because they are fetched without a ratio.
        if (kind >= 0)
            QCOMPARE(kept.size(), QSize(size, size) * dpr);

        // A neighbour kept first takes nothing from this one.
        QPixmapCache::clear();
        // Black is paired with white and other colours with opaque black. For the half transparent
        // row the neighbour therefore differs in opacity alone, so a cache key that ignored alpha
        // would be caught.
        const QColor other = color == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
        const QImage neighbour = (kind >= 0 ? KitIcon::pixmap(KitIcon::Kind(kind), other, size, dpr)
                                            : KitIcon::assetPixmap(asset, other, size))
                                     .toImage();
        // The neighbour now fills the emptied cache, so this call would return the wrong colour if
        // the two shared a key.
        QCOMPARE(get().toImage(), drawn);
        // Two null images would compare equal, so the difference is checked only when something
        // was drawn.
        if (!drawn.isNull())
            QVERIFY(neighbour != drawn);
    }
};

ZV_TEST_MAIN(TestAppBar)
#include "tst_app_bar.moc"
