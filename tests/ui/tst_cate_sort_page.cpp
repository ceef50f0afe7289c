// The category sort page: how a drag moves a row, what "Save order" posts
// to the test server's category store and writes to the table, and the
// page that was never changed.
#include "core/event_bus.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/category/base_presenter.h"
#include "ui/kit/order/order_list_view.h"
#include "ui/category/manage/cate_sort_page.h"
#include "ui/category/manage/cate_sort_state.h"
#include "ui/category/manage_presenter.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("8503");
const QString kToken = QStringLiteral("tok-sort");
constexpr qint64 kBook = 9;

// A positive parent makes a second-level category; the default -1 is the mark of a top-level one.
Category cat(qint64 id, const QString& name, int sort, qint64 parent = -1)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    c.userid = kUid;
    c.bookId = kBook;
    c.parentid = parent;
    c.level = parent > 0 ? 2 : 1;
    c.sort = sort;
    return c;
}

// A missing id becomes 0, which no test category has, so it shows up in a comparison.
QList<qint64> idsOf(const QList<Category>& list)
{
    QList<qint64> ids;
    for (const Category& c : list)
        ids << c.id.value_or(0);
    return ids;
}

} // namespace

class TestCateSortPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    // Works on the server inside m_api, so it is made after m_api and dropped before it.
    std::unique_ptr<CategoryListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QWidget> m_window;
    PageNavigator* m_navigator = nullptr;

    /// c1..c4 at the top (c1 with the children s1..s3), here and on the server.
    void seed()
    {
        Category c1 = cat(1, QStringLiteral("c1"), 0);
        c1.subList = QList<Category>{cat(11, QStringLiteral("s1"), 0, 1), cat(12, QStringLiteral("s2"), 1, 1),
                                     cat(13, QStringLiteral("s3"), 2, 1)};
        QList<Category> tree{c1, cat(2, QStringLiteral("c2"), 1), cat(3, QStringLiteral("c3"), 2),
                             cat(4, QStringLiteral("c4"), 3)};
        // A category without children gets an empty list here, not an unset one. The loop starts
        // at 1 because c1 already has its three.
        for (int i = 1; i < 4; ++i)
            tree[i].subList = QList<Category>{};
        QVERIFY(BasePresenter().saveList(tree, Category::kTypeSpend, true));
        QList<QJsonObject> served{CategoryListService::category(
            1, QStringLiteral("c1"), 0, kBook,
            {CategoryListService::subCategory(11, QStringLiteral("s1"), 0, kBook, 1),
             CategoryListService::subCategory(12, QStringLiteral("s2"), 0, kBook, 1),
             CategoryListService::subCategory(13, QStringLiteral("s3"), 0, kBook, 1)})};
        for (int i = 2; i <= 4; ++i)
            served << CategoryListService::category(i, QStringLiteral("c%1").arg(i), 0, kBook);
        m_service->setBook(kUid, kBook, served);
    }

    // Shows the sort page over a bare root page, so the navigator's depth is 2 while it is open
    // and 1 once it has closed. Without a parent the page sorts the top level, with one the
    // children of that parent. The page loads asynchronously; a timeout gives just a warning, and
    // the caller still gets the page to check.
    CateSortPage* open(std::optional<Category> parent = std::nullopt)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(820, 1180);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_navigator = new PageNavigator(new QWidget, m_window.get());
        layout->addWidget(m_navigator);
        m_window->show();
        auto* page = BasePage::create<CateSortPage>(kBook, Category::kTypeSpend, parent);
        m_navigator->push(page);
        if (!QTest::qWaitFor([page] { return page->state()->isLoaded(); }))
            qWarning("the sort page did not load");
        return page;
    }

    int reorders() const { return int(m_api->server.requestsTo(QStringLiteral("category/reorder2")).size()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(S::load(AppLocale(QStringLiteral("en")))); }
    // The order matters: the service is built on the started server, and seed() comes last because
    // it fills both the service and the table.
    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'750'000'000'000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        m_service = std::make_unique<CategoryListService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("catesort"));
        // The bus is shared by the whole process, and a listener added in a test refers to a local
        // variable there. Clearing the bus before and after each test keeps such a listener from
        // being called later.
        EventBus::eventBus().clear();
        m_api->signIn(kUid, kToken);
        seed();
    }
    // The reverse of init(): the window with the page goes while the table and the server behind
    // it still exist.
    void cleanup()
    {
        m_window.reset();
        EventBus::eventBus().clear();
        m_db.reset();
        m_service.reset();
        m_api.reset();
        m_clock.reset();
    }

    // to is the row before which the dragged one is dropped, counted while the dragged row is
    // still in the list; 4 means after the last. From 0 to 2, c1 lands before c3 and gives 2, 1,
    // 3, 4. From 1 to 2, c2 is dropped before its own neighbour and nothing changes.
    void aDragLandsBeforeTheDropRow_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("first to position 2") << 0 << 2 << QList<qint64>{2, 1, 3, 4};
        QTest::newRow("first to the end") << 0 << 4 << QList<qint64>{2, 3, 4, 1};
        QTest::newRow("last to the top") << 3 << 0 << QList<qint64>{4, 1, 2, 3};
        QTest::newRow("onto itself") << 1 << 2 << QList<qint64>{1, 2, 3, 4};
    }
    void aDragLandsBeforeTheDropRow()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint64>, ids);
        CateSortPage* page = open();
        QCOMPARE(idsOf(*page->state()->list()), (QList<qint64>{1, 2, 3, 4}));
        // Follows the model's signals from here on and fails the test if the move leaves rows or
        // indexes inconsistent.
        QAbstractItemModelTester tester(page->list()->model());
        // Stands in for a finished drag, so no mouse has to be simulated.
        Q_EMIT page->list()->moved(from, to);
        QCOMPARE(idsOf(*page->state()->list()), ids);
        const bool changed = ids != QList<qint64>{1, 2, 3, 4};
        QCOMPARE(page->state()->isChanged(), changed);
        QCOMPARE(page->showsSave(), changed);
    }

    // The current row travels with the category: two Ctrl+Down take c2 from row 1 to row 3. Three
    // of the four Ctrl+Up bring it to the top, and the fourth has to do nothing there, not wrap
    // round.
    void keysMoveTheSelectedRow()
    {
        CateSortPage* page = open();
        page->list()->setFocus();
        page->list()->setCurrentIndex(page->list()->model()->index(1, 0));
        QTest::keyClick(page->list(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(idsOf(*page->state()->list()), (QList<qint64>{1, 3, 2, 4}));
        QTest::keyClick(page->list(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(idsOf(*page->state()->list()), (QList<qint64>{1, 3, 4, 2}));
        QTest::keyClick(page->list(), Qt::Key_Up, Qt::ControlModifier);
        QTest::keyClick(page->list(), Qt::Key_Up, Qt::ControlModifier);
        QTest::keyClick(page->list(), Qt::Key_Up, Qt::ControlModifier);
        QTest::keyClick(page->list(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(idsOf(*page->state()->list()), (QList<qint64>{2, 1, 3, 4}));
    }

    void savingTheTopLevelRewritesTheTree()
    {
        QList<QVariant> reorderEvents;
        EventBus::eventBus().addListener(QStringLiteral("category.reorder"),
                                         [&reorderEvents](const QVariant& v) { reorderEvents << v; });
        CateSortPage* page = open();
        QCOMPARE(page->title(), QStringLiteral("Sort Parent Categories"));
        QVERIFY(page->hint()->isVisible());
        Q_EMIT page->list()->moved(0, 2);
        QVERIFY(page->showsSave());
        page->saveButton()->click();
        // The page pops itself when the save has succeeded, so depth 1 also tells that the table
        // can be read.
        QTRY_COMPARE(m_navigator->depth(), 1);
        QCOMPARE(reorders(), 1);
        QCOMPARE(
            m_api->server.requestsTo(QStringLiteral("category/reorder2")).first().field(QStringLiteral("v")),
            QStringLiteral("[2,1,3,4]"));
        const QList<Category> stored = BasePresenter().loadList(kBook, Category::kTypeSpend);
        QCOMPARE(idsOf(stored), (QList<qint64>{2, 1, 3, 4}));
        // The stored sort is the new position, from 0 without gaps. A missing sort reads as -1 and
        // cannot pass for position 0.
        QList<int> sorts;
        for (const Category& c : stored)
            sorts << c.sort.value_or(-1);
        QCOMPARE(sorts, (QList<int>{0, 1, 2, 3}));
        // The children came along with their parent.
        QCOMPARE(idsOf(stored.at(1).subList.value_or(QList<Category>())), (QList<qint64>{11, 12, 13}));
        QCOMPARE(reorderEvents, QList<QVariant>{0});
    }

    void savingChildrenRewritesOnlyThem()
    {
        // The parent is passed without its children, so the three rows have to come from the
        // page's own loading.
        CateSortPage* page = open(cat(1, QStringLiteral("c1"), 0));
        QCOMPARE(page->title(), QStringLiteral("[c1] Sort Subcategories"));
        QCOMPARE(idsOf(*page->state()->list()), (QList<qint64>{11, 12, 13}));
        Q_EMIT page->list()->moved(2, 0);
        page->saveButton()->click();
        QTRY_COMPARE(m_navigator->depth(), 1);
        QCOMPARE(
            m_api->server.requestsTo(QStringLiteral("category/reorder2")).first().field(QStringLiteral("v")),
            QStringLiteral("[13,11,12]"));
        // The top level keeps its order; the new order appears in c1's subList alone.
        const QList<Category> stored = BasePresenter().loadList(kBook, Category::kTypeSpend);
        QCOMPARE(idsOf(stored), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(idsOf(stored.first().subList.value_or(QList<Category>())), (QList<qint64>{13, 11, 12}));
    }

    void anUnchangedPageSendsNothing()
    {
        CateSortPage* page = open();
        QVERIFY(!page->showsSave());
        QVERIFY(PageNavigator::maybePop(page));
        // Gives a request sent on closing 50 ms to reach the server, since the count of 0 would
        // otherwise be read too early.
        QTest::qWait(50);
        QCOMPARE(reorders(), 0);
    }

    void aRefusedSaveKeepsTheOrder()
    {
        CateSortPage* page = open();
        Q_EMIT page->list()->moved(0, 2);
        // Set after the page has loaded, so that the refusal hits the save and not the loading.
        m_service->failWith(1001);
        page->saveButton()->click();
        QTRY_COMPARE(reorders(), 1);
        QTRY_VERIFY(!page->state()->isSaving());
        QCOMPARE(m_navigator->depth(), 2);
        QVERIFY(page->showsSave());
        QVERIFY(!page->saveButton()->isLoading());
        // The page keeps the dragged order for another try, while the table still has the old one
        // after the refusal.
        QCOMPARE(idsOf(*page->state()->list()), (QList<qint64>{2, 1, 3, 4}));
        QCOMPARE(idsOf(BasePresenter().loadList(kBook, Category::kTypeSpend)), (QList<qint64>{1, 2, 3, 4}));
    }
};

ZV_TEST_MAIN(TestCateSortPage)
#include "tst_cate_sort_page.moc"
