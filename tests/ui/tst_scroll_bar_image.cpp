/*
 * Compares a scroll bar painted through a ScrollBarImage with one painted straight by its style.
 * The drawing tests build a TwoLists, whose two lists share a model and a style, bring both bars
 * to the same state, grab them and compare the pixels. The draws() counter tells whether a grab
 * was served from the kept image or made the style paint again, which the pixels alone cannot
 * show.
 */
#include "support/test_main.h"
#include "ui/kit/display/scroll_bar_image.h"
#include "ui/kit/kit_style.h"

#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTest>

#include <functional>
#include <memory>

using namespace zv;

namespace {

enum class Look
{
    Fusion,
    Kit,
    StyleSheet,
};

/// Two lists side by side in one style, the same in all but that the bars
/// of the second keep their image.
struct TwoLists
{
    // Declared before the window so that it is destroyed after it: setStyle() takes no ownership,
    // and the widgets point at this style until they are gone.
    std::unique_ptr<QStyle> style;
    QWidget window;
    QListView* plain = nullptr;
    QListView* kept = nullptr;
    QStringListModel model;
    ScrollBarImage* image = nullptr;

    TwoLists(Look look, Qt::Orientation orientation)
    {
        // Look::StyleSheet also gets Fusion here; the sheet set on the views below is what sets it
        // apart.
        style.reset(look == Look::Kit ? static_cast<QStyle*>(new KitStyle) : QStyleFactory::create(QStringLiteral("Fusion")));
        QStringList rows;
        // The padding is 0 to 120 letters long, as row 8 gets 8 % 7 * 20 = 20, so the rows differ
        // in width. Their number makes the content larger than the window, which gives the bars a
        // range.
        for (int i = 0; i < 200; ++i)
            rows << QStringLiteral("row %1 %2").arg(i).arg(QString(i % 7 * 20, QLatin1Char('x')));
        model.setStringList(rows);
        auto* layout = new QHBoxLayout(&window);
        for (QListView** view : {&plain, &kept}) {
            *view = new QListView(&window);
            (*view)->setModel(&model);
            (*view)->setFlow(orientation == Qt::Vertical ? QListView::TopToBottom : QListView::LeftToRight);
            (*view)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            (*view)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (look == Look::StyleSheet)
                (*view)->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
            layout->addWidget(*view);
        }
        // Only the second list gets an image, and it gets it before the style is set and the
        // window shown, so the image has to cope with a style that changes later.
        image = ScrollBarImage::keep(bar(kept, orientation));
        window.setStyle(style.get());
        // QWidget::setStyle() does not reach child widgets, so the style is set on every
        // descendant too, the scroll bars among them.
        for (QWidget* w : window.findChildren<QWidget*>())
            w->setStyle(style.get());
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    static QScrollBar* bar(QListView* view, Qt::Orientation orientation)
    {
        return orientation == Qt::Vertical ? view->verticalScrollBar() : view->horizontalScrollBar();
    }
    /// Both bars as drawn now, each over its own background.
    std::pair<QImage, QImage> images(Qt::Orientation orientation) const
    {
        // grab() makes the widget render itself, so each call here asks both bars to paint once
        // more.
        return {bar(plain, orientation)->grab().toImage(), bar(kept, orientation)->grab().toImage()};
    }
};

} // namespace

Q_DECLARE_METATYPE(Look)

class TestScrollBarImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The kept image is the bar as the style draws it, pixel for pixel,
    // whether the style paints it opaque or leaves it partly transparent.
    void drawsAsThePlainBar_data()
    {
        QTest::addColumn<Look>("look");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("value");
        QTest::newRow("fusion, vertical, top") << Look::Fusion << Qt::Vertical << 0;
        QTest::newRow("fusion, vertical, middle") << Look::Fusion << Qt::Vertical << 1500;
        QTest::newRow("fusion, horizontal") << Look::Fusion << Qt::Horizontal << 40;
        QTest::newRow("kit, vertical, middle") << Look::Kit << Qt::Vertical << 1500;
        QTest::newRow("kit, horizontal") << Look::Kit << Qt::Horizontal << 40;
        QTest::newRow("style sheet, vertical, middle") << Look::StyleSheet << Qt::Vertical << 1500;
    }
    void drawsAsThePlainBar()
    {
        QFETCH(Look, look);
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, value);
        TwoLists lists(look, orientation);
        // setValue() clamps to the bar's range, so a value above the maximum ends at the maximum.
        // Both bars have the same range and so land on the same position.
        for (QListView* view : {lists.plain, lists.kept})
            TwoLists::bar(view, orientation)->setValue(value);
        QVERIFY(TwoLists::bar(lists.kept, orientation)->maximum() > 0);
        const auto [plain, kept] = lists.images(orientation);
        // Sizes come first, so that a layout difference is reported as such and not as differing
        // pixels.
        QCOMPARE(kept.size(), plain.size());
        QCOMPARE(kept, plain);
        // Two bars painted straight by the style would match as well; this proves that the image
        // took part.
        QVERIFY(lists.image->draws() > 0);
    }

    // Drawn again as it was, the bar is copied; anything it shows that
    // changed draws it anew, as the plain bar draws.
    void drawsAnewOnlyWhenItChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("position") << QStringLiteral("position");
        QTest::newRow("range") << QStringLiteral("range");
        QTest::newRow("page") << QStringLiteral("page");
        QTest::newRow("size") << QStringLiteral("size");
        QTest::newRow("palette") << QStringLiteral("palette");
        QTest::newRow("disabled") << QStringLiteral("disabled");
    }
    void drawsAnewOnlyWhenItChanges()
    {
        QFETCH(QString, change);
        TwoLists lists(Look::Kit, Qt::Vertical);
        // The first grab fills the image. The second, with nothing changed in between, must leave
        // the counter where it was.
        lists.images(Qt::Vertical);
        const int before = lists.image->draws();
        QVERIFY(before > 0);
        lists.images(Qt::Vertical);
        QCOMPARE(lists.image->draws(), before);

        // The plain bar gets the same change, as it is the reference for the new look. The window
        // resize happens in both passes, but the second asks for the size it already has and
        // changes nothing.
        for (QListView* view : {lists.plain, lists.kept}) {
            QScrollBar* bar = view->verticalScrollBar();
            if (change == QLatin1String("position"))
                bar->setValue(bar->maximum() / 2);
            else if (change == QLatin1String("range"))
                bar->setMaximum(bar->maximum() * 3);
            else if (change == QLatin1String("page"))
                bar->setPageStep(bar->pageStep() * 4);
            else if (change == QLatin1String("size"))
                lists.window.resize(400, 180);
            else if (change == QLatin1String("palette")) {
                QPalette palette = bar->palette();
                palette.setColor(QPalette::Button, Qt::red);
                palette.setColor(QPalette::Window, Qt::darkGreen);
                bar->setPalette(palette);
            } else {
                bar->setEnabled(false);
            }
        }
        const auto [plain, kept] = lists.images(Qt::Vertical);
        // One more draw exactly: an unchanged count would mean an outdated copy was shown, a
        // higher one that a single change was drawn repeatedly.
        QCOMPARE(lists.image->draws(), before + 1);
        QCOMPARE(kept, plain);
    }

    void keptOncePerBar()
    {
        QScrollBar bar(Qt::Vertical);
        ScrollBarImage* first = ScrollBarImage::keep(&bar);
        // The pointers are compared, so a second call has to return the very same object, and a
        // null bar gives null.
        QCOMPARE(ScrollBarImage::keep(&bar), first);
        QCOMPARE(ScrollBarImage::keep(nullptr), nullptr);
    }
};

ZV_TEST_MAIN(TestScrollBarImage)
#include "tst_scroll_bar_image.moc"
