/*
 * Drives the reimbursement finish sheet and the manage page against a test server and a temporary
 * database, and checks what they send, store and show. A test that completes a reimbursement
 * stores bills, builds the sheet, runs its coroutine to the end and then clicks the dialog it left
 * open. The request starts from that click, so its effects are awaited with the QTRY macros before
 * the recorded split or the balance is read. The event bus, KV settings and named pages are
 * reached statically, so tests set or clear them explicitly.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/filter/book_filter.h"
#include "net/book_manager.h"
#include "server/asset_list_service.h"
#include "server/balance_ledger.h"
#include "server/baoxiao_service.h"
#include "server/bill_sync_server.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/page_host.h"
#include "support/recording_currency_dialogs.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/baoxiao/baoxiao_action_panel.h"
#include "ui/baoxiao/baoxiao_finish_sheet.h"
#include "ui/baoxiao/baoxiao_list_model.h"
#include "ui/baoxiao/baoxiao_manage_page.h"
#include "ui/baoxiao/baoxiao_upgrade_widget.h"
#include "ui/baoxiao/bx_manage_page_before_upgrade.h"
#include "ui/baoxiao/bx_presenter_impl.h"
#include "ui/baoxiao/select_bill_notifier.h"
#include "ui/kit/base_page.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");
constexpr qint64 kAccountId = 500;

// Asked for on each call, so the bills a test builds and the book it queries with loadBaoxiao
// agree.
qint64 bookId()
{
    return BookManager::instance().currentBook().bookid;
}

// Without a currency the bill gets no extra, which the page keeps apart from an explicit CNY. With
// one, srcValue repeats the money, so a sum in the source currency can be checked against the
// plain amounts.
Bill reimbursable(qint64 id, double money, qint64 time, const std::optional<QString>& currency = std::nullopt)
{
    Bill b = makeBill(id, Bill::kBaoxiao, money, time);
    b.userid = kUser;
    b.bookId = bookId();
    b.status = Bill::kStatusSynced;
    if (currency) {
        CurrencyExtra curr;
        curr.srcSymbol = currency;
        curr.srcValue = money;
        b.extra = BillExtra();
        b.extra->curr = curr;
    }
    return b;
}

// The balance of 100 is where the balance check starts: 720 paid in gives 820.
Asset account(const std::optional<QString>& currency)
{
    Asset a;
    a.assetId = kAccountId;
    a.userid = kUser;
    a.name = QStringLiteral("Wallet");
    a.icon = QStringLiteral("icon");
    a.type = Asset::kTypeCash;
    a.stype = 11;
    a.money = 100;
    a.currency = currency;
    return a;
}

// Parts of the newest recorded reimbursement, keyed by bill id. With none recorded it returns an
// empty object, so a comparison fails instead of last() being called on an empty list.
QJsonObject lastSplit(const BaoxiaoService& service)
{
    return service.splits().isEmpty() ? QJsonObject() : service.splits().last();
}

} // namespace

class TestBxManagePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A listener left over from an earlier test would react to this test's events, so the bus
        // is emptied here and again in cleanup.
        EventBus::eventBus().clear();
        // The services below are built on the fixture's server, and the last two also on the bill
        // and asset services, so this order has to stay.
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, QStringLiteral("tok-42"));
        m_db = std::make_unique<TempDatabase>();
        m_bills = std::make_unique<BillSyncServer>(m_fixture->server);
        m_assets = std::make_unique<AssetListService>(m_fixture->server);
        m_ledger = std::make_unique<BalanceLedger>(*m_bills, BalanceLedger::over(*m_assets));
        m_service = std::make_unique<BaoxiaoService>(m_fixture->server, *m_bills, m_assets.get());
        // Server and database get the same account: a reimbursement is sent to the one, and the
        // new balance is read from the other.
        m_assets->setAssets(kUser, 0, {account(QStringLiteral("CNY")).toJson()});
        QVERIFY(AssetDao().saveAll({account(QStringLiteral("CNY"))}));
    }
    void cleanup()
    {
        // Reverse of init: the page goes first while its services still exist, and each service
        // goes before what it was built on.
        m_host.reset();
        m_service.reset();
        m_ledger.reset();
        m_assets.reset();
        m_bills.reset();
        m_db.reset();
        m_fixture.reset();
        EventBus::eventBus().clear();
    }

    void customAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("amount");
        // The limit is inclusive: 50,000,000 passes and one cent more is refused. Refused rows
        // never compare the amount, so their 0.0 is a filler.
        QTest::newRow("60,000,000 refused") << "60000000" << false << 0.0;
        QTest::newRow("50,000,000 accepted") << "50000000" << true << 5e7;
        QTest::newRow("50,000,000.01 refused") << "50000000.01" << false << 0.0;
        QTest::newRow("empty is 0") << "" << true << 0.0;
        QTest::newRow("plain amount") << "12.5" << true << 12.5;
    }
    void customAmount()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, amount);
        auto selection = selectionOf({reimbursable(1, 40, 1000)});
        BoxiaoFinishSheet sheet(selection, false);
        // A conversion is planted to see whether applyCustomText drops it or leaves it.
        sheet.state().values = CurrencyValues();
        sheet.applyCustomText(typed);
        QCOMPARE(sheet.state().customMoney.has_value(), accepted);
        // Toast and stored amount exclude each other: a refused text warns and leaves customMoney
        // empty, an accepted one is stored without this warning.
        QCOMPARE(m_fixture->toasts.texts().contains(S::bill_money_too_large()), !accepted);
        if (accepted) {
            QCOMPARE(*sheet.state().customMoney, amount);
            // A typed amount drops the conversion, so the next completion asks again.
            QVERIFY(!sheet.state().values);
        } else {
            QVERIFY(sheet.state().values);
        }
    }

    void plainBillsWithoutAccountSendOneCurrencySplit()
    {
        storeBills({reimbursable(1001, 40, 1000), reimbursable(1002, 50, 2000)});
        // -1 means that no account is remembered, so the sheet opens without one.
        KV::saveUserInt(BaoxiaoFinishState::kLastAccountKey, -1);
        auto selection = selectionOf(BillDao().loadBaoxiao(kUser, bookId(), BXFilterType::not_).value());
        PageHost host(new QWidget);
        auto* sheet = new BoxiaoFinishSheet(selection, false, &host.widget);
        // 60 of the 90 due: the older bill is covered with its 40, and the remaining 20 go to the
        // second.
        sheet->state().customMoney = 60;
        RecordingCurrencyDialogs dialogs;
        startTaskAndWait(sheet->onNext());
        QVERIFY(dialogs.converts.isEmpty());
        ZVDialogReact* confirm = topReactDialog(sheet);
        QVERIFY(confirm);
        confirm->confirmButton()->click();
        // The click does not wait for the request. The emptied selection marks success, so the
        // server's records are read only after it.
        QTRY_VERIFY(selection->isEmpty());
        QCOMPARE(lastSplit(*m_service), QJsonDocument::fromJson(R"({"1001":{"money":40},"1002":{"money":20}})").object());
        QVERIFY(!m_fixture->server.lastRequest().hasField("did"));
        QVERIFY(!sheet->state().customMoney);
        // Finishing without an account removes the remembered one altogether, including the -1
        // stored above.
        QVERIFY(!KV::containsKey(KV::userKey(BaoxiaoFinishState::kLastAccountKey)));
    }

    void foreignBillsAskConversionFirst()
    {
        storeBills({reimbursable(1001, 30, 1000, "USD"), reimbursable(1002, 90, 2000, "USD")});
        auto selection = selectionOf(BillDao().loadBaoxiao(kUser, bookId(), BXFilterType::not_).value());
        PageHost host(new QWidget);
        auto* sheet = new BoxiaoFinishSheet(selection, false, &host.widget);
        // The account's currency becomes the target of the conversion.
        sheet->onAccountChosen(account(QStringLiteral("CNY")));
        RecordingCurrencyDialogs dialogs;
        startTaskAndWait(sheet->onNext());
        QCOMPARE(dialogs.converts.size(), 1);
        const RecordingCurrencyDialogs::Convert& asked = dialogs.converts.first();
        QCOMPARE(asked.billType, 21);
        QCOMPARE(asked.values.srcSymbol, std::optional<QString>("USD"));
        // Both bills are in USD, so there is one question for their sum, 30 + 90.
        QCOMPARE(asked.values.srcValue, 120.0);
        QCOMPARE(asked.values.targetSymbol, std::optional<QString>("CNY"));
        // The conversion has to be answered first, so no confirmation may be open yet.
        QVERIFY(!topReactDialog(sheet));

        // The answer lowers the source to 100 USD for 720 CNY, a rate of 7.2. Since asked refers
        // into dialogs.converts, it is used before the next onNext, which could append to that
        // list.
        CurrencyValues answered = asked.values;
        answered.srcValue = 100;
        answered.targetValue = 720;
        answered.baseSymbol = QStringLiteral("CNY");
        answered.baseValue = 720;
        asked.onConfirm(answered);
        QCOMPARE(sheet->state().customMoney, std::optional<double>(100));
        QVERIFY(!sheet->convertedLabel()->text().isEmpty());

        // The conversion is now part of the state, so the second press goes straight to the
        // confirmation and the count stays at 1.
        startTaskAndWait(sheet->onNext());
        QCOMPARE(dialogs.converts.size(), 1);
        topReactDialog(sheet)->confirmButton()->click();
        QTRY_VERIFY(selection->isEmpty());
        const QJsonObject split = lastSplit(*m_service);
        // 1001 is covered in full: 30 of 100 USD, which is 720 * 30 / 100 = 216. 1002 takes what
        // is left, 70 USD instead of its 90, and 720 - 216 = 504.
        QCOMPARE(split.value("1001").toObject().value("curr").toObject().value("tv").toDouble(), 216.0);
        QCOMPARE(split.value("1002").toObject().value("curr").toObject().value("sv").toDouble(), 70.0);
        QCOMPARE(split.value("1002").toObject().value("curr").toObject().value("bv").toDouble(), 504.0);
        QCOMPARE(m_fixture->server.lastRequest().field("did"), QStringLiteral("500"));
        QCOMPARE(KV::getUserInt(BaoxiaoFinishState::kLastAccountKey, -1), kAccountId);
        // The account grows by the target value in its own currency, 100 + 720, not by the 100
        // USD.
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 820.0);
    }

    // A USD bill and one without a currency share no source to convert from. onNext shows a dialog
    // instead of asking for a conversion, and confirming that dialog must not send anything.
    void mixedCurrenciesAreRefused()
    {
        storeBills({reimbursable(1001, 30, 1000, "USD"), reimbursable(1002, 90, 2000)});
        auto selection = selectionOf(BillDao().loadBaoxiao(kUser, bookId(), BXFilterType::not_).value());
        PageHost host(new QWidget);
        auto* sheet = new BoxiaoFinishSheet(selection, false, &host.widget);
        RecordingCurrencyDialogs dialogs;
        startTaskAndWait(sheet->onNext());
        ZVDialogReact* dialog = topReactDialog(sheet);
        QVERIFY(dialog);
        QVERIFY(dialogs.converts.isEmpty());
        dialog->confirmButton()->click();
        QCOMPARE(m_service->calls("baoxiao"), 0);
    }

    // After a refusal the user can try again at once: the button stops loading, and the selected
    // bill and the typed 35 stay.
    void refusedReimbursementKeepsTheForm()
    {
        storeBills({reimbursable(1001, 40, 1000)});
        auto selection = selectionOf(BillDao().loadBaoxiao(kUser, bookId(), BXFilterType::not_).value());
        PageHost host(new QWidget);
        auto* sheet = new BoxiaoFinishSheet(selection, false, &host.widget);
        sheet->applyCustomText("35");
        m_service->failWith("baoxiao", 1002);
        startTaskAndWait(sheet->onNext());
        topReactDialog(sheet)->confirmButton()->click();
        // The call is awaited first: before the request starts the button is not loading either,
        // so the next check could pass too early.
        QTRY_COMPARE(m_service->calls("baoxiao"), 1);
        QTRY_VERIFY(!sheet->doneButton()->isLoading());
        QCOMPARE(selection->length(), 1);
        QCOMPARE(sheet->state().customMoney, std::optional<double>(35));
    }

    // Account 600 is in the same database but belongs to user 77. A remembered id is not enough to
    // preselect an account; its owner has to match too.
    void lastAccountIsTheUsersOnly()
    {
        Asset foreign = account(std::nullopt);
        foreign.assetId = 600;
        foreign.userid = QStringLiteral("77");
        QVERIFY(AssetDao().saveAll({foreign}));
        auto selection = selectionOf({reimbursable(1, 40, 1000)});
        KV::saveUserInt(BaoxiaoFinishState::kLastAccountKey, 600);
        QVERIFY(!BoxiaoFinishSheet(selection, false).state().account);
        KV::saveUserInt(BaoxiaoFinishState::kLastAccountKey, kAccountId);
        QCOMPARE(BoxiaoFinishSheet(selection, false).state().account->assetId, kAccountId);
    }

    // Headers run from the newest month to the oldest. A month opened by hand stays open until the
    // next load, which collapses all but the newest again.
    void onlyTheNewestMonthOpensAfterEachLoad()
    {
        storeBills({reimbursable(1, 10, localTime(2024, 1, 5)), reimbursable(2, 20, localTime(2024, 2, 5)),
                    reimbursable(3, 30, localTime(2024, 3, 5))});
        BxManagePage* page = openPage(true);
        // Watches the model through load, collapse and reload, and reports inconsistent signals or
        // indexes as test failures.
        QAbstractItemModelTester tester(page->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(collapsedFlags(page), (QList<bool>{false, true, true}));
        page->toggleGroupCollapse(page->model()->headers().at(2));
        QCOMPARE(collapsedFlags(page), (QList<bool>{false, true, false}));
        // Taken before the event, so that the flags are compared only after the reload it causes.
        const int loads = page->loadCount();
        EventBus::eventBus().sendEvent("bill.on_sync_success");
        QTRY_COMPARE(page->loadCount(), loads + 1);
        QCOMPARE(collapsedFlags(page), (QList<bool>{false, true, true}));
        const BaoxiaoMonthHeader first = page->model()->headers().first();
        QCOMPARE(first.subtitle, S::common_gong2() + "1" + S::common_bi());
    }

    // The selected bill fixes the currency of those that may follow, and a missing currency
    // matches only another missing one: next to a plain bill even an explicit CNY is refused. The
    // check works on the bill passed in and the selection, so nothing is stored here.
    void currencyCheckOfOneBill()
    {
        BxManagePage* page = openPage(true);
        const Bill plain1 = reimbursable(1, 10, 1000);
        const Bill plain2 = reimbursable(2, 10, 1000);
        const Bill usd = reimbursable(3, 10, 1000, "USD");
        const Bill cny = reimbursable(4, 10, 1000, "CNY");
        page->toggleBillSelect(plain1);
        QVERIFY(page->checkCanSelect(plain2));
        QVERIFY(!page->checkCanSelect(usd));
        QVERIFY(topReactDialog(page));
        // Closed before the next check, so that the dialog found afterwards belongs to the CNY
        // refusal.
        topReactDialog(page)->confirmButton()->click();
        QVERIFY(!page->checkCanSelect(cny));
        topReactDialog(page)->confirmButton()->click();
        // The rule holds the other way round as well: with a USD bill selected, a plain one is
        // refused.
        page->selection()->clear();
        page->toggleBillSelect(usd);
        QVERIFY(!page->checkCanSelect(plain1));
    }

    // A month is ticked only while all its bills are selected. Ticking March takes both of its
    // bills and leaves February alone; dropping one of them removes the tick but keeps the other
    // bill.
    void monthTickFollowsItsBills()
    {
        storeBills({reimbursable(1, 10, localTime(2024, 3, 5)), reimbursable(2, 20, localTime(2024, 3, 6)),
                    reimbursable(3, 30, localTime(2024, 2, 5))});
        BxManagePage* page = openPage(true);
        QTRY_VERIFY(page->isLoaded());
        const BaoxiaoMonthHeader march = page->model()->headers().first();
        page->toggleGroupSelect(march);
        QCOMPARE(page->selection()->length(), 2);
        QVERIFY(page->selectedMonths().contains(march.key));
        QTRY_VERIFY(page->isPanelShown());
        QVERIFY(page->actionPanel()->finishSheet());

        page->toggleBillSelect(page->selection()->bills().first());
        QVERIFY(!page->selectedMonths().contains(march.key));
        QCOMPARE(page->selection()->length(), 1);

        // Another filter starts over.
        page->onFilterTypeChanged(BXFilterType::all);
        QVERIFY(page->selection()->isEmpty());
        QVERIFY(!page->isPanelShown());
    }

    // One reimbursed bill is enough to replace the finish sheet with the options that hold the
    // cancel row, even next to an open bill.
    void panelOffersOptionsForReimbursedBills()
    {
        Bill done = reimbursable(1, 40, 1000);
        addReimbursements(done, {40});
        BxManagePage* page = openPage(true);
        page->toggleBillSelect(reimbursable(2, 10, 1000));
        QVERIFY(page->actionPanel()->finishSheet());
        page->toggleBillSelect(done);
        QVERIFY(!page->actionPanel()->finishSheet());
        QVERIFY(page->actionPanel()->cancelRow());
    }

    void cancelFromThePanel_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void cancelFromThePanel()
    {
        QFETCH(bool, refused);
        storeBills({reimbursable(1001, 40, 1000)});
        // Done before the page opens, so the bill is already reimbursed on the server and in the
        // database when the page loads.
        BxPresenterImplForTest::reimburse(kUser, bookId());
        BxManagePage* page = openPage(true);
        page->onFilterTypeChanged(BXFilterType::onlyHas);
        QTRY_COMPARE(page->model()->headers().size(), 1);
        page->toggleGroupSelect(page->model()->headers().first());
        QCOMPARE(page->selection()->length(), 1);
        if (refused)
            m_service->failWith("cancelbaoxiao", 1002);
        QVERIFY(page->actionPanel()->onUnDo());
        topReactDialog(page)->confirmButton()->click();
        QTRY_COMPARE(m_service->calls("cancelbaoxiao"), 1);
        if (refused) {
            // A refusal changes nothing that could be waited for, so a pause gives the reply time
            // to arrive before the selection is checked.
            QTest::qWait(50);
            QCOMPARE(page->selection()->length(), 1);
        } else {
            QTRY_VERIFY(page->selection()->isEmpty());
            // The bill is open again, so it drops out of the onlyHas list and its month header
            // goes with it.
            QTRY_VERIFY(page->model()->headers().isEmpty());
        }
    }

    void upgrade_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("v 1 upgrades") << 1;
        QTest::newRow("v 0 stores nothing") << 0;
    }
    // An answer of 1 stores the flag, switches the page and loads it; 0 leaves the flag and the
    // page as they were. Either way the card must not stay busy.
    void upgrade()
    {
        QFETCH(int, answer);
        m_service->upgradeAnswer = answer;
        BxManagePage* page = openPage(false);
        QVERIFY(page->upgradeView());
        startTaskAndWait(page->upgradeView()->card()->startUpgrade());
        QCOMPARE(KV::getUserBool(BaoxiaoUpgradeWidget::kUpgradedKey), answer == 1);
        QCOMPARE(page->isUpgraded(), answer == 1);
        if (answer == 1)
            QTRY_VERIFY(page->isLoaded());
        QVERIFY(!page->upgradeView()->card()->isBusy());
    }

    void registeredByName()
    {
        BxManagePage::registerPages();
        QWidget* built = NamedPages::build(PageNames::kBxManage, {{QStringLiteral("type"), 0}});
        QVERIFY(qobject_cast<BxManagePage*>(built));
        // No host takes this page over, so the test deletes it, then resets the registry for the
        // tests that follow.
        delete built;
        NamedPages::reset();
    }

private:
    // Goes through the real presenter, so server and database end up with matching records. The
    // amount is a fixed 40 without account or conversion, which fits a test that stores a single
    // bill of 40.
    struct BxPresenterImplForTest
    {
        /// Reimburses every open bill of the book through the server.
        static void reimburse(const QString& userId, qint64 book)
        {
            const QList<Bill> bills = BillDao().loadBaoxiao(userId, book, BXFilterType::not_).value();
            QVERIFY(QCoro::waitFor(BxPresenterImpl().doBaoxiao(std::nullopt, bills, 40,
                                                               QDateTime::fromSecsSinceEpoch(5000), std::nullopt)));
        }
    };

    // QCoro::waitFor runs an event loop until the task ends, so replies are handled meanwhile. A
    // task that waited for a click would hang here; the tests rely on onNext ending with its
    // dialog still open.
    static void startTaskAndWait(QCoro::Task<void>&& task) { QCoro::waitFor(std::move(task)); }

    // Shared between sheet and test: the sheet empties it on success, and the test watches for
    // that.
    std::shared_ptr<SelectBillNotifier> selectionOf(const QList<Bill>& bills)
    {
        auto selection = std::make_shared<SelectBillNotifier>();
        selection->addAll(bills);
        return selection;
    }

    // Both sides need the bills: sheets and pages work from the database, while the server looks
    // at its own copies.
    void storeBills(const QList<Bill>& bills)
    {
        for (const Bill& b : bills)
            m_bills->putBill(kUser, b.toJson());
        QVERIFY(BillDao().saveAll(bills));
    }

    // The flag is written before the page is created, because it decides between the list and the
    // upgrade view. m_host keeps the page until cleanup or the next openPage.
    BxManagePage* openPage(bool upgraded)
    {
        KV::saveUserBool(BaoxiaoUpgradeWidget::kUpgradedKey, upgraded);
        auto* page = BasePage::create<BxManagePage>();
        m_host = std::make_unique<PageHost>(page, QSize(1280, 800));
        return page;
    }

    static QList<bool> collapsedFlags(BxManagePage* page)
    {
        QList<bool> out;
        for (const BaoxiaoMonthHeader& h : page->model()->headers())
            out << h.collapsed;
        return out;
    }

    // Declared in the order init builds them, so plain member destruction would also take
    // dependents first.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<BillSyncServer> m_bills;
    std::unique_ptr<AssetListService> m_assets;
    std::unique_ptr<BalanceLedger> m_ledger;
    std::unique_ptr<BaoxiaoService> m_service;
    std::unique_ptr<PageHost> m_host;
};

ZV_TEST_MAIN(TestBxManagePage)
#include "tst_bx_manage_page.moc"
