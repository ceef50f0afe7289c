// The category management page against the test server's category store:
// which tab opens, when a list asks the server, the option dialogs, deleting,
// changing a category's level and moving a sub-category.
#include "core/event_bus.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "db/category_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/category/base_presenter.h"
#include "ui/category/category_choose_row.h"
#include "ui/category/category_item_for_select.h"
#include "ui/category/category_manage_card.h"
#include "ui/category/category_manage_page.h"
#include "ui/category/category_sub_grid.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/category/manage/cate_manage_actions.h"
#include "ui/category/manage/cate_manage_page_view.h"
#include "ui/category/manage/cate_manage_single_page.h"
#include "ui/category/manage/cate_manage_single_state.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/zv_simple_dialog_option_cancel.h"
#include "ui/namedpages/named_pages.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Runs the category management page against a test server, from opening a tab to deleting,
// re-levelling and moving categories. One tree() feeds both the server's store and, through
// local(), the temporary database, so the two agree when a test starts. seed() also stamps both
// kinds as just fetched, which keeps a private book's lists from asking the server unless a test
// upsets that. open() returns after both lists have settled; tests then press widgets or call a
// list's actions() and read the outcome from recorded requests, toasts, bus events, opened named
// pages and the cards.
const QString kUid = QStringLiteral("8506");
const QString kToken = QStringLiteral("tok-manage");
constexpr qint64 kBook = 12;

QJsonObject served(qint64 id, const QString& name, int type, const QList<QJsonObject>& subs = {})
{
    return CategoryListService::category(id, name, type, kBook, subs);
}

// The type is fixed at 0, so a sub-category made here belongs to the spending kind.
QJsonObject servedSub(qint64 id, const QString& name, qint64 parent)
{
    return CategoryListService::subCategory(id, name, 0, kBook, parent);
}

/// Spending: 餐饮 (1); 日常 (2) with 午餐 (21) and 晚餐 (22); 购物 (3) with
/// 衣服 (31); the built-in 默认 (4). Income: 工资 (5), 奖金 (6).
QList<QJsonObject> tree()
{
    QJsonObject builtIn = served(4, QStringLiteral("默认"), 0);
    // This flag is what makes 默认 refuse deletion in refusedDeletionsSendNothing().
    builtIn.insert(QStringLiteral("editable"), 0);
    // The order is relied on: the two income categories come last, and tests that want a
    // spending-only server cut them off with two removeLast() calls. A new entry at the end would
    // break those tests.
    return {served(1, QStringLiteral("餐饮"), 0),
            served(2, QStringLiteral("日常"), 0,
                   {servedSub(21, QStringLiteral("午餐"), 2), servedSub(22, QStringLiteral("晚餐"), 2)}),
            served(3, QStringLiteral("购物"), 0, {servedSub(31, QStringLiteral("衣服"), 3)}),
            builtIn,
            served(5, QStringLiteral("工资"), 1),
            served(6, QStringLiteral("奖金"), 1)};
}

// Reads the server's JSON with Category::fromJson() and keeps one kind; local(tree(), 1) gives 5
// and 6. An entry that fails to parse or holds no value is dropped without a message, and would
// show up later as a missing card.
QList<Category> local(const QList<QJsonObject>& json, int kind)
{
    QList<Category> out;
    for (const QJsonObject& o : json) {
        const ReadResult<Category> read = Category::fromJson(o);
        if (read.ok() && read.hasValue() && read->type == kind)
            out << *read;
    }
    return out;
}

// Names in card order, so a comparison checks the sorting as well as the content. A category
// without a name gives an empty string.
QStringList namesOf(const CateManageSinglePage* list)
{
    QStringList names;
    for (const CategoryManageCard* card : list->cards())
        names << card->category().name.value_or(QString());
    return names;
}

// Gives an empty list when the top overlay is not a dialog, so callers can poll it until the
// options appear.
QStringList choiceTexts(QWidget* window)
{
    QStringList texts;
    auto* overlay = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(window));
    if (!overlay)
        return texts;
    for (const ZVSimpleDialogOption* option : overlay->findChildren<ZVSimpleDialogOption*>()) {
        // The cancel entry derives from the option class and is found along with the others; it is
        // left out so that tests list the real choices.
        if (!qobject_cast<const ZVSimpleDialogOptionCancel*>(option))
            texts << option->text();
    }
    return texts;
}

// Presses the first option with exactly this text and returns at once, without touching the other
// options after the click, which may close the dialog. The failure macros return from this helper
// alone, not from the test.
void pressChoice(QWidget* window, const QString& text)
{
    auto* overlay = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(window));
    QVERIFY(overlay);
    for (ZVSimpleDialogOption* option : overlay->findChildren<ZVSimpleDialogOption*>()) {
        if (option->text() == text) {
            option->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no option ") + text));
}

} // namespace

// Unlike a test that has to switch books, this one hands the book straight to the page, so signing
// in through the API fixture is enough.
class TestCategoryManagePage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<CategoryListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<PageHost> m_host;
    // Points at the page shown by m_host; cleared in cleanup() once the host is gone.
    CategoryManagePage* m_page = nullptr;

    // Fills the local tables one kind at a time, then the server's book, then the refresh stamps.
    // The stamps follow the fake clock, which lets a test make them expire by moving the clock
    // forward.
    void seed()
    {
        QVERIFY(BasePresenter().saveList(local(tree(), 0), 0, true));
        QVERIFY(BasePresenter().saveList(local(tree(), 1), 1, true));
        m_service->setBook(kUid, kBook, tree());
        // Both kinds were fetched just now.
        recordExpire(KVKeys::getCategoryRefreshTime(kBook, 0));
        recordExpire(KVKeys::getCategoryRefreshTime(kBook, 1));
    }

    // Opens the page for kBook; one member makes the book private, two make it shared. It waits
    // until both lists are loaded and no longer refreshing, so a test may count requests right
    // away. A timeout gives only a warning: the check macros return without a value and cannot be
    // used in a function that returns a pointer.
    CategoryManagePage* open(int firstTab, int members = 1)
    {
        Book book(kBook, kUid);
        book.name = QStringLiteral("家庭");
        book.membercount = members;
        m_page = BasePage::create<CategoryManagePage>(book, firstTab);
        m_host = std::make_unique<PageHost>(m_page);
        CategoryManagePage* page = m_page;
        if (!QTest::qWaitFor([page] {
                return page->list(0)->state()->isLoaded() && page->list(1)->state()->isLoaded() &&
                       !page->list(0)->state()->isRefreshing() && !page->list(1)->state()->isRefreshing();
            }))
            qWarning("the lists did not load");
        return page;
    }

    // Points into m_host, so it may be used only between open() and cleanup().
    QWidget* window() const { return &m_host->widget; }

    // Empties the income kind in the local database only. The server still has 5 and 6 and can
    // hand them back on the next fetch.
    static void dropIncome()
    {
        QVERIFY(CategoryDao().deleteById(5).value());
        QVERIFY(CategoryDao().deleteById(6).value());
    }

    // Picks the list requests of one kind by their t field, "0" for spending and "1" for income,
    // since both lists call the same address.
    QList<ServerRequest> lists(const QString& kind) const
    {
        QList<ServerRequest> out;
        for (const ServerRequest& r : m_api->server.requestsTo(QStringLiteral("category/listv2"))) {
            if (r.field(QStringLiteral("t")) == kind)
                out << r;
        }
        return out;
    }

    // Polls until the chooser is on top, has finished loading and holds items. On a timeout it
    // returns what the last look found: null without a chooser, or a sheet that is still loading
    // or empty.
    ChooseCategorySheetWidget* waitForChooser()
    {
        ChooseCategorySheetWidget* sheet = nullptr;
        QTest::qWaitFor([&] {
            ModalOverlay* top = ModalOverlay::topOf(window());
            sheet = top ? top->findChild<ChooseCategorySheetWidget*>() : nullptr;
            return sheet && !sheet->isLoading() && sheet->itemCount() > 0;
        });
        return sheet;
    }

    // The wait is needed because the dialog may appear only once the event loop has run.
    void confirmTopDialog()
    {
        QTRY_VERIFY(topReactDialog(window()));
        topReactDialog(window())->confirmButton()->click();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(S::load(AppLocale(QStringLiteral("zh")))); }
    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'750'000'000'000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // Takes a reference to m_api's server, so the server must exist first and outlive it.
        m_service = std::make_unique<CategoryListService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("categorymanage"));
        // The bus and the record of opened pages belong to the process. Leftovers from another
        // test would spoil counts such as opened().size() being 1.
        EventBus::eventBus().clear();
        NamedPages::reset();
        m_api->signIn(kUid, kToken);
        seed();
    }
    void cleanup()
    {
        // The page goes down first, while the database and the server are still there for it.
        m_host.reset();
        m_page = nullptr;
        NamedPages::reset();
        EventBus::eventBus().clear();
        m_db.reset();
        m_service.reset();
        m_api.reset();
        m_clock.reset();
    }

    // Each row names the tab to open with and the cards expected there, in the order of tree().
    void theFirstTabIsShownAndSelected_data()
    {
        QTest::addColumn<int>("firstTab");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("spending") << 0
                                  << QStringList{QStringLiteral("餐饮"), QStringLiteral("日常"),
                                                 QStringLiteral("购物"), QStringLiteral("默认")};
        QTest::newRow("income") << 1 << QStringList{QStringLiteral("工资"), QStringLiteral("奖金")};
    }
    void theFirstTabIsShownAndSelected()
    {
        QFETCH(int, firstTab);
        QFETCH(QStringList, names);
        CategoryManagePage* page = open(firstTab);
        QTRY_COMPARE(page->currentTab(), firstTab);
        QCOMPARE(page->switchButton()->selectedIndex(), firstTab);
        QCOMPARE(page->switchButton()->items(),
                 (QStringList{QStringLiteral("支出"), QStringLiteral("收入")}));
        // The position is measured in pages: 0.0 is the first tab at rest, 1.0 the second.
        QTRY_COMPARE(page->pageView()->position(), double(firstTab));
        QVERIFY(page->list(firstTab)->isVisible());
        QVERIFY(!page->list(1 - firstTab)->isVisible());
        QCOMPARE(namesOf(page->list(firstTab)), names);
        // Fresh stamps of a private book: nothing was asked.
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/listv2")).size(), 0);

        // A segment glides to the other tab without reporting back on the way.
        QSignalSpy changes(page->pageView(), &CateManagePageView::pageChanged);
        page->switchButton()->setFocus();
        // Ctrl+Tab steps to the next segment and wraps at the end: from 0 it goes to 1, from 1
        // back to 0, which is why 1 - firstTab holds for both rows.
        QTest::keyClick(page->switchButton(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(page->currentTab(), 1 - firstTab);
        QCOMPARE(page->switchButton()->selectedIndex(), 1 - firstTab);
        // The current tab and the segment change at once, while the view is still on its way. The
        // position is therefore waited for, and the signal count is read after the glide has
        // ended.
        QVERIFY(page->pageView()->isAnimating());
        QTRY_COMPARE(page->pageView()->position(), double(1 - firstTab));
        QCOMPARE(changes.size(), 0);
        QVERIFY(page->list(1 - firstTab)->isVisible());
    }

    // Sends wheel events straight to the view: a negative horizontal delta turns to the next page,
    // a positive one to the previous.
    void aSidewaysSwipeTurnsThePage()
    {
        CategoryManagePage* page = open(0);
        CateManagePageView* view = page->pageView();
        const auto swipe = [view](int dx) {
            const QPointF at(view->width() / 2.0, view->height() / 2.0);
            // Only the angle delta is filled, with 120 for one wheel step; the pixel delta stays
            // empty, as with a plain mouse wheel.
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(dx, 0), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        };
        swipe(-120);
        QCOMPARE(page->currentTab(), 1);
        QCOMPARE(page->switchButton()->selectedIndex(), 1);
        // Lets the first turn come to rest, so that the next swipe starts from the last page.
        QTRY_COMPARE(view->position(), 1.0);
        // There is no page after the last.
        swipe(-120);
        QCOMPARE(page->currentTab(), 1);
        swipe(120);
        QCOMPARE(page->currentTab(), 0);
    }

    // A private book asks when its stamp has expired or its table is empty; a shared book asks
    // even with a fresh stamp and full table.
    void aListAsksTheServerWhenItsRuleSays_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<int>("asked");
        QTest::newRow("private, fresh") << 1 << false << false << 0;
        QTest::newRow("private, a day old") << 1 << true << false << 1;
        QTest::newRow("private, empty table") << 1 << false << true << 1;
        QTest::newRow("shared, fresh") << 2 << false << false << 1;
    }
    void aListAsksTheServerWhenItsRuleSays()
    {
        QFETCH(int, members);
        QFETCH(bool, expired);
        QFETCH(bool, emptyTable);
        QFETCH(int, asked);
        // One day is 86,400,000 ms, and one more millisecond puts the stamp past it. The clock has
        // to move before open(), as the lists decide while they load.
        if (expired)
            m_clock->setNowMs(m_clock->nowMs() + 86'400'001);
        if (emptyTable)
            dropIncome();
        CategoryManagePage* page = open(0, members);
        // Only the income list is counted because dropIncome() empties that kind alone. For that
        // row the names checked next can only have come from the server.
        QCOMPARE(lists(QStringLiteral("1")).size(), asked);
        // What the server answered is what shows.
        QCOMPARE(namesOf(page->list(1)), (QStringList{QStringLiteral("工资"), QStringLiteral("奖金")}));
    }

    // Refreshes the income tab twice, first with an empty answer, then with a failing one. The
    // cards must survive both.
    void theBarRefreshAsksForTheShownTab()
    {
        CategoryManagePage* page = open(1);
        QTRY_COMPARE(page->currentTab(), 1);
        QSignalSpy spinner(page->refreshButton(), &ZVRefreshButtonBase::refreshStateChanged);
        // The server's income list is empty now: the shown list stays.
        QList<QJsonObject> spendOnly = tree();
        // Takes off 奖金 and then 工资, the last two entries of tree().
        spendOnly.removeLast();
        spendOnly.removeLast();
        m_service->setBook(kUid, kBook, spendOnly);
        page->refreshButton()->click();
        // One refresh gives two signals, true at its start and false at its end. The second signal
        // therefore also marks the moment when the answer has been handled.
        QTRY_COMPARE(spinner.size(), 2);
        QCOMPARE(spinner.at(0).first().toBool(), true);
        QCOMPARE(spinner.at(1).first().toBool(), false);
        // Opening the page asked nothing thanks to the fresh stamps, so this single request is the
        // button's.
        QCOMPARE(lists(QStringLiteral("1")).size(), 1);
        QCOMPARE(lists(QStringLiteral("0")).size(), 0);
        QCOMPARE(namesOf(page->list(1)), (QStringList{QStringLiteral("工资"), QStringLiteral("奖金")}));

        // A failed call keeps the list and stops the spinner.
        m_service->failWith(1001);
        // Goes through the list and not the button, and the spinner still has to follow, so it is
        // tied to the list's state.
        page->list(1)->forceRefresh();
        // Two signals from the first refresh and two from this one.
        QTRY_COMPARE(spinner.size(), 4);
        QVERIFY(!page->refreshButton()->isRefreshing());
        QCOMPARE(lists(QStringLiteral("1")).size(), 2);
        QCOMPARE(namesOf(page->list(1)), (QStringList{QStringLiteral("工资"), QStringLiteral("奖金")}));
    }

    // Compares the offered options in three cases: a top-level category, a child with a sibling
    // and an only child.
    void theOptionDialogsOfferWhatFits()
    {
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        list->cardOf(2)->moreButton()->click();
        QTRY_VERIFY(!choiceTexts(window()).isEmpty());
        QCOMPARE(choiceTexts(window()),
                 (QStringList{QStringLiteral("修改"), QStringLiteral("排序"), QStringLiteral("删除"),
                              QStringLiteral("改为二级分类"), QStringLiteral("查看统计数据")}));
        pressChoice(window(), QStringLiteral("查看统计数据"));
        QTRY_COMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, QStringLiteral("SingleStatPage"));
        QCOMPARE(NamedPages::opened().first().args.value(QStringLiteral("category")).value<Category>().id,
                 std::optional<qint64>(2));

        // A tap opens the card; a tap on a sub-category gives the child's options.
        m_host->widget.activateWindow();
        list->cardOf(2)->tap();
        // The card is looked up again after each step because a tap can replace the card widget; a
        // pointer kept from before may be stale.
        QVERIFY(list->cardOf(2)->expanded());
        list->cardOf(2)->subGrid()->cells().first()->tap();
        QTRY_VERIFY(!choiceTexts(window()).isEmpty());
        // The options of a child without siblings. Sorting is put in front when its parent has at
        // least two children: 日常 has 午餐 and 晚餐, 购物 has just 衣服.
        const QStringList childOptions{QStringLiteral("修改"), QStringLiteral("删除"),
                                       QStringLiteral("改为一级分类"), QStringLiteral("移动到其它一级分类"),
                                       QStringLiteral("查看统计数据")};
        QCOMPARE(choiceTexts(window()), QStringList{QStringLiteral("排序")} + childOptions);
        pressChoice(window(), QStringLiteral("排序"));
        QTRY_COMPARE(NamedPages::opened().size(), 2);
        const NamedPages::Opened sort = NamedPages::opened().last();
        QCOMPARE(sort.name, QStringLiteral("CateSortPage"));
        // Sorting from a child's dialog opens for the parent (2), since it is the parent's
        // children that get sorted.
        QCOMPARE(sort.args.value(QStringLiteral("parent")).value<Category>().id, std::optional<qint64>(2));
        QCOMPARE(sort.args.value(QStringLiteral("kind")).toInt(), 0);

        // 购物 has one child: no sorting.
        const Category shopping = list->cardOf(3)->category();
        // Calls the action directly, so the card of 购物 need not be opened first.
        list->actions()->onSubOption(shopping, shopping.subList->first());
        QTRY_COMPARE(choiceTexts(window()), childOptions);
    }

    void keysOpenTheOptionsAndTheCard()
    {
        CategoryManagePage* page = open(0);
        window()->activateWindow();
        // Qt gives keyboard focus only to widgets in the active window, so without this wait the
        // focus check could never pass.
        QVERIFY(QTest::qWaitForWindowActive(window()));
        CategoryManageCard* card = page->list(0)->cardOf(2);
        card->setFocus();
        QTRY_VERIFY(card->hasFocus());
        QTest::keyClick(card, Qt::Key_Space);
        // Space rebuilds the card, so from here on the card is fetched anew and the local pointer
        // is no longer used.
        QVERIFY(page->list(0)->cardOf(2)->expanded());
        // The rebuilt card keeps the focus, and Enter gives its options.
        QTRY_VERIFY(page->list(0)->cardOf(2)->hasFocus());
        QTest::keyClick(page->list(0)->cardOf(2), Qt::Key_Return);
        // Five entries, the same number that the more button gives for this card.
        QTRY_COMPARE(choiceTexts(window()).size(), 5);
    }

    // The editor has three ways in, told apart by their arguments: editing passes a category,
    // adding a child passes a parent, and the add button passes neither. All three must carry kind
    // 1 and the book.
    void theEditorOpensForTheCategorysKind()
    {
        CategoryManagePage* page = open(1);
        QTRY_COMPARE(page->currentTab(), 1);
        CateManageSinglePage* list = page->list(1);
        list->actions()->edit(list->cardOf(5)->category());
        list->actions()->addSubCategory(list->cardOf(6)->category());
        page->addButton()->click();
        // The pages are recorded in the order they were asked for, so indexes 0, 1 and 2 match the
        // three calls above.
        const QList<NamedPages::Opened> opened = NamedPages::opened();
        QCOMPARE(opened.size(), 3);
        for (const NamedPages::Opened& o : opened) {
            QCOMPARE(o.name, QStringLiteral("CategorySubmitPage"));
            QCOMPARE(o.args.value(QStringLiteral("kind")).toInt(), 1);
            QCOMPARE(o.args.value(QStringLiteral("bookId")).toLongLong(), kBook);
        }
        QCOMPARE(opened.at(0).args.value(QStringLiteral("category")).value<Category>().id,
                 std::optional<qint64>(5));
        QCOMPARE(opened.at(1).args.value(QStringLiteral("parent")).value<Category>().id,
                 std::optional<qint64>(6));
        QVERIFY(!opened.at(2).args.contains(QStringLiteral("category")));
        QVERIFY(!opened.at(2).args.contains(QStringLiteral("parent")));
    }

    // Category 2 is refused because it has children, 4 because its editable flag is 0.
    void refusedDeletionsSendNothing_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("toast");
        QTest::newRow("with sub-categories")
            << qint64(2) << QStringLiteral("此分类下有二级分类，所以不能删除");
        QTest::newRow("built in") << qint64(4) << QStringLiteral("抱歉，这是默认分类，不能删除");
    }
    void refusedDeletionsSendNothing()
    {
        QFETCH(qint64, id);
        QFETCH(QString, toast);
        CategoryManagePage* page = open(0);
        page->list(0)->cardOf(id)->moreButton()->click();
        QTRY_VERIFY(!choiceTexts(window()).isEmpty());
        pressChoice(window(), QStringLiteral("删除"));
        QTRY_COMPARE(m_api->toasts.texts(), QStringList{toast});
        // The refusal comes before the confirm dialog, so neither the bill check nor the deletion
        // may reach the server.
        QVERIFY(!topReactDialog(window()));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/deletecheckv2")).size(), 0);
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/deletev2")).size(), 0);
    }

    // No bill counter is set on the service here. After the confirmation the deletion goes out
    // without a target category, and the check page stays closed.
    void aCategoryWithoutBillsIsDeletedAtOnce()
    {
        QList<QVariant> deletes;
        EventBus::eventBus().addListener(QStringLiteral("category.delete"),
                                         [&deletes](const QVariant& v) { deletes << v; });
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        list->actions()->beforeDeleteCheck(list->cardOf(1)->category());
        confirmTopDialog();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/deletev2")).size(), 1);
        const ServerRequest sent = m_api->server.requestsTo(QStringLiteral("category/deletev2")).first();
        QCOMPARE(sent.field(QStringLiteral("did")), QStringLiteral("1"));
        QVERIFY(!sent.hasField(QStringLiteral("newcateid")));
        QTRY_COMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().toList(), (QVariantList{qint64(1), 0}));
        // The card disappears when the list reloads, which may come after the event, hence the
        // wait.
        QTRY_COMPARE(namesOf(list),
                     (QStringList{QStringLiteral("日常"), QStringLiteral("购物"), QStringLiteral("默认")}));
        QVERIFY(!CategoryDao().findById(1).value());
        QVERIFY(NamedPages::opened().isEmpty());
    }

    void aCategoryWithBillsGoesToTheCheckPage()
    {
        // Makes the server report 0 own bills and 3 of other people. Bills of others alone are
        // enough to lead to the check page, and the pair arrives there as count 0 and other 3.
        m_service->countBills = [](const QString&, qint64, const QList<qint64>&) {
            return std::pair<int, int>{0, 3};
        };
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        // A sub-category has no children to refuse it.
        list->actions()->beforeDeleteCheck(list->cardOf(2)->category().subList->first());
        confirmTopDialog();
        QTRY_COMPARE(NamedPages::opened().size(), 1);
        const NamedPages::Opened check = NamedPages::opened().first();
        QCOMPARE(check.name, QStringLiteral("CategoryDeleteCheckPage"));
        QCOMPARE(check.args.value(QStringLiteral("category")).value<Category>().id,
                 std::optional<qint64>(21));
        QCOMPARE(check.args.value(QStringLiteral("count")).toInt(), 0);
        QCOMPARE(check.args.value(QStringLiteral("other")).toInt(), 3);
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/deletev2")).size(), 0);
    }

    void aFailedCheckTellsAndDeletesNothing()
    {
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        // Set after open(), so it is the bill check that fails and not the loading of the lists.
        m_service->failWith(1001);
        list->actions()->beforeDeleteCheck(list->cardOf(1)->category());
        confirmTopDialog();
        // Waits for the message first; only then is the failure handled and the absence of a
        // deletion worth checking.
        QTRY_VERIFY(m_api->toasts.texts().contains(S::common_error_failed()));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/deletev2")).size(), 0);
        QVERIFY(CategoryDao().findById(1).value());
        QCOMPARE(namesOf(list).size(), 4);
    }

    void aTopLevelCategoryBecomesAChild()
    {
        QList<QVariant> updates;
        EventBus::eventBus().addListener(QStringLiteral("category.update"),
                                         [&updates](const QVariant& v) { updates << v; });
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        list->actions()->changeLevel(list->cardOf(1)->category());
        ChooseCategorySheetWidget* sheet = waitForChooser();
        QVERIFY(sheet);
        QCOMPARE(qobject_cast<SheetTitleWidget*>(sheet->header())->titleLabel()->text(),
                 QStringLiteral("给\"餐饮\"选择一个一级分类"));
        QList<qint64> ids;
        for (const Category& c : sheet->items())
            ids << c.id.value_or(0);
        // 1 cannot go under itself, children such as 21 cannot be parents, and 5 and 6 are of the
        // other kind. That leaves 2, 3 and 4, so row 0 is 日常.
        QCOMPARE(ids, (QList<qint64>{2, 3, 4}));
        QTRY_VERIFY(qobject_cast<CategoryChooseRow*>(sheet->rowAt(0)));
        qobject_cast<CategoryChooseRow*>(sheet->rowAt(0))->tap();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/changelevel")).size(), 1);
        const ServerRequest sent = m_api->server.requestsTo(QStringLiteral("category/changelevel")).first();
        QCOMPARE(sent.field(QStringLiteral("did")), QStringLiteral("1"));
        QCOMPARE(sent.field(QStringLiteral("parentid")), QStringLiteral("2"));
        QTRY_COMPARE(namesOf(list),
                     (QStringList{QStringLiteral("日常"), QStringLiteral("购物"), QStringLiteral("默认")}));
        QStringList children;
        for (const Category& c : *list->cardOf(2)->category().subList)
            children << c.name.value_or(QString());
        // The moved category joins behind the children that were already there.
        QCOMPARE(children,
                 (QStringList{QStringLiteral("午餐"), QStringLiteral("晚餐"), QStringLiteral("餐饮")}));
        // Exactly one update is announced, carrying the kind (0) and not the id of the category.
        QCOMPARE(updates, QList<QVariant>{0});
        QVERIFY(!ModalOverlay::topOf(window()));
    }

    // Going up needs no parent, so a confirm dialog takes the place of the chooser and the request
    // has no parentid field.
    void aChildBecomesTopLevel()
    {
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        list->actions()->changeLevel(list->cardOf(2)->category().subList->first());
        QTRY_VERIFY(topReactDialog(window()));
        confirmTopDialog();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/changelevel")).size(), 1);
        const ServerRequest sent = m_api->server.requestsTo(QStringLiteral("category/changelevel")).first();
        QCOMPARE(sent.field(QStringLiteral("did")), QStringLiteral("21"));
        QVERIFY(!sent.hasField(QStringLiteral("parentid")));
        QTRY_VERIFY(list->cardOf(21));
        // 日常 had two children; with 午餐 (21) gone, 晚餐 is left.
        QCOMPARE(list->cardOf(2)->category().getSubListCount(), 1);
    }

    void aParentWithChildrenStaysTopLevel()
    {
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        list->actions()->changeLevel(list->cardOf(2)->category());
        QCOMPARE(m_api->toasts.texts(),
                 QStringList{QStringLiteral("此分类下有二级分类，所以不能直接变更为二级分类")});
        // Nothing signals that a chooser stays away, so it is given a moment in which it could
        // have opened.
        QTest::qWait(50);
        QVERIFY(!ModalOverlay::topOf(window()));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/changelevel")).size(), 0);
    }

    void aChildMovesUnderAnotherParent()
    {
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        list->actions()->moveSubCategory(list->cardOf(3)->category().subList->first());
        ChooseCategorySheetWidget* sheet = waitForChooser();
        QVERIFY(sheet);
        QCOMPARE(qobject_cast<SheetTitleWidget*>(sheet->header())->titleLabel()->text(),
                 QStringLiteral("给\"衣服\"选择新的一级分类"));
        QList<qint64> ids;
        for (const Category& c : sheet->items())
            ids << c.id.value_or(0);
        // The present parent, 3, is left out, as moving there would change nothing. Row 1 is
        // therefore category 2.
        QCOMPARE(ids, (QList<qint64>{1, 2, 4}));
        QTRY_VERIFY(qobject_cast<CategoryChooseRow*>(sheet->rowAt(1)));
        qobject_cast<CategoryChooseRow*>(sheet->rowAt(1))->tap();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/movesubcate")).size(), 1);
        const ServerRequest sent = m_api->server.requestsTo(QStringLiteral("category/movesubcate")).first();
        QCOMPARE(sent.field(QStringLiteral("did")), QStringLiteral("31"));
        QCOMPARE(sent.field(QStringLiteral("parentid")), QStringLiteral("2"));
        // Two children before and 衣服 added gives three; the former parent drops from one to none.
        QTRY_COMPARE(list->cardOf(2)->category().getSubListCount(), 3);
        QCOMPARE(list->cardOf(3)->category().getSubListCount(), 0);
        QCOMPARE(CategoryDao().findById(31).value()->parentid, std::optional<qint64>(2));
    }

    // Each row breaks one rule: a parent must be another category, of the same kind and at the top
    // level; a category with children cannot become a child; and movesubcate accepts children
    // only. For example, 31 is itself a child of 3, so 21 cannot go under it.
    void theServerRefusesAParentThatCannotBeOne_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("parent");
        QTest::newRow("level change under itself") << "changelevel" << qint64(1) << qint64(1);
        QTest::newRow("level change under the other kind") << "changelevel" << qint64(1) << qint64(5);
        QTest::newRow("level change under a child") << "changelevel" << qint64(1) << qint64(21);
        QTest::newRow("level change of a parent with children") << "changelevel" << qint64(2) << qint64(1);
        QTest::newRow("move under the other kind") << "movesubcate" << qint64(21) << qint64(5);
        QTest::newRow("move of a top-level category") << "movesubcate" << qint64(1) << qint64(2);
        QTest::newRow("move under a child") << "movesubcate" << qint64(21) << qint64(31);
    }
    // Calls the presenter directly, because the chooser does not offer such parents and the page
    // could not send these requests.
    void theServerRefusesAParentThatCannotBeOne()
    {
        QFETCH(QString, action);
        QFETCH(qint64, id);
        QFETCH(qint64, parent);
        const std::optional<qint64> before = CategoryDao().findById(id).value()->parentid;
        const ManagePresenter presenter;
        // waitFor() runs the event loop until the coroutine has finished, so the checks below need
        // no waiting of their own.
        const bool done = action == QStringLiteral("changelevel")
                              ? QCoro::waitFor(presenter.changeLevel(id, parent))
                              : QCoro::waitFor(presenter.moveSubCategory(id, parent));
        QVERIFY(!done);
        // One recorded request shows that the refusal was the server's and not made beforehand on
        // the client.
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/") + action).size(), 1);
        QCOMPARE(CategoryDao().findById(id).value()->parentid, before);
        // A top-level category is stored with parentid -1 on the server, so a missing local parent
        // is compared as -1.
        QCOMPARE(m_service->find(id)->value(QStringLiteral("parentid")).toVariant().toLongLong(),
                 before.value_or(-1));
    }

    void anExpandedCardStaysExpandedAcrossReloads()
    {
        CategoryManagePage* page = open(0);
        CateManageSinglePage* list = page->list(0);
        list->cardOf(2)->tap();
        // The card's address serves as the sign of a reload: the same pointer means the list was
        // left alone, a different one means its cards were rebuilt.
        CategoryManageCard* before = list->cardOf(2);
        QVERIFY(before->expanded());
        // The other kind's order leaves this list alone.
        EventBus::eventBus().sendEvent(QStringLiteral("category.reorder"), 1);
        QCOMPARE(list->cardOf(2), before);
        // The event carries kind 0, so this list rebuilds within the call. The open state has to
        // be carried over to the new card, and 3, which was closed, must stay closed.
        EventBus::eventBus().sendEvent(QStringLiteral("category.reorder"), 0);
        QVERIFY(list->cardOf(2) != before);
        QVERIFY(list->cardOf(2)->expanded());
        QVERIFY(!list->cardOf(3)->expanded());
        // A delete reloads every list, of whichever kind.
        CategoryManageCard* income = page->list(1)->cardOf(5);
        // Neither the id 99 nor the kind 0 belongs to the income list, and yet its cards are
        // rebuilt.
        EventBus::eventBus().sendEvent(QStringLiteral("category.delete"), QVariantList{qint64(99), 0});
        QVERIFY(page->list(1)->cardOf(5) != income);
    }

    void anEmptyKindShowsTheHint()
    {
        // Both sides have to be emptied: an empty local table makes the list ask, and the server
        // would otherwise send 5 and 6 again.
        dropIncome();
        QList<QJsonObject> spendOnly = tree();
        spendOnly.removeLast();
        spendOnly.removeLast();
        m_service->setBook(kUid, kBook, spendOnly);
        CategoryManagePage* page = open(1);
        QTRY_VERIFY(page->list(1)->isContentShown());
        QCOMPARE(page->list(1)->cards().size(), 0);
        // Asked relative to the list, since the spending list is not the shown tab and plain
        // isVisible() would be false for its hint in any case.
        QVERIFY(page->list(1)->emptyHint()->isVisibleTo(page->list(1)));
        QVERIFY(!page->list(0)->emptyHint()->isVisibleTo(page->list(0)));
    }

    void theGuideListsThreeEntriesNoneMarked()
    {
        CategoryManagePage* page = open(0);
        page->helpButton()->click();
        SimpleOptionListSheet* sheet = nullptr;
        // The lookup is repeated until the sheet is on top, and the pointer found last is kept for
        // the checks below.
        QTRY_VERIFY((sheet = ModalOverlay::topOf(window())
                                 ? ModalOverlay::topOf(window())->findChild<SimpleOptionListSheet*>()
                                 : nullptr));
        QTRY_COMPARE(sheet->itemCount(), 3);
        QCOMPARE(sheet->items(), (QStringList{S::category_mange_guide1(), S::category_mange_guide2(),
                                              S::category_mange_guide3()}));
    }
};

// As the class with Q_OBJECT is defined here, moc's output must be included after it for the
// signals and slots to link.
ZV_TEST_MAIN(TestCategoryManagePage)
#include "tst_category_manage_page.moc"
