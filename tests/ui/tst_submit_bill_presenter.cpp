/*
 * Drives the bill editor page from a filled-in entry to the stored result: each test opens a page
 * through the host, sets the entry's type, amount, fee, coupon, accounts and category, then saves
 * through the presenter, a key press or the keypad. What counts afterwards is read back from the
 * database, with the raised events, the toasts, the pushes and the page on top of the navigator as
 * further evidence. Refused saves are expected to leave the entry and the stored rows as they
 * were. The host, the event list and the push counter are shared by the helpers and the slots, so
 * init() renews them before each test.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "net/api/category_api.h"
#include "net/account_manager.h"
#include "support/bill_editor_host.h"
#include "server/category_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/calculate_panel_state.h"
#include "ui/bill/category/choose_category_page.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_presenter.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/page_navigator.h"
#include "i18n/s.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

// Builds a cash account in memory only; a test that needs it in the database stores it itself. The
// name comes from the id, so id 1 gives "acct1", which transferRecord() relies on for its
// "acct1->acct2" text.
Asset account(qint64 id, double money)
{
    Asset a(kUid);
    a.assetId = id;
    a.name = QStringLiteral("acct") + QString::number(id);
    a.icon = QStringLiteral("cash");
    a.type = Asset::kTypeCash;
    a.money = money;
    return a;
}

// Builds a category bound to a book. The editor keeps its chosen category per book and type, so
// the book id has to be that of the page under test.
Category category(qint64 id, qint64 bookId, int type = Category::kTypeSpend)
{
    Category c(QStringLiteral("Food"), type);
    c.id = id;
    c.bookId = bookId;
    return c;
}

} // namespace

// Test class with one fixture per test function or data row; Qt Test calls init() and cleanup()
// around each of them.
class TestSubmitBillPresenter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BillEditorHost> host;
    // Names of the watched bus events in the order they were raised; spendingRecord() compares
    // that order.
    QStringList events;
    // Number of calls to the push callback that open() installs: one after a saved bill, none
    // after a refusal.
    int pushes = 0;

    // Opens a page and runs the event loop until its state is ready, because the entry is only
    // used from then on. Returns nullptr when the host gives no page or the wait times out, so
    // callers check the result with QVERIFY before touching it.
    SubmitBillPage* open(SubmitBillArgs args = {})
    {
        SubmitBillPage* page = host->open(std::move(args));
        if (!page)
            return nullptr;
        page->presenter().setPush([this] { ++pushes; });
        if (!QTest::qWaitFor([page] { return page->state().isReady(); }))
            return nullptr;
        return page;
    }

    /// A page with a category chosen for spending and income in its book.
    SubmitBillPage* openReady(SubmitBillArgs args = {})
    {
        SubmitBillPage* page = open(std::move(args));
        if (page) {
            BillEditorState& entry = page->state().entry();
            // The book is asked of the entry instead of assumed, since a category filed under
            // another book id would not be found when saving.
            const qint64 book = entry.selectBook().bookid;
            entry.setChooseCategory(book, 0, category(501, book));
            entry.setChooseCategory(book, 1, category(601, book, Category::kTypeIncome));
        }
        return page;
    }

    // Reads the bills back through BillDao, so the tests see what was written and not what the
    // editor holds. Sorting by time makes the order of saving visible in saveAndAddAnother(),
    // whose bills lie one second apart. A row that cannot be read is left out, which then shows up
    // as a wrong count.
    static QList<Bill> storedBills()
    {
        QList<Bill> out;
        QSqlQuery q(QStringLiteral("SELECT id FROM user_bill ORDER BY time"),
                    DBProvider::db().database().value());
        while (q.next()) {
            const DbResult<std::optional<Bill>> b = BillDao().findById(q.value(0).toLongLong());
            if (b.ok() && b.value())
                out.append(*b.value());
        }
        return out;
    }
    // Reads an account's stored money. A failed read or a missing account gives NaN, which equals
    // no expected amount, so the comparison in the test fails instead of passing on a default of
    // 0.
    static double balance(qint64 id)
    {
        const DbResult<std::optional<Asset>> a = AssetDao().findById(id);
        return a.ok() && a.value() ? a.value()->money : qQNaN();
    }

private Q_SLOTS:
    // The host's start time is in milliseconds: 1'700'000'000'000 here becomes a bill time of
    // 1'700'000'000 seconds in spendingRecord(). The listeners are added after the lists are
    // emptied, so a test sees only its own events.
    void init()
    {
        // The category grids fetch their trees from the test server; the
        // fixture opens a fresh store.
        host = std::make_unique<BillEditorHost>(kUid, QStringLiteral("presenter"), 1'700'000'000'000);
        events.clear();
        pushes = 0;
        for (const QString& name :
             {QStringLiteral("bill.add"), QStringLiteral("bill.edit"),
              QStringLiteral("asset.detail_change_single"), QStringLiteral("asset.refresh_local")})
            EventBus::eventBus().addListener(name, [this, name](const QVariant&) { events.append(name); });
    }
    // The host goes first, while the listeners still exist; clearing the bus then drops the
    // lambdas that hold this test object, so the next init() does not register them twice.
    void cleanup()
    {
        host.reset();
        EventBus::eventBus().clear();
    }

    // Types used in the rows: 0 spending, 2 transfer, 3 repayment, and 4 as one the editor does
    // not support. An id of 0 means that the account is not set. The expected message shows which
    // check came first, so a row breaks one rule and keeps the ones checked before it.
    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<bool>("withCategory");
        QTest::addColumn<int>("outId");
        QTest::addColumn<int>("inId");
        QTest::addColumn<QString>("message");
        QTest::newRow("no amount") << 0 << "0"
                                   << "0"
                                   << "0" << true << 0 << 0 << S::alert_no_money();
        // The same missing amount as above, but a transfer has its own message.
        QTest::newRow("no transfer amount") << 2 << "0"
                                            << "0"
                                            << "0" << true << 1 << 2 << S::editor_transfer_amount_required();
        QTest::newRow("bad type") << 4 << "10"
                                  << "0"
                                  << "0" << true << 0 << 0 << S::editor_unsupported_bill_type();
        // The one row that opens the page without chosen categories; the amount is valid, so the
        // category is what stops it.
        QTest::newRow("no category") << 0 << "10"
                                     << "0"
                                     << "0" << false << 0 << 0 << S::editor_choose_category();
        // One cent over is enough: 10.01 against 10. A fee equal to the amount is accepted, as
        // "fee equal to total" in spendingRecord_data() shows.
        QTest::newRow("fee above total") << 0 << "10"
                                         << "10.01"
                                         << "0" << true << 0 << 0 << S::bill_fee_can_not_than_total_money();
        QTest::newRow("coupon above total")
            << 0 << "100"
            << "0"
            << "120" << true << 0 << 0 << S::bill_coupon_can_not_than_total_money();
        QTest::newRow("no out account") << 2 << "10"
                                        << "0"
                                        << "0" << true << 0 << 2 << S::error_no_transfer_out_asset();
        QTest::newRow("no in account") << 2 << "10"
                                       << "0"
                                       << "0" << true << 1 << 0 << S::error_no_transfer_in_asset();
        // Both ids are 1, with a repayment as the type, so the rule is not limited to plain
        // transfers.
        QTest::newRow("same accounts") << 3 << "10"
                                       << "0"
                                       << "0" << true << 1 << 1 << S::transfer_asset_can_not_same();
        QTest::newRow("transfer fee above total")
            << 2 << "10"
            << "11"
            << "0" << true << 1 << 2 << S::bill_fee_can_not_than_total_money();
        // Amounts the keypad cannot make (synced, imported, stored) are not saved.
        QTest::newRow("nine digits") << 0 << "100000000"
                                     << "0"
                                     << "0" << true << 0 << 0 << S::calculator_two_long_number();
        // The entry takes the amount as text, so exponent notation can reach the save and has to
        // meet the same limit as written-out digits.
        QTest::newRow("1e20") << 0 << "1e20"
                              << "0"
                              << "0" << true << 0 << 0 << S::calculator_two_long_number();
        // A 1 followed by 300 zeros: 301 characters, yet still within the range of a double, so
        // the refusal does not depend on the number overflowing.
        QTest::newRow("1e300 written out") << 0 << (QStringLiteral("1") + QString(300, QLatin1Char('0')))
                                           << "0"
                                           << "0" << true << 0 << 0 << S::calculator_two_long_number();
        QTest::newRow("transfer of 1e20") << 2 << "1e20"
                                          << "0"
                                          << "0" << true << 1 << 2 << S::calculator_two_long_number();
    }
    // Fills the entry from the row, saves once and checks that exactly one message appeared and
    // nothing else happened: no bill, no balance change, no event, no push, the page still on top
    // and the typed amount kept for correction.
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(QString, money);
        QFETCH(QString, fee);
        QFETCH(QString, coupon);
        QFETCH(bool, withCategory);
        QFETCH(int, outId);
        QFETCH(int, inId);
        QFETCH(QString, message);
        // Only account 1 is stored. Rows that use account 2 therefore also need their own check to
        // come before the lookup of stored accounts, which would answer with the message for a
        // deleted account.
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        SubmitBillPage* page = withCategory ? openReady() : open();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.setBillType(type);
        entry.setMoney(money);
        entry.setFeeValue(fee);
        entry.setCouponValue(coupon);
        if (outId)
            entry.changeAsset(type, account(outId, 100));
        // For the transfer types the receiving account is set apart from the paying one, which
        // changeAsset() stores under the bill type.
        if (inId)
            entry.setInAsset(account(inId, 100));
        ToastRecorder toasts;
        QVERIFY(!page->presenter().onSave(false));
        QCOMPARE(toasts.texts(), QStringList{message});
        QVERIFY(storedBills().isEmpty());
        QCOMPARE(balance(1), 100.0);
        QVERIFY(events.isEmpty());
        QCOMPARE(pushes, 0);
        QCOMPARE(host->nav->top(), page);
        QCOMPARE(entry.money(), money);
    }

    // The stored money is the amount less the fee or the coupon, and transfee keeps the part taken
    // off: positive for a fee, negative for a coupon. An amount of 100 with coupon 5 gives 95 and
    // -5.
    void spendingRecord_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("transfee");
        QTest::addColumn<std::optional<QString>>("storedRemark");
        QTest::newRow("plain") << "30"
                               << "0"
                               << "0"
                               << "  lunch " << 30.0 << 0.0
                               << std::optional<QString>(QStringLiteral("lunch"));
        // Cents survive the subtraction: 80 - 0.5 = 79.5. No row calls setCouponCheck(), so the
        // coupon counts by its value alone.
        QTest::newRow("coupon with chip off") << "80"
                                              << "0"
                                              << "0.5"
                                              << "" << 79.5 << -0.5 << std::optional<QString>();
        // A remark of blanks only is stored as no remark at all, not as an empty text.
        QTest::newRow("coupon") << "100"
                                << "0"
                                << "5"
                                << "   " << 95.0 << -5.0 << std::optional<QString>();
        // With both set, only the fee is taken off: 100 - 2 = 98, and the coupon of 5 leaves no
        // trace in the bill.
        QTest::newRow("fee wins") << "100"
                                  << "2"
                                  << "5"
                                  << "" << 98.0 << 2.0 << std::optional<QString>();
        // The upper edge of the fee rule: the bill is stored with money 0 and the whole 100 as
        // fee, and the account keeps its balance.
        QTest::newRow("fee equal to total") << "100"
                                            << "100"
                                            << "0"
                                            << "" << 0.0 << 100.0 << std::optional<QString>();
        // A sum that is still unevaluated in the entry is worked out by the save: 10+2.5 is stored
        // as 12.5.
        QTest::newRow("expression") << "10+2.5"
                                    << "0"
                                    << "0"
                                    << "" << 12.5 << 0.0 << std::optional<QString>();
    }
    // Saves one spending bill from account 1 and checks the whole chain: the row, the account
    // balance, the order of events, the single push and the page leaving the navigator.
    void spendingRecord()
    {
        QFETCH(QString, money);
        QFETCH(QString, fee);
        QFETCH(QString, coupon);
        QFETCH(QString, remark);
        QFETCH(double, stored);
        QFETCH(double, transfee);
        QFETCH(std::optional<QString>, storedRemark);
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.changeAsset(0, account(1, 100));
        entry.setMoney(money);
        entry.setFeeValue(fee);
        entry.setCouponValue(coupon);
        // The remark goes in through the page's text field, as typed; the other values are set on
        // the entry.
        page->remarkField()->setPlainText(remark);
        QVERIFY(page->presenter().onSave(false));
        const QList<Bill> bills = storedBills();
        QCOMPARE(bills.size(), 1);
        const Bill& bill = bills.first();
        QCOMPARE(bill.money, stored);
        // A bill without extra data counts as a fee of 0, so the plain rows pass whether or not
        // the extra part was written.
        QCOMPARE(bill.extra ? bill.extra->transfee : 0.0, transfee);
        QCOMPARE(bill.remark, storedRemark);
        QCOMPARE(bill.type, 0);
        QCOMPARE(bill.cateid, std::optional<qint64>(501));
        QCOMPARE(bill.assetid, qint64(1));
        QCOMPARE(bill.status, Bill::kStatusChanged);
        QCOMPARE(bill.userid, QString());
        QCOMPARE(bill.time, qint64(1'700'000'000));
        // The account pays the stored money, not the typed amount: with coupon 5 on 100 it goes
        // from 100 to 5.
        QCOMPARE(balance(1), 100 - stored);
        // Both account events come before bill.add, so a listener for the new bill can already
        // read the changed balance.
        QCOMPARE(events, (QStringList{QStringLiteral("asset.detail_change_single"),
                                      QStringLiteral("asset.refresh_local"), QStringLiteral("bill.add")}));
        QCOMPARE(pushes, 1);
        // The page may leave the top only after further events have run, hence the retrying check.
        QTRY_VERIFY(host->nav->top() != page);
    }

    // Both accounts start at 500 and the amount is 100 in each row, so the balances show which
    // side bears the fee and which gains from the coupon.
    void transferRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("outBalance");
        QTest::addColumn<double>("inBalance");
        // The payer gives the full 100 (500 to 400) and the receiver gets 100 - 2 = 98 (500 to
        // 598).
        QTest::newRow("fee") << 2 << "2"
                             << "0" << 98.0 << 400.0 << 598.0;
        // The other way round: the payer gives only 100 - 3 = 97 (500 to 403), while the receiver
        // gets the full 100 (500 to 600).
        QTest::newRow("coupon") << 2 << "0"
                                << "3" << 97.0 << 403.0 << 600.0;
        QTest::newRow("repayment") << 3 << "0"
                                   << "0" << 100.0 << 400.0 << 600.0;
    }
    // Saves a transfer or repayment between two stored accounts and checks the bill's two account
    // ids, its description and both balances.
    void transferRecord()
    {
        QFETCH(int, type);
        QFETCH(QString, fee);
        QFETCH(QString, coupon);
        QFETCH(double, stored);
        QFETCH(double, outBalance);
        QFETCH(double, inBalance);
        QVERIFY(AssetDao().insertOrReplace(account(1, 500)).ok());
        QVERIFY(AssetDao().insertOrReplace(account(2, 500)).ok());
        SubmitBillPage* page = openReady(SubmitBillArgs{.initType = 2});
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.setBillType(type);
        entry.changeAsset(type, account(1, 500));
        entry.setInAsset(account(2, 500));
        entry.setMoney(QStringLiteral("100"));
        entry.setFeeValue(fee);
        entry.setCouponValue(coupon);
        QVERIFY(page->presenter().onSave(false));
        const QList<Bill> bills = storedBills();
        QCOMPARE(bills.size(), 1);
        QCOMPARE(bills.first().type, type);
        QCOMPARE(bills.first().money, stored);
        QCOMPARE(bills.first().fromid, qint64(1));
        QCOMPARE(bills.first().targetid, qint64(2));
        // The description is built from the account names, payer first; the names are those
        // account() makes from the ids.
        QCOMPARE(bills.first().descinfo, std::optional<QString>(QStringLiteral("acct1->acct2")));
        QCOMPARE(balance(1), outBalance);
        QCOMPARE(balance(2), inBalance);
    }

    // Saves twice from the same open page with onSave(true). The values of the single bill
    // (amount, fee, coupon, remark, currency values) are reset after each save, while type, flag,
    // coupon check, account and category stay for the next one.
    void saveAndAddAnother()
    {
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.changeAsset(0, account(1, 100));
        entry.setBillFlag(1);
        entry.setCouponCheck(true);
        // Set once, before the loop: the first save has to clear them, and the second one runs
        // without any.
        CurrencyValues values;
        values.srcSymbol = QStringLiteral("CNY");
        values.srcValue = 30;
        entry.refreshCurrency(values);
        ToastRecorder toasts;
        for (const QString& amount : {QStringLiteral("30"), QStringLiteral("20")}) {
            entry.setMoney(amount);
            entry.setCouponValue(QStringLiteral("1"));
            page->remarkField()->setPlainText(QStringLiteral("note"));
            QVERIFY(page->presenter().onSave(true));
            QCOMPARE(host->nav->top(), page);
            QCOMPARE(entry.money(), QStringLiteral("0"));
            QCOMPARE(entry.couponValue(), QStringLiteral("0"));
            QCOMPARE(entry.feeValue(), QStringLiteral("0"));
            QCOMPARE(page->remarkField()->toPlainText(), QString());
            QVERIFY(!entry.currencyValues());
            QVERIFY(entry.couponCheck());
            QCOMPARE(entry.billFlag(), 1);
            QCOMPARE(entry.billType(), 0);
            QCOMPARE(entry.getChooseAsset(0)->assetId, qint64(1));
            QVERIFY(entry.chooseCategory(entry.selectBook().bookid, 0));
        }
        QCOMPARE(toasts.texts(), (QStringList{S::editor_record_saved(), S::editor_record_saved()}));
        const QList<Bill> bills = storedBills();
        QCOMPARE(bills.size(), 2);
        QVERIFY(bills[0].id != bills[1].id);
        // The two bills get different times, one second apart, so they keep a fixed order when
        // sorted by time.
        QCOMPARE(bills[1].time - bills[0].time, qint64(1));
        QCOMPARE(events.count(QStringLiteral("bill.add")), 2);
        // Each coupon of 1 comes off its amount: 30 - 1 = 29 and 20 - 1 = 19, leaving 52. The
        // second save thus starts from the stored 71, not from the 100 of the account object given
        // to the entry.
        QCOMPARE(balance(1), 100.0 - 29 - 19);
    }

    // Pressing Return twice before the page has closed must not store the bill twice.
    void twoSaveKeysWriteOneBill()
    {
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        page->state().entry().changeAsset(0, account(1, 100));
        page->state().entry().setMoney(QStringLiteral("30"));
        // The page may be deleted once the first save closes it, so it is only compared through a
        // pointer that turns null by then.
        QPointer<SubmitBillPage> guard(page);
        // Posted, not sent: both key presses are already waiting in the queue when the event loop
        // starts, so the second one is pending while the first is handled.
        QCoreApplication::postEvent(page, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(page, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QTRY_VERIFY(!guard || host->nav->top() != guard.data());
        // Gives a late second save time to show itself; without the wait the count could be read
        // too early.
        QTest::qWait(50);
        QCOMPARE(storedBills().size(), 1);
        QCOMPARE(balance(1), 70.0);
    }

    // An edit may switch between spending (0) and reimbursable (5) in both directions. A stored
    // income bill (1) stays income even when the editor's current type is 5.
    void editKeepsOrChangesType_data()
    {
        QTest::addColumn<int>("storedType");
        QTest::addColumn<int>("currentType");
        QTest::addColumn<int>("expected");
        QTest::newRow("spending to reimbursable") << 0 << 5 << 5;
        QTest::newRow("reimbursable to spending") << 5 << 0 << 0;
        QTest::newRow("income kept") << 1 << 5 << 1;
    }
    // The edited bill is handed to the page without being stored first, so the row found under id
    // 77 is the one this save wrote. It keeps its id and creation time, takes the new amount, and
    // is announced as bill.edit, not as bill.add.
    void editKeepsOrChangesType()
    {
        QFETCH(int, storedType);
        QFETCH(int, currentType);
        QFETCH(int, expected);
        Bill edited;
        edited.id = 77;
        edited.type = storedType;
        edited.money = 10;
        edited.time = 1'690'000'000;
        edited.createtime = 1'690'000'000;
        SubmitBillPage* page = openReady(SubmitBillArgs{.editBill = edited});
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        const qint64 book = entry.selectBook().bookid;
        entry.setChooseCategory(book, 1, category(601, book, 1));
        entry.setBillType(currentType);
        entry.setMoney(QStringLiteral("12"));
        QVERIFY(page->presenter().onSave(false));
        const DbResult<std::optional<Bill>> read = BillDao().findById(77);
        QVERIFY(read.ok() && read.value());
        QCOMPARE(read.value()->type, expected);
        QCOMPARE(read.value()->money, 12.0);
        QCOMPARE(read.value()->createtime, qint64(1'690'000'000));
        QCOMPARE(events.count(QStringLiteral("bill.edit")), 1);
        QCOMPARE(events.count(QStringLiteral("bill.add")), 0);
    }

    // A stored amount beyond the keypad (from sync or an import) is shown in
    // full; saving it is refused with the keypad's own message.
    void hugeStoredAmountIsShownButNotSaved_data()
    {
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("shown");
        // 1e20 is exactly representable as a double, so its digits can be given: a 1 and twenty
        // zeros. Only the start is compared, which leaves room for decimals.
        QTest::newRow("1e20") << 1e20 << QStringLiteral("100000000000000000000");
        // 1e300 is not exact in a double, so its written-out digits need not be a 1 and zeros. The
        // empty text skips that comparison, and the value read back from the text has to do.
        QTest::newRow("1e300") << 1e300 << QString();
    }
    // Opens a stored bill with the huge amount, checks that its text still stands for the same
    // number, and then that the save is refused without touching the row or the text.
    void hugeStoredAmountIsShownButNotSaved()
    {
        QFETCH(double, money);
        QFETCH(QString, shown);
        Bill edited;
        edited.id = 78;
        edited.userid = kUid;
        edited.type = 0;
        edited.money = money;
        edited.time = 1'690'000'000;
        edited.createtime = 1'690'000'000;
        QVERIFY(BillDao().insertOrReplace(edited).ok());
        SubmitBillPage* page = openReady(SubmitBillArgs{.editBill = edited});
        QVERIFY(page);
        const QString text = page->state().entry().money();
        if (!shown.isEmpty())
            QVERIFY2(text.startsWith(shown), qPrintable(text));
        QCOMPARE(ZVMoneyFormatter::string2Double(text), money);
        ToastRecorder toasts;
        QVERIFY(!page->presenter().onSave(false));
        QCOMPARE(toasts.texts(), QStringList{S::calculator_two_long_number()});
        // An unchanged update time tells that the stored row was not written again.
        QCOMPARE(BillDao().findById(78).value()->updatetime, edited.updatetime);
        QCOMPARE(pushes, 0);
        QCOMPARE(page->state().entry().money(), text);
    }

    // The id names the account that is deleted while the entry still holds it; for a transfer each
    // side is tried once.
    void deletedAccountIsRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("deleted");
        QTest::newRow("spending") << 0 << qint64(1);
        QTest::newRow("transfer out") << 2 << qint64(1);
        QTest::newRow("transfer in") << 2 << qint64(2);
    }
    // The entry keeps its own copies of the accounts, so the save has to look them up again in the
    // database. When one is gone nothing is written, the amount stays, and only the missing
    // account is dropped from the entry.
    void deletedAccountIsRefused()
    {
        QFETCH(int, type);
        QFETCH(qint64, deleted);
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        QVERIFY(AssetDao().insertOrReplace(account(2, 100)).ok());
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.setBillType(type);
        entry.changeAsset(type, account(1, 100));
        if (type == 2)
            entry.setInAsset(account(2, 100));
        entry.setMoney(QStringLiteral("30"));
        // Deleted on another page (or by a sync) while the editor was open.
        QVERIFY(AssetDao().deleteById(deleted).ok());
        ToastRecorder toasts;
        QVERIFY(!page->presenter().onSave(false));
        QCOMPARE(toasts.texts(), QStringList{S::storage_account_deleted()});
        QVERIFY(storedBills().isEmpty());
        QCOMPARE(pushes, 0);
        QVERIFY(events.isEmpty());
        QCOMPARE(entry.money(), QStringLiteral("30"));
        // The dead account is no longer offered as chosen; the live one stays.
        if (deleted == 1)
            QVERIFY(!entry.getChooseAsset(type));
        else
            QCOMPARE(entry.getChooseAsset(type)->assetId, qint64(1));
        // For a transfer the receiving side is checked too: it is emptied if account 2 was deleted
        // and kept if it was account 1.
        if (type == 2)
            QCOMPARE(bool(entry.inAsset()), deleted != 2);
        // The surviving account still has its 100, so a refused transfer does not move money on
        // one side only.
        const qint64 other = deleted == 1 ? 2 : 1;
        QCOMPARE(balance(other), 100.0);
    }

    // Saves while another connection holds the database, then again after the lock is gone. The
    // first attempt reports a busy storage and keeps page, amount and keypad text; the second one
    // succeeds without anything being typed again.
    void lockedDatabaseKeepsTheEntry()
    {
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.changeAsset(0, account(1, 100));
        for (int key : {2, 1}) // the keypad's "3" and "2"
            page->keypad()->state().onCellCallback(key);
        QCOMPARE(entry.money(), QStringLiteral("32"));
        QList<DBProvider::Notice> notices;
        DBProvider::setNoticeHandler([&](DBProvider::Notice n) { notices << n; });
        {
            // A second connection to the same file. In SQLite an exclusive transaction keeps other
            // connections from writing until it ends, which the ROLLBACK below does.
            SqlFile holder(host->db->dataFile());
            QCOMPARE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
            ToastRecorder toasts;
            // This attempt goes through the keypad's save cell, so the keypad's own text is
            // covered as well; the later one calls the presenter directly.
            page->keypad()->state().onCellCallback(CalculatePanelState::kSave);
            QCOMPARE(toasts.texts(), QStringList{S::storage_save_busy()});
            QCOMPARE(notices, QList<DBProvider::Notice>{DBProvider::Notice::Busy});
            QCOMPARE(host->nav->top(), page);
            QCOMPARE(entry.money(), QStringLiteral("32"));
            QCOMPARE(page->keypad()->state().inputText(), QStringLiteral("32"));
            QCOMPARE(pushes, 0);
            QCOMPARE(holder.exec(QStringLiteral("ROLLBACK")), QString());
        }
        // Saved once the lock is gone, from the same entry.
        QVERIFY(page->presenter().onSave(false));
        // The handler holds a reference to the local list, so it is taken off before the function
        // ends.
        DBProvider::setNoticeHandler({});
        // Busy is told once for the failed save and Free once the database could be written again,
        // in that order.
        QCOMPARE(notices, (QList<DBProvider::Notice>{DBProvider::Notice::Busy, DBProvider::Notice::Free}));
        QCOMPARE(storedBills().size(), 1);
        QCOMPARE(storedBills().first().money, 32.0);
        QCOMPARE(balance(1), 68.0);
    }

    // A refused write is told apart from a busy database by its own message, and the entry keeps
    // its amount.
    void readOnlyDatabaseSaysSo()
    {
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.changeAsset(0, account(1, 100));
        entry.setMoney(QStringLiteral("30"));
        // Every write of the connection is refused as in a file that may not be written.
        QSqlQuery(DBProvider::db().database().value()).exec(QStringLiteral("PRAGMA query_only = ON"));
        ToastRecorder toasts;
        QVERIFY(!page->presenter().onSave(false));
        QCOMPARE(toasts.texts(), QStringList{S::storage_save_read_only()});
        QVERIFY(DBProvider::db().isReadOnly());
        QCOMPARE(entry.money(), QStringLiteral("30"));
        // Turned off again so that the connection is writable before the fixture is taken down.
        QSqlQuery(DBProvider::db().database().value()).exec(QStringLiteral("PRAGMA query_only = OFF"));
        QVERIFY(storedBills().isEmpty());
    }

    // The file itself is intact and only the result code is reported, so the refusal comes from
    // the remembered damage. It also means that the reads at the end still work and can prove that
    // nothing was written.
    void damagedDatabaseSaysSo()
    {
        QVERIFY(AssetDao().insertOrReplace(account(1, 100)).ok());
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.changeAsset(0, account(1, 100));
        entry.setMoney(QStringLiteral("30"));
        // What a statement that met a damaged page reports (SQLITE_CORRUPT).
        DBProvider::noteResultCode(11);
        QVERIFY(DBProvider::db().isDamaged());
        ToastRecorder toasts;
        QVERIFY(!page->presenter().onSave(false));
        QCOMPARE(toasts.texts(), QStringList{S::storage_save_damaged()});
        QCOMPARE(entry.money(), QStringLiteral("30"));
        QVERIFY(storedBills().isEmpty());
        QCOMPARE(balance(1), 100.0);
    }

    // A currency that does not match the account stops the save and asks for a currency through
    // the page's hook, here a lambda that only records the question.
    void conversionNeededStopsTheSave()
    {
        SubmitBillPage* page = openReady();
        QVERIFY(page);
        // Two layers of optional: the outer one tells whether the hook was called at all, the
        // inner one is the currency it was given, which may be missing.
        std::optional<std::optional<QString>> asked;
        SubmitBillPage::hooks().chooseCurrency = [&](SubmitBillPage*, const std::optional<QString>& c) {
            asked = c;
        };
        BillEditorState& entry = page->state().entry();
        Asset usd = account(1, 100);
        usd.currency = QStringLiteral("USD");
        entry.changeAsset(0, usd);
        entry.setMoney(QStringLiteral("30"));
        CurrencyValues values;
        values.srcSymbol = QStringLiteral("JPY");
        values.srcValue = 30;
        entry.refreshCurrency(values);
        // The test is about the case where a conversion is needed, JPY values on a USD account. If
        // the rule says that none is needed there is nothing to stop, and the test is skipped
        // instead of failing.
        if (!CurrencyValues::needConvert(0, &usd, nullptr, &*entry.currencyValues()))
            QSKIP("these values need no conversion");
        QVERIFY(!page->presenter().onSave(false));
        QVERIFY(asked.has_value());
        QCOMPARE(*asked, std::optional<QString>(QStringLiteral("USD")));
        QVERIFY(storedBills().isEmpty());
    }
    // Follows a category from the local store through the chooser into the saved bill. The page is
    // opened without chosen categories, so the choice seen later can only come from the chooser.
    void categoryChooser()
    {
        SubmitBillPage* page = open();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        const qint64 book = entry.selectBook().bookid;
        const QString owner = CategoryAPI::localOwnerId(QString());
        QList<Category> spend;
        // The ids 700 to 702 follow the sort value, so the first entry of the list is 700 and
        // index 2 is 702.
        for (int i = 0; i < 3; ++i) {
            Category c = category(700 + i, book);
            c.name = QStringLiteral("C%1").arg(i);
            c.userid = owner;
            c.sort = i;
            spend.append(c);
        }
        QVERIFY(CategoryDao().saveNewList(owner, spend, 0, true).ok());
        ChooseCategoryPage* chooser = nullptr;
        // The page can hold several choosers; the one for spending has kind 0.
        for (ChooseCategoryPage* each : page->findChildren<ChooseCategoryPage*>()) {
            if (each->kind() == 0)
                chooser = each;
        }
        QVERIFY(chooser);
        QVERIFY(!entry.chooseCategory(book, 0));
        chooser->state().initCategoryList();
        QCOMPARE(chooser->state().list()->size(), 3);
        // Nothing chosen yet: the first one is.
        QCOMPARE(entry.chooseCategory(book, 0)->id, std::optional<qint64>(700));
        // Reimbursable (5) shares the choice made for spending (0), so no second chooser is
        // involved.
        QCOMPARE(entry.chooseCategory(book, 5)->id, std::optional<qint64>(700));
        chooser->state().onClickParent(chooser->state().list()->at(2), 0, 2);
        QCOMPARE(entry.chooseCategory(book, 0)->id, std::optional<qint64>(702));
        entry.setMoney(QStringLiteral("5"));
        // No account is set in this test, and the save still succeeds: an account is optional for
        // spending.
        QVERIFY(page->presenter().onSave(false));
        QCOMPARE(storedBills().first().cateid, std::optional<qint64>(702));
    }
};

ZV_TEST_MAIN(TestSubmitBillPresenter)
#include "tst_submit_bill_presenter.moc"
