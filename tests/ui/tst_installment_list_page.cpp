// The installment tab and a plan's details: the six orders and the stored
// order, what a card's date box shows, the bills of a plan and how they
// follow bill events, and deleting a plan (its bills stay).
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/bill_dao.h"
#include "db/installment_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/api/installment_api.h"
#include "server/installment_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/cycle/cycle_pack_bills.h"
#include "ui/cycle/installment/detail/installment_detail_header.h"
#include "ui/cycle/installment/detail/installment_detail_page.h"
#include "ui/cycle/installment/list/installment_item_widget.h"
#include "ui/cycle/installment/list/installment_list_page.h"
#include "ui/cycle/installment/list/installment_list_presenter_impl.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/text_field_alert_content.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/bill/bill_list_model.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("8401");
const QString kToken = QStringLiteral("tok-install-list");
// The code that init() hands to the confirm dialogs, so deletingAPlanKeepsItsBills can type the
// matching digits.
constexpr int kCode = 4321;

// Builds a plan whose name, creation time and packId all derive from the id: plan 1 is "Phone 1"
// with packId 66001, and a higher id means created later. It has 3 of 12 periods done, so 9 are
// left. The remaining money and fee are three quarters of the totals: 900 of 1200 and 45 of 60.
// Tests override single fields afterwards.
Installment plan(qint64 id, int status, qint64 start, double totalMoney)
{
    Installment p = Installment::newInstance();
    p.dataId = id;
    p.userid = kUid;
    p.name = QStringLiteral("Phone ") + QString::number(id);
    p.status = status;
    p.startInSec = start;
    p.createInSec = 1'700'000'000 + id;
    p.totalCount = 12;
    p.count = 3;
    p.totalMoney = totalMoney;
    p.totalFee = 60;
    p.money = totalMoney * 0.75;
    p.fee = 45;
    p.packId = 66'000 + id;
    p.data->asset = QStringLiteral("Visa");
    return p;
}

// A bill tied to a plan only through packId. The uid matters too, since listByPackId looks bills
// up by user and pack together.
Bill packBill(qint64 id, qint64 packId, qint64 time)
{
    Bill b = makeBill(id, 0, 25, time);
    b.userid = kUid;
    b.packId = packId;
    return b;
}

} // namespace

// Each test function, and each data row, gets its own clock, server, service and database from
// init(), so rows saved by one are not seen by the next. The tests drive real pages over these and
// read the results back from the page, the tables and the server's request log.
class TestInstallmentListPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<InstallmentService> m_service;
    std::unique_ptr<TempDatabase> m_db;

    // Ids in the order the page holds its plans; a plan without an id would appear as 0.
    static QList<qint64> shownIds(InstallmentListPage* page)
    {
        QList<qint64> ids;
        for (const Installment& p : page->plans())
            ids << p.dataId.value_or(0);
        return ids;
    }
    // Ten o'clock local time on a day of March 2026, in seconds, which is the unit of startInSec
    // and of the bill times.
    static qint64 start(int day) { return localTime(2026, 3, day, 10); }

private Q_SLOTS:
    // Several tests compare against literal English texts, so the locale is fixed before any of
    // them runs.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        // localTime() gives seconds and the clock takes milliseconds, hence the factor. "Now" is
        // 15 June 2026, which the next-date check in theDateBoxFollowsTheStatus fits.
        m_clock = std::make_unique<FakeClock>(localTime(2026, 6, 15, 9) * 1000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        m_service = std::make_unique<InstallmentService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("installmentlist"));
        // The bus is shared by the whole process, and the deletion test adds a listener that
        // captures one of its locals. Clearing here starts every test without listeners from the
        // one before.
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        // The fixture and the account manager must get the same uid and token, because the pages
        // act as the signed-in user and the plans and bills are stored under kUid.
        m_api->signIn(kUid, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        setConfirmCodeSource([] { return kCode; });
    }
    void cleanup()
    {
        setConfirmCodeSource({});
        AccountManager::instance().resetForTest();
        // The service was built on m_api's server, so it goes before the fixture that owns that
        // server.
        m_service.reset();
        m_api.reset();
        m_db.reset();
        m_clock.reset();
    }

    void storedOrders_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("order");
        // A null string, not an empty one, marks the row where nothing is saved; storedOrders()
        // tests isNull() to skip the write.
        QTest::newRow("absent") << QString() << "0,0";
        QTest::newRow("start ascending") << "4,1"
                                         << "4,1";
        // One bad half discards the whole value: the valid direction 1 is not kept, and the result
        // is 0,0 rather than 0,1.
        QTest::newRow("not a number") << "x,1"
                                      << "0,0";
        // Still two parts when split at the comma, but the first is "5;1", which is not a number.
        QTest::newRow("wrong separator") << "5;1,1"
                                         << "0,0";
        QTest::newRow("unknown type") << "9,1"
                                      << "0,0";
    }
    void storedOrders()
    {
        QFETCH(QString, stored);
        QFETCH(QString, order);
        if (!stored.isNull())
            KV::saveUserString(InstallmentListPresenterImpl::kSortKey, stored);
        QCOMPARE(InstallmentListPresenterImpl::storedSort().getValue(), order);
    }

    void sortingReadsTheTableInTheChosenOrder()
    {
        // Created 1..4; started on the 4th, 1st, 3rd, 2nd; the principals rise with the id.
        QVERIFY(InstallmentDao().saveAll({plan(1, 1, start(4), 100), plan(2, -1, start(1), 200),
                                          plan(3, 1, start(3), 300), plan(4, -3, start(2), 400)},
                                         true));
        // Plan 5 stands out in each order tested: latest created, latest started, smallest
        // principal, and only 12 - 11 = 1 period left where the others have 9.
        Installment fewLeft = plan(5, 1, start(5), 50);
        fewLeft.count = 11;
        QVERIFY(InstallmentDao().insertOrReplace(fewLeft));
        // Stamps the list as freshly loaded, so the page reads the table and leaves the server
        // alone; the last check of this test confirms that no list request went out.
        recordExpire(InstallmentListPresenterImpl::kRefreshKey);
        auto* page = BasePage::create<InstallmentListPage>(std::function<void()>());
        PageHost host(page);
        QTRY_COMPARE(page->plans().size(), qsizetype(5));
        // With no stored order, 0,0 applies: newest created first. Plans 2 and 4, with negative
        // statuses, are listed like the rest.
        QCOMPARE(shownIds(page), (QList<qint64>{5, 4, 3, 2, 1}));
        QVERIFY(page->sortButton());
        // Picks an order the way a user does, through the menu action named "sort_" plus the type.
        // The checks that follow do not wait, so the page has to re-sort within trigger().
        const auto choose = [page](int type) {
            QMenu* menu = page->openSortMenu();
            menu->findChild<QAction*>(QStringLiteral("sort_") + QString::number(type))->trigger();
            menu->close();
        };
        // "Start Date" on a descending list: the latest start first; again flips it.
        choose(4);
        QCOMPARE(shownIds(page), (QList<qint64>{5, 1, 3, 4, 2}));
        choose(4);
        QCOMPARE(shownIds(page), (QList<qint64>{2, 4, 3, 1, 5}));
        QCOMPARE(KV::getUserString(InstallmentListPresenterImpl::kSortKey), QStringLiteral("4,1"));
        // Periods left, ascending (the direction stays).
        choose(5);
        // Only the first place is checked, because the other four plans tie at 9 periods left.
        QCOMPARE(shownIds(page).first(), 5);
        choose(2);
        // Principals ascending: 50, 100, 200, 300, 400. The direction is still the 1 left by the
        // second choose(4).
        QCOMPARE(shownIds(page), (QList<qint64>{5, 1, 2, 3, 4}));
        QVERIFY(m_api->server.requestsTo(QStringLiteral("installment/list")).isEmpty());
    }

    void theFloatingButtonsCoverNoCard()
    {
        QVERIFY(InstallmentDao().saveAll({plan(1, 1, start(1), 100), plan(2, 1, start(2), 200),
                                          plan(3, 1, start(3), 300), plan(4, 1, start(4), 400),
                                          plan(5, 1, start(5), 500)},
                                         true));
        recordExpire(InstallmentListPresenterImpl::kRefreshKey);
        auto* page = BasePage::create<InstallmentListPage>(std::function<void()>());
        PageHost host(page, QSize(400, 860));
        QTRY_COMPARE(page->plans().size(), qsizetype(5));
        // y() is relative to the row's parent while the list's bottom edge is mapped to the page,
        // so the comparison relies on that parent starting at the page's top.
        auto* buttons = page->findChild<QWidget*>(QStringLiteral("cycle_floating_row"));
        auto* list = page->findChild<QWidget*>(QStringLiteral("cycle_list"));
        QVERIFY(buttons && list);
        // The list ends where the buttons begin: nothing of it lies under them.
        QTRY_VERIFY(list->mapTo(page, QPoint(0, list->height())).y() <= buttons->y());
    }

    void theServerListReplacesTheTable()
    {
        QVERIFY(InstallmentDao().saveAll({plan(1, 1, start(1), 100)}, true));
        auto* page = BasePage::create<InstallmentListPage>(std::function<void()>());
        PageHost host(page);
        // The stamp is missing: the server's (empty) list wins.
        QTRY_VERIFY(!m_api->server.requestsTo(QStringLiteral("installment/list")).isEmpty());
        // Checked only after the request was seen, since a page that has not loaded yet would be
        // empty as well.
        QTRY_VERIFY(page->plans().isEmpty());
        QVERIFY(InstallmentDao().listAll().value().isEmpty());
    }

    void theDateBoxFollowsTheStatus()
    {
        InstallmentItemWidget running(plan(1, 1, start(20), 100), {});
        QCOMPARE(running.dateLines().size(), qsizetype(2));
        // Started on 20 March with 3 periods done (March, April, May), so the fourth falls on 20
        // June, also the first 20th after the fake clock's date.
        QCOMPARE(running.dateLines().at(1)->text(),
                 S::installment_next_date_prefix() + QStringLiteral(" 2026-06-20"));
        InstallmentItemWidget done(plan(2, -1, start(20), 100), {});
        QCOMPARE(done.dateLines().size(), qsizetype(1));
        QCOMPARE(done.titleLabel()->text(), QStringLiteral("Phone 2"));
        QVERIFY(!done.notCountedLine());
        Installment outside = plan(3, 1, start(20), 100);
        outside.inCount = 0;
        Category c;
        c.name = QStringLiteral("Digital");
        outside.data->category = c;
        InstallmentItemWidget notCounted(outside, {});
        QVERIFY(notCounted.notCountedLine());
        // The category name is put before the plan's name with a hyphen; plan 2 above has no
        // category and shows its bare name.
        QCOMPARE(notCounted.titleLabel()->text(), QStringLiteral("Digital-Phone 3"));
    }

    // Details.

    void detailShowsItsFiguresAndProgress()
    {
        const Installment p = plan(1, 1, start(1), 1200);
        // 12 - 3 = 9 remaining. The doubled spaces are part of the expected text.
        QCOMPARE(InstallmentDetailPage::statusText(p),
                 QStringLiteral("Installment completed 3  periods, remaining 9  periods"));
        auto* page = BasePage::create<InstallmentDetailPage>(p);
        PageHost host(page);
        QTRY_VERIFY(page->header());
        QCOMPARE(page->header()->columns(), 6);
        QCOMPARE(page->header()->cells().size(), qsizetype(6));
        // The same six cells in a 400 pixel wide window wrap to three columns, so two rows.
        PageHost phone(BasePage::create<InstallmentDetailPage>(p), QSize(400, 860));
        auto* small = phone.widget.findChild<InstallmentDetailPage*>();
        QTRY_COMPARE(small->header()->columns(), 3);
    }

    void detailBillsFollowTheBillEvents()
    {
        const Installment p = plan(1, 1, start(1), 1200);
        QVERIFY(BillDao().insertOrReplace(packBill(501, *p.packId, start(1))));
        // Belongs to pack 999, not 66001, so it must never count among this plan's bills.
        QVERIFY(BillDao().insertOrReplace(packBill(502, 999, start(2))));
        auto* page = BasePage::create<InstallmentDetailPage>(p);
        PageHost host(page);
        QTRY_COMPARE(page->bills()->billCount(), 1);
        QVERIFY(BillDao().insertOrReplace(packBill(503, *p.packId, start(2))));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        // No waiting here: the page has to reload its bills before sendEvent() returns.
        QCOMPARE(page->bills()->billCount(), 2);
        QCOMPARE(page->bills()->groupTitle(S::installment_bill_record()),
                 QStringLiteral("Billing Record (2 bills)"));
        // Newest first.
        QCOMPARE(page->list()->billModel().rows().first().bill->id, 503);
    }

    void deletingAPlanKeepsItsBills_data()
    {
        QTest::addColumn<int>("failCode");
        QTest::newRow("deleted") << 0;
        QTest::newRow("refused") << 1002;
    }
    // Runs the whole deletion through both dialogs, once accepted and once refused by the server.
    // Plan, page and refresh event must change together or not at all, and the bill is untouched
    // in both cases.
    void deletingAPlanKeepsItsBills()
    {
        QFETCH(int, failCode);
        // The plan on the server and in the table.
        Installment sent = plan(0, 1, start(1), 1200);
        sent.dataId.reset();
        sent.count = 1;
        Category c;
        c.id = 88;
        c.bookId = 7;
        // The category's book, the signed-in user's.
        m_api->server.access().putBook(*c.bookId, kUid);
        sent.data->category = c;
        sent.assetid = 31;
        const APIResult made = QCoro::waitFor(InstallmentAPI().submit(kUid, sent));
        QCOMPARE(made.ec, std::optional<int>(200));
        // The local row is made from the server's own copy, so both sides hold the same ids when
        // the delete request names the plan.
        Installment p = *Installment::fromJson(m_service->plans(kUid).first());
        QVERIFY(InstallmentDao().insertOrReplace(p));
        QVERIFY(BillDao().insertOrReplace(packBill(601, *p.packId, start(1))));
        // Set only after the plan was submitted; earlier, the failure would hit the creation
        // instead of the deletion.
        if (failCode)
            m_service->failWith(failCode);
        int events = 0;
        EventBus::eventBus().addListener(InstallmentDetailPage::kRefreshEvent,
                                         [&events](const QVariant&) { ++events; });

        auto* root = new QWidget;
        PageHost host(root);
        auto* page = BasePage::create<InstallmentDetailPage>(p);
        // Pushed above a root page so that a successful deletion has something to return to when
        // it closes the details.
        PageNavigator::of(root)->push(page);
        // Turns null when the page is destroyed. After a successful deletion the raw pointer is
        // dangling, so that branch looks only at this one.
        QPointer<QWidget> alive(page);
        QTRY_COMPARE(page->bills()->billCount(), 1);
        // Cancel closes only the dialog.
        page->showDeleteDialog();
        QTRY_VERIFY(topReactDialog(page));
        QTest::mouseClick(topReactDialog(page)->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!topReactDialog(page));
        QCOMPARE(PageNavigator::of(root)->top(), page);

        page->showDeleteDialog();
        QTRY_VERIFY(topReactDialog(page));
        // Confirming does not delete yet; it leads to a second dialog that asks for the code.
        QTest::mouseClick(topReactDialog(page)->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(topCodeDialog(page));
        QTest::keyClicks(topCodeDialog(page)->field(), QString::number(kCode));
        QTest::mouseClick(topCodeDialog(page)->confirmButton(), Qt::LeftButton);
        if (failCode) {
            QTRY_VERIFY(!page->isDeleting());
            // Leaves time for a late close or event to show itself, since the checks below are for
            // things that must not happen.
            QTest::qWait(50);
            QVERIFY(alive);
            QCOMPARE(InstallmentDao().listAll().value().size(), qsizetype(1));
            QCOMPARE(events, 0);
        } else {
            // The page's destruction marks the end of the deletion, so the table, the server and
            // the event count are then read without waiting.
            QTRY_VERIFY(!alive);
            QVERIFY(InstallmentDao().listAll().value().isEmpty());
            QVERIFY(m_service->plans(kUid).isEmpty());
            QCOMPARE(events, 1);
        }
        // The bills stay either way.
        QCOMPARE(BillDao().listByPackId(kUid, *p.packId).value().size(), qsizetype(1));
    }
};

ZV_TEST_MAIN(TestInstallmentListPage)
#include "tst_installment_list_page.moc"
