// The delete check of a category with bills: its explanation lines, the
// chooser it opens, and the deletion behind the typed-back code against the
// test server's category store.
#include "core/event_bus.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/category/base_presenter.h"
#include "ui/category/category_choose_row.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/category/manage/category_delete_check_page.h"
#include "ui/category/manage/category_delete_lines.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_dialog_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Drives a category's delete-check page inside a shown window, with a test server, a temporary
// database and a fake clock behind it. init() signs the user in, switches to the book and seeds
// the same two-level tree locally and on the server. A test then calls open() to push the page and
// picks a target through choose() or the chooser sheet. Where a deletion is tried, typeTheCode()
// answers the confirm dialog, and the request, the local tables and the navigator's depth show the
// outcome. The code source and the singletons outlive a test, so cleanup() resets them.
const QString kUid = QStringLiteral("8502");
const QString kToken = QStringLiteral("tok-delete");
constexpr qint64 kBook = 7;
constexpr int kCode = 4321;

// Builds a local spending category in kBook. The level follows from the parent: cat(11, name, 2)
// gets level 2, while cat(1, name) keeps the default parent -1 and gets level 1. The id doubles as
// the sort value. A test that needs another book has to overwrite bookId afterwards.
Category cat(qint64 id, const QString& name, qint64 parent = -1)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    c.userid = kUid;
    c.bookId = kBook;
    c.parentid = parent;
    c.level = parent > 0 ? 2 : 1;
    c.sort = int(id);
    return c;
}

// Makes both the current book (7) and a foreign one (8). The id is what tells them apart: a choice
// made with book 8 turns movesBook() on, one made with book 7 leaves it off.
Book book(qint64 id, const QString& name)
{
    Book b(id, kUid);
    b.name = name;
    b.visible = 1;
    return b;
}

} // namespace

class TestCategoryDeleteCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<CategoryListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    // Parent of the navigator, so resetting it takes the whole widget tree down.
    std::unique_ptr<QWidget> m_window;
    // Not owned here: it is a child of m_window and valid from open() until that window is reset.
    PageNavigator* m_navigator = nullptr;

    /// 餐饮 (1), and 日常 (2) with 午餐 (11), here and on the server. 午餐 is
    /// not under 餐饮: the server refuses to move bills into a category that
    /// goes with the deleted one.
    void seed()
    {
        // The ids must agree between the local tree and the server's, because the page sends local
        // ids: deleting 1 in favour of 11 arrives as did=1 and newcateid=11.
        Category food = cat(1, QStringLiteral("餐饮"));
        food.subList = QList<Category>{};
        Category daily = cat(2, QStringLiteral("日常"));
        daily.subList = QList<Category>{cat(11, QStringLiteral("午餐"), 2)};
        QVERIFY(BasePresenter().saveList({food, daily}, Category::kTypeSpend, true));
        m_service->setBook(kUid, kBook,
                           {CategoryListService::category(1, QStringLiteral("餐饮"), 0, kBook),
                            CategoryListService::category(2, QStringLiteral("日常"), 0, kBook,
                                                          {CategoryListService::subCategory(
                                                              11, QStringLiteral("午餐"), 0, kBook, 2)})});
    }

    // Pushes the page for category 1 with a ready-made check result, count being the user's own
    // bills and other those of other people. No bills have to exist for that. The plain widget at
    // the bottom of the stack makes the depth 2 while the page is open and 1 once it has gone.
    CategoryDeleteCheckPage* open(int count, int other)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 800);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_navigator = new PageNavigator(new QWidget, m_window.get());
        layout->addWidget(m_navigator);
        m_window->show();
        auto* page = BasePage::create<CategoryDeleteCheckPage>(cat(1, QStringLiteral("餐饮")),
                                                               DeleteCategoryCheckResult{count, other});
        m_navigator->push(page);
        return page;
    }

    // Waits for the dialog, since it may come up only after the event loop has run, and types
    // 4321, the number the source set in init() returns. A failed check leaves just this helper;
    // the calling test runs on, already marked as failed.
    void typeTheCode()
    {
        QTRY_VERIFY(topCodeDialog(m_window.get()));
        QTest::keyClicks(topCodeDialog(m_window.get())->field(), QString::number(kCode));
        QTest::mouseClick(topCodeDialog(m_window.get())->confirmButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    // The expected texts below are Chinese literals, so the locale has to be loaded before the
    // first test.
    void initTestCase() { QVERIFY(S::load(AppLocale(QStringLiteral("zh")))); }
    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'750'000'000'000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // Built on m_api's server, hence created after it and released before it in cleanup().
        m_service = std::make_unique<CategoryListService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("categorydelete"));
        // The bus is shared by the whole process; a listener left from another test could write to
        // a local variable that no longer exists.
        EventBus::eventBus().clear();
        m_api->signIn(kUid, kToken);
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        // Same user and token as in signIn(). The login goes before the book switch because the
        // book carries this user's id.
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        BookManager::instance().init();
        QVERIFY(BookManager::instance().switchBook(book(kBook, QStringLiteral("家庭")), false));
        setConfirmCodeSource([] { return kCode; });
        seed();
    }
    void cleanup()
    {
        setConfirmCodeSource({});
        // The widgets go first, while the database and the server they work with still exist.
        m_window.reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        EventBus::eventBus().clear();
        m_db.reset();
        m_service.reset();
        m_api.reset();
        m_clock.reset();
    }

    // Four things decide the lines: own bills, other people's bills, whether a target is chosen
    // and whether it lies in another book. An empty chosen means that choose() is not called. In
    // the same book all bills move along; into another book only the user's own can go, so with 0
    // own and 2 others the line says the category cannot be deleted.
    void linesTellWhatHappens_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("other");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("movesBook");
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<QString>("optionLine");
        const QString onlyMine = QStringLiteral("- 如果要删除【 餐饮 】分类，请给这些账单选择一个新的分类");
        const QString withCategory = QStringLiteral("- 会将【 餐饮 】中的所有账单都迁移到【 午餐 】中");
        QTest::newRow("both, nothing chosen")
            << 2 << 4 << QString() << false << QStringLiteral("- 此分类下已经有 2 条你的账单，4 条他人的账单")
            << onlyMine;
        QTest::newRow("both, chosen here")
            << 2 << 4 << QStringLiteral("午餐") << false
            << QStringLiteral("- 此分类下已经有 2 条你的账单，4 条他人的账单") << withCategory;
        QTest::newRow("both, another book")
            << 2 << 4 << QStringLiteral("午餐") << true
            << QStringLiteral("- 此分类下已经有 2 条你的账单，4 条他人的账单")
            << QStringLiteral("- 如果要删除【 餐饮 】分类，只能将自己的账单迁移到新分类，他人账单保持不变");
        QTest::newRow("mine only, nothing chosen")
            << 3 << 0 << QString() << false << QStringLiteral("- 此分类下已经有 3 条账单，") << onlyMine;
        QTest::newRow("others only, chosen here")
            << 0 << 2 << QStringLiteral("午餐") << false << QStringLiteral("- 此分类下已经有 2 条他人的账单")
            << withCategory;
        QTest::newRow("others only, another book")
            << 0 << 2 << QStringLiteral("午餐") << true << QStringLiteral("- 此分类下已经有 2 条他人的账单")
            << QStringLiteral("- 除非让他人先将分类下的账单迁移，否则不能删除此分类");
    }
    void linesTellWhatHappens()
    {
        QFETCH(int, count);
        QFETCH(int, other);
        QFETCH(QString, chosen);
        QFETCH(bool, movesBook);
        QFETCH(QString, countLine);
        QFETCH(QString, optionLine);
        CategoryDeleteCheckPage* page = open(count, other);
        // isVisibleTo() asks about the button relative to the page, so the result does not depend
        // on the window being exposed.
        QVERIFY(!page->deleteButton()->isVisibleTo(page));
        if (!chosen.isEmpty())
            page->choose(cat(11, chosen, 2),
                         movesBook ? book(8, QStringLiteral("旅行")) : book(kBook, QStringLiteral("家庭")));
        // The order counts: first the bill count, then what will happen, then the note about the
        // new book. The row "both, another book" gives three lines, "both, chosen here" two.
        QStringList expected{countLine, optionLine};
        if (movesBook)
            expected << QStringLiteral("- 会将这些账单迁移到新的账本下");
        QCOMPARE(page->lines(), expected);
        QCOMPARE(page->deleteButton()->isVisibleTo(page), !chosen.isEmpty());
        // The book line exists only for a move to another book. The pointer is compared first
        // because the text check dereferences it.
        QCOMPARE(page->bookLine() != nullptr, movesBook);
        if (movesBook)
            QCOMPARE(page->bookLine()->text(), QStringLiteral("账本: 旅行"));
        QCOMPARE(page->chosenLabel()->text(), chosen.isEmpty() ? QStringLiteral("未选择") : chosen);
    }

    // Narrows the window to 400 pixels and picks long names, the case in which texts would push
    // widgets outwards.
    void aPhoneKeepsThePageInsideTheWindow()
    {
        CategoryDeleteCheckPage* page = open(2, 4);
        m_window->resize(400, 860);
        page->choose(cat(11, QStringLiteral("Lunch with the whole team"), 2),
                     book(8, QStringLiteral("Family travel ledger for the summer")));
        // The loop below maps each widget's right edge into the page: one at x 20 that is 360 wide
        // ends at 380, inside a page of 400. It retries because layouts settle in the event loop.
        QTRY_VERIFY(page->deleteButton()->isVisible());
        // Nothing runs past the right edge: the button and the book line end
        // inside the page.
        for (QWidget* w : {static_cast<QWidget*>(page->deleteButton()), static_cast<QWidget*>(page->bookLine())})
            QTRY_VERIFY(w->mapTo(page, QPoint(w->width(), 0)).x() <= page->width());
    }

    void theChooserLeavesTheCategoryOutAndHandsBackTheBook()
    {
        CategoryDeleteCheckPage* page = open(2, 0);
        page->chooseRow()->tap();
        ChooseCategorySheetWidget* sheet = nullptr;
        // The assignment sits inside the retried expression, so each attempt looks again and the
        // pointer stays set once the sheet is found.
        QTRY_VERIFY(
            (sheet = ModalOverlay::topOf(m_window.get())
                         ? ModalOverlay::topOf(m_window.get())->findChild<ChooseCategorySheetWidget*>()
                         : nullptr));
        QTRY_COMPARE(sheet->itemCount(), 2);
        QList<qint64> ids;
        for (const Category& c : sheet->items())
            ids << c.id.value_or(0);
        // Category 1, the one being deleted, is missing. The rest is flattened with the parent
        // ahead of its child, which makes row 1 the category 11.
        QCOMPARE(ids, (QList<qint64>{2, 11}));
        QTRY_VERIFY(sheet->shownBook());
        // The items can be there before the row widget; the cast gives null until a real row
        // stands at that place.
        QTRY_VERIFY(qobject_cast<CategoryChooseRow*>(sheet->rowAt(1)));
        qobject_cast<CategoryChooseRow*>(sheet->rowAt(1))->tap();
        QTRY_VERIFY(!ModalOverlay::topOf(m_window.get()));
        QVERIFY(page->chosen());
        QCOMPARE(page->chosen()->id, std::optional<qint64>(11));
        QCOMPARE(page->chosenBook()->bookid, kBook);
        QVERIFY(!page->movesBook());
        QVERIFY(page->deleteButton()->isVisibleTo(page));
    }

    void theCodeDeletesAndMovesTheBills()
    {
        QList<QVariant> deletes;
        // Registered ahead of the click so that the event cannot be missed.
        EventBus::eventBus().addListener(QStringLiteral("category.delete"),
                                         [&deletes](const QVariant& v) { deletes << v; });
        CategoryDeleteCheckPage* page = open(2, 4);
        page->choose(cat(11, QStringLiteral("午餐"), 2), book(kBook, QStringLiteral("家庭")));
        page->deleteButton()->click();
        typeTheCode();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/deletev2")).size(), 1);
        const ServerRequest sent = m_api->server.requestsTo(QStringLiteral("category/deletev2")).first();
        QCOMPARE(sent.field(QStringLiteral("did")), QStringLiteral("1"));
        QCOMPARE(sent.field(QStringLiteral("newcateid")), QStringLiteral("11"));
        // A recorded request does not mean that its answer has been handled. The page leaving the
        // stack does, so the event and the tables are checked after it.
        QTRY_COMPARE(m_navigator->depth(), 1);
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().toList(), (QVariantList{qint64(1), 0}));
        QVERIFY(!CategoryDao().findById(1).value());
        QVERIFY(!m_service->find(1));
    }

    // Follows one local bill: from category 1 in book 7 to category 21 in book 8.
    void billsMovedToAnotherBookTakeThatBook()
    {
        m_service->setBook(kUid, 8, {CategoryListService::category(21, QStringLiteral("零食"), 0, 8)});
        Bill mine = makeBill(901, Bill::kSpend, 12, 1'700'000'000);
        mine.userid = kUid;
        mine.bookId = kBook;
        mine.cateid = 1;
        QVERIFY(BillDao().saveAll({mine}).ok());
        CategoryDeleteCheckPage* page = open(1, 0);
        Category snacks = cat(21, QStringLiteral("零食"));
        // cat() fills in kBook, but this target lives in book 8.
        snacks.bookId = 8;
        page->choose(snacks, book(8, QStringLiteral("旅行")));
        QVERIFY(page->movesBook());
        page->deleteButton()->click();
        typeTheCode();
        QTRY_COMPARE(m_navigator->depth(), 1);
        const Bill moved = *BillDao().findById(901).value();
        QCOMPARE(moved.cateid.value_or(0), 21);
        QCOMPARE(moved.bookId, 8);
    }

    void aRefusalKeepsThePageAndTheChoice()
    {
        // The server refuses the deletion.
        CategoryDeleteCheckPage* page = open(2, 0);
        page->choose(cat(2, QStringLiteral("日常")), book(kBook, QStringLiteral("家庭")));
        m_service->failWith(1001);
        page->deleteButton()->click();
        typeTheCode();
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/deletev2")).size(), 1);
        // A page that stays gives no change to wait for, so the answer simply gets time to arrive
        // before the depth is checked.
        QTest::qWait(100);
        QCOMPARE(m_navigator->depth(), 2);
        QCOMPARE(page->chosen()->id, std::optional<qint64>(2));
        QVERIFY(page->deleteButton()->isVisibleTo(page));
        QVERIFY(CategoryDao().findById(1).value());
    }
};

// The Q_OBJECT class is defined in this source file, so moc's output for it has to be included
// after the class.
ZV_TEST_MAIN(TestCategoryDeleteCheck)
#include "tst_category_delete_check.moc"
