/*
 * Drives the desktop home frame as a user and the event bus would, and checks what it loads, when
 * it synchronises and which controls it shows. Most cases sign in, store bills in a temporary
 * database, show the frame in a PageNavigator and then count its loads. The sync hooks normally
 * lead to a counter and a flag in the test object, while a few cases clear them to run the real
 * DataSyncerV2. HomeState, the event bus and the account are shared by the whole process, so init
 * puts them into a known state before each case.
 */
#include "core/app_helper.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/sync/data_syncer_v2.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/bill/bill_item_painter.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/frames/main_dash_board_page.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/home/main_right_content_delegate.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_refresh_button_base.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/account/login_tips_widget.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

} // namespace

class TestHomePageForPC : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;
    // Holds the page stack with the frame in it. Cleanup destroys it first, while the database,
    // the clock and the hooks the frame may use still exist.
    std::unique_ptr<PageNavigator> nav;
    // Counts the synchronisations the frame asked for through the hook that init installs. It
    // stays 0 in cases that clear the hooks.
    int syncs = 0;
    // What the hook answers when the frame asks whether a synchronisation is due.
    bool due = false;

    // The book manager is initialised again after the login so that the current book belongs to
    // the new user; bill() reads it from there.
    static void signIn()
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok")));
        BookManager::instance().init();
    }

    /// A desktop frame at the root of a shown page stack, after its first load.
    HomePageForPC* showFrame()
    {
        auto* frame = new HomePageForPC;
        nav = std::make_unique<PageNavigator>(frame);
        nav->resize(1280, 800);
        nav->show();
        // QTRY_COMPARE leaves its function with a plain return, which a function returning a
        // pointer does not allow, so it runs inside a lambda. Waiting for one load lets callers
        // count from a known number.
        [&] { QTRY_COMPARE(frame->loads(), 1); }();
        return frame;
    }

    // The user is a parameter because one case stores a bill while nobody is signed in. The status
    // is left as makeBill sets it.
    static Bill bill(qint64 id, int type, double money, qint64 time, const QString& user)
    {
        Bill b = makeBill(id, type, money, time);
        b.userid = user;
        b.bookId = BookManager::instance().getCurrentBookId();
        return b;
    }

private Q_SLOTS:
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("homepc")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        NamedPages::reset();
        // Fixed separators keep the amount texts the same whatever an earlier case or the machine
        // had set.
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        db = std::make_unique<TempDatabase>(QStringLiteral("homepc"));
        // localTime gives seconds and the clock wants milliseconds. The day falls in March 2026,
        // the home month set next.
        clock = std::make_unique<FakeClock>(localTime(2026, 3, 5) * 1000);
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 3));
        syncs = 0;
        due = false;
        // The first hook answers whether a synchronisation is due, the second takes the place of
        // starting one. Both capture this, so cleanup clears them again.
        HomePageForPC::syncHooks() = {[this] { return due; }, [this] { ++syncs; }};
    }
    void cleanup()
    {
        nav.reset();
        HomePageForPC::syncHooks() = {};
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    // Bill 3 lies in February: the March totals must leave its 999 out, and the switch to February
    // must show nothing else.
    void loadsTheHomeMonthOfTheCurrentBook()
    {
        signIn();
        QVERIFY(BillDao()
                    .saveAll({bill(1, Bill::kSpend, 20, localTime(2026, 3, 2), kUid),
                              bill(2, Bill::kIncome, 100, localTime(2026, 3, 3), kUid),
                              bill(3, Bill::kSpend, 999, localTime(2026, 2, 3), kUid)})
                    .ok());
        HomePageForPC* frame = showFrame();
        const auto data = HomeState::instance().homeData();
        QCOMPARE(data->totalSpend(), 20.0);
        QCOMPARE(data->totalIncome(), 100.0);
        QCOMPARE(data->filter.month, 3);
        QVERIFY(frame->dashboard());
        QVERIFY(frame->billList());
        QVERIFY(!frame->loginTips());
        QVERIFY(frame->refreshButton());
        // The first load alone starts no synchronisation, as due is false and no account change
        // was announced.
        QCOMPARE(syncs, 0);

        // A new home month loads at once.
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 2));
        // Compared without waiting, so the load has to happen inside setHomeMonth and not in a
        // later turn of the event loop.
        QCOMPARE(frame->loads(), 2);
        QCOMPARE(HomeState::instance().homeData()->totalSpend(), 999.0);
    }

    // The large amounts make long texts, which are the first to be cut when the space runs short.
    void aLandscapeTabletWindowKeepsEverythingInside()
    {
        signIn();
        HomeDashboards::registerPages();
        QVERIFY(BillDao()
                    .saveAll({bill(1, Bill::kSpend, 123456.78, localTime(2026, 3, 2), kUid),
                              bill(2, Bill::kIncome, 98765.43, localTime(2026, 3, 3), kUid)})
                    .ok());
        // An 820 x 600 window: the rail, then this frame in what is left.
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* rail = new QWidget(&window);
        // With no margins and no spacing, a rail of 161 leaves 820 - 161 = 659 pixels for the
        // frame.
        rail->setFixedWidth(161);
        row->addWidget(rail);
        auto* frame = new HomePageForPC;
        // The navigator is a child of the window on the stack and dies with it at the end of the
        // case, so the nav member stays empty here.
        row->addWidget(new PageNavigator(frame, &window), 1);
        window.resize(820, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(frame->loads(), 1);
        QTRY_VERIFY(frame->dashboard() && frame->billList());

        // Found by object name, so renaming the scroll area in the dashboard breaks this case.
        auto* scroll = frame->findChild<QScrollArea*>(QStringLiteral("HomeDashboardScroll"));
        QVERIFY(scroll);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(frame->billList()->width() >= 300);
        // Hidden labels are skipped, because a label that is not shown may never have been given
        // its final size.
        for (const AmountLabel* amount : frame->findChildren<AmountLabel*>()) {
            if (amount->isVisible())
                QVERIFY2(amount->showsWholeText(), qPrintable(amount->text()));
        }
        for (const ElidedLabel* label : frame->dashboard()->findChildren<ElidedLabel*>()) {
            if (label->isVisible())
                QCOMPARE(label->shownText(), label->text());
        }
        // The add button keeps its "+" and says its words as a tooltip.
        QAbstractButton* add = frame->newBillButton();
        QVERIFY(add->text().isEmpty());
        QCOMPARE(add->toolTip(), S::add_new_bill());
        // Maps the button's right edge into the frame: a button pushed out by its neighbours would
        // end beyond the frame's width.
        QVERIFY(add->mapTo(frame, QPoint(add->width(), 0)).x() <= frame->width());

        // Now 1400 - 161 = 1239 pixels remain, and the words must return to the button. The layout
        // may need a turn of the event loop, hence the wait.
        window.resize(1400, 800);
        QTRY_COMPARE(add->text(), S::add_new_bill());
    }

    // The home month is March from init. A load for January is refused with false and leaves the
    // held data untouched, down to the same pointer.
    void aResultOfAnotherMonthIsDropped()
    {
        HomeState& state = HomeState::instance();
        // No frame exists in this case, so a plain object does the watching. It is unwatched
        // before it goes out of scope.
        QObject reader;
        state.watchHomeData(&reader);
        QVERIFY(HomePageDataLoader::loadData(state, DateFilter::create(2026, 3)));
        const auto kept = state.homeData();
        QVERIFY(!HomePageDataLoader::loadData(state, DateFilter::create(2026, 1)));
        QCOMPARE(state.homeData(), kept);
        state.unwatchHomeData(&reader);
    }

    void eventsReloadAndSync_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("due");
        // The loads and syncs columns hold what the event adds, not the totals since the frame was
        // shown.
        QTest::addColumn<int>("loads");
        QTest::addColumn<int>("syncs");
        // Whether the budget card reloads its figures.
        QTest::addColumn<bool>("budget");
        // The same event stands here twice, with and without a due synchronisation: the load comes
        // either way, the synchronisation only when due.
        QTest::newRow("bill.add, not due") << "bill.add" << false << 1 << 0 << true;
        QTest::newRow("bill.add, due") << "bill.add" << true << 1 << 1 << true;
        QTest::newRow("bill.edit") << "bill.edit" << false << 1 << 0 << true;
        QTest::newRow("bill.delete") << "bill.delete" << false << 1 << 0 << true;
        QTest::newRow("category.delete") << "category.delete" << false << 1 << 0 << false;
        QTest::newRow("category.update") << "category.update" << false << 1 << 0 << false;
        QTest::newRow("main refresh") << "bill.main_refresh_local" << false << 1 << 0 << false;
        QTest::newRow("sync success") << "bill.on_sync_success" << false << 1 << 0 << false;
        QTest::newRow("account.change syncs although not due") << "account.change" << false << 1 << 1 << false;
        // A book switch touches several things the frame follows. The exact count of 1 catches a
        // second load for the same switch.
        QTest::newRow("book.switch loads once") << "book.switch" << false << 1 << 0 << true;
        QTest::newRow("book.rangechanged loads once") << "book.rangechanged" << false << 1 << 0 << true;
        // The hook says due here, yet nothing may load or synchronise. Together with the next row
        // this shows that being due is not enough without an event that reloads.
        QTest::newRow("account.refresh only rebuilds") << "account.refresh" << true << 0 << 0 << false;
        QTest::newRow("unrelated") << "asset.add" << true << 0 << 0 << false;
    }
    void eventsReloadAndSync()
    {
        QFETCH(QString, event);
        QFETCH(bool, due);
        QFETCH(int, loads);
        QFETCH(int, syncs);
        QFETCH(bool, budget);
        signIn();
        HomePageForPC* frame = showFrame();
        // QFETCH declares locals that hide the members of the same name, so the members need
        // this->. They are set after showFrame, which keeps the first load out of the count.
        this->due = due;
        this->syncs = 0;
        const int before = frame->loads();
        // Created after the first load as well, so it records just the signals the event causes.
        QSignalSpy budgetReloads(&HomeState::instance(), &HomeState::homeBudgetRefreshChanged);
        EventBus::eventBus().sendEvent(event);
        // Nothing waits between sending and comparing: the listeners must have finished by the
        // time sendEvent returns.
        QCOMPARE(frame->loads() - before, loads);
        QCOMPARE(this->syncs, syncs);
        QCOMPARE(!budgetReloads.isEmpty(), budget);
    }

    void aPushThatOnlyMarkedBillsTakesTheMarksInPlace()
    {
        resetNetworkPeakPeriod();
        signIn();
        // Waiting for the push: one without a remark (the mark alone makes
        // its second line), one with; and one synchronised before.
        Bill bare = bill(1, Bill::kSpend, 20, localTime(2026, 3, 4), kUid);
        Bill noted = bill(2, Bill::kSpend, 30, localTime(2026, 3, 3), kUid);
        Bill earlier = bill(3, Bill::kSpend, 40, localTime(2026, 3, 2), kUid);
        bare.status = Bill::kStatusChanged;
        noted.status = Bill::kStatusChanged;
        noted.remark = QStringLiteral("lunch");
        earlier.status = Bill::kStatusSynced;
        QVERIFY(BillDao().saveAll({bare, noted, earlier}).ok());
        HomePageForPC* frame = showFrame();
        auto* view = frame->findChild<MonthBillListView*>();
        QVERIFY(view);
        const BillListModel& rows = view->billModel();
        // Gives the model row of a bill, or -1 when the list does not hold it. Rows are looked up
        // afresh each time because they are not tied to ids.
        const auto rowOf = [&rows](qint64 id) {
            const QList<int> found = rows.rowsOfBills({id});
            return found.isEmpty() ? -1 : found.first();
        };
        // billRow is dereferenced below, so the case first waits until both rows have been built.
        QTRY_VERIFY(rows.isBuilt(rowOf(1)) && rows.isBuilt(rowOf(2)));
        QVERIFY(rows.billRow(rowOf(1))->notSynced);
        QVERIFY(rows.billRow(rowOf(2))->notSynced);
        // The height as laid out while the bill still waits for the push; it is compared with the
        // shorter one after the mark.
        const int bareHeight = view->visualRect(view->model()->index(view->positionOfRow(rowOf(1)), 0)).height();

        const int loads = frame->loads();
        // Both spies must stay empty: a status mark changes no amount, so neither the month nor
        // the budget figures need another reading.
        QSignalSpy reread(&HomeState::instance(), &HomeState::homeDataChanged);
        QSignalSpy budget(&HomeState::instance(), &HomeState::homeBudgetRefreshChanged);
        EventBus::eventBus().sendEvent(QStringLiteral("bill.on_sync_success"),
                                       QVariantList{2, QVariant::fromValue(QList<qint64>{1, 2, 77})});
        // The event carried the count 2 and the ids 1, 2 and 77. No stored bill has id 77, so an
        // id the list does not know must be passed over without forcing a load.
        QCOMPARE(frame->loads(), loads);
        QCOMPARE(reread.size(), 0);
        QCOMPARE(budget.size(), 0);
        for (const std::shared_ptr<Bill>& b : HomeState::instance().homeData()->list->bills)
            QCOMPARE(b->status, Bill::kStatusSynced);
        // The list model is checked besides HomeState, since the rows on screen have to show the
        // mark too, both in the bill and in the built row.
        QCOMPARE(rows.rows().at(rowOf(1)).bill->status, Bill::kStatusSynced);
        QVERIFY(!rows.billRow(rowOf(1))->notSynced);
        QVERIFY(!rows.billRow(rowOf(2))->notSynced);
        QCOMPARE(rows.billRow(rowOf(2))->remark, std::optional<QString>(QStringLiteral("lunch")));
        // The bare bill lost its second line: its row is laid out at its new height.
        const int shorter = BillItemPainter::height(*rows.billRow(rowOf(1)));
        QVERIFY(shorter < bareHeight);
        // The view lays its rows out later, so the new height is waited for rather than read at
        // once.
        QTRY_COMPARE(view->visualRect(view->model()->index(view->positionOfRow(rowOf(1)), 0)).height(), shorter);

        // Any other end of a synchronisation reads the month again.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.on_sync_success"), QVariantList{2});
        // This event named a count but no ids. Without them the frame cannot tell which bills
        // changed, so one more load is due.
        QCOMPARE(frame->loads(), loads + 1);
    }

    // Events and a new home month reach the frame before it was ever drawn. It must not open the
    // database for them, nor even let the data file come into being.
    void aFrameNeverShownReadsNothing()
    {
        auto frame = std::make_unique<HomePageForPC>();
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"));
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 2));
        // Gives work that was queued for later a chance to run, so the zero below does not merely
        // mean too early.
        QTest::qWait(20);
        QCOMPARE(frame->loads(), 0);
        QCOMPARE(syncs, 0);
        QVERIFY(!db->provider().isOpen());
        QVERIFY(!QFileInfo::exists(db->dataFile()));
    }

    void aSyncAskedForBeforeTheFirstFrameComesWithTheFirstLoad_data()
    {
        QTest::addColumn<bool>("accountChanged");
        QTest::newRow("account changed") << true;
        QTest::newRow("nothing asked") << false;
    }
    // The account event is sent while the frame exists but has not been shown. The request has to
    // be kept until the first load, which then synchronises once; due is false, so nothing else
    // could cause it.
    void aSyncAskedForBeforeTheFirstFrameComesWithTheFirstLoad()
    {
        QFETCH(bool, accountChanged);
        signIn();
        auto* frame = new HomePageForPC;
        if (accountChanged)
            EventBus::eventBus().sendEvent(QStringLiteral("account.change"));
        nav = std::make_unique<PageNavigator>(frame);
        nav->resize(1280, 800);
        nav->show();
        QTRY_COMPARE(frame->loads(), 1);
        QCOMPARE(syncs, accountChanged ? 1 : 0);
        // Drawn again after a hide: no second first load.
        nav->hide();
        // A second show must not count as the first frame again, or each return to the window
        // would reload the month.
        nav->show();
        QTest::qWait(20);
        QCOMPARE(frame->loads(), 1);
    }

    void aRefusedSyncSendsNoSuccess()
    {
        // Signed out, the syncer refuses; an answer would make the frame reload forever.
        HomePageForPC::syncHooks() = {};
        int successes = 0;
        EventBus::eventBus().addListener(QStringLiteral("bill.on_sync_success"),
                                         [&successes](const QVariant&) { ++successes; });
        // With the hooks cleared the frame uses the real syncer. This is load one, and autoRefresh
        // below makes load two.
        HomePageForPC* frame = showFrame();
        frame->autoRefresh(true);
        // waitFor runs the event loop until the coroutine ends, so the refusal is a finished
        // answer and not a run still under way.
        QCOMPARE(QCoro::waitFor(DataSyncerV2::instance().startSync(true)), false);
        QTest::qWait(50);
        QCOMPARE(successes, 0);
        // Exactly the two loads asked for. A success sent for the refused run would have added a
        // third through the frame's own listener.
        QCOMPARE(frame->loads(), 2);
    }

    // Signed out, the invitation takes the dashboard's place and the refresh button is gone, while
    // search and statistics stay.
    void signedOutShowsTheInvitation()
    {
        HomePageForPC* frame = showFrame();
        QVERIFY(frame->loginTips());
        QVERIFY(!frame->dashboard());
        QVERIFY(!frame->refreshButton());
        QVERIFY(frame->searchBox());
        QVERIFY(frame->statButton());
        // Nothing recorded while signed out: no new-bill button.
        QVERIFY(frame->newBillButton()->isHidden());
        QTest::mouseClick(frame->loginTips()->loginButton(), Qt::LeftButton);
        // NamedPages records which pages were opened, so the case can check the name without the
        // login page's own behaviour.
        QCOMPARE(NamedPages::opened().last().name, QString(PageNames::kLogin));
    }

    // One bill recorded without an account is enough: it counts in the totals and the new-bill
    // button appears, unlike in the case before.
    void signedOutBillsShowTheNewBillButton()
    {
        QVERIFY(BillDao().saveAll({bill(1, Bill::kSpend, 20, localTime(2026, 3, 2), QString())}).ok());
        HomePageForPC* frame = showFrame();
        QCOMPARE(HomeState::instance().homeData()->totalSpend(), 20.0);
        QVERIFY(!frame->newBillButton()->isHidden());
    }

    // The first tap ever shows a tip instead of the editor, and confirming the tip carries out the
    // tap.
    void firstNewBillTapShowsTheTipThenTheEditor()
    {
        signIn();
        HomePageForPC* frame = showFrame();
        QTest::mouseClick(frame->newBillButton(), Qt::LeftButton);
        QVERIFY(!nav->findChild<SubmitBillPage*>());
        ZVDialogReact* tip = topReactDialog(frame);
        QVERIFY(tip);
        // The key is stored as soon as the tip is shown, before it is confirmed, so a tip that is
        // closed another way does not come back.
        QCOMPARE(KV::getSysInt(QString::fromLatin1(HomePageForPC::kAddTipKey)), 1);
        // "Got it" goes on to the editor the tap asked for.
        QTest::mouseClick(tip->confirmButton(), Qt::LeftButton);
        // The editor and the closing of the overlay are both waited for, as neither has to be
        // finished when the click returns.
        QTRY_VERIFY(qobject_cast<SubmitBillPage*>(nav->top()));
        QTRY_VERIFY(!nav->window()->findChild<DialogOverlay*>());
    }

    void newBillTapAfterTheTipOpensTheEditor()
    {
        signIn();
        // Setting the key beforehand stands for a user who has seen the tip, so the editor must
        // open within the click itself, with no overlay.
        KV::saveSysInt(QString::fromLatin1(HomePageForPC::kAddTipKey), 1);
        HomePageForPC* frame = showFrame();
        QTest::mouseClick(frame->newBillButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<SubmitBillPage*>(nav->top()));
        QVERIFY(!nav->window()->findChild<DialogOverlay*>());
    }

    void appBarOpensSearchAndStatistics()
    {
        signIn();
        HomePageForPC* frame = showFrame();
        QTest::mouseClick(frame->searchBox(), Qt::LeftButton);
        QCOMPARE(NamedPages::opened().last().name, QString(PageNames::kSearch));
        frame->statButton()->click();
        const NamedPages::Opened stat = NamedPages::opened().last();
        QCOMPARE(stat.name, QString(PageNames::kBillStat));
        // The statistics page gets the home month as an argument; without it the page could not
        // know that March was being looked at.
        QCOMPARE(stat.args.value(QStringLiteral("filter")).value<DateFilter>().month, 3);
    }

    // The due flag is false from init, so the one synchronisation comes from the click and not
    // from the schedule.
    void refreshSyncsAtOnce()
    {
        signIn();
        HomePageForPC* frame = showFrame();
        frame->refreshButton()->click();
        QCOMPARE(frame->loads(), 2);
        QCOMPARE(syncs, 1);
    }

    // Follows the notice through three attempts: the first load, a click too soon to run again,
    // and a click that does run. Each adds one notice, and an automatic refresh adds none.
    void refreshWhileTheServiceIsDownSaysSo()
    {
        // The real synchroniser against a service that does not answer.
        HomePageForPC::syncHooks() = {};
        ApiTestFixture api;
        // Starting a server and destroying it gives a local port on which nothing listens any
        // more, so connections fail quickly instead of waiting for a timeout.
        auto gone = std::make_unique<TestServer>();
        QVERIFY(gone->start());
        const quint16 closed = gone->port();
        gone.reset();
        ServerHostConfig::updateSelectHost(QStringLiteral("http://127.0.0.1:%1/").arg(closed));
        AccountManager::installHooks();
        signIn();
        // The syncer outlives the case, so its state is cleared before the first load and again at
        // the end, which keeps one case's last run from holding back the next.
        DataSyncerV2::instance().reset();
        // Built by hand instead of through showFrame, because what is waited for here is the
        // notice and not the load.
        auto* frame = new HomePageForPC;
        nav = std::make_unique<PageNavigator>(frame);
        nav->resize(1280, 800);
        nav->show();
        // The first load's synchronisation finds no service: told once.
        QTRY_COMPARE(api.toasts.texts(), QStringList{S::network_offline_notice()});
        // The run must be over before the clock moves on, or the next click would meet a run still
        // going.
        QTRY_VERIFY(!DataSyncerV2::instance().isRunning());

        // A refresh a moment later sends nothing (the last run was just now),
        // yet says why nothing changes.
        clock->advanceMs(4000);
        frame->refreshButton()->click();
        QTRY_COMPARE(api.toasts.texts().size(), 2);
        QCOMPARE(api.toasts.texts().last(), S::network_offline_notice());
        // One that runs tries the service again and says so again.
        clock->advanceMs(20000);
        frame->refreshButton()->click();
        QTRY_VERIFY2(api.toasts.texts().size() == 3, qPrintable(api.toasts.texts().join(" | ")));
        QTRY_VERIFY(!DataSyncerV2::instance().isRunning());
        // Loads that nobody asked for stay quiet meanwhile.
        frame->autoRefresh(true);
        QTRY_VERIFY(!DataSyncerV2::instance().isRunning());
        // A notice could arrive late, so the case waits a little before it checks that there are
        // still three.
        QTest::qWait(100);
        QCOMPARE(api.toasts.texts().size(), 3);
        DataSyncerV2::instance().reset();
    }

    void everyRefreshClickSyncs()
    {
        // The real synchroniser; the scripted service only has to receive its pulls.
        HomePageForPC::syncHooks() = {};
        ApiTestFixture api;
        QVERIFY(api.started);
        api.signIn(kUid, QStringLiteral("tok"));
        AccountManager::installHooks();
        signIn();
        DataSyncerV2::instance().reset();
        // Counts the pull requests since the server started, so the numbers expected below include
        // the pull of the first load.
        const auto pulls = [&api] { return api.server.requestsTo(QStringLiteral("syncv2/pull")).size(); };
        auto* frame = new HomePageForPC;
        nav = std::make_unique<PageNavigator>(frame);
        nav->resize(1280, 800);
        nav->show();
        // The first load synchronises.
        QTRY_COMPARE(pulls(), 1);
        QTRY_VERIFY(!DataSyncerV2::instance().isRunning());

        // Clicks past the button's own pause but within the syncer's gap
        // between unasked runs: each one synchronises.
        for (qsizetype expected : {2, 3}) {
            // The step is half a second longer than the button's minimum interval. The clock is
            // fake, so the case moves past that pause without waiting.
            clock->advanceMs(ZVRefreshButtonBase::kMinClickInterval + 500);
            frame->refreshButton()->click();
            QTRY_COMPARE(pulls(), expected);
            // Each run has to finish before the next click, so that a missing pull cannot be put
            // down to a run still in progress.
            QTRY_VERIFY(!DataSyncerV2::instance().isRunning());
        }
        DataSyncerV2::instance().reset();
    }

    // The slot names are the contract: each has a card from the start, a known slot accepts a
    // replacement, and an unknown one gives null or false.
    void dashboardHasItsSlotsInOrder()
    {
        MainDashBoardPage page;
        const QStringList names = MainDashBoardPage::slotNames();
        QCOMPARE(names.first(), QStringLiteral("MainRangeSummaryDashBoard"));
        QCOMPARE(names.last(), QStringLiteral("BudgetCategoryListTableWidget"));
        for (const QString& name : names)
            QVERIFY(page.card(name));
        QVERIFY(!page.card(QStringLiteral("Nothing")));
        auto* card = new QWidget;
        QVERIFY(page.setCard(names[2], card));
        QCOMPARE(page.card(names[2]), card);
        // The refused widget has the page as its parent, so it is freed with the page although no
        // slot took it.
        QVERIFY(!page.setCard(QStringLiteral("Nothing"), new QWidget(&page)));
    }

    // An unknown key is set before the pane is built, so the pane must read the current key in its
    // constructor and not just follow later changes.
    void unknownNavigationKeyShowsTheBluePane()
    {
        HomeState::instance().setNavKey(QStringLiteral("nothing"));
        MainRightContentDelegate pane;
        QWidget* shown = pane.findChild<QWidget*>(QStringLiteral("UnknownPane"));
        QVERIFY(shown);
        QCOMPARE(shown->palette().color(QPalette::Window), QColor(Qt::blue));
        // Switching to a known key tests the live change, and it also leaves the shared HomeState
        // on a valid key for later cases.
        HomeState::instance().setNavKey(QStringLiteral("bills"));
        // The blue pane may be deleted or merely hidden. The null test comes first, so isHidden is
        // called only on a pane that still exists.
        QVERIFY(!pane.findChild<QWidget*>(QStringLiteral("UnknownPane")) ||
                pane.findChild<QWidget*>(QStringLiteral("UnknownPane"))->isHidden());
    }
};

ZV_TEST_MAIN(TestHomePageForPC)
#include "tst_home_page_for_pc.moc"
