// The category tree presenter against the test server's category store and
// a real database file: fetching, adding, deleting, checking and sorting.
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "server/bill_sync_server.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/category/manage_presenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The user that init signs in. The id also prefixes the per-user refresh keys, so a stamp for book
// 12, kind 0 is found under "u-cat-1_refresh_cate_12_0".
const QString kUser = QStringLiteral("u-cat-1");
const QString kToken = QStringLiteral("tok-cat-1");
// No test signs this user in. It only owns books on the test server, so that calls made as kUser
// meet categories and bills that are not theirs.
const QString kOther = QStringLiteral("u-cat-2");
const qint64 kNow = 1'750'000'000'000;

// Builds a category as the local table would hold it. The level follows from the parent: the
// default parentId of -1 gives level 1, a positive one gives level 2. The owner is kUser unless
// another is passed, whatever the server says about the book.
Category row(qint64 id, const QString& name, int type, qint64 bookId, qint64 parentId = -1,
             const QString& userId = kUser)
{
    Category c(name, type);
    c.id = id;
    c.bookId = bookId;
    c.parentid = parentId;
    c.level = parentId > 0 ? 2 : 1;
    c.userid = userId;
    // Each row starts with the same sort, so the 0, 1, 2 checked after a reorder cannot come from
    // this helper.
    c.sort = 0;
    return c;
}

// Keeps the order of the list, so comparing the result checks order as well as content. Only the
// given level is read: children held in subList do not appear, and a category without an id shows
// up as -1.
QList<qint64> idsOf(const QList<Category>& list)
{
    QList<qint64> ids;
    for (const Category& c : list)
        ids << c.id.value_or(-1);
    return ids;
}

// The owner, book and category are set over whatever makeBill chose, because those three fields
// decide which bills a category delete may touch.
Bill billOf(qint64 id, const QString& user, qint64 bookId, qint64 cateId)
{
    Bill b = makeBill(id, Bill::kSpend, 10, 1'700'000'000);
    b.userid = user;
    b.bookId = bookId;
    b.cateid = cateId;
    return b;
}

} // namespace

// Qt Test calls each private slot as a test, with init before it and cleanup after it, so no test
// may depend on rows, stamps or events left by another. Helpers stay in the plain private section;
// as slots without arguments they would be run as tests.
class TestCategoryPresenter : public QObject
{
    Q_OBJECT

private:
    // The fixture comes first because the two services below are built on its server. Members are
    // destroyed in reverse order of declaration, so the services go before the server, just as in
    // cleanup.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<BillSyncServer> m_bills;
    std::unique_ptr<CategoryListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;
    // Name and payload of each event heard, in order of arrival; constLast() is therefore the
    // newest one.
    QList<std::pair<QString, QVariant>> m_events;

    // The lambda copies the name, since the argument is gone by the time an event fires, and
    // writes through this, so the listener must not outlive the test object.
    void listen(const QString& name)
    {
        EventBus::eventBus().addListener(
            name, [this, name](const QVariant& v) { m_events.append({name, v}); }, this);
    }

    // Tests take constLast() of the result to look at the newest request. That needs at least one
    // request to the action, as constLast() must not be called on an empty list.
    QList<ServerRequest> posts(const QString& action) const
    {
        return m_fixture->server.requestsTo(QStringLiteral("category/") + action);
    }

    // Reads straight from the table, past the presenter. A failed query and a missing row both
    // give a default Category, so callers test for absence by its id having no value.
    static Category local(qint64 id)
    {
        const auto found = CategoryDao().findById(id);
        return found && found.value() ? *found.value() : Category();
    }

private Q_SLOTS:
    // Order matters here: the bus is emptied before the listeners are added, and the server must
    // run before the services are attached to it.
    void init()
    {
        EventBus::eventBus().clear();
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, kToken);
        m_bills = std::make_unique<BillSyncServer>(m_fixture->server);
        m_service = std::make_unique<CategoryListService>(m_fixture->server);
        // Links the category store to the bill store, so that deleting a category with a
        // replacement can also move the bills held on the server.
        m_service->useBills(*m_bills);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("categories"));
        m_clock = std::make_unique<FakeClock>(kNow);
        m_events.clear();
        // Only these three events reach m_events. A test that expects another event has to listen
        // for it first, and an empty m_events says nothing about other names.
        for (const char* name : {"category.update", "category.reorder", "bill.main_refresh_local"})
            listen(QString::fromLatin1(name));
    }
    // Tears down in the reverse order of init. The bus is cleared first so that nothing fired
    // during teardown reaches a listener.
    void cleanup()
    {
        EventBus::eventBus().clear();
        m_clock.reset();
        m_db.reset();
        m_service.reset();
        m_bills.reset();
        m_fixture.reset();
    }

    void refreshBothKindsStoresAndStamps()
    {
        m_service->setBook(kUser, 12,
                           {CategoryListService::category(31, "Travel", 0, 12,
                                                          {CategoryListService::subCategory(311, "Train", 0, 12, 31)}),
                            CategoryListService::category(32, "Bonus", 1, 12)});
        QVERIFY(ManagePresenter::needRefresh(12, 0));
        // Kind -1 asks for both kinds at once: spend (0) comes back in first, income (1) in
        // second.
        const ManagePresenter::Lists lists = QCoro::waitFor(ManagePresenter().refresh(12, -1));
        QCOMPARE(idsOf(lists.first), QList<qint64>{31});
        QCOMPARE(idsOf(lists.second), QList<qint64>{32});
        // The kind is left out of the request when both are wanted; a refresh of one kind sends it
        // as "t".
        QVERIFY(!posts("listv2").constLast().hasField(QStringLiteral("t")));
        // One fetch of both kinds must stamp each kind separately, because needRefresh is asked
        // per book and kind.
        QVERIFY(KV::getUserInt(KVKeys::getCategoryRefreshTime(12, 0)) > 0);
        QVERIFY(KV::getUserInt(KVKeys::getCategoryRefreshTime(12, 1)) > 0);
        QVERIFY(KV::containsKey(kUser + QStringLiteral("_refresh_cate_12_0")));
        QVERIFY(KV::containsKey(kUser + QStringLiteral("_refresh_cate_12_1")));
        QVERIFY(!ManagePresenter::needRefresh(12, 0));
        const QList<Category> spend = ManagePresenter().loadList(12, 0);
        QCOMPARE(idsOf(spend), QList<qint64>{31});
        // Category 311 is not in the top-level ids above; it hangs under 31 as its only child.
        QCOMPARE(spend.first().getSubListCount(), 1);
        // One millisecond past the interval, so the stamp has expired. The exact boundary is not
        // checked here.
        m_clock->advanceMs(ManagePresenter::kRefreshIntervalMs + 1);
        QVERIFY(ManagePresenter::needRefresh(12, 0));
    }

    void refreshOfOneKindKeepsTheOther()
    {
        // Row 5 exists only in the local table, not on the server. If a refresh of kind 1 replaced
        // the whole book, this row would be lost.
        QVERIFY(CategoryDao().saveNewList(kUser, {row(5, "Old food", 0, 12)}, 0, true).ok());
        m_service->setBook(kUser, 12, {CategoryListService::category(32, "Bonus", 1, 12)});
        const ManagePresenter::Lists lists = QCoro::waitFor(ManagePresenter().refresh(12, 1, true));
        QVERIFY(lists.first.isEmpty());
        QCOMPARE(posts("listv2").constLast().field(QStringLiteral("t")), QStringLiteral("1"));
        QCOMPARE(idsOf(ManagePresenter().loadList(12, 0)), QList<qint64>{5});
        QCOMPARE(idsOf(ManagePresenter().loadList(12, 1)), QList<qint64>{32});
        QVERIFY(!ManagePresenter::needRefresh(12, 1));
        // Only kind 1 was fetched and stamped, so kind 0 still counts as stale although it has a
        // stored row.
        QVERIFY(ManagePresenter::needRefresh(12, 0));
    }

    void failedRefreshChangesNothing()
    {
        QVERIFY(CategoryDao().saveNewList(kUser, {row(5, "Old food", 0, 12)}, 0, true).ok());
        m_service->failWith(500);
        const ManagePresenter::Lists lists = QCoro::waitFor(ManagePresenter().refresh(12, -1));
        // A failed fetch gives two empty lists, the same as an empty book would. The missing
        // stamps and the surviving row 5 are what set it apart below.
        QVERIFY(lists.first.isEmpty() && lists.second.isEmpty());
        QVERIFY(ManagePresenter::needRefresh(12, 0));
        QVERIFY(ManagePresenter::needRefresh(12, 1));
        QVERIFY(!KV::containsKey(kUser + QStringLiteral("_refresh_cate_12_0")));
        QCOMPARE(idsOf(ManagePresenter().loadList(12, 0)), QList<qint64>{5});
    }

    void signedOutRefreshUsesTheLocalOwner()
    {
        m_fixture->signOut();
        // The default categories carry book id -1, the same id that the signed-out refresh and
        // loads below use.
        m_service->setDefaults({CategoryListService::category(91, "Meals", 0, -1,
                                                              {CategoryListService::subCategory(911, "Lunch", 0, -1, 91)})});
        QCoro::waitFor(ManagePresenter().refresh(-1, 0));
        QCOMPARE(posts("listv2").constLast().field(QStringLiteral("uid")), QString());
        const QList<Category> tree = ManagePresenter().loadList(-1, 0);
        QCOMPARE(idsOf(tree), QList<qint64>{91});
        QCOMPARE(tree.first().userid.value_or(QString()), QStringLiteral("u10001"));
        // The children of the local default book are found under the local owner.
        QCOMPARE(idsOf(ManagePresenter().loadSubList(tree.first())), QList<qint64>{911});
    }

    void writesNeedASignedInUser()
    {
        m_fixture->signOut();
        // Counted after signing out, so any difference could only come from the three writes. They
        // must return false before a request is sent.
        const int before = m_fixture->server.requestCount();
        QVERIFY(!QCoro::waitFor(ManagePresenter().submit(-1, -1, -1, "Pets", std::nullopt, 0)));
        QVERIFY(!QCoro::waitFor(ManagePresenter().deleteCategory(5, -1)));
        QVERIFY(!QCoro::waitFor(ManagePresenter().reOrder({row(5, "A", 0, -1)}, 0, false)));
        QCOMPARE(m_fixture->server.requestCount(), before);
        QVERIFY(m_fixture->toasts.texts().contains(S::login_check_not()));
    }

    void submitStoresTheReplyAndAnnouncesItsKind()
    {
        m_service->setBook(kUser, 12, {CategoryListService::category(32, "Bonus", 1, 12)});
        // Puts income category 32 into the local table, so that the child added next has a stored
        // parent to be listed under.
        QCoro::waitFor(ManagePresenter().refresh(12, -1, true));
        // Added under an income parent while the page sent kind 0: the reply's kind wins.
        QVERIFY(QCoro::waitFor(ManagePresenter().submit(12, 32, -1, "  Year end ", QStringLiteral("i.png"), 0)));
        const ServerRequest sent = posts("submitv2").constLast();
        QCOMPARE(sent.field(QStringLiteral("parentid")), QStringLiteral("32"));
        // An id of -1 means a new category, so no "did" goes out.
        QVERIFY(!sent.hasField(QStringLiteral("did")));
        const QList<Category> income = ManagePresenter().loadList(12, 1);
        QCOMPARE(income.size(), 1);
        QCOMPARE(income.first().getSubListCount(), 1);
        const Category added = income.first().subList->first();
        // The name was typed with spaces around it, "  Year end ", and is stored trimmed.
        QCOMPARE(added.name.value_or(QString()), QStringLiteral("Year end"));
        QCOMPARE(m_events.constLast().first, QStringLiteral("category.update"));
        QCOMPARE(m_events.constLast().second.toInt(), 1);
        // A sibling of the same name is refused: nothing stored, no event.
        m_events.clear();
        // The events were cleared just before, because the successful add had left one that would
        // hide whether this call fired any.
        QVERIFY(!QCoro::waitFor(ManagePresenter().submit(12, 32, -1, "Year end", std::nullopt, 1)));
        QVERIFY(m_events.isEmpty());
        // Editing renames in place.
        QVERIFY(QCoro::waitFor(ManagePresenter().submit(12, -1, *added.id, "Thirteenth", std::nullopt, 1)));
        QCOMPARE(local(*added.id).name.value_or(QString()), QStringLiteral("Thirteenth"));
    }

    void submitInABookOfSomeoneElseIsRefused()
    {
        m_service->setBook(kOther, 50, {CategoryListService::category(51, "Theirs", 0, 50)});
        // Adding, renaming and deleting are each tried, as kUser is neither owner nor member of
        // book 50. The server copy is checked because it must stay untouched too.
        QVERIFY(!QCoro::waitFor(ManagePresenter().submit(50, -1, -1, "Mine", std::nullopt, 0)));
        QVERIFY(!QCoro::waitFor(ManagePresenter().submit(50, -1, 51, "Renamed", std::nullopt, 0)));
        QCOMPARE(m_service->find(51)->value("name").toString(), QStringLiteral("Theirs"));
        QVERIFY(!QCoro::waitFor(ManagePresenter().deleteCategory(51, -1)));
        QVERIFY(m_service->find(51));
    }

    void submitMultipleLeavesHeadersOutAndReportsRepeats()
    {
        m_service->setBook(kUser, 12, {CategoryListService::category(31, "Food", 0, 12)});
        // An icon entry with a groupname but no name is a heading of the picker, not a category.
        CategoryIcon header;
        header.groupname = QStringLiteral("Daily");
        header.icon = QStringLiteral("h.png");
        CategoryIcon food;
        food.name = QStringLiteral("Food");
        food.icon = QStringLiteral("f.png");
        CategoryIcon pets;
        pets.name = QStringLiteral("Pets");
        pets.icon = QStringLiteral("p.png");
        // A repeat does not fail the batch: first is still true, and second lists the entries that
        // already existed, here Food.
        const ManagePresenter::MultipleResult result =
            QCoro::waitFor(ManagePresenter().submitMultiple(12, -1, {header, food, pets}, 0));
        QVERIFY(result.first);
        const QJsonArray sent =
            QJsonDocument::fromJson(posts("submitmultiple").constLast().field(QStringLiteral("v")).toUtf8()).array();
        // Three entries went in and two are sent. The heading is dropped on the client, while Food
        // is still sent and found to be a repeat.
        QCOMPARE(sent.size(), 2);
        for (const QJsonValue& v : sent)
            QVERIFY(!v.toObject().contains(QStringLiteral("groupname")));
        QVERIFY(result.second);
        QCOMPARE(result.second->size(), 1);
        QCOMPARE(result.second->first().name.value_or(QString()), QStringLiteral("Food"));
        const QList<Category> spend = ManagePresenter().loadList(12, 0);
        QCOMPARE(spend.size(), 1); // only the new one: the table had no row of Food
        QCOMPARE(spend.first().name.value_or(QString()), QStringLiteral("Pets"));
        QCOMPARE(m_events.constLast().first, QStringLiteral("category.reorder"));
        QCOMPARE(m_events.constLast().second.toInt(), 0);
    }

    void reOrderPostsTheIdsAndStoresTheSort()
    {
        const QList<Category> tree{row(1, "A", 0, 12), row(2, "B", 0, 12), row(3, "C", 0, 12)};
        QVERIFY(CategoryDao().saveNewList(kUser, tree, 0, true).ok());
        m_service->setBook(kUser, 12,
                           {CategoryListService::category(1, "A", 0, 12), CategoryListService::category(2, "B", 0, 12),
                            CategoryListService::category(3, "C", 0, 12)});
        QVERIFY(QCoro::waitFor(ManagePresenter().reOrder({tree.at(2), tree.at(0), tree.at(1)}, 0, true)));
        // Compared as text, so the ids must go out as compact JSON in the new order.
        QCOMPARE(posts("reorder2").constLast().field(QStringLiteral("v")), QStringLiteral("[3,1,2]"));
        const QList<Category> stored = ManagePresenter().loadList(12, 0);
        QCOMPARE(idsOf(stored), (QList<qint64>{3, 1, 2}));
        // The sort is the position in the submitted list, counted from 0: id 3 gets 0, id 1 gets
        // 1, id 2 gets 2.
        QCOMPARE(stored.at(0).sort.value_or(-1), 0);
        QCOMPARE(stored.at(1).sort.value_or(-1), 1);
        QCOMPARE(stored.at(2).sort.value_or(-1), 2);
        QCOMPARE(m_events.constLast().first, QStringLiteral("category.reorder"));
        // The server keeps the order too.
        QList<qint64> served;
        for (const QJsonObject& c : m_service->tree(kUser, 12))
            served << c.value("id").toVariant().toLongLong();
        QCOMPARE(served, (QList<qint64>{3, 1, 2}));
        // An id the user may not use fails the whole order; nothing is written.
        m_service->setBook(kOther, 50, {CategoryListService::category(51, "Theirs", 0, 50)});
        // The list mixes an own id with a foreign one. The local row for 51 names kUser as owner,
        // so only the server knows that it belongs to someone else.
        QVERIFY(!QCoro::waitFor(ManagePresenter().reOrder({tree.at(0), row(51, "Theirs", 0, 50)}, 0, false)));
        QCOMPARE(idsOf(ManagePresenter().loadList(12, 0)), (QList<qint64>{3, 1, 2}));
    }

    void deleteWithoutReplacement()
    {
        // Table and server are filled separately, because setBook alone does not put rows into the
        // local table.
        QVERIFY(CategoryDao().saveNewList(kUser, {row(1, "A", 0, 12), row(2, "B", 0, 12)}, 0, true).ok());
        m_service->setBook(kUser, 12,
                           {CategoryListService::category(1, "A", 0, 12), CategoryListService::category(2, "B", 0, 12)});
        QVERIFY(BillDao().saveAll({billOf(701, kUser, 12, 1), billOf(702, kUser, 12, 2)}).ok());
        QVERIFY(QCoro::waitFor(ManagePresenter().deleteCategory(1, -1)));
        QVERIFY(!posts("deletev2").constLast().hasField(QStringLiteral("newcateid")));
        QCOMPARE(idsOf(ManagePresenter().loadList(12, 0)), QList<qint64>{2});
        // Without a replacement, the bills of the deleted category are detached with cateid -1.
        // The fallback of 0 keeps an unset value from passing as -1.
        QCOMPARE(BillDao().findById(701).value()->cateid.value_or(0), -1);
        QCOMPARE(BillDao().findById(702).value()->cateid.value_or(0), 2);
        QCOMPARE(m_events.constLast().first, QStringLiteral("bill.main_refresh_local"));
        QVERIFY(!m_service->find(1));
        // Deleted on the server but not in the table: false, and no event.
        m_service->setBook(kUser, 12, {CategoryListService::category(2, "B", 0, 12),
                                       CategoryListService::category(9, "Unseen", 0, 12)});
        m_events.clear();
        QVERIFY(!QCoro::waitFor(ManagePresenter().deleteCategory(9, -1)));
        QVERIFY(m_events.isEmpty());
    }

    void deleteInASharedBookMovesOnlyMyBills()
    {
        // Book 77 belongs to the other user, I am a member; book 88 is mine.
        m_service->setBook(kOther, 77,
                           {CategoryListService::category(771, "Groceries", 0, 77,
                                                          {CategoryListService::subCategory(772, "Fruit", 0, 77, 771),
                                                           CategoryListService::subCategory(773, "Milk", 0, 77, 771)})});
        // Membership is what lets kUser work with book 77 without owning it.
        m_service->addMember(77, kUser);
        m_service->setBook(kUser, 88, {CategoryListService::category(881, "Food", 0, 88)});
        QCoro::waitFor(ManagePresenter().refresh(77, 0, true));
        QCoro::waitFor(ManagePresenter().refresh(88, 0, true));
        const QList<Category> shared = ManagePresenter().loadList(77, 0);
        QCOMPARE(idsOf(shared), QList<qint64>{771});
        QCOMPARE(idsOf(ManagePresenter().loadSubList(shared.first())), (QList<qint64>{772, 773}));

        QList<Bill> bills;
        // Each bill is put both in the local table and on the server, since the move has to happen
        // in both places.
        for (qint64 id : {801, 802, 803}) {
            bills << billOf(id, kUser, 77, 771);
            m_bills->putBill(kUser, bills.constLast().toJson());
        }
        for (qint64 id : {901, 902}) {
            bills << billOf(id, kOther, 77, 771);
            m_bills->putBill(kOther, bills.constLast().toJson());
        }
        QVERIFY(BillDao().saveAll(bills).ok());

        const std::optional<DeleteCategoryCheckResult> check = QCoro::waitFor(ManagePresenter().deleteCheck(771));
        QVERIFY(check);
        // The check splits the five bills by owner: count holds the three of the signed-in user,
        // other the two of the other member.
        QCOMPARE(check->count, 3);
        QCOMPARE(check->other, 2);

        QVERIFY(QCoro::waitFor(ManagePresenter().deleteCategory(771, 881)));
        QCOMPARE(posts("deletev2").constLast().field(QStringLiteral("newcateid")), QStringLiteral("881"));
        for (qint64 id : {801, 802, 803}) {
            const Bill b = *BillDao().findById(id).value();
            QCOMPARE(b.cateid.value_or(0), 881);
            // The replacement 881 lies in book 88, so a moved bill changes its book along with its
            // category; otherwise it would point to a category outside its own book.
            QCOMPARE(b.bookId, 88);
            const QJsonObject served = m_bills->bills(kUser).value(id);
            QCOMPARE(served.value("cateid").toVariant().toLongLong(), 881);
            QCOMPARE(served.value("bookid").toVariant().toLongLong(), 88);
        }
        for (qint64 id : {901, 902}) {
            const Bill b = *BillDao().findById(id).value();
            // The other user's bills keep category 771 even though it is now deleted, both here
            // and on the server.
            QCOMPARE(b.cateid.value_or(0), 771);
            QCOMPARE(b.bookId, 77);
            QCOMPARE(m_bills->bills(kOther).value(id).value("cateid").toVariant().toLongLong(), 771);
        }
        // The sub-categories went with their parent, here and on the server.
        QVERIFY(ManagePresenter().loadList(77, 0).isEmpty());
        QVERIFY(!local(772).id);
        QVERIFY(!m_service->find(772));
    }

    void deleteIntoAnotherKindIsRefused()
    {
        QVERIFY(CategoryDao().saveNewList(kUser, {row(1, "A", 0, 12)}, 0, true).ok());
        m_service->setBook(kUser, 12,
                           {CategoryListService::category(1, "A", 0, 12), CategoryListService::category(2, "Pay", 1, 12)});
        // Category 1 is of kind 0 and category 2 of kind 1, so bills of one cannot move to the
        // other. The refusal must come before anything is deleted on either side.
        QVERIFY(!QCoro::waitFor(ManagePresenter().deleteCategory(1, 2)));
        QVERIFY(local(1).id);
        QVERIFY(m_service->find(1));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it; without that the meta-object code would be missing at link time.
ZV_TEST_MAIN(TestCategoryPresenter)
#include "tst_category_presenter.moc"
