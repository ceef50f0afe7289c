// The budget page's state and presenter against the test server's budget
// store and a real database file: loading a period, editing it, and saving
// the whole period in one request.
#include "core/app_helper.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/user_budget_dao.h"
#include "db/user_log_dao.h"
#include "model/book.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "server/budget_list_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/budget/budget_manage_presenter_impl.h"
#include "ui/budget/budget_manage_state.h"
#include "ui/home/budget/home_budget_loader.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("7301");
const QString kToken = QStringLiteral("tok-budget");
// The raw JSON rows in serverRefusesBadChangeLists_data spell this id out as 5, so the two have to
// change together.
const qint64 kBook = 5;

// The parent alone decides the level: cat(101) is a level 1 category with parentid -1, cat(111,
// 101) a level 2 category under 101.
Category cat(qint64 id, qint64 parent = -1)
{
    Category c(QStringLiteral("c%1").arg(id), Category::kTypeSpend);
    c.id = id;
    c.userid = kUid;
    c.bookId = kBook;
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

// Builds a row as it would sit in the table after an earlier save, so it carries a budgetid. The
// type follows from the period text: "2024,5" has a comma and becomes a month budget, "2024" has
// none and becomes a year budget.
UserBudget stored(qint64 id, int flag, double money, const QString& period, std::optional<qint64> cateId = {})
{
    UserBudget b(kBook, flag, money,
                 period.contains(QLatin1Char(',')) ? UserBudget::kTypeMonth : UserBudget::kTypeYear, period,
                 kUid);
    b.budgetid = id;
    b.cateid = cateId;
    b.createtime = 1714521600;
    return b;
}

// Reads the change list of the latest submit only. constLast() needs at least one recorded call,
// so use this after a save has reached the service.
QJsonArray sentList(const BudgetListService& service)
{
    return QJsonDocument::fromJson(service.submitCalls().constLast().changelist.toUtf8()).array();
}

} // namespace

// A usual case signs in, stamps the period fresh if the server should stay out of the load, opens
// a state, edits it, calls startSave() and waits until isSaving() is false. It then compares what
// was sent, what the page shows and what the table holds.
class TestBudgetManageState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    // Built on m_api's server, so it must be created after m_api and released before it.
    std::unique_ptr<BudgetListService> m_service;
    std::unique_ptr<TempDatabase> m_db;

    void signIn()
    {
        m_api->signIn(kUid, kToken);
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        BookManager::instance().init();
        Book book(kBook, kUid);
        // The name matters: anEmptySaveReplyClearsThePage expects it in the log message as
        // "book=Family".
        book.name = QStringLiteral("Family");
        QVERIFY(BookManager::instance().switchBook(book, false));
    }

    /// The period's stamp is fresh: opening reads the table only.
    void stampFresh(const DateFilter& period)
    {
        // The key is made from the period and the current book, so call this after signIn() has
        // switched to the book, and once for each period a test visits.
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(period, BookManager::instance().currentBook()));
    }

    /// A state after its first refresh ended.
    std::unique_ptr<BudgetManageState> open(const DateFilter& period)
    {
        auto state = std::make_unique<BudgetManageState>(period);
        startTask(state->doRefresh());
        // qWaitFor runs the event loop until the load ends or its time limit passes. A timeout
        // only warns and the state is still returned, so the failure shows up in the caller's own
        // checks.
        if (!QTest::qWaitFor([&state] { return state->isLoaded(); }))
            qWarning("the budget state did not load");
        return state;
    }

    // List requests seen by the service. A test that opens a freshly stamped period expects 0
    // here.
    int listCalls() const { return int(m_service->calls().size()); }

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        // Fixes "now" at 20 May 2024 before anything else is built. The default period is
        // therefore 2024,5, and the bill dated 10 May lies in the current month.
        m_clock = std::make_unique<FakeClock>(localTime(2024, 5, 20) * 1000);
        resetNetworkPeakPeriod();
        m_api = std::make_unique<ApiTestFixture>();
        // A failed check in init() keeps the test body from running, so no case starts without a
        // server.
        QVERIFY(m_api->started);
        m_service = std::make_unique<BudgetListService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("budgetpage"));
        EventBus::eventBus().clear();
        // The managers are reached through instance() and outlive a single case, unlike the
        // members above, so their state has to be reset by hand.
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        BookManager::instance().init();
        // A parent 101 with its child 111, and 102 on its own: enough to test both the ordering of
        // rows and a parent's budget taking in a child's bills.
        QVERIFY(CategoryDao().saveAll({cat(101), cat(111, 101), cat(102)}).ok());
    }
    void cleanup()
    {
        // The managers are reset while the database and server still exist. After that the service
        // goes before the server it was built on.
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_service.reset();
        m_api.reset();
        m_db.reset();
        m_clock.reset();
        resetNetworkPeakPeriod();
    }

    void startsOnTheCurrentMonthOrACopyOfThePeriod()
    {
        BudgetManageState plain(std::nullopt);
        QCOMPARE(plain.filter().year, 2024);
        QCOMPARE(plain.filter().month, 5);
        DateFilter home = DateFilter::create(2023, 11);
        BudgetManageState given(home);
        // The caller's filter changes after the state was built from it. The state must still say
        // 2023,11, which proves that it holds its own copy.
        home.setMonthFilter(2020, 1);
        QCOMPARE(given.filter().year, 2023);
        QCOMPARE(given.filter().month, 11);
        // A month of -1 stands for the whole year, so the title is the year alone. A default
        // filter falls back to the general page title.
        QCOMPARE(BudgetManageState::titleFor(DateFilter::create(2024, -1)), QStringLiteral("2024"));
        QCOMPARE(BudgetManageState::titleFor(DateFilter()), S::budget_manage_title());
    }

    void saveSendsTheWholeSetInOrderForAYear()
    {
        signIn();
        const DateFilter year = DateFilter::create(2024, -1);
        std::unique_ptr<BudgetManageState> state = open(year);
        // The period was not stamped, so opening it asks the server. isLoaded() can turn true
        // before the answer is in, hence the two waits before the edits start.
        QTRY_COMPARE(listCalls(), 1);
        QTRY_VERIFY(state->serverRefresh());
        QCOMPARE(m_service->calls().first().flts, QStringLiteral("{\"year\":\"2024\"}"));

        // Sub-category first, then its parent, then another: the set orders them.
        QVERIFY(state->finalAddCategory(cat(111, 101), 100));
        QVERIFY(state->finalAddCategory(cat(101), 300));
        QVERIFY(state->finalAddCategory(cat(102), 50));
        // The three category limits add up to 100 + 300 + 50 = 450 at most, so 1000 is accepted
        // whether or not a child counts on top of its parent.
        QVERIFY(state->setFullLimit(1000));
        QVERIFY(state->isEdited());
        QVERIFY(state->startSave());
        QVERIFY(state->isSaving());
        QVERIFY(!state->startSave()); // a second press while saving
        QTRY_VERIFY(!state->isSaving());
        // One submit in all: the refused second press sent nothing of its own.
        QCOMPARE(m_service->submitCalls().size(), 1);
        QCOMPARE(m_service->submitCalls().first().flts, QStringLiteral("{\"year\":\"2024\"}"));

        const QJsonArray sent = sentList(*m_service);
        QCOMPARE(sent.size(), 4);
        // The exact keys of a row, in sorted order. They are present even where the value is null,
        // so a field added to the row's JSON must be added here too.
        const QStringList keys{"bookid", "budgetid", "cateid",   "createtime", "flag",
                               "money",  "type",     "typeinfo", "userid"};
        QList<qint64> cates;
        for (const QJsonValue& v : sent) {
            QStringList got = v.toObject().keys();
            got.sort();
            QCOMPARE(got, keys);
            // The total has a null cateid. It is noted as 0 to give it a place in the order check.
            cates << (v.toObject().value("cateid").isNull() ? 0 : v.toObject().value("cateid").toInteger());
        }
        // Added as 111, 101, 102 but sent as the total, parent 101, its child 111, then 102.
        QCOMPARE(cates, (QList<qint64>{0, 101, 111, 102}));
        QCOMPARE(sent.at(0).toObject().value("money").toDouble(), 1000.0);
        QCOMPARE(sent.at(0).toObject().value("typeinfo").toString(), QStringLiteral("2024"));

        // The reply's ids are now the page's and the table's.
        QVERIFY(!state->isEdited());
        QCOMPARE(state->set().list().size(), 4);
        for (const UserBudget& b : state->set().list())
            QVERIFY(b.budgetid.has_value());
        const auto local =
            UserBudgetDao().listByDateFilter(kUid, BookManager::instance().currentBook(), year);
        QVERIFY(local.ok());
        QCOMPARE(local.value().size(), 4);
        // The service files the saved rows under the period text, here "2024" for the year.
        QCOMPARE(m_service->budgets(kUid, kBook, "2024").size(), 4);
    }

    void editingBeforeTheServerAnswersKeepsTheEdit()
    {
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        m_service->setBudgets(kUid, kBook, "2024,5",
                              {BudgetListService::budget(11, kUid, kBook, "2024,5", 1, 500)});
        // The queued answer is held back for 300 ms. That leaves a gap in which the page has
        // loaded from the empty table and can be edited before the server's total of 500 arrives.
        m_api->server.enqueueReply(
            "budget", "list",
            ServerReply::ok(
                {{"list", QJsonArray{BudgetListService::budget(11, kUid, kBook, "2024,5", 1, 500)}}})
                .after(300));
        // Taken before the refresh starts, so that a higher count later shows the delayed reply
        // has been handled.
        const qint64 bumps = HomeState::instance().homeBudgetRefresh();
        auto state = std::make_unique<BudgetManageState>(may);
        startTask(state->doRefresh());
        QTRY_VERIFY(state->isLoaded());
        QVERIFY(!state->set().getFullBudget());
        QVERIFY(state->setFullLimit(800));
        QVERIFY(state->isEdited());
        // The two counts are added, so the check holds whether the request shows up at the service
        // or at the server behind it.
        QTRY_COMPARE(listCalls() + int(m_api->server.requestsTo("budget/list").size()) > 0, true);
        QTRY_VERIFY(HomeState::instance().homeBudgetRefresh() > bumps); // the reply was stored
        QVERIFY(state->isEdited());
        QCOMPARE(state->set().getFullBudget()->money, 800.0);

        QVERIFY(state->startSave());
        QTRY_VERIFY(!state->isSaving());
        const QJsonArray sent = sentList(*m_service);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).toObject().value("money").toDouble(), 800.0);
        // The total of 800 was made on the page before the reply came. It is sent as a new row and
        // does not take over id 11 from the server's total.
        QVERIFY(sent.at(0).toObject().value("budgetid").isNull());
        QVERIFY(!state->isEdited());
    }

    void aServerSetWithoutUseTakesTheLocalBills()
    {
        signIn();
        Bill lunch = makeBill(1, Bill::kSpend, 35.5, localTime(2024, 5, 10));
        lunch.userid = kUid;
        lunch.bookId = kBook;
        // The bill lies in the child 111 while the budget below is on the parent 101, so the
        // budget's use has to include its sub-categories.
        lunch.cateid = 111;
        lunch.status = Bill::kStatusSynced;
        QVERIFY(BillDao().saveAll({lunch}).ok());
        m_service->setBudgets(kUid, kBook, "2024,5",
                              {BudgetListService::budget(11, kUid, kBook, "2024,5", 1, 500),
                               BudgetListService::budget(12, kUid, kBook, "2024,5", 2, 100, 101)});
        auto state = std::make_unique<BudgetManageState>(DateFilter::create(2024, 5));
        startTask(state->doRefresh());
        QTRY_VERIFY(state->serverRefresh());
        QTRY_COMPARE(state->set().list().size(), 2);
        // The total comes first in the list, so index 1 is the budget of category 101. The one
        // bill gives it a use of 35.5 and a count of 1.
        QCOMPARE(state->set().list().at(1).budgetid, std::optional<qint64>(12));
        QCOMPARE(state->set().list().at(1).used, 35.5);
        QCOMPARE(state->set().list().at(1).count, 1);
        QCOMPARE(state->set().getFullBudget()->used, 35.5);
    }

    void aTypedTotalShowsTheUseOfTheBillsLikeTheHomeCard_data()
    {
        QTest::addColumn<bool>("categoryFirst"); // a category budget already stands alone
        QTest::addColumn<QString>("serverUsed"); // what a reply would claim, empty: nothing
        QTest::newRow("first budget of the period") << false << QString();
        QTest::newRow("beside a category budget") << true << QString();
        // The reply says 0 was used although a bill of 35.5 exists. The figure from the bills must
        // win.
        QTest::newRow("a reply claiming a use") << false << QStringLiteral("0");
    }
    void aTypedTotalShowsTheUseOfTheBillsLikeTheHomeCard()
    {
        QFETCH(bool, categoryFirst);
        QFETCH(QString, serverUsed);
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        stampFresh(may);
        Bill lunch = makeBill(1, Bill::kSpend, 35.5, localTime(2024, 5, 10));
        lunch.userid = kUid;
        lunch.bookId = kBook;
        // Category 102 has no budget in any row of the data, so the bill can reach only the total.
        lunch.cateid = 102;
        lunch.status = Bill::kStatusSynced;
        QVERIFY(BillDao().saveAll({lunch}).ok());
        if (categoryFirst)
            QVERIFY(UserBudgetDao()
                        .saveBudgetList(kUid, kBook, may,
                                        {stored(21, UserBudget::kFlagCategory, 200, "2024,5", 101)})
                        .ok());
        std::unique_ptr<BudgetManageState> state = open(may);
        QVERIFY(state->setFullLimit(1000));
        // The use is there as soon as the total is typed, before anything is saved.
        QCOMPARE(state->set().getFullBudget()->used, 35.5);
        if (!serverUsed.isEmpty()) {
            QJsonObject total = BudgetListService::budget(30, kUid, kBook, "2024,5", 1, 1000);
            total.insert("used", serverUsed.toDouble());
            QJsonArray list{total};
            if (categoryFirst)
                list.append(BudgetListService::budget(21, kUid, kBook, "2024,5", 2, 200, 101));
            // This queued reply answers the save, so the used value put in above reaches the page.
            m_api->server.enqueueReply("budget", "submitv2", ServerReply::ok({{"list", list}}));
        }
        QVERIFY(state->startSave());
        QTRY_VERIFY(!state->isSaving());
        QVERIFY(!state->isEdited());
        // The page and the home card count the same bills.
        const double home = HomeBudgetLoader::loadFromDB(may)->getFullBudget()->used;
        QCOMPARE(home, 35.5);
        QCOMPARE(state->set().getFullBudget()->used, home);
        QCOMPARE(state->set().getFullBudget()->money, 1000.0);
        if (!serverUsed.isEmpty())
            return;
        // And a server refresh of the period keeps to them.
        state->setServerRefresh();
        startTask(state->doRefresh());
        QTRY_VERIFY(!m_api->server.requestsTo("budget/list").isEmpty());
        // The value should not change, so there is nothing to wait for. The pause gives the reply
        // time to do harm if it were going to.
        QTest::qWait(100);
        QCOMPARE(state->set().getFullBudget()->used, home);
    }

    void aSetOfALeftPeriodIsDropped()
    {
        signIn();
        m_api->server.enqueueReply(
            "budget", "list",
            ServerReply::ok(
                {{"list", QJsonArray{BudgetListService::budget(11, kUid, kBook, "2024,5", 1, 500)}}})
                .after(300));
        auto state = std::make_unique<BudgetManageState>(DateFilter::create(2024, 5));
        startTask(state->doRefresh());
        QTRY_VERIFY(state->isLoaded());
        // With June stamped fresh its refresh makes no request, so the single list request counted
        // below is the one for May.
        stampFresh(DateFilter::create(2024, 6));
        state->changePeriod(2024, 6);
        startTask(state->doRefresh());
        QTRY_COMPARE(int(m_api->server.requestsTo("budget/list").size()), 1);
        // Longer than the 300 ms delay, so May's total of 500 has arrived by the time June is
        // checked for having none.
        QTest::qWait(500);
        QCOMPARE(state->filter().month, 6);
        QVERIFY(!state->set().getFullBudget());
    }

    void anEmptySaveReplyClearsThePage()
    {
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        stampFresh(may);
        QVERIFY(UserBudgetDao()
                    .saveBudgetList(kUid, kBook, may,
                                    {stored(20, UserBudget::kFlagTotal, 600, "2024,5"),
                                     stored(21, UserBudget::kFlagCategory, 200, "2024,5", 101)})
                    .ok());
        std::unique_ptr<BudgetManageState> state = open(may);
        QCOMPARE(state->set().list().size(), 2);
        // Both rows came from the table; the fresh stamp kept the server out of it.
        QCOMPARE(listCalls(), 0);
        m_api->server.enqueueReply("budget", "submitv2", ServerReply::ok({{"list", QJsonArray()}}));
        // Deleting one row gives the page something to save. The total of 600 is still in the set,
        // so it is the empty reply, not this edit, that clears the page.
        state->deleteBudget(state->set().list().at(1));
        QVERIFY(state->isEdited());
        const qint64 bumps = HomeState::instance().homeBudgetRefresh();
        QVERIFY(state->startSave());
        QTRY_VERIFY(!state->isSaving());
        QVERIFY(state->set().list().isEmpty());
        QVERIFY(!state->isEdited());
        // Exactly one more: a save tells the home page to refresh once.
        QCOMPARE(HomeState::instance().homeBudgetRefresh(), bumps + 1);
        const auto logs = UserLogDao().listAll();
        QVERIFY(logs.ok());
        QCOMPARE(logs.value().size(), 1);
        QCOMPARE(logs.value().first().tag, std::optional<QString>(QStringLiteral("ClearBudget")));
        QCOMPARE(logs.value().first().message, QStringLiteral("book=Family,date=2024,5"));
        QVERIFY(UserBudgetDao()
                    .listByDateFilter(kUid, BookManager::instance().currentBook(), may)
                    .value()
                    .isEmpty());
    }

    void aFailedSaveKeepsEveryEdit()
    {
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        stampFresh(may);
        std::unique_ptr<BudgetManageState> state = open(may);
        // The message set here is the text the toast must show after the failed save.
        m_service->failSubmitWith(1002, QStringLiteral("budget service busy"));
        QVERIFY(state->finalAddCategory(cat(102), 70));
        ToastRecorder toasts;
        QVERIFY(state->startSave());
        QTRY_VERIFY(!state->isSaving());
        QVERIFY(state->isEdited());
        // One category was added, yet there are two rows: with no total present, adding a category
        // also makes one.
        QCOMPARE(state->set().list().size(), 2);
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("budget service busy")});
        // The table is still empty, so a refused save writes nothing locally.
        QVERIFY(UserBudgetDao()
                    .listByDateFilter(kUid, BookManager::instance().currentBook(), may)
                    .value()
                    .isEmpty());
    }

    void choosingABudgetedCategorySetsItsLimit()
    {
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        stampFresh(may);
        QVERIFY(UserBudgetDao()
                    .saveBudgetList(kUid, kBook, may,
                                    {stored(20, UserBudget::kFlagTotal, 900, "2024,5"),
                                     stored(21, UserBudget::kFlagCategory, 200, "2024,5", 101)})
                    .ok());
        std::unique_ptr<BudgetManageState> state = open(may);
        // No budget is passed in, as if the category were picked for a new one. Since 101 already
        // has row 21, the step reports Added but changes that row's money from 200 to 300 and
        // keeps its id.
        QCOMPARE(state->inputCategoryLimit(std::nullopt, cat(101), 0, 300),
                 BudgetManageState::CategoryStep::Added);
        QCOMPARE(state->set().list().size(), 2);
        const UserBudget& row = state->set().list().at(1);
        QCOMPARE(row.budgetid, std::optional<qint64>(21));
        QCOMPARE(row.money, 300.0);
        QVERIFY(state->isEdited());
    }

    void amountsAreChecked_data()
    {
        QTest::addColumn<double>("total");   // 0: none
        QTest::addColumn<double>("entered"); // the category amount
        QTest::addColumn<bool>("existing");  // of the budgeted category 101
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("rows");
        // The last column is the number of rows left after the step. Zero for a new budget is
        // refused and adds none.
        QTest::newRow("new with nothing")
            << 0.0 << 0.0 << false << int(BudgetManageState::CategoryStep::RefusedZero) << 0;
        // Two rows are stored, the total and category 101. Entering 0 for the latter deletes it
        // and leaves the total.
        QTest::newRow("existing emptied is deleted")
            << 900.0 << 0.0 << true << int(BudgetManageState::CategoryStep::Deleted) << 1;
        // With no total, 50 is already over it. The page asks first and adds nothing yet.
        QTest::newRow("first over the total asks")
            << 0.0 << 50.0 << false << int(BudgetManageState::CategoryStep::NeedsTip) << 0;
        // The stored total and category 101 are joined by 102: 200 + 50 stays under 900, so three
        // rows and no question.
        QTest::newRow("under the total adds")
            << 900.0 << 50.0 << false << int(BudgetManageState::CategoryStep::Added) << 3;
    }
    void amountsAreChecked()
    {
        QFETCH(double, total);
        QFETCH(double, entered);
        QFETCH(bool, existing);
        QFETCH(int, step);
        QFETCH(int, rows);
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        stampFresh(may);
        // A total of 0 stores no rows at all, not even the category's. A data row with existing
        // set therefore needs a total above 0, or reading index 1 below would fail.
        if (total > 0) {
            QVERIFY(UserBudgetDao()
                        .saveBudgetList(kUid, kBook, may,
                                        {stored(20, UserBudget::kFlagTotal, total, "2024,5"),
                                         stored(21, UserBudget::kFlagCategory, 200, "2024,5", 101)})
                        .ok());
        }
        std::unique_ptr<BudgetManageState> state = open(may);
        const std::optional<UserBudget> budget =
            existing ? std::optional<UserBudget>(state->set().list().at(1)) : std::nullopt;
        // The third argument is the limit before the edit: 200 as stored for 101, 0 for a category
        // without a budget.
        const auto got =
            state->inputCategoryLimit(budget, existing ? cat(101) : cat(102), existing ? 200 : 0, entered);
        QCOMPARE(int(got), step);
        QCOMPARE(state->set().list().size(), rows);
    }

    void theTipIsShownOncePerPage()
    {
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        stampFresh(may);
        std::unique_ptr<BudgetManageState> state = open(may);
        QCOMPARE(state->inputCategoryLimit(std::nullopt, cat(101), 0, 40),
                 BudgetManageState::CategoryStep::NeedsTip);
        // NeedsTip added nothing. This call is the step after the user agrees, and it does the
        // adding.
        QVERIFY(state->finalAddCategory(cat(101), 40));
        // A total is made with the category sum.
        QCOMPARE(state->set().getFullBudget()->money, 40.0);
        // The sum of 40 + 60 is over the total of 40 again, but the tip was already shown, so the
        // budget is added at once and the total grows to 100.
        QCOMPARE(state->inputCategoryLimit(std::nullopt, cat(102), 0, 60),
                 BudgetManageState::CategoryStep::Added);
        QCOMPARE(state->set().getFullBudget()->money, 100.0);
        // Below the category sum the total is refused; 100 is fine.
        QVERIFY(!state->setFullLimit(99.99));
        QCOMPARE(state->set().getFullBudget()->money, 100.0);
        // Equal to the category sum is the lowest total allowed.
        QVERIFY(state->setFullLimit(100));
    }

    void aZeroTotalIsKeptAndSent()
    {
        signIn();
        const DateFilter may = DateFilter::create(2024, 5);
        stampFresh(may);
        std::unique_ptr<BudgetManageState> state = open(may);
        // For the total 0 is a real limit and differs from having none, whereas a new category
        // budget of 0 is refused.
        QVERIFY(state->setFullLimit(0));
        QVERIFY(state->set().getFullBudget());
        QVERIFY(state->startSave());
        QTRY_VERIFY(!state->isSaving());
        QCOMPARE(sentList(*m_service).size(), 1);
        QCOMPARE(sentList(*m_service).at(0).toObject().value("money").toDouble(), 0.0);
    }

    void aPeriodChangeDropsTheEdits()
    {
        signIn();
        stampFresh(DateFilter::create(2024, 5));
        // Each period has its own stamp. Without this one the refresh after the change would ask
        // the server and the count of 0 below would fail.
        stampFresh(DateFilter::create(2024, 4));
        std::unique_ptr<BudgetManageState> state = open(DateFilter::create(2024, 5));
        QVERIFY(state->setFullLimit(300));
        state->changePeriod(2024, 4);
        QVERIFY(!state->isEdited());
        // A period change leaves the server flag unset, so April starts with an ordinary load.
        QVERIFY(!state->serverRefresh());
        startTask(state->doRefresh());
        QTRY_VERIFY(state->set().list().isEmpty());
        QCOMPARE(listCalls(), 0);
    }

    void signedOutNothingIsSent()
    {
        const DateFilter may = DateFilter::create(2024, 5);
        // There is no signIn() in this case. The page still loads and takes edits without a user;
        // only saving is refused, with one toast.
        std::unique_ptr<BudgetManageState> state = open(may);
        QVERIFY(state->setFullLimit(300));
        ToastRecorder toasts;
        QVERIFY(!state->startSave());
        QCOMPARE(toasts.texts().size(), 1);
        // Even a refresh that asks for the server must stay local here. The short wait gives a
        // stray request time to be counted.
        state->setServerRefresh();
        startTask(state->doRefresh());
        QTest::qWait(50);
        QCOMPARE(m_api->server.requestCount(), 0);
    }

    void serverRefusesBadChangeLists_data()
    {
        QTest::addColumn<QString>("changelist");
        QTest::addColumn<QString>("flts");
        QTest::addColumn<int>("code");
        QTest::newRow("not a list") << "{}"
                                    << "{\"month\":\"2024,5\"}" << 1001;
        // The row is for April while the filter names May.
        QTest::newRow("another period")
            << "[{\"bookid\":5,\"type\":1,\"typeinfo\":\"2024,4\",\"flag\":1,\"money\":1}]"
            << "{\"month\":\"2024,5\"}" << 1001;
        QTest::newRow("two totals")
            << "[{\"bookid\":5,\"type\":1,\"typeinfo\":\"2024,5\",\"flag\":1,\"money\":1},"
               "{\"bookid\":5,\"type\":1,\"typeinfo\":\"2024,5\",\"flag\":1,\"money\":2}]"
            << "{\"month\":\"2024,5\"}" << 1001;
        // Flag 2 marks a category budget, flag 1 a total. This row has flag 2 but no cateid.
        QTest::newRow("category without id")
            << "[{\"bookid\":5,\"type\":1,\"typeinfo\":\"2024,5\",\"flag\":2,\"money\":1}]"
            << "{\"month\":\"2024,5\"}" << 1001;
        QTest::newRow("negative limit")
            << "[{\"bookid\":5,\"type\":1,\"typeinfo\":\"2024,5\",\"flag\":1,\"money\":-1}]"
            << "{\"month\":\"2024,5\"}" << 1001;
        // The list is the same as in the row after it, which is accepted, so only the month can be
        // the cause of the refusal.
        QTest::newRow("month 13") << "[]"
                                  << "{\"month\":\"2024,13\"}" << 1001;
        QTest::newRow("empty list clears") << "[]"
                                           << "{\"month\":\"2024,5\"}" << 200;
    }
    void serverRefusesBadChangeLists()
    {
        QFETCH(QString, changelist);
        QFETCH(QString, flts);
        QFETCH(int, code);
        signIn();
        // One stored total makes the result visible: a refused request must leave it in place, the
        // accepted empty list must remove it.
        m_service->setBudgets(kUid, kBook, "2024,5",
                              {BudgetListService::budget(11, kUid, kBook, "2024,5", 1, 500)});
        // The request is put together by hand, past the page's state, so that lists the page's own
        // checks would stop can reach the server.
        AbsRequest request;
        request.path(QStringLiteral("budget"), QStringLiteral("submitv2"))
            .param(QStringLiteral("uid"), kUid)
            .param(QStringLiteral("bookid"), QString::number(kBook))
            .param(QStringLiteral("flts"), flts)
            .param(QStringLiteral("changelist"), changelist)
            .silent();
        const APIResult result = ApiTestFixture::run(request);
        QCOMPARE(result.ec, code);
        QCOMPARE(m_service->budgets(kUid, kBook, "2024,5").size(), code == 200 ? 0 : 1);
    }
};

// The .moc include below has to stay, because the Q_OBJECT class is declared in this .cpp and not
// in a header.
ZV_TEST_MAIN(TestBudgetManageState)
#include "tst_budget_manage_state.moc"
