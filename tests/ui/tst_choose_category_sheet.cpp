// The category chooser against a real database file and the test server's
// category store: which rows it lists, when it asks the server, and the
// book it hands back after the user switched books in its header.
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/book_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/category/base_presenter.h"
#include "ui/category/category_choose_row.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Sign-in, the books and the categories all use this one user id, so the rows a test stores belong
// to the account it signs in.
const QString kUid = QStringLiteral("8101");
const QString kToken = QStringLiteral("tok-choose");

// Builds a category whose level follows from its parent: a parent id above 0 gives level 2, and
// the default -1 gives level 1. The sort value is the id itself, so rows ordered by sort also come
// out in id order. For example, cat(111, "Lunch", 7, 101) has level 2 and sort 111.
Category cat(qint64 id, const QString& name, qint64 bookId, qint64 parent = -1,
             int kind = Category::kTypeSpend)
{
    Category c(name, kind);
    c.id = id;
    c.userid = kUid;
    c.bookId = bookId;
    c.parentid = parent;
    c.level = parent > 0 ? 2 : 1;
    c.sort = int(id);
    return c;
}

/// A tree of two top-level categories, the first with two children.
QList<Category> tree(qint64 bookId, qint64 base)
{
    // The base shifts every id: base 100 gives 101 with children 111 and 112, then 102. Tests that
    // store two books use different bases, so an id in the result also tells which book it came
    // from.
    Category food = cat(base + 1, QStringLiteral("Food"), bookId);
    food.subList = QList<Category>{cat(base + 11, QStringLiteral("Lunch"), bookId, base + 1),
                                   cat(base + 12, QStringLiteral("Dinner"), bookId, base + 1)};
    Category rent = cat(base + 2, QStringLiteral("Rent"), bookId);
    rent.subList = QList<Category>{};
    return {food, rent};
}

// Flattens a list to its ids in list order. A category without an id becomes 0 instead of being
// dropped, so a comparison against real ids fails visibly.
QList<qint64> idsOf(const QList<Category>& list)
{
    QList<qint64> ids;
    for (const Category& c : list)
        ids << c.id.value_or(0);
    return ids;
}

Book book(qint64 id, const QString& name)
{
    Book b(id, kUid);
    b.name = name;
    b.visible = 1;
    return b;
}

} // namespace

// Every test runs on its own server, database file and window. The usual path is signIn(), then
// rows stored locally or handed to the service, then open(), then checks on the sheet. The account
// manager, book manager and event bus are shared by the whole process, so init() and cleanup()
// both reset them.
class TestChooseCategorySheet : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<CategoryListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    // Owns the navigator and the sheet through Qt parenting. A sheet pointer returned by open() is
    // valid until the next open() or cleanup().
    std::unique_ptr<QWidget> m_window;

    // Makes the given book the current one for the test user. The account must be in place before
    // the book manager is initialised, and the switch comes last. A failing QVERIFY here leaves
    // only this helper: the test is marked as failed, but its body carries on.
    void signIn(const Book& current)
    {
        m_api->signIn(kUid, kToken);
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        BookManager::instance().init();
        QVERIFY(BookManager::instance().switchBook(current, false));
    }

    // Counts the list requests since init() created the server, so no test sees calls made by
    // another one.
    int listCalls() const { return int(m_api->server.requestsTo(QStringLiteral("category/listv2")).size()); }

    /// The sheet as the only page of a shown window, after its load ended.
    ChooseCategorySheetWidget* open(ChooseCategorySheetWidget::Options options)
    {
        // Replacing the window destroys the previous one together with its sheet.
        m_window = std::make_unique<QWidget>();
        m_window->resize(820, 760);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* sheet = BasePage::create<ChooseCategorySheetWidget>(std::move(options));
        layout->addWidget(new PageNavigator(sheet, m_window.get()));
        m_window->show();
        // Runs the event loop until the load ends. A timeout only warns, because QVERIFY expands
        // to a plain return and cannot be used in a function that returns a pointer; the caller's
        // own checks then report the failure.
        if (!QTest::qWaitFor([sheet] { return !sheet->isLoading(); }))
            qWarning("the chooser did not finish loading");
        return sheet;
    }

    // Returns the first action in the header, which the tests use as the book switcher. The result
    // is null when the sheet has no header, since qobject_cast passes null through, or when the
    // header has no actions.
    static ListSheetActionButton* bookAction(ChooseCategorySheetWidget* sheet)
    {
        auto* header = qobject_cast<SheetTitleWidget*>(sheet->header());
        return header && !header->actionButtons().isEmpty() ? header->actionButtons().first() : nullptr;
    }

private Q_SLOTS:
    // Loads the English strings once, before any test compares a label with an S:: text.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'750'000'000'000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // The service is built on the fixture's server, so the fixture must exist first and be
        // destroyed after it.
        m_service = std::make_unique<CategoryListService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("choosecategory"));
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        m_api->signIn(kUid, kToken);
        BookManager::instance().init();
    }
    // The window goes first, while the database, server and clock under its sheet still exist. The
    // shared managers are reset next, with the database still open, and the fixtures then go in
    // the reverse order of init().
    void cleanup()
    {
        m_window.reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        EventBus::eventBus().clear();
        m_db.reset();
        m_service.reset();
        m_api.reset();
        m_clock.reset();
    }

    // The input is tree(7, 0), so the full order is 1, 11, 12, 2. Exclusion works on single ids:
    // leaving out 1 does not take 11 and 12 with it at depth 2, and at depth 1 it does not move
    // them up into its place.
    void filterKeepsTheOrder_data()
    {
        QTest::addColumn<QList<qint64>>("excluded");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("depth 1 lists no sub-category") << QList<qint64>{} << 1 << QList<qint64>{1, 2};
        QTest::newRow("depth 2 puts children after their parent")
            << QList<qint64>{} << 2 << QList<qint64>{1, 11, 12, 2};
        QTest::newRow("an excluded parent's children stay")
            << QList<qint64>{1} << 2 << QList<qint64>{11, 12, 2};
        QTest::newRow("an excluded child goes alone") << QList<qint64>{12} << 2 << QList<qint64>{1, 11, 2};
        QTest::newRow("depth 1 with the parent excluded") << QList<qint64>{1} << 1 << QList<qint64>{2};
    }
    void filterKeepsTheOrder()
    {
        QFETCH(QList<qint64>, excluded);
        QFETCH(int, depth);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(idsOf(ChooseCategorySheetWidget::filter(tree(7, 0), excluded, depth)), expected);
    }

    // With book 7 stored locally, depth 1 must give 101 and 102 without a single request. These
    // options set no title and no book switching, and the sheet is then expected to have no
    // header.
    void localRowsNeverAskTheServer()
    {
        signIn(book(7, QStringLiteral("Home")));
        QVERIFY(BasePresenter().saveList(tree(7, 100), Category::kTypeSpend, true));
        ChooseCategorySheetWidget::Options options;
        options.bookId = 7;
        options.depth = 1;
        ChooseCategorySheetWidget* sheet = open(options);
        QTRY_COMPARE(idsOf(sheet->items()), (QList<qint64>{101, 102}));
        QCOMPARE(listCalls(), 0);
        QVERIFY(!sheet->emptyPlaceHolder());
        QVERIFY(!sheet->header());
    }

    // Neither the local table nor the service has an income category for book 7, so the one
    // request brings nothing back and the placeholder must appear.
    void anEmptyTableAsksOnceThenShowsNoData()
    {
        signIn(book(7, QStringLiteral("Home")));
        m_service->setBook(kUid, 7, {});
        ChooseCategorySheetWidget::Options options;
        options.bookId = 7;
        options.kind = Category::kTypeIncome;
        ChooseCategorySheetWidget* sheet = open(options);
        QTRY_COMPARE(listCalls(), 1);
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->itemCount(), 0);
        QVERIFY(sheet->emptyPlaceHolder());
        const auto hints = sheet->emptyPlaceHolder()->findChildren<QLabel*>();
        const bool showsNoData = std::any_of(
            hints.begin(), hints.end(), [](const QLabel* l) { return l->text() == S::common_no_data(); });
        QVERIFY(showsNoData);
        // Gives a repeated request time to show up: a sheet that asked again after an empty answer
        // would raise the count to 2.
        QTest::qWait(50);
        QCOMPARE(listCalls(), 1);
    }

    // The request depends on what is left after filtering, not on whether the table has rows. The
    // reply is filtered too: the service sends 301 and 302, and only 302 is listed.
    void rowsLeftOutByTheFilterAskTheServer()
    {
        // Every local row is excluded, so the server's tree is what is listed.
        signIn(book(7, QStringLiteral("Home")));
        Category only = cat(301, QStringLiteral("Gift"), 7);
        QVERIFY(BasePresenter().saveList({only}, Category::kTypeSpend, true));
        m_service->setBook(kUid, 7,
                           {CategoryListService::category(301, QStringLiteral("Gift"), 0, 7),
                            CategoryListService::category(302, QStringLiteral("Pets"), 0, 7)});
        ChooseCategorySheetWidget::Options options;
        options.bookId = 7;
        options.excludedIds = {301};
        ChooseCategorySheetWidget* sheet = open(options);
        QTRY_COMPARE(idsOf(sheet->items()), QList<qint64>{302});
        QCOMPARE(listCalls(), 1);
    }

    void tapHandsBackTheCategoryWithoutClosing()
    {
        signIn(book(7, QStringLiteral("Home")));
        QVERIFY(BasePresenter().saveList(tree(7, 100), Category::kTypeSpend, true));
        // Each tap adds the category id and, if a book came with it, the book id, so the test can
        // check both the number of calls and their content.
        QList<std::pair<qint64, std::optional<qint64>>> chosen;
        ChooseCategorySheetWidget::Options options;
        options.bookId = 7;
        options.onChoose = [&chosen](const Category& c, const std::optional<Book>& b) {
            chosen.append({c.id.value_or(0), b ? std::optional<qint64>(b->bookid) : std::nullopt});
        };
        ChooseCategorySheetWidget* sheet = open(options);
        // No depth is set and children are listed by default, so the rows are 101, 111, 112, 102
        // and index 1 is the child 111.
        QTRY_VERIFY(sheet->rowAt(1));
        auto* row = qobject_cast<CategoryChooseRow*>(sheet->rowAt(1));
        QVERIFY(row);
        QCOMPARE(row->leftInset(), CategoryChooseRow::kSubInset);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first, qint64(111));
        // Without book switching, the callback gets no book.
        QVERIFY(!chosen.first().second);
        QVERIFY(m_window->findChild<ChooseCategorySheetWidget*>());
    }

    // Both books have local rows under different bases, so the listed ids prove which book was
    // loaded, and no request is needed before or after the switch.
    void switchingTheBookReloadsAndHandsBackThatBook()
    {
        const Book home = book(7, QStringLiteral("Home"));
        const Book trip = book(8, QStringLiteral("Trip"));
        QVERIFY(BookDao().insertOrReplace(home).ok());
        QVERIFY(BookDao().insertOrReplace(trip).ok());
        signIn(home);
        QVERIFY(BasePresenter().saveList(tree(7, 100), Category::kTypeSpend, true));
        QVERIFY(BasePresenter().saveList(tree(8, 200), Category::kTypeSpend, true));
        std::optional<qint64> chosenBook;
        ChooseCategorySheetWidget::Options options;
        options.title = S::choose_category();
        options.bookId = 7;
        options.depth = 1;
        options.bookSwitching = true;
        options.onChoose = [&chosenBook](const Category&, const std::optional<Book>& b) {
            chosenBook = b ? std::optional<qint64>(b->bookid) : std::nullopt;
        };
        ChooseCategorySheetWidget* sheet = open(options);
        QVERIFY(sheet->shownBook());
        QCOMPARE(sheet->shownBook()->bookid, qint64(7));
        QVERIFY(bookAction(sheet));
        // This label pointer is read again after the switch, so the header has to update the same
        // label and not build a new one.
        auto* name = sheet->findChild<QLabel*>(QStringLiteral("ChooseCategoryBookName"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Home"));

        bookAction(sheet)->click();
        ChooseBookSheet* books = nullptr;
        // The assignment inside the condition keeps the pointer from the try that succeeded, ready
        // for the lines below.
        QTRY_VERIFY((books = m_window->findChild<ChooseBookSheet*>()) != nullptr);
        // The local default book and both books of the service.
        QTRY_COMPARE(books->itemCount(), 3);
        QVERIFY(books->isSelected(7));
        // The row is looked up by book id, so the test does not depend on the order in which the
        // chooser lists the books.
        int tripRow = -1;
        for (int i = 0; i < books->items().size(); ++i) {
            if (books->items().at(i).bookid == 8)
                tripRow = i;
        }
        QTRY_VERIFY(books->rowAt(tripRow));
        QTest::mouseClick(books->rowAt(tripRow), Qt::LeftButton);
        // The book chooser must be gone before the category sheet is checked and tapped again.
        QTRY_VERIFY(!m_window->findChild<ChooseBookSheet*>());

        QCOMPARE(sheet->bookId(), qint64(8));
        QCOMPARE(name->text(), QStringLiteral("Trip"));
        QTRY_COMPARE(idsOf(sheet->items()), (QList<qint64>{201, 202}));
        QTRY_VERIFY(sheet->rowAt(0));
        QTest::mouseClick(sheet->rowAt(0), Qt::LeftButton);
        QCOMPARE(chosenBook, std::optional<qint64>(8));
        QCOMPARE(listCalls(), 0);
    }

    // Book 8 is not the current book, so the header can only get its name from the stored row.
    void anotherBookIsReadFromTheTable()
    {
        QVERIFY(BookDao().insertOrReplace(book(8, QStringLiteral("Trip"))).ok());
        signIn(book(7, QStringLiteral("Home")));
        QVERIFY(BasePresenter().saveList(tree(8, 200), Category::kTypeSpend, true));
        ChooseCategorySheetWidget::Options options;
        options.title = S::choose_category();
        options.bookId = 8;
        options.bookSwitching = true;
        ChooseCategorySheetWidget* sheet = open(options);
        QTRY_VERIFY(sheet->shownBook());
        QCOMPARE(sheet->shownBook()->bookid, qint64(8));
        QCOMPARE(sheet->bookActionText(), QStringLiteral("Trip"));

        // A book the table does not hold shows "Books" in the header.
        ChooseCategorySheetWidget::Options unknown = options;
        // Only the book id differs from the first case. open() takes its options by value, so the
        // earlier call left this set intact for copying.
        unknown.bookId = 99;
        ChooseCategorySheetWidget* other = open(unknown);
        QVERIFY(!other->shownBook());
        QCOMPARE(other->bookActionText(), S::book());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it for the test to link.
ZV_TEST_MAIN(TestChooseCategorySheet)
#include "tst_choose_category_sheet.moc"
