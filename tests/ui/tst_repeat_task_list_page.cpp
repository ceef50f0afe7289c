// The recurring-bill tab: when it reads the table and when it asks the
// server, the sort menu and its stored order, what a card shows, and that
// every delivery (a failed one too) ends the caller's wait.
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/repeat_task_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "server/repeat_task_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/cycle/repeattask/list/repeat_task_item_widget.h"
#include "ui/cycle/repeattask/list/repeat_task_list_page.h"
#include "ui/cycle/repeattask/list/repeat_task_list_presenter_impl.h"
#include "ui/kit/display/status_badge_widget.h"
#include "ui/kit/sheet/lazy_widget_list.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The id doubles as the prefix of the stored sort key that sortingFlipsTheKeyInUseAndIsStored
// reads back.
const QString kUid = QStringLiteral("8301");
const QString kToken = QStringLiteral("tok-repeat-list");

// Builds a template whose other fields follow from its id, so rows can be told apart: id 4 gets
// count 4, pack 70004 and creation second 1700000004. A higher id is therefore newer, which the
// default sort order is checked against. A `created` of 0 means not given, so a real zero cannot
// be asked for.
RepeatTask task(qint64 id, int status, double money = 100, double fee = 0, qint64 created = 0)
{
    RepeatTask t;
    t.taskId = id;
    t.userId = kUid;
    t.type = 0;
    t.status = status;
    t.count = int(id % 10);
    t.createInSec = created ? created : 1'700'000'000 + id;
    t.packId = 70'000 + id;
    RepeatTaskData data;
    data.start = QStringLiteral("2026-06-01");
    RepeatConfig rule;
    rule.type = QStringLiteral("day");
    data.repeat = rule;
    data.money = money;
    data.fee = fee;
    Category c;
    c.id = 5;
    c.name = QStringLiteral("Rent");
    data.category = c;
    t.data = data;
    return t;
}

} // namespace

class TestRepeatTaskListPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<RepeatTaskService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    // Counts calls of the callback handed to the page. One page can deliver more than once, so
    // tests compare it with a lower bound or with a reading taken just before the step they check.
    int m_finished = 0;

    RepeatTaskListPage* makePage()
    {
        return BasePage::create<RepeatTaskListPage>([this] { ++m_finished; });
    }
    // Keeps the order in which the page holds its tasks, so a comparison checks sorting as well as
    // content. A task without an id would show as 0, an id no test uses.
    static QList<qint64> shownIds(RepeatTaskListPage* page)
    {
        QList<qint64> ids;
        for (const RepeatTask& t : page->tasks())
            ids << t.taskId.value_or(0);
        return ids;
    }
    // Fills the local table before a page opens. With `fresh` the refresh stamp is written too,
    // and the page then shows the table without a request; without it the page goes on to the
    // server.
    void seedTable(const QList<RepeatTask>& tasks, bool fresh)
    {
        // A failed check here returns from this helper only. The calling test carries on, with the
        // failure already recorded.
        QVERIFY(RepeatTaskDao().saveAll(tasks, true));
        if (fresh)
            recordExpire(RepeatTaskListPresenterImpl::kRefreshKey);
    }

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        // localTime counts seconds and the clock milliseconds. The fixed moment is a Monday, 15
        // June 2026 at 09:00, so the next daily run in statusLines falls on the 16th.
        m_clock = std::make_unique<FakeClock>(localTime(2026, 6, 15, 9) * 1000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // The service attaches to the fixture's server, so the fixture has to exist and be running
        // first.
        m_service = std::make_unique<RepeatTaskService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("repeattasklist"));
        // The bus and the account manager are shared by the whole process; whatever an earlier
        // test left in them must go before this one signs in.
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        // The server learns the token first, then the app signs in with the same one. If the two
        // differed, the app's requests would carry a token that the server was not given.
        m_api->signIn(kUid, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        m_finished = 0;
    }
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        // The service was built on the fixture's server and has to go before it. The clock goes
        // last, so the others are torn down while the fake time still holds.
        m_service.reset();
        m_api.reset();
        m_db.reset();
        m_clock.reset();
    }

    void anEmptyTableAsksTheServerAtOnce()
    {
        m_service->setTask(kUid, task(1, 1).toJson());
        m_service->setTask(kUid, task(2, 0).toJson());
        auto* page = makePage();
        PageHost host(page);
        QTRY_COMPARE(page->tasks().size(), qsizetype(2));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("repeat_task/list")).size(), 1);
        // The server's list replaced the table and renewed the stamp.
        QCOMPARE(RepeatTaskDao().listAll().value().size(), qsizetype(2));
        QVERIFY(!isExpired(RepeatTaskListPresenterImpl::kRefreshKey,
                           RepeatTaskListPresenterImpl::kRefreshIntervalMs));
        // The read of the empty table and the server's reply both end the wait, hence at least two
        // calls.
        QVERIFY(m_finished >= 2);
    }

    void aFreshTableIsShownWithoutTheServerUntilARefresh()
    {
        seedTable({task(1, 1)}, true);
        m_service->setTask(kUid, task(1, 1).toJson());
        m_service->setTask(kUid, task(2, 1).toJson());
        auto* page = makePage();
        PageHost host(page);
        QTRY_VERIFY(page->isReady());
        QTRY_COMPARE(shownIds(page), QList<qint64>{1});
        // Waiting for a condition cannot show that something does not happen. The pause gives a
        // stray request time to arrive before the log is checked for being empty.
        QTest::qWait(50);
        QVERIFY(m_api->server.requestsTo(QStringLiteral("repeat_task/list")).isEmpty());
        // A refresh asks the server.
        page->startRefresh();
        QTRY_COMPARE(page->tasks().size(), qsizetype(2));

        // A save in the editor reads the table first, and the stamp is fresh.
        const int asked = int(m_api->server.requestsTo(QStringLiteral("repeat_task/list")).size());
        QVERIFY(RepeatTaskDao().saveAll({task(1, 1), task(2, 1), task(3, 1)}, true));
        EventBus::eventBus().sendEvent(RepeatTaskListPage::kRefreshEvent);
        QTRY_COMPARE(page->tasks().size(), qsizetype(3));
        QTest::qWait(50);
        QCOMPARE(int(m_api->server.requestsTo(QStringLiteral("repeat_task/list")).size()), asked);
    }

    // The table holds only task 1 and the server only task 2. Ending with just 2 shows that the
    // reply replaces the old rows and is not merged with them.
    void anOldStampAsksTheServer()
    {
        seedTable({task(1, 1)}, false);
        m_service->setTask(kUid, task(2, 1).toJson());
        auto* page = makePage();
        PageHost host(page);
        QTRY_COMPARE(shownIds(page), QList<qint64>{2});
    }

    void aFailedLoadKeepsTheListAndStillEnds()
    {
        seedTable({task(1, 1), task(2, 1)}, true);
        auto* page = makePage();
        PageHost host(page);
        QTRY_COMPARE(page->tasks().size(), qsizetype(2));
        // Read after the table's rows are on show, so the one extra call belongs to the failed
        // refresh. The fresh stamp kept the opening from asking the server, which is why the
        // failure can be set up this late.
        const int before = m_finished;
        m_service->failWith(500);
        page->startRefresh();
        QTRY_COMPARE(m_finished, before + 1);
        QCOMPARE(page->tasks().size(), qsizetype(2));
    }

    void aRefreshBeforeThePresenterRunsAfterIt()
    {
        seedTable({task(1, 1)}, true);
        m_service->setTask(kUid, task(1, 1).toJson());
        m_service->setTask(kUid, task(2, 1).toJson());
        auto* page = makePage();
        PageHost host(page);
        // The presenter is not there yet right after hosting, so the refresh can only be
        // remembered. The stamp is fresh, so the single request counted below comes from that
        // remembered refresh and not from the opening.
        QVERIFY(!page->isReady());
        page->startRefresh();
        QVERIFY(page->isRefreshPending());
        // The table first, then the server for the asked refresh.
        QTRY_COMPARE(page->tasks().size(), qsizetype(2));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("repeat_task/list")).size(), 1);
    }

    void theSortButtonComesWithTheFourthItem()
    {
        seedTable({task(1, 1), task(2, 0), task(3, -1)}, true);
        auto* page = makePage();
        PageHost host(page);
        QTRY_COMPARE(page->tasks().size(), qsizetype(3));
        QVERIFY(!page->sortButton());
        QVERIFY(page->addButton()->isVisible());
        // The statuses differ on purpose: paused and finished templates count towards the four as
        // well as running ones.
        QVERIFY(RepeatTaskDao().saveAll({task(1, 1), task(2, 0), task(3, -1), task(4, 1)}, true));
        EventBus::eventBus().sendEvent(RepeatTaskListPage::kRefreshEvent);
        QTRY_COMPARE(page->tasks().size(), qsizetype(4));
        QVERIFY(page->sortButton());
    }

    void sortingFlipsTheKeyInUseAndIsStored()
    {
        seedTable({task(1, 1), task(2, 0), task(3, -1), task(4, 1)}, true);
        auto* page = makePage();
        PageHost host(page);
        QTRY_COMPARE(page->tasks().size(), qsizetype(4));
        // Newest first by default.
        QCOMPARE(shownIds(page), (QList<qint64>{4, 3, 2, 1}));
        // Picks a sort key through the menu as a user would, finding the action by its object
        // name. A failed check leaves only the lambda, not the test.
        const auto choose = [page](int type) {
            QMenu* menu = page->openSortMenu();
            QAction* action = menu->findChild<QAction*>(QStringLiteral("sort_") + QString::number(type));
            QVERIFY(action);
            action->trigger();
            menu->close();
        };
        // The stored form is key, then direction. From the default "0,0" the first choice of key 1
        // gives "1,0", with status 1 on top; choosing it again flips the direction to "1,1", with
        // status -1 on top.
        choose(1);
        QCOMPARE(page->presenter()->sortFilter().getValue(), QStringLiteral("1,0"));
        QCOMPARE(page->tasks().first().status, std::optional<int>(1));
        choose(1);
        QCOMPARE(KV::getSysString(kUid + QStringLiteral("_repeattask_sort")), QStringLiteral("1,1"));
        QCOMPARE(page->tasks().first().status, std::optional<int>(-1));
        // The menu marks the key in use with its direction.
        QMenu* menu = page->openSortMenu();
        QCOMPARE(menu->findChild<QAction*>(QStringLiteral("sort_1"))->text(),
                 S::repeattast_sort_status() + QStringLiteral(" \u2191"));
        QCOMPARE(menu->findChild<QAction*>(QStringLiteral("sort_0"))->text(), S::repeattast_sort_time());
        menu->close();
        // The server hears the order with the next load.
        page->startRefresh();
        QTRY_VERIFY(!m_api->server.requestsTo(QStringLiteral("repeat_task/list")).isEmpty());
        // The table was fresh, so nothing was asked before this refresh. The order travels as text
        // inside the JSON of the `flts` field.
        const QString flts =
            m_api->server.requestsTo(QStringLiteral("repeat_task/list")).last().field("flts");
        QCOMPARE(QJsonDocument::fromJson(flts.toUtf8()).object().value("sort").toString(),
                 QStringLiteral("1,1"));

        // Another page opens in the stored order.
        auto* again = makePage();
        PageHost host2(again);
        QTRY_VERIFY(again->isReady());
        QCOMPARE(again->presenter()->sortFilter().getValue(), QStringLiteral("1,1"));
    }

    void aDamagedStoredOrderIsTheDefault()
    {
        // Only the first half is unreadable, yet the direction 1 is dropped with it: the result is
        // "0,0" and not "0,1".
        KV::saveUserString(RepeatTaskListPresenterImpl::kSortKey, QStringLiteral("x,1"));
        QCOMPARE(RepeatTaskListPresenterImpl::storedSort().getValue(), QStringLiteral("0,0"));
    }

    // The stored money is net, and the card shows it with the size of the fee or coupon added
    // back. A fee of 5 and a coupon of -5 both turn 100 into 105; only the wording beside the
    // total tells them apart.
    void cardTexts_data()
    {
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("feeText");
        QTest::newRow("fee") << 100.0 << 5.0 << "105.00"
                             << " (Fee 5.00)";
        QTest::newRow("coupon") << 100.0 << -5.0 << "105.00"
                                << " (Coupon 5.00)";
        QTest::newRow("none") << 100.0 << 0.0 << "100.00"
                              << "";
    }
    void cardTexts()
    {
        QFETCH(double, money);
        QFETCH(double, fee);
        QFETCH(QString, total);
        QFETCH(QString, feeText);
        RepeatTaskItemWidget card(task(1, 1, money, fee), {}, {});
        QCOMPARE(card.moneyLabel()->text(), total);
        // Without a fee the card may have no fee label at all, which counts as empty text here.
        QCOMPARE(card.feeLabel() ? card.feeLabel()->text() : QString(), feeText);
    }

    void statusLines()
    {
        QCOMPARE(RepeatTaskItemWidget::statusLineText(task(1, 1)),
                 std::optional<QString>(QStringLiteral("Will execute again on 2026-06-16 (Tue)")));
        S::load(AppLocale(QStringLiteral("zh")));
        const std::optional<QString> zh = RepeatTaskItemWidget::statusLineText(task(1, 1));
        // English is loaded again before the comparison. A failed comparison returns at once and
        // would leave the later tests in Chinese, since initTestCase loads the language only once.
        S::load(AppLocale(QStringLiteral("en")));
        QCOMPARE(zh, std::optional<QString>(QStringLiteral("2026-06-16(") +
                                            QString::fromUtf16(u"\u5468\u4e8c") + QStringLiteral(")") +
                                            QString::fromUtf16(u"\u5c06\u518d\u6b21\u6267\u884c")));
        // A suspended template has no next run to announce, so it gets no line, which differs from
        // an empty one.
        QCOMPARE(RepeatTaskItemWidget::statusLineText(task(1, 0)), std::nullopt);
        QCOMPARE(RepeatTaskItemWidget::statusLineText(task(1, -1)),
                 std::optional<QString>(QStringLiteral("Do Not Run Anymore")));
        QCOMPARE(RepeatTaskItemWidget::badgeText(-1), QStringLiteral("Completed"));
        QCOMPARE(RepeatTaskItemWidget::badgeColor(-1), QColor::fromRgba(0xFF9E9E9E));
        // A status with no meaning of its own still gets a colour.
        QCOMPARE(RepeatTaskItemWidget::badgeColor(7), QColor::fromRgba(0xFFEB595E));
        RepeatTask noRule = task(1, 1);
        // A rule kind that cannot be read must yield the "not supported" text, not a guessed date.
        noRule.data->repeat->type = QStringLiteral("whenever");
        QCOMPARE(RepeatTaskItemWidget::statusLineText(noRule), std::optional<QString>(S::not_support()));
    }
};

// The class with Q_OBJECT lives in a source file, so its generated code has to be included below
// it, under this file's own name.
ZV_TEST_MAIN(TestRepeatTaskListPage)
#include "tst_repeat_task_list_page.moc"
