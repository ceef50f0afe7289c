// The page that holds both lists (its tabs, refresh button, help and the
// ways it is opened) and the bills of one recurring-bill template.
#include "core/event_bus.h"
#include "db/bill_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "server/installment_service.h"
#include "server/repeat_task_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/recording_url_opener.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/cycle/cycle_pack_bills.h"
#include "ui/cycle/installment/list/installment_list_page.h"
#include "ui/cycle/repeattask/detail/repeat_task_detail_page.h"
#include "ui/cycle/repeattask/list/repeat_task_list_page.h"
#include "ui/cycle/repeattask_tab_page.h"
#include "ui/goto/goto_pages.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/home/main_right_content_delegate.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The signed-in user, who must also own the bill inserted in detailListsThePacksBills().
const QString kUid = QStringLiteral("8501");
const QString kToken = QStringLiteral("tok-repeat-tab");

} // namespace

// Each test gets its own server with two services on it, one for each list of the page. Tab 0 is
// the installment list and tab 1 the recurring-bill list throughout.
class TestRepeatTaskTabPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<RepeatTaskService> m_tasks;
    std::unique_ptr<InstallmentService> m_plans;
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        // Mid-June, so the bill dated 1 June in the detail test lies in the past.
        m_clock = std::make_unique<FakeClock>(localTime(2026, 6, 15, 9) * 1000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        m_tasks = std::make_unique<RepeatTaskService>(m_api->server);
        m_plans = std::make_unique<InstallmentService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("repeattasktab"));
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        m_api->signIn(kUid, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        // The page registries are shared by the whole process. They are emptied first, then
        // registerPages() adds the entries that opening by name or by link depends on.
        NamedPages::reset();
        GotoPages::reset();
        RepeatTaskTabPage::registerPages();
    }
    void cleanup()
    {
        NamedPages::reset();
        GotoPages::reset();
        AccountManager::instance().resetForTest();
        // Both services were built on the server inside m_api, so they go before the fixture does.
        m_plans.reset();
        m_tasks.reset();
        m_api.reset();
        m_db.reset();
        m_clock.reset();
    }

    void opensAtTheAskedTab_data()
    {
        QTest::addColumn<int>("initialTab");
        QTest::newRow("installments") << 0;
        QTest::newRow("recurring") << 1;
    }
    void opensAtTheAskedTab()
    {
        QFETCH(int, initialTab);
        // Builds the page by its registered name, with the tab passed in the argument map instead
        // of through a constructor.
        QWidget* built =
            NamedPages::build(PageNames::kRepeatTaskTab, {{QStringLiteral("initialTab"), initialTab}});
        auto* page = qobject_cast<RepeatTaskTabPage*>(built);
        QVERIFY(page);
        PageHost host(page);
        QCOMPARE(page->currentTab(), initialTab);
        QCOMPARE(page->segments()->selectedIndex(), initialTab);
        // The two lists have different types, so both are cast to QWidget* to give the conditional
        // expression one type.
        QWidget* shown = initialTab == 0 ? static_cast<QWidget*>(page->installmentList())
                                         : static_cast<QWidget*>(page->repeatTaskList());
        QVERIFY(shown->isVisible());
        // The same segment again changes nothing; the other one switches.
        page->setCurrentPage(initialTab);
        QCOMPARE(page->currentTab(), initialTab);
        // 1 - initialTab is the other tab: 0 gives 1 and 1 gives 0.
        page->setCurrentPage(1 - initialTab);
        QCOMPARE(page->segments()->selectedIndex(), 1 - initialTab);
        // "shown" still points at the list visible at the start, which is now hidden but not
        // destroyed.
        QVERIFY(!shown->isVisible());
    }

    void theLinkOpensTheInstallmentTab()
    {
        auto* root = new QWidget;
        PageHost host(root);
        // The arguments stay at their defaults and name no tab, so the page has to fall back to
        // tab 0.
        GotoPageArgs args;
        QVERIFY(GotoPages::open(GotoPage::RepeatTaskTab, root, args));
        // open() reports only success, so the new page is taken from the top of the navigator that
        // belongs to root.
        auto* page = qobject_cast<RepeatTaskTabPage*>(PageNavigator::of(root)->top());
        QVERIFY(page);
        QCOMPARE(page->currentTab(), 0);
    }

    void helpOpensTheShownFeaturesGuide()
    {
        // Has to exist before the first openHelp() call, as it records the opened addresses in
        // order for the checks at the end.
        RecordingUrlOpener opener;
        auto* page = BasePage::create<RepeatTaskTabPage>(0);
        PageHost host(page);
        // openHelp() both opens the guide and returns its address. The call for each tab therefore
        // leaves one entry in the recorder, two in all.
        QVERIFY(page->openHelp().endsWith(QStringLiteral("instalment")));
        page->setCurrentPage(1);
        QVERIFY(page->openHelp().contains(QStringLiteral("repeat")));
        QCOMPARE(opener.opened.size(), qsizetype(2));
        QCOMPARE(opener.opened.first().toString(), QStringLiteral("https://www.zelvik.com/help/instalment"));
    }

    // Covers each list with a good and a failed answer, since an error has to stop the spinner
    // just as a delivery does.
    void theSpinnerStopsWhenTheListDelivers_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("fail");
        QTest::newRow("installments") << 0 << false;
        QTest::newRow("recurring") << 1 << false;
        QTest::newRow("recurring, failed") << 1 << true;
        QTest::newRow("installments, failed") << 0 << true;
    }
    void theSpinnerStopsWhenTheListDelivers()
    {
        QFETCH(int, tab);
        QFETCH(bool, fail);
        auto* page = BasePage::create<RepeatTaskTabPage>(tab);
        PageHost host(page);
        // Both lists must have finished their first load; otherwise one of those requests could be
        // counted as the refresh, or its delivery taken for the refresh's.
        QTRY_VERIFY(page->installmentList()->isReady() && page->repeatTaskList()->isReady());
        // The first loads (empty tables: the server at once) have ended.
        QTRY_VERIFY(!page->installmentList()->isLoading() && !page->repeatTaskList()->isLoading());
        // The first loads do not leave the refresh button spinning, so a spinner seen later comes
        // from refreshShown().
        QVERIFY(!page->refreshButton()->isRefreshing());
        // Set only after the first loads, which are meant to succeed. Both services fail, so the
        // row's tab does not matter here.
        if (fail) {
            m_tasks->failWith(500);
            m_plans->failWith(500);
        }
        const QString path =
            tab == 0 ? QStringLiteral("installment/list") : QStringLiteral("repeat_task/list");
        // The first load may already have asked this path, so the test compares against a count
        // taken now instead of a fixed number.
        const qsizetype before = m_api->server.requestsTo(path).size();
        page->refreshShown();
        // Checked before the event loop runs again: the spinner starts inside refreshShown(),
        // ahead of any answer.
        QVERIFY(page->refreshButton()->isRefreshing());
        // Switching tabs does not matter: the first list's delivery stops it.
        page->setCurrentPage(1 - tab);
        QTRY_VERIFY(!page->refreshButton()->isRefreshing());
        // Exactly one more request: the refresh asked once, and switching tabs did not ask this
        // list again.
        QCOMPARE(m_api->server.requestsTo(path).size(), before + 1);
    }

    void theDesktopPaneEmbedsThePageWithoutBack()
    {
        // Set before the delegate is created, so that its pane is already the install-and-repeat
        // page when it is read below.
        HomeState::instance().setNavKey(NavKeys::kInstallRepeat);
        auto* delegate = new MainRightContentDelegate;
        PageHost host(delegate);
        auto* page = qobject_cast<RepeatTaskTabPage*>(delegate->pane());
        QVERIFY(page);
        QCOMPARE(page->currentTab(), 0);
        // Inside the desktop pane there is no page to return to, so the app bar has no leading
        // widget.
        QVERIFY(!page->appBar()->leadingWidget());
        // HomeState is shared and init() does not reset it, so the key is moved off this page for
        // the tests that follow.
        HomeState::instance().setNavKey(NavKeys::kBills);
    }

    // The bills of one template.

    void detailListsThePacksBills()
    {
        RepeatTask task;
        task.taskId = 1;
        // The pack id ties bills to the template: the page lists bills carrying 4242, whatever the
        // task id is.
        task.packId = 4242;
        auto* page = BasePage::create<RepeatTaskDetailPage>(task);
        PageHost host(page);
        QVERIFY(page->emptyHint());
        QCOMPARE(qobject_cast<EmptyListHintWidget*>(page->emptyHint())->shownHint(),
                 std::optional<QString>(S::common_no_bills()));
        // Bill 701 gets the signed-in user and the pack id in the next lines; it is deleted by
        // that id further down.
        Bill b = makeBill(701, 0, 30, localTime(2026, 6, 1));
        b.userid = kUid;
        b.packId = 4242;
        QVERIFY(BillDao().insertOrReplace(b));
        // Inserting through the DAO does not tell the page anything; the event makes it read
        // again. The count is compared without a wait, so the reload has to finish inside
        // sendEvent().
        EventBus::eventBus().sendEvent(QStringLiteral("bill.on_sync_success"));
        QCOMPARE(page->bills()->billCount(), 1);
        // With one bill listed the hint is gone altogether, and emptyHint() returns null.
        QVERIFY(!page->emptyHint());
        // The title carries the number of bills in brackets, here 1.
        QCOMPARE(page->bills()->groupTitle(S::repeattask_bill_record2()),
                 QStringLiteral("Bill Records(1 txns)"));
        // Deleted in the preview: gone from this page.
        QVERIFY(BillDao().deleteById(701));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"));
        QCOMPARE(page->bills()->billCount(), 0);
        QVERIFY(page->emptyHint());
    }

    // The pack id is left unset, so there is nothing to look bills up by. Neither opening the page
    // nor a bill event may start a read, and the empty hint stays.
    void aTemplateWithoutPackIdReadsNothing()
    {
        RepeatTask task;
        task.taskId = 2;
        auto* page = BasePage::create<RepeatTaskDetailPage>(task);
        PageHost host(page);
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        // Counts reads, not bills: a query that found nothing would also show an empty list, but
        // would raise this number.
        QCOMPARE(page->bills()->loadCount(), 0);
        QVERIFY(page->emptyHint());
    }
};

ZV_TEST_MAIN(TestRepeatTaskTabPage)
#include "tst_repeat_task_tab_page.moc"
