// The category cells and the icon catalogue: icon views, chooser rows, the
// management card's sub-category grid, and the catalogue's loading and
// grouping against the test server.
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/category_icon_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/category/category_choose_row.h"
#include "ui/category/category_icon_group.h"
#include "ui/category/category_icon_loader.h"
#include "ui/category/category_item.h"
#include "ui/category/category_item_for_select.h"
#include "ui/category/category_manage_card.h"
#include "ui/category/category_sort_row.h"
#include "ui/category/category_sub_grid.h"
#include "ui/kit/elided_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u-cells");
const QString kToken = QStringLiteral("tok-cells");

// Child i gets the id id * 10 + i and the name with i appended: top(6, "Pay", 3) has the children
// 61 to 63, Pay1 to Pay3. With no subs subList stays unset, which is not the same as an empty
// list.
Category top(qint64 id, const QString& name, int subs = 0)
{
    Category c(name, 0);
    c.id = id;
    c.bookId = 3;
    if (subs > 0) {
        c.subList.emplace();
        for (int i = 1; i <= subs; ++i) {
            Category sub(name + QString::number(i), 0);
            sub.id = id * 10 + i;
            sub.parentid = id;
            sub.level = 2;
            sub.bookId = 3;
            c.subList->append(sub);
        }
    }
    return c;
}

// A catalogue entry that opens a group: it has a groupname and no name. Entries made by icon() are
// the other way round.
CategoryIcon header(const QString& group)
{
    CategoryIcon icon;
    icon.groupname = group;
    icon.icon = QStringLiteral("icons/") + group + QStringLiteral(".svg");
    return icon;
}

CategoryIcon icon(const QString& name)
{
    CategoryIcon icon;
    icon.name = name;
    icon.icon = QStringLiteral("icons/") + name + QStringLiteral(".svg");
    return icon;
}

// The server calls the key group where toJson() writes groupname, so a header has its key renamed;
// an icon goes out as it is.
QJsonObject serverIcon(const CategoryIcon& i)
{
    QJsonObject o = i.toJson();
    if (i.isGroup()) {
        o.remove(QStringLiteral("groupname"));
        o.insert(QStringLiteral("group"), *i.groupname);
    }
    return o;
}

using MakeCell = std::function<QWidget*()>;

/// Puts back the application's theme, palette and style sheet when a test
/// that changes the theme ends: the other tests run without them.
class ThemeRestore final
{
public:
    ThemeRestore() = default;
    // The theme goes first because applying it may also change the palette, the font and the style
    // sheet; the saved values then have the last word.
    ~ThemeRestore()
    {
        ThemeHelper::applyTheme(m_theme);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        qApp->setStyleSheet(m_styleSheet);
    }
    Q_DISABLE_COPY_MOVE(ThemeRestore)

private:
    // The four values are read as the object is made, so it has to be made before the test applies
    // a theme.
    const ThemeData m_theme = ThemeHelper::currentTheme();
    const QPalette m_palette = QApplication::palette();
    const QFont m_font = QApplication::font();
    const QString m_styleSheet = qApp->styleSheet();
};

// The size comes from the hint but is at least 80 by 70, so that two like cells give pictures of
// one size that can be compared as a whole.
QImage shownPicture(QWidget* widget)
{
    widget->resize(std::max(80, widget->sizeHint().width()), std::max(70, widget->sizeHint().height()));
    widget->show();
    return widget->grab().toImage();
}

} // namespace

// Lets a MakeCell be stored in the QVariant behind a test data column. The macro specialises a Qt
// template and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(MakeCell)

class TestCategoryCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }

    // The placeholder is the first character as a reader sees it: the emoji takes two QChar units,
    // and the first unit alone would be half a character. An empty name gives a dash.
    void iconViewPlaceholder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first letter") << "Food" << "F";
        QTest::newRow("chinese") << "餐饮" << "餐";
        QTest::newRow("surrogate pair") << "😀 Fun" << "😀";
        QTest::newRow("empty name") << "" << "-";
    }
    void iconViewPlaceholder()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        CategoryIconView view(name, QString(), {});
        QCOMPARE(view.placeHolder(), shown);
        QCOMPARE(view.size(), QSize(getCategoryIconSize(), getCategoryIconSize()));
        QVERIFY(!view.badge());
    }

    void iconViewBadgeAndColours()
    {
        CategoryIconViewOptions options;
        options.withSub = true;
        CategoryIconView plain(QStringLiteral("Food"), QString(), options);
        QVERIFY(plain.badge());
        // 40 % of the icon, in the bottom-right corner.
        QCOMPARE(plain.badge()->width(), int(getCategoryIconSize() * 0.4));
        QCOMPARE(plain.badge()->geometry().bottomRight(), QPoint(33, 33));
        // An unselected icon stands on the theme's hint colour at 10 % opacity.
        QColor hint = ThemeHelper::currentTheme().hintColor;
        hint.setAlphaF(0.1);
        QCOMPARE(plain.background(), hint);
        options.isSelected = true;
        options.selectedColor = QColor(Qt::red);
        CategoryIconView marked(QStringLiteral("Food"), QString(), options);
        QCOMPARE(marked.background(), QColor(Qt::red));
        QCOMPARE(getCategoryIconColor(true), QColor(Qt::white));
        QCOMPARE(getCategoryIconBgColor(true), ThemeHelper::currentTheme().scheme.secondary);
        // isSelected and the red are still set: withBg = false wins over both and leaves the
        // background transparent.
        options.withBg = false;
        CategoryIconView bare(QStringLiteral("Food"), QString(), options);
        QCOMPARE(bare.background().alpha(), 0);
    }

    // The rows hold functions that make a cell, not cells: the test needs each one twice, once
    // made in the light theme and once in the dark.
    void cellsFollowAThemeChange_data()
    {
        QTest::addColumn<MakeCell>("make");
        QTest::newRow("icon with the sub-category badge") << MakeCell([] {
            CategoryIconViewOptions options;
            options.withSub = true;
            return new CategoryIconView(QStringLiteral("Food"), QString(), options);
        });
        QTest::newRow("chosen cell with a badge") << MakeCell([] {
            CategoryCellParams params;
            params.category = top(4, QStringLiteral("Food"), 2);
            params.selected = true;
            return new CategoryItemForSelect(params);
        });
        QTest::newRow("manage card") << MakeCell([] {
            return buildCategoryItemForManage(top(8, QStringLiteral("Fun"), 2), false, {});
        });
        QTest::newRow("chooser row") << MakeCell([] {
            return new CategoryChooseRow(top(6, QStringLiteral("Travel")), {});
        });
    }

    /// Made in the light theme and shown while the dark one is applied, a
    /// cell looks as the same cell made in the dark theme.
    void cellsFollowAThemeChange()
    {
        QFETCH(MakeCell, make);
        // Made before the first applyTheme(), so that it saves the state the other tests expect
        // and puts it back even when a check returns early.
        const ThemeRestore restore;
        ThemeHelper::applyTheme(AppTheme::build(false));
        QImage light;
        QImage changed;
        {
            // The inner scope destroys the first cell before the second is made in the dark theme.
            const std::unique_ptr<QWidget> cell(make());
            light = shownPicture(cell.get());
            ThemeHelper::applyTheme(AppTheme::build(true));
            // The colours are picked again in a call queued by the change.
            QCoreApplication::sendPostedEvents();
            changed = cell->grab().toImage();
        }
        const std::unique_ptr<QWidget> opened(make());
        const QImage dark = shownPicture(opened.get());
        // Guards the next check: if the themes drew the cell alike, a cell that ignored the change
        // would pass too.
        QVERIFY(dark != light);
        QCOMPARE(changed, dark);
    }

    // With a sub-category chosen the cell shows its name after the parent's, Food-Food1, and the
    // sub-category's icon, but a tap still reports the parent, id 4, and the index given in the
    // parameters.
    void chooserCell()
    {
        CategoryCellParams params;
        params.category = top(4, QStringLiteral("Food"), 2);
        params.subCate = params.category.subList->first();
        params.subCate->icon = QStringLiteral("sub.png");
        int taps = 0;
        // A QCOMPARE that fails in here leaves the lambda before ++taps, so the count at the end
        // fails too.
        params.onTap = [&taps](const Category& c, int index) {
            QCOMPARE(c.id.value_or(-1), 4);
            QCOMPARE(index, 7);
            ++taps;
        };
        params.index = 7;
        CategoryItemForSelect cell(params);
        QCOMPARE(cell.shownName(), QStringLiteral("Food-Food1"));
        QCOMPARE(cell.shownIcon(), QStringLiteral("sub.png"));
        QVERIFY(cell.badge());
        cell.resize(80, 70);
        QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(40, 30));
        QCOMPARE(taps, 1);
    }

    // A word must not be broken or cut: a single word wider than the 72 pixel cell shrinks the
    // font, while several short words take more lines at full size.
    void chooserCellNameBreaksOnlyBetweenWords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("one word wider than the cell") << QStringLiteral("Entertainment") << true;
        QTest::newRow("short words wrap at full size") << QStringLiteral("Phone and internet") << false;
        QTest::newRow("fits as it is") << QStringLiteral("Food") << false;
    }
    void chooserCellNameBreaksOnlyBetweenWords()
    {
        QFETCH(QString, name);
        QFETCH(bool, shrinks);
        CategoryCellParams params;
        params.category = top(4, name, 0);
        CategoryItemForSelect cell(params);
        // A cell of the phone's five-column grid.
        cell.resize(72, 80);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        auto* label = cell.findChild<ElidedLabel*>();
        QVERIFY(label);
        // Compared without spaces, because the one at a line break need not be shown. Equal
        // letters mean that nothing was replaced by an ellipsis.
        QCOMPARE(label->shownText().remove(QLatin1Char(' ')), QString(name).remove(QLatin1Char(' ')));
        const QFont shown = label->shownFont();
        // label->font() is the size asked for, shownFont() the one used to draw; the second is
        // smaller just when the name had to shrink.
        QCOMPARE(QFontInfo(shown).pixelSize() < QFontInfo(label->font()).pixelSize(), shrinks);
        // No word is wider than the line it is drawn on.
        const QFontMetrics metrics(shown);
        for (const QString& word : name.split(QLatin1Char(' ')))
            QVERIFY2(metrics.horizontalAdvance(word) <= label->contentsRect().width(), qPrintable(word));
    }

    void chooseRowInset_data()
    {
        QTest::addColumn<bool>("sub");
        QTest::addColumn<int>("inset");
        QTest::newRow("top level") << false << 16;
        QTest::newRow("sub-category") << true << 62;
    }
    void chooseRowInset()
    {
        QFETCH(bool, sub);
        QFETCH(int, inset);
        const Category parent = top(5, QStringLiteral("Car"), 1);
        const Category shown = sub ? parent.subList->first() : parent;
        std::optional<Category> tapped;
        CategoryChooseRow* row =
            buildCategoryItemForChooseSheet(shown, [&tapped](const Category& c) { tapped = c; });
        // The row is built without a parent, so the test has to own it.
        std::unique_ptr<CategoryChooseRow> owner(row);
        row->resize(400, row->sizeHint().height());
        row->show();
        QCOMPARE(row->leftInset(), inset);
        auto* icon = row->findChild<CategoryIconView*>();
        QCOMPARE(icon->x(), inset);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(200, 10));
        QVERIFY(tapped);
        QCOMPARE(tapped->id, shown.id);
    }

    void subGridHoldsTheAddCellLast()
    {
        QList<std::pair<qint64, int>> adds;
        QList<qint64> subTaps;
        CategoryManageCallbacks callbacks;
        callbacks.onAddSub = [&adds](const Category& parent, int kind) { adds.append({*parent.id, kind}); };
        callbacks.onSubTap = [&subTaps](const Category&, const Category& sub) { subTaps.append(*sub.id); };
        Category parent = top(6, QStringLiteral("Pay"), 3);
        // top() makes kind 0, so 1 lets the add callback show that it passes the parent's own
        // kind.
        parent.type = 1;
        CategorySubGrid grid(parent, callbacks);
        QCOMPARE(grid.cells().size(), 4);
        QCOMPARE(grid.cells().last()->shownName(), S::category_option_add_sub());
        grid.cells().last()->tap();
        // The parent's kind, not 0.
        QCOMPARE(adds, (QList<std::pair<qint64, int>>{{6, 1}}));
        // Cell 1 is the second child: 6 * 10 + 2 = 62.
        grid.cells().at(1)->tap();
        QCOMPARE(subTaps, QList<qint64>{62});
    }

    void subGridColumns_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("columns");
        QTest::newRow("desktop") << QSize(1280, 800) << 12;
        QTest::newRow("tablet") << QSize(820, 1180) << 6;
        QTest::newRow("phone") << QSize(400, 860) << 5;
    }
    void subGridColumns()
    {
        QFETCH(QSize, window);
        QFETCH(int, columns);
        QCOMPARE(CategorySubGrid::columnsFor(QSizeF(window)), columns);
        QWidget host;
        host.resize(window);
        // 14 children and the add cell make 15 cells, so the add cell has index 14. With 12 or 6
        // columns it falls into column 2, with 5 into column 4, below the first row each time.
        auto* card = buildCategoryItemForManage(top(7, QStringLiteral("Home"), 14), true, {}, &host);
        card->setGeometry(0, 0, window.width(), window.height());
        host.show();
        // Cell positions are read after the window is exposed, when the layout has placed them.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(card->subGrid()->columns(), columns);
        // The add cell is the 15th: in the column 14 % columns of a later row.
        const auto* add = card->subGrid()->cells().last();
        QCOMPARE(add->x(), card->subGrid()->cells().at(14 % columns)->x());
        QVERIFY(add->y() > card->subGrid()->cells().first()->y());
    }

    void manageCardLineAndMore()
    {
        QList<QString> calls;
        CategoryManageCallbacks callbacks;
        callbacks.onTap = [&calls](const Category&) { calls << QStringLiteral("tap"); };
        callbacks.onMore = [&calls](const Category&) { calls << QStringLiteral("more"); };
        std::unique_ptr<CategoryManageCard> collapsed(
            buildCategoryItemForManage(top(8, QStringLiteral("Fun"), 2), false, callbacks));
        // A collapsed card has no grid at all, and the badge on its icon is the sign that it has
        // children.
        QVERIFY(!collapsed->subGrid());
        QVERIFY(collapsed->findChild<CategoryIconView*>()->badge());
        collapsed->resize(400, collapsed->sizeHint().height());
        collapsed->show();
        // A click near the lower edge counts as a tap on the card; the Menu key further down does
        // the same as the more button.
        QTest::mouseClick(collapsed.get(), Qt::LeftButton, {}, QPoint(100, collapsed->height() - 10));
        collapsed->moreButton()->click();
        QTest::keyClick(collapsed.get(), Qt::Key_Menu);
        QCOMPARE(calls, (QList<QString>{"tap", "more", "more"}));
    }

    // The object name ends in the category's id, so a row can be found by id, whatever its
    // position.
    void sortRowIsKeyedById()
    {
        std::unique_ptr<CategorySortRow> row(buildCategoryItemForSort(top(9, QStringLiteral("Gift"))));
        QCOMPARE(row->objectName(), QStringLiteral("category_sort_9"));
        QCOMPARE(row->layout()->contentsMargins(), QMargins(12, 6, 12, 6));
    }

    // sizes has the number of icons per group without the header, so a header followed at once by
    // another gives 0. An icon before the first header has no group to go to.
    void grouping_data()
    {
        // "#X" is the header of group X, any other entry an icon.
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("two groups") << QStringList{"#A", "a1", "a2", "#B", "b1"} << QList<int>{2, 1}
                                    << QStringList{"A", "B"};
        QTest::newRow("icons before the first header are left out")
            << QStringList{"x", "#A", "a1"} << QList<int>{1} << QStringList{"A"};
        QTest::newRow("an empty group stays") << QStringList{"#A", "#B", "b1"} << QList<int>{0, 1}
                                              << QStringList{"A", "B"};
        QTest::newRow("no headers") << QStringList{"x"} << QList<int>{} << QStringList{};
    }
    void grouping()
    {
        QFETCH(QStringList, catalogue);
        QFETCH(QList<int>, sizes);
        QFETCH(QStringList, titles);
        QList<CategoryIcon> entries;
        for (const QString& e : catalogue)
            entries << (e.startsWith(QLatin1Char('#')) ? header(e.mid(1)) : icon(e));
        const QList<CategoryIconGroup> groups = CategoryIconGroup::group(entries);
        QList<int> gotSizes;
        QStringList gotTitles;
        for (const CategoryIconGroup& g : groups) {
            gotSizes << g.icons.size();
            gotTitles << *g.header.groupname;
        }
        QCOMPARE(gotSizes, sizes);
        QCOMPARE(gotTitles, titles);
    }

    // Three stages on one server, table and clock: a failed fetch, a fetch that works, and loads
    // before and after the stamp runs out. The last stage needs the full table and the stamp that
    // the second one leaves, so the order cannot be changed.
    void catalogueLoadsOnceAndStampsOnSuccessOnly()
    {
        ApiTestFixture fixture;
        QVERIFY(fixture.started);
        fixture.signIn(kUser, kToken);
        CategoryListService service(fixture.server);
        TempDatabase db(QStringLiteral("icons"));
        FakeClock clock(1'750'000'000'000);
        // Five entries: two headers and three icons. The table and icons() count all five,
        // groups() gives two.
        const QList<CategoryIcon> catalogue{header("A"), icon("a1"), icon("a2"), header("B"), icon("b1")};
        QList<QJsonObject> served;
        for (const CategoryIcon& i : catalogue)
            served << serverIcon(i);
        service.setIcons(served);

        // A failed fetch keeps the table's list and records no stamp.
        QVERIFY(CategoryIconDao().saveNewList({header("Old"), icon("o1")}).ok());
        service.failWith(500);
        CategoryIconLoader failing;
        // fetchingChanged comes once at the start and once at the end, so two signals mean that
        // the fetch is over.
        QSignalSpy failEnd(&failing, &CategoryIconLoader::fetchingChanged);
        failing.load();
        QTRY_COMPARE(failEnd.size(), 2);
        QCOMPARE(failing.icons().size(), 2);
        QVERIFY(!KV::containsKey(KV::userKey(CategoryIconLoader::kStampKey)));
        QCOMPARE(CategoryIconDao().getAll().value().size(), 2);

        // Two loads at once send one request; the fetched list replaces the table.
        service.failWith(0);
        // The count below is meant for this stage, so earlier requests are dropped from the log.
        fixture.server.clearLog();
        CategoryIconLoader loader;
        QSignalSpy fetching(&loader, &CategoryIconLoader::fetchingChanged);
        loader.load();
        loader.load();
        QTRY_COMPARE(fetching.size(), 2);
        // Waits past kDelayMs, so that a request put off by the second load() would be in the log
        // before the count.
        QTest::qWait(CategoryIconLoader::kDelayMs + 50);
        QCOMPARE(fixture.server.requestsTo(QStringLiteral("category/iconlist")).size(), 1);
        QCOMPARE(loader.icons().size(), 5);
        QCOMPARE(loader.groups().size(), 2);
        QCOMPARE(CategoryIconDao().getAll().value().size(), 5);
        QVERIFY(!isExpired(CategoryIconLoader::kStampKey, CategoryIconLoader::kRefreshIntervalMs));

        // Within two hours a full table is not fetched again; after them it is.
        fixture.server.clearLog();
        CategoryIconLoader fresh;
        QSignalSpy shown(&fresh, &CategoryIconLoader::iconsChanged);
        fresh.load();
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(fresh.icons().size(), 5);
        // The list has come from the table by now; the extra 50 ms give an unwanted request time
        // to show.
        QTest::qWait(50);
        QCOMPARE(fixture.server.requestsTo(QStringLiteral("category/iconlist")).size(), 0);
        // One millisecond past the interval makes the stamp old, so the next load() has to fetch
        // although the table is full.
        clock.advanceMs(CategoryIconLoader::kRefreshIntervalMs + 1);
        CategoryIconLoader stale;
        QSignalSpy staleFetch(&stale, &CategoryIconLoader::fetchingChanged);
        stale.load();
        QTRY_COMPARE(staleFetch.size(), 2);
        QCOMPARE(fixture.server.requestsTo(QStringLiteral("category/iconlist")).size(), 1);
    }
};

ZV_TEST_MAIN(TestCategoryCells)
#include "tst_category_cells.moc"
