/*
 * Tests choosing a bill category from the stored list up to the page and the bill editor. Rows go
 * into a temporary database, a test server answers refreshes, and a fixed clock decides when a
 * refresh is due. A ChooseCategoryState reads the local list, selects a category, reports picks
 * through a callback and keeps the choice in the shared BillEditorState under its book and kind.
 * Tests that want no request stamp the kind as fresh before they create the state, because
 * starting it is what triggers the fetch. The widget tests then check that rows, the sub-category
 * band and the long-press options follow that state.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "net/api/category_api.h"
#include "support/api_test_fixture.h"
#include "server/category_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/category/choose_category_page.h"
#include "ui/bill/category/choose_category_row_widget.h"
#include "ui/bill/category/choose_category_state.h"
#include "ui/bill/category/choose_category_sub_list_widget.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/category/category_item_for_select.h"
#include "ui/category/category_manage_page.h"
#include "ui/category/manage_presenter.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("10086");
const QString kToken = QStringLiteral("tok-10086");
constexpr qint64 kBookA = 7001;
constexpr qint64 kBookB = 7002;
// A fixed time in milliseconds, so the age of a stamp is exactly what a test adds to it.
constexpr qint64 kNow = 1'700'000'000'000;
constexpr qint64 kDay = 86'400'000;

// Builds a top-level category and ties its sub-categories to it. Parent id, level, book, type and
// user of each one are overwritten here, so the lists in the tests name just id, name and order.
// The list is taken by value, and the caller's objects stay unchanged.
Category top(qint64 id, const QString& name, int type, qint64 book, int sort, QList<Category> subs = {})
{
    Category c(name, type);
    c.id = id;
    c.bookId = book;
    c.sort = sort;
    c.userid = kUser;
    for (Category& sub : subs) {
        sub.parentid = id;
        sub.level = 2;
        sub.bookId = book;
        sub.type = type;
        sub.userid = kUser;
    }
    c.subList = subs;
    return c;
}

// An unfinished sub-category: its type is a placeholder, and book, parent and user are missing
// until top() fills them in. Use it only as an argument of top().
Category sub(qint64 id, const QString& name, int sort = 0)
{
    Category c(name, 0);
    c.id = id;
    c.sort = sort;
    return c;
}

Book book(qint64 id)
{
    Book b;
    b.bookid = id;
    b.name = QStringLiteral("Book ") + QString::number(id);
    return b;
}

// Reduces a list to its ids in order. A category without an id shows up as 0 instead of being
// dropped, so the length still matches.
QList<qint64> ids(const QList<Category>& list)
{
    QList<qint64> out;
    for (const Category& c : list)
        out.append(c.id.value_or(0));
    return out;
}

/// Spending: Food (Lunch, Dinner), Car, Home (Rent); income: Salary.
void storeBookA()
{
    // Each kind is saved by its own call, with the kind given beside the rows. Sub-category ids
    // start with the parent's id: Food is 11, Lunch 111 and Dinner 112.
    QVERIFY(
        CategoryDao()
            .saveNewList(kUser,
                         {top(11, "Food", 0, kBookA, 1, {sub(111, "Lunch", 1), sub(112, "Dinner", 2)}),
                          top(12, "Car", 0, kBookA, 2), top(13, "Home", 0, kBookA, 3, {sub(131, "Rent")})},
                         0, true)
            .ok());
    QVERIFY(CategoryDao().saveNewList(kUser, {top(21, "Salary", 1, kBookA, 1)}, 1, true).ok());
}

} // namespace

class TestChooseCategory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<CategoryListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;
    // Shared by the states of one test. It holds the selected book and one choice per book and
    // kind, and the states refer to it, so they have to be gone before cleanup releases it. As
    // locals of the test slots they are.
    std::unique_ptr<BillEditorState> m_entry;
    // Picks reported by the states, in order. An empty entry means that a state reported having
    // nothing to select.
    QList<std::optional<Category>> m_picks;

    /// Marks the book's kind as fetched now, so no fetch is due.
    static void fresh(qint64 bookId, int kind) { recordExpire(KVKeys::getCategoryRefreshTime(bookId, kind)); }

    // Creates and starts a state. Starting already loads the local list and reports the first
    // pick, so m_picks is filled on return. An initialId of -1 stands for no category being
    // edited.
    std::unique_ptr<ChooseCategoryState> makeState(int kind, qint64 initialId = -1)
    {
        auto state = std::make_unique<ChooseCategoryState>(
            *m_entry, kind, initialId, [this](const std::optional<Category>& c) { m_picks.append(c); });
        state->start();
        return state;
    }

    // Waits up to five seconds for a running refresh and returns false if none ends. The spy is
    // attached only here, so no event loop may run between starting the state and this call, or
    // the signal could be missed.
    static bool waitRefresh(ChooseCategoryState& state)
    {
        QSignalSpy spy(&state, &ChooseCategoryState::refreshEnded);
        return spy.wait(5000);
    }

private Q_SLOTS:
    void init()
    {
        // The bus is global, so listeners from an earlier test must not hear this one's events.
        EventBus::eventBus().clear();
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, kToken);
        m_service = std::make_unique<CategoryListService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("categories"));
        // The clock is in place before a test writes or checks a stamp, so both use the same time.
        m_clock = std::make_unique<FakeClock>(kNow);
        m_entry = std::make_unique<BillEditorState>();
        // States read their book from the entry, so one has to be selected before makeState() is
        // called.
        m_entry->setSelectBook(book(kBookA));
        m_picks.clear();
        // Forgets the pages opened so far; the long-press test counts on finding exactly one.
        NamedPages::reset();
    }
    void cleanup()
    {
        // Released in the reverse order of init, so the service goes before the fixture that holds
        // its server.
        m_entry.reset();
        m_clock.reset();
        m_db.reset();
        m_service.reset();
        m_fixture.reset();
        EventBus::eventBus().clear();
        NamedPages::reset();
    }

    void gridLayout_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("ratio");
        // The columns follow the width: 5 up to 480, 6 at 820 and 900, and 8 from 1100 on. The
        // ratio depends on the shape as well, so the two tablets share 6 columns but use 1.2
        // upright and 2.2 lying down.
        QTest::newRow("desktop wide") << QSizeF(1280, 800) << 8 << 2.0;
        QTest::newRow("desktop near square") << QSizeF(1100, 1000) << 8 << 1.0;
        QTest::newRow("tablet portrait") << QSizeF(820, 1180) << 6 << 1.2;
        QTest::newRow("tablet landscape") << QSizeF(900, 600) << 6 << 2.2;
        QTest::newRow("phone portrait") << QSizeF(400, 860) << 5 << 1.0;
        QTest::newRow("phone landscape") << QSizeF(480, 320) << 5 << 2.0;
        // The same 5 columns as the larger phone, but with cells slightly taller than wide.
        QTest::newRow("small phone") << QSizeF(375, 667) << 5 << 0.9;
    }
    void gridLayout()
    {
        QFETCH(QSizeF, window);
        QFETCH(int, columns);
        QFETCH(double, ratio);
        const ChooseCategoryState::GridLayout layout = ChooseCategoryState::layoutFor(window);
        QCOMPARE(layout.columns, columns);
        QCOMPARE(layout.aspectRatio, ratio);
    }

    void rowCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // A partly filled row counts as a whole one: 13 in 5 columns is two full rows and one with
        // three cells.
        QTest::newRow("13 in 5") << 13 << 5 << 3;
        QTest::newRow("13 in 8") << 13 << 8 << 2;
        // An exact fit must not add an empty row.
        QTest::newRow("exact") << 10 << 5 << 2;
        QTest::newRow("none") << 0 << 5 << 0;
    }
    void rowCount()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QCOMPARE(ChooseCategoryState::rowCount(count, columns), rows);
    }

    void needRefreshFollowsTheDayOldStamp()
    {
        // Without a stamp a refresh is due.
        QVERIFY(ManagePresenter::needRefresh(kBookA, 0));
        fresh(kBookA, 0);
        QVERIFY(!ManagePresenter::needRefresh(kBookA, 0));
        // Stamps are kept per kind, so fresh spending categories say nothing about income.
        QVERIFY(ManagePresenter::needRefresh(kBookA, 1));
        m_clock->advanceMs(kDay);
        // A stamp exactly one day old still counts as fresh; one millisecond more makes it due.
        QVERIFY(!ManagePresenter::needRefresh(kBookA, 0));
        m_clock->advanceMs(1);
        QVERIFY(ManagePresenter::needRefresh(kBookA, 0));
    }

    void refreshSplitsStoresAndStamps_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("stamp0");
        QTest::addColumn<bool>("stamp1");
        QTest::newRow("spending") << 0 << true << false;
        QTest::newRow("income") << 1 << false << true;
        QTest::newRow("both") << -1 << true << true;
    }
    void refreshSplitsStoresAndStamps()
    {
        QFETCH(int, kind);
        QFETCH(bool, stamp0);
        QFETCH(bool, stamp1);
        // Type 2 is neither spending nor income, so this row must turn up in neither list.
        QJsonObject other = CategoryListService::category(40, "Odd", 2, kBookA);
        m_service->setBook(
            kUser, kBookA,
            {CategoryListService::category(31, "Travel", 0, kBookA,
                                           {CategoryListService::subCategory(311, "Train", 0, kBookA, 31)}),
             CategoryListService::category(32, "Bonus", 1, kBookA), other});
        // The refresh is a coroutine, and waitFor runs an event loop until it has finished, so the
        // stored rows and stamps can be read right after it.
        const ManagePresenter::Lists lists = QCoro::waitFor(ManagePresenter().refresh(kBookA, kind));
        // The first list is spending and the second income. A kind that was not asked for comes
        // back empty, although the server's book holds rows of it.
        QCOMPARE(ids(lists.first), kind == 1 ? QList<qint64>{} : QList<qint64>{31});
        QCOMPARE(ids(lists.second), kind == 0 ? QList<qint64>{} : QList<qint64>{32});
        // Read again from the database, to show that the rows were stored and not just returned.
        const QList<Category> spend = ManagePresenter().loadList(kBookA, 0);
        QCOMPARE(ids(spend), kind == 1 ? QList<qint64>{} : QList<qint64>{31});
        // For income alone the spending list is empty, and first() may not be called on an empty
        // list.
        if (kind != 1)
            QCOMPARE(ids(spend.first().subList.value_or(QList<Category>())), QList<qint64>{311});
        // Only the kinds that were asked for are stamped, so the other one stays due.
        QCOMPARE(!ManagePresenter::needRefresh(kBookA, 0), stamp0);
        QCOMPARE(!ManagePresenter::needRefresh(kBookA, 1), stamp1);
        const CategoryListService::Call call = m_service->calls().constLast();
        QCOMPARE(call.uid, kUser);
        QCOMPARE(call.bookId, QString::number(kBookA));
        // For both kinds the type field arrives empty; the internal -1 is not sent.
        QCOMPARE(call.type, kind == -1 ? QString() : QString::number(kind));
    }

    void refreshReplacesOnlyKindsWithRows()
    {
        storeBookA();
        m_service->setBook(kUser, kBookA, {CategoryListService::category(31, "Travel", 0, kBookA)});
        QCoro::waitFor(ManagePresenter().refresh(kBookA, -1));
        // The new row replaces all three local spending categories and does not join them.
        QCOMPARE(ids(ManagePresenter().loadList(kBookA, 0)), QList<qint64>{31});
        // No income rows came back: the local ones stay.
        QCOMPARE(ids(ManagePresenter().loadList(kBookA, 1)), QList<qint64>{21});
    }

    void failedRefreshStoresNothing()
    {
        storeBookA();
        m_service->failWith(5001);
        const ManagePresenter::Lists lists = QCoro::waitFor(ManagePresenter().refresh(kBookA, 0));
        QVERIFY(lists.first.isEmpty());
        QVERIFY(lists.second.isEmpty());
        QCOMPARE(ids(ManagePresenter().loadList(kBookA, 0)), (QList<qint64>{11, 12, 13}));
        // No stamp is written after a failure, so the next opening asks again.
        QVERIFY(ManagePresenter::needRefresh(kBookA, 0));
    }

    void signedOutGetsDefaultsUnderLocalOwner()
    {
        m_fixture->signOut();
        // Rows saved while signed out belong to this fixed local owner instead of a server user.
        QCOMPARE(BasePresenter::ownerId(), QStringLiteral("u10001"));
        m_service->setDefaults({CategoryListService::category(91, "Meals", 0, -1),
                                CategoryListService::category(92, "Wage", 1, -1)});
        // Old defaults of the local book are replaced.
        Category old = top(90, "Old", 0, -1, 1);
        old.userid = QStringLiteral("u10001");
        QVERIFY(CategoryDao().saveNewList(QStringLiteral("u10001"), {old}, 0, true).ok());
        // Book -1 is the one the default categories belong to, so the state has to look there.
        m_entry->setSelectBook(book(-1));
        auto state = makeState(0);
        QVERIFY(waitRefresh(*state));
        const ServerRequest request =
            m_fixture->server.requestsTo(QStringLiteral("category/listv2")).constLast();
        // A signed-out request carries neither a user id nor a token.
        QCOMPARE(request.field(QStringLiteral("uid")), QString());
        QVERIFY(!request.hasHeader("utoken"));
        QCOMPARE(ids(*state->list()), QList<qint64>{91});
        QCOMPARE(ids(ManagePresenter().loadList(-1, 0)), QList<qint64>{91});
        // The server's rows are stored under the local owner, or the next signed-out load would
        // not find them.
        const QList<Category> stored = CategoryDao().getListByType(QStringLiteral("u10001"), -1, 0).value();
        QCOMPARE(stored.first().userid, std::optional<QString>(QStringLiteral("u10001")));
        // The state first chose 90 from the old rows. After the reply that category is gone and
        // the choice moves to the new first one.
        QCOMPARE(m_entry->chooseCategory(-1, 0)->id, std::optional<qint64>(91));
    }

    void serverRefusesAnotherUsersId()
    {
        m_fixture->signOut();
        // The call names a user but has no session for it. This checks the test server, whose
        // answers the other tests build on: it must refuse before the category service sees a
        // call.
        const APIResult result = QCoro::waitFor(CategoryAPI().list(kUser, kBookA, 0));
        QVERIFY(result.ec != std::optional<int>(200));
        QVERIFY(m_service->calls().isEmpty());
        QCOMPARE(m_fixture->server.lastRequest().rejection, QStringLiteral("uid"));
    }

    void serverRefusesAnotherUsersBook()
    {
        m_service->setBook(QStringLiteral("other"), kBookB,
                           {CategoryListService::category(1, "X", 0, kBookB)});
        const APIResult result = QCoro::waitFor(CategoryAPI().list(kUser, kBookB, 0));
        // A book that belongs to someone else is an error, whereas an unknown one, below, is a
        // normal answer with an empty list.
        QCOMPARE(result.ec, std::optional<int>(1001));
        // A book nobody was given has no categories.
        const APIResult unknown = QCoro::waitFor(CategoryAPI().list(kUser, 123, 0));
        QCOMPARE(unknown.ec, std::optional<int>(200));
        QVERIFY(unknown.dataAs<QList<Category>>().isEmpty());
    }

    void expandFirst_data()
    {
        QTest::addColumn<bool>("expand");
        QTest::newRow("setting on") << true;
        QTest::newRow("setting off") << false;
    }
    void expandFirst()
    {
        QFETCH(bool, expand);
        storeBookA();
        // With rows stored and a fresh stamp no fetch is due, which the last line of this test
        // confirms.
        fresh(kBookA, 0);
        UserApiConfigs::_save(QStringLiteral("expandsublist"), expand);
        auto state = makeState(0);
        QCOMPARE(ids(*state->list()), (QList<qint64>{11, 12, 13}));
        QCOMPARE(state->selected()->id, std::optional<qint64>(11));
        // The first category is chosen and reported once, whichever way the setting stands; the
        // setting only decides whether its band opens.
        QCOMPARE(m_picks.size(), 1);
        QCOMPARE(m_picks.first()->id, std::optional<qint64>(11));
        if (expand) {
            // Both parts matter: a node can exist and still be closed, as it does after a book
            // switch.
            QVERIFY(state->openedNode() && state->openedNode()->isOpen());
            QCOMPARE(state->openedNode()->category->id, std::optional<qint64>(11));
            QCOMPARE(state->openedNode()->row, 0);
            QCOMPARE(state->openedNode()->column, 0);
        } else {
            // With the setting off there is no node at all, so callers have to check for null
            // first.
            QVERIFY(!state->openedNode());
        }
        QVERIFY(m_service->calls().isEmpty());
    }

    void bookSwitchClosesBandAndSelectsFirst()
    {
        storeBookA();
        QVERIFY(CategoryDao()
                    .saveNewList(
                        kUser,
                        {top(51, "Pets", 0, kBookB, 1, {sub(511, "Food")}), top(52, "Gym", 0, kBookB, 2)}, 0,
                        true)
                    .ok());
        fresh(kBookA, 0);
        fresh(kBookB, 0);
        auto state = makeState(0);
        QVERIFY(state->openedNode()->isOpen());
        m_entry->setSelectBook(book(kBookB));
        // The switch takes effect inside the call, so nothing has to be waited for here.
        QCOMPARE(ids(*state->list()), (QList<qint64>{51, 52}));
        QVERIFY(state->openedNode());
        // Switching closes the node but keeps it, with its row set to -1. Code that draws the band
        // has to ask isOpen() and not just whether a node exists.
        QVERIFY(!state->openedNode()->isOpen());
        QCOMPARE(state->openedNode()->row, -1);
        QCOMPARE(state->selected()->id, std::optional<qint64>(51));
        // Each book keeps its own choice.
        QCOMPARE(m_entry->chooseCategory(kBookA, 0)->id, std::optional<qint64>(11));
        QCOMPARE(m_picks.constLast()->id, std::optional<qint64>(51));
    }

    void lateReplyForOldBookIsDropped()
    {
        storeBookA();
        QVERIFY(CategoryDao().saveNewList(kUser, {top(52, "Gym", 0, kBookB, 1)}, 0, true).ok());
        // Only book B is stamped, so the one fetch in this test is the one book A needs.
        fresh(kBookB, 0);
        m_service->setBook(kUser, kBookA, {CategoryListService::category(31, "Travel", 0, kBookA)});
        auto state = makeState(0); // book A is due: the fetch goes
        // Attached before the book changes, so the end of the refresh cannot slip by. The signal
        // also comes when the reply is for a book no longer shown.
        QSignalSpy ended(state.get(), &ChooseCategoryState::refreshEnded);
        m_entry->setSelectBook(book(kBookB));
        QVERIFY(ended.wait(5000));
        // B's own list must stand: a reply for A must not be shown under B.
        QCOMPARE(ids(*state->list()), QList<qint64>{52});
        QCOMPARE(state->selected()->id, std::optional<qint64>(52));
        // The reply was still stored for its own book.
        QCOMPARE(ids(ManagePresenter().loadList(kBookA, 0)), QList<qint64>{31});
    }

    void refreshDueWhenListEmptyOrStale_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("fresh rows") << true << qint64(1000) << false;
        QTest::newRow("day old rows") << true << kDay + 1 << true;
        // A fresh stamp does not help when there is nothing to show, so an empty list is fetched
        // anyway.
        QTest::newRow("fresh but empty") << false << qint64(1000) << true;
    }
    void refreshDueWhenListEmptyOrStale()
    {
        QFETCH(bool, withRows);
        QFETCH(qint64, age);
        QFETCH(bool, fetched);
        if (withRows)
            storeBookA();
        fresh(kBookA, 0);
        // The clock moves before the state exists, because starting it decides whether a fetch is
        // due.
        m_clock->advanceMs(age);
        m_service->setBook(kUser, kBookA, {CategoryListService::category(31, "Travel", 0, kBookA)});
        auto state = makeState(0);
        if (fetched) {
            QVERIFY(waitRefresh(*state));
            QCOMPARE(ids(*state->list()), QList<qint64>{31});
            // The reply replaces the stored rows, so the earlier choice 11 no longer exists. The
            // state moves to the first new one and reports it as a further pick.
            QCOMPARE(state->selected()->id, std::optional<qint64>(31));
            QCOMPARE(m_picks.constLast()->id, std::optional<qint64>(31));
        } else {
            // There is no signal for a fetch that does not happen, so the test gives one a little
            // time to appear.
            QTest::qWait(20);
            QVERIFY(m_service->calls().isEmpty());
        }
    }

    void replyWithoutThisKindChangesNothing()
    {
        storeBookA();
        // The reply holds income only, while the state shows spending. Its list must stay, and the
        // single pick is the one made at the start.
        m_service->setBook(kUser, kBookA, {CategoryListService::category(32, "Bonus", 1, kBookA)});
        auto state = makeState(0);
        QVERIFY(waitRefresh(*state));
        QCOMPARE(ids(*state->list()), (QList<qint64>{11, 12, 13}));
        QCOMPARE(m_picks.size(), 1);
    }

    void emptyLocalListSelectsNothing()
    {
        m_service->failWith(5001);
        auto state = makeState(1);
        QVERIFY(waitRefresh(*state));
        QVERIFY(state->list()->isEmpty());
        QVERIFY(!state->selected());
        // The start reports an empty pick so the caller knows nothing is selected, and the failed
        // refresh does not report it a second time.
        QCOMPARE(m_picks.size(), 1);
        QVERIFY(!m_picks.first().has_value());
    }

    void editedSubCategoryMarksParent()
    {
        storeBookA();
        fresh(kBookA, 0);
        // 112 is Dinner, a sub-category of Food, so the search for the edited category has to go
        // below the top level.
        auto state = makeState(0, 112);
        QCOMPARE(state->selected()->id, std::optional<qint64>(112));
        // The band stays closed when an edited category is given, although a plain start would
        // open the first one.
        QVERIFY(!state->openedNode());
        ChooseCategoryRowWidget::Params params;
        params.columns = 5;
        params.categories = *state->list();
        params.selected = state->selected();
        ChooseCategoryRowWidget row(params);
        auto* food = qobject_cast<CategoryItemForSelect*>(row.cells().at(0));
        // The selected id belongs to no top-level cell, so Food is marked on behalf of its child
        // and shows both names.
        QVERIFY(food->params().selected);
        QCOMPARE(food->shownName(), QStringLiteral("Food-Dinner"));
        auto* car = qobject_cast<CategoryItemForSelect*>(row.cells().at(1));
        QVERIFY(!car->params().selected);
        QCOMPARE(car->shownName(), QStringLiteral("Car"));
        // The badge marks a parent with sub-categories. Food has two and Car has none.
        QVERIFY(food->badge());
        QVERIFY(!car->badge());
        QVERIFY(!row.band());
    }

    void editedCategoryGone()
    {
        storeBookA();
        fresh(kBookA, 0);
        auto state = makeState(0, 999);
        // An edited category that no longer exists must not turn silently into the first one; the
        // choice stays empty and is reported as such.
        QVERIFY(!state->selected());
        QCOMPARE(m_picks.size(), 1);
        QVERIFY(!m_picks.first().has_value());
    }

    void tapRules()
    {
        storeBookA();
        fresh(kBookA, 0);
        // With the setting off no band is open at first, so the taps below start from a known
        // state.
        UserApiConfigs::_save(QStringLiteral("expandsublist"), false);
        auto state = makeState(0);
        const QList<Category> list = *state->list();
        // Drops the pick made by the start, so the counts below come from taps alone.
        m_picks.clear();
        // A closed parent with sub-categories opens its band.
        state->onClickParent(list.at(2), 0, 2);
        // The tap hands over the category with its row and column, and the node keeps them so the
        // band can be placed under the right cell.
        QCOMPARE(state->openedNode()->category->id, std::optional<qint64>(13));
        QCOMPARE(state->openedNode()->column, 2);
        QCOMPARE(state->selected()->id, std::optional<qint64>(13));
        QCOMPARE(m_picks.size(), 1);
        // Tapping the open parent closes it without a pick.
        state->onClickParent(list.at(2), 0, 2);
        QVERIFY(!state->openedNode()->isOpen());
        QCOMPARE(m_picks.size(), 1);
        // A sub-category pick inside the band.
        state->onClickParent(list.at(0), 0, 0);
        // Index 1 in Food's list is Dinner, 112.
        state->onClickSub(list.at(0).subList->at(1));
        QCOMPARE(state->selected()->id, std::optional<qint64>(112));
        QCOMPARE(m_picks.constLast()->id, std::optional<qint64>(112));
        // Choosing inside the band leaves it open under its parent.
        QCOMPARE(state->openedNode()->category->id, std::optional<qint64>(11));
        // A parent without sub-categories closes any band.
        state->onClickParent(list.at(1), 0, 1);
        QVERIFY(!state->openedNode()->isOpen());
        QCOMPARE(state->selected()->id, std::optional<qint64>(12));
    }

    void tapOnParentKeepsItsChosenSubCategory()
    {
        storeBookA();
        fresh(kBookA, 0);
        auto state = makeState(0, 112);
        m_picks.clear();
        state->onClickParent(state->list()->at(0), 0, 0);
        QCOMPARE(state->openedNode()->category->id, std::optional<qint64>(11));
        // The pick and the selection differ here. The callback reports the tapped parent, 11,
        // while the state keeps 112, so opening Food again does not lose the sub-category.
        QCOMPARE(state->selected()->id, std::optional<qint64>(112));
        QCOMPARE(m_picks.size(), 1);
        QCOMPARE(m_picks.first()->id, std::optional<qint64>(11));
        // Another parent takes the choice.
        state->onClickParent(state->list()->at(2), 0, 2);
        QCOMPARE(state->selected()->id, std::optional<qint64>(13));
    }

    void cellTapAndLongPress()
    {
        int taps = 0;
        int longPresses = 0;
        CategoryCellParams params;
        params.index = 3;
        params.category = top(11, "Food", 0, kBookA, 1);
        // The cell has to pass on its own category and index. QCOMPARE leaves the lambda on a
        // mismatch, so a wrong value also leaves the tap uncounted.
        params.onTap = [&taps](const Category& c, int index) {
            QCOMPARE(c.id, std::optional<qint64>(11));
            QCOMPARE(index, 3);
            ++taps;
        };
        params.longPressCallback = [&longPresses](const Category&) { ++longPresses; };
        CategoryItemForSelect cell(params);
        cell.resize(80, 80);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QTest::mouseClick(&cell, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QCOMPARE(longPresses, 0);
        // Held: a long press, and the release is no tap.
        QTest::mousePress(&cell, Qt::LeftButton);
        // The long press fires while the button is still down, after a delay, so the count is
        // polled for up to two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(longPresses, 1, 2000);
        QTest::mouseRelease(&cell, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // The context menu is the desktop's long press.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10));
        // sendEvent delivers the event before it returns, so the counter can be read at once.
        QApplication::sendEvent(&cell, &menu);
        QCOMPARE(longPresses, 2);
        QCOMPARE(taps, 1);
        // No icon: the first character stands in; no sub-categories: no badge.
        QVERIFY(cell.shownIcon().isEmpty());
        QVERIFY(!cell.badge());
    }

    void selectByOwnBookAndType()
    {
        auto state = makeState(0);
        // select() tells whether the choice changed. Nothing is stored, so nothing is selected,
        // and selecting nothing again is no change.
        QVERIFY(!state->select(std::nullopt));
        Category c = top(61, "X", 0, kBookB, 1);
        QVERIFY(state->select(c));
        QVERIFY(!state->select(c));
        // The choice is filed under the category's own book, B, although the entry has book A
        // selected.
        QCOMPARE(m_entry->chooseCategory(kBookB, 0)->id, std::optional<qint64>(61));
    }

    void eventsReloadOnlyTheirKind_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<bool>("spendReloads");
        QTest::addColumn<bool>("incomeReloads");
        // Update and reorder events carry the kind alone, while a delete carries a list of id and
        // kind.
        QTest::newRow("update spending") << "category.update" << QVariant(0) << true << false;
        QTest::newRow("reorder income") << "category.reorder" << QVariant(1) << false << true;
        QTest::newRow("delete income")
            << "category.delete" << QVariant(QVariantList{qint64(21), 1}) << false << true;
        QTest::newRow("delete spending")
            << "category.delete" << QVariant(QVariantList{qint64(12), 0}) << true << false;
        // Without a kind the event cannot be matched to a list, so neither state reloads.
        QTest::newRow("delete without kind")
            << "category.delete" << QVariant(QVariantList{qint64(12)}) << false << false;
    }
    void eventsReloadOnlyTheirKind()
    {
        QFETCH(QString, event);
        QFETCH(QVariant, payload);
        QFETCH(bool, spendReloads);
        QFETCH(bool, incomeReloads);
        storeBookA();
        fresh(kBookA, 0);
        fresh(kBookA, 1);
        auto spend = makeState(0);
        auto income = makeState(1);
        // Both states have reported a first pick by now, so the test compares against this count
        // and not against zero.
        const int picks = static_cast<int>(m_picks.size());
        // Both kinds are replaced behind the states' backs. A state that reloads shows 14 or 24,
        // and one that does not still shows its old rows, which makes a reload visible.
        QVERIFY(CategoryDao().saveNewList(kUser, {top(14, "New", 0, kBookA, 9)}, 0, true).ok());
        QVERIFY(CategoryDao().saveNewList(kUser, {top(24, "Gift", 1, kBookA, 9)}, 1, true).ok());
        EventBus::eventBus().sendEvent(event, payload);
        QCOMPARE(ids(*spend->list()), spendReloads ? QList<qint64>{14} : (QList<qint64>{11, 12, 13}));
        QCOMPARE(ids(*income->list()), incomeReloads ? QList<qint64>{24} : QList<qint64>{21});
        // A reload keeps the choice and asks no server.
        QCOMPARE(m_picks.size(), picks);
        QVERIFY(m_service->calls().isEmpty());
    }

    void reloadKeepsOpenBand()
    {
        storeBookA();
        fresh(kBookA, 0);
        auto state = makeState(0);
        QCOMPARE(state->openedNode()->category->getSubListCount(), 2);
        Category food =
            top(11, "Food", 0, kBookA, 1, {sub(111, "Lunch"), sub(112, "Dinner"), sub(113, "Snack")});
        QVERIFY(CategoryDao().saveNewList(kUser, {food}, 0, true).ok());
        // The open node holds a category of its own, so a reload has to give it the new one.
        // Otherwise the band would still show two entries while the list has three.
        state->loadListFromDB();
        QCOMPARE(state->openedNode()->category->getSubListCount(), 3);
    }

    void pageShowsRowsAndBand_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("columns");
        QTest::newRow("1280x800") << QSize(1280, 800) << 8;
        QTest::newRow("820x1180") << QSize(820, 1180) << 6;
        QTest::newRow("400x860") << QSize(400, 860) << 5;
    }
    void pageShowsRowsAndBand()
    {
        QFETCH(QSize, window);
        QFETCH(int, columns);
        storeBookA();
        fresh(kBookA, 0);
        QWidget host;
        host.resize(window);
        auto* layout = new QVBoxLayout(&host);
        // The page gets the host as its parent, which deletes it, and the entry is passed by
        // reference and outlives both.
        auto* page = new ChooseCategoryPage(*m_entry, 0, -1, {}, &host);
        layout->addWidget(page);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Applies a pending rebuild now, so that columns and rows match the size the window has
        // just received.
        page->flushRebuild();
        QCOMPARE(page->columns(), columns);
        // Three categories fit into one row at each of the tested column counts.
        QCOMPARE(page->rows()->rowCount(), 1);
        QTRY_VERIFY(page->rowWidget(0));
        ChooseCategoryRowWidget* row = page->rowWidget(0);
        QCOMPARE(row->cells().size(), 3);
        QVERIFY(row->band());
        // The first category, Food, opens by itself, and its band holds Lunch and Dinner.
        QCOMPARE(row->band()->cells().size(), 2);
        // The marker sits over the opened cell's column.
        QVERIFY(row->band()->markerRect().center().x() < row->width() / columns);
        // A tap on Home moves the band under its column.
        QTest::mouseClick(row->cells().at(2), Qt::LeftButton);
        QCOMPARE(page->state().openedNode()->column, 2);
        page->flushRebuild();
        // The rebuild can replace the row, so row and band are looked up again and older pointers
        // are not used.
        QTRY_VERIFY(page->rowWidget(0) && page->rowWidget(0)->band());
        ChooseCategorySubListWidget* band = page->rowWidget(0)->band();
        // Width of one column. The marker has to lie between two and three of them, which is
        // column 2 counted from 0. At 400 pixels and 5 columns, a full-width row would put it
        // between 160 and 240.
        const double slot = static_cast<double>(page->rowWidget(0)->width()) / columns;
        QVERIFY(band->markerRect().center().x() > 2 * slot);
        QVERIFY(band->markerRect().center().x() < 3 * slot);
        // Home has a single sub-category, so this also proves that the band's content changed
        // along with its place.
        QCOMPARE(band->cells().size(), 1);
    }

    void editorHandsTheEditedCategoryToItsGrid()
    {
        m_fixture->signOut();
        // Saved through the presenter so that the rows get the local owner, which is where a
        // signed-out editor looks.
        QVERIFY(BasePresenter().saveList({top(11, "Food", 0, -1, 1, {sub(111, "Lunch"), sub(112, "Dinner")}),
                                          top(12, "Car", 0, -1, 2)},
                                         0, true));
        // Both kinds are stamped, so neither one makes the editor fetch and replace these rows.
        fresh(-1, 0);
        fresh(-1, 1);
        Bill bill;
        bill.id = 5;
        bill.type = Bill::kSpend;
        // The bill points to Dinner, not to its parent Food, and that is the id the grid has to
        // receive.
        bill.cateid = 112;
        bill.money = 3;
        // Bills count time in seconds, while the test clock runs in milliseconds.
        bill.time = kNow / 1000;
        SubmitBillArgs args;
        args.editBill = bill;
        QWidget window;
        window.resize(400, 860);
        auto* layout = new QVBoxLayout(&window);
        auto* nav = new PageNavigator(new QWidget, &window);
        layout->addWidget(nav);
        window.show();
        SubmitBillPage::openWith(nav->root(), std::move(args));
        auto* page = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(page);
        // The editor gets ready after it is opened, so its grids are looked for only once this
        // holds.
        QTRY_VERIFY(page->state().isReady());
        const QList<ChooseCategoryPage*> grids = page->findChildren<ChooseCategoryPage*>();
        // Just the grid for the bill's own kind exists at this point, not one for each kind.
        QCOMPARE(grids.size(), 1);
        ChooseCategoryPage* grid = grids.first();
        QCOMPARE(grid->kind(), 0);
        QCOMPARE(grid->state().selected()->id, std::optional<qint64>(112));
        QVERIFY(!grid->state().openedNode());
        // The grid and the editor share one entry, so the choice is visible from the editor too.
        QCOMPARE(page->state().entry().chooseCategory(-1, 0)->id, std::optional<qint64>(112));
    }

    void longPressOptions_data()
    {
        QTest::addColumn<bool>("topLevel");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("opened");
        // The number is the position of the option to tap, counted from 0 at the top.
        QTest::newRow("manage") << true << 0 << "CategoryManagePage";
        QTest::newRow("statistics") << true << 1 << "SingleStatPage";
        QTest::newRow("add sub-category") << true << 2 << "CategorySubmitPage";
        QTest::newRow("sub-category statistics") << false << 1 << "SingleStatPage";
    }
    void longPressOptions()
    {
        QFETCH(bool, topLevel);
        QFETCH(int, choice);
        QFETCH(QString, opened);
        storeBookA();
        fresh(kBookA, 0);
        QWidget window;
        window.resize(400, 860);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* nav = new PageNavigator(new QWidget, &window);
        layout->addWidget(nav);
        auto* page = new ChooseCategoryPage(*m_entry, 0);
        nav->root()->setLayout(new QVBoxLayout);
        nav->root()->layout()->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<Category> list = *page->state().list();
        // The second case uses Lunch, which cannot have children of its own.
        const Category target = topLevel ? list.at(0) : list.at(0).subList->at(0);
        page->showCategoryOption(target);
        QList<ZVSimpleDialogOption*> rows;
        // The search is repeated until the options exist, and the assignment inside the condition
        // keeps the list from the round that succeeded.
        QTRY_VERIFY((rows = window.findChildren<ZVSimpleDialogOption*>()).size() >= 3);
        // The last row is the cancel row.
        QCOMPARE(rows.size(), topLevel ? 4 : 3);
        QCOMPARE(rows.at(0)->text(), S::category_option_manage());
        QCOMPARE(rows.at(1)->text(), S::category_option_stat());
        if (topLevel)
            QCOMPARE(rows.at(2)->text(), S::category_option_add_sub());
        QTest::mouseClick(rows.at(choice), Qt::LeftButton);
        QTRY_COMPARE(nav->top()->objectName(), opened);
        // The manage page is opened as a page with tabs and must start on the kind of the chosen
        // category. The other targets are checked through the arguments recorded for named pages.
        if (opened == QStringLiteral("CategoryManagePage")) {
            auto* manage = qobject_cast<CategoryManagePage*>(nav->top());
            QCOMPARE(manage->firstTab(), CategoryManagePage::kSpendTab);
        } else {
            QCOMPARE(NamedPages::opened().size(), 1);
            const QVariantMap args = NamedPages::opened().first().args;
            // Statistics receives the category under "category", while the page for a new
            // sub-category receives it as "parent".
            const Category passed =
                args.value(opened == QStringLiteral("SingleStatPage") ? "category" : "parent")
                    .value<Category>();
            QCOMPARE(passed.id, target.id);
        }
    }
};

ZV_TEST_MAIN(TestChooseCategory)
#include "tst_choose_category.moc"
