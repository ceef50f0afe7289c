/*
 * Opens the bill editor page in a test window and checks that its state object and its widgets
 * agree on tabs, amounts, accounts, books and chips. A typical test signs in, writes the switches,
 * accounts or books it needs, and only then opens the page, because the page takes them in while
 * it is built. Part of the page's start is deferred, so tests about amounts first wait for it.
 * After that, input arrives as clicks, sent key events or direct calls, and the result is read
 * from the entry state and the visible chips. Saving and choosing an account are observed through
 * replaceable hooks.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/api_test_fixture.h"
#include "support/bill_editor_host.h"
#include "server/category_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/coupon_chip_widget.h"
#include "ui/bill/submit/fee_chip_widget.h"
#include "ui/bill/submit/submit_bao_xiao_widget.h"
#include "ui/bill/submit/submit_bill_asset_widget.h"
#include "ui/bill/submit/submit_bill_book_widget.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_tab_widget.h"
#include "ui/bill/submit/submit_remark_and_money_widget.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/category/category_manage_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/kit/zv_app_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// The host is built with this id, so accounts and books made with it belong to the user who signs
// in.
const QString kUid = QStringLiteral("10086");
// Owner of the one account that the signed-in user must not be able to use.
const QString kOtherUid = QStringLiteral("20002");

Asset makeAsset(qint64 id, const QString& userId, const QString& name)
{
    Asset a(userId);
    a.assetId = id;
    a.name = name;
    a.icon = QStringLiteral("cash");
    a.createtime = 1'600'000'000;
    return a;
}

// The book belongs to kUid. Passing 0 for visible makes a book that the chooser must leave out.
Book makeBook(qint64 id, const QString& name, int visible = 1)
{
    Book b(id, kUid);
    b.name = name;
    b.visible = visible;
    return b;
}

// Builds a stored bill to edit. A negative transfee stands for a coupon and a positive one for a
// fee: -3.0 comes back in the editor as coupon 3.00, and 3.0 as fee 3.00.
Bill makeBill(int type, double money, double transfee = 0)
{
    Bill b;
    b.id = 42;
    b.userid = kUid;
    b.type = type;
    b.money = money;
    b.time = 1'700'000'000;
    b.remark = QStringLiteral("lunch");
    // Zero means neither fee nor coupon, so the bill then keeps its default for that field.
    if (transfee != 0)
        b.setFeeOrCoupon(transfee);
    return b;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for the test of
// the same name, and init() and cleanup() run around each row, so rows share no host.
class TestSubmitBillPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BillEditorHost> host;

    // A failed QVERIFY returns from this helper only; the test is marked as failed, but its
    // remaining lines still run.
    void signIn() { QVERIFY(host->signIn()); }

    /// Opens the editor in a shown window; the deferred start is left to the test.
    SubmitBillPage* open(SubmitBillArgs args = {}) { return host->open(std::move(args)); }

    // Keeps the event loop running until the deferred start is done, then checks that the keypad
    // and the entry hold the same amount text. Call it before reading or typing amounts; tests
    // that look only at tabs, chips or accounts can do without it.
    static void waitStarted(SubmitBillPage* page)
    {
        QTRY_VERIFY(page->state().isReady());
        QCOMPARE(page->keypad()->state().inputText(), page->state().entry().money());
    }

private Q_SLOTS:
    void init()
    {
        // The category grids fetch their trees from the test server; the
        // fixture opens a fresh store.
        host = std::make_unique<BillEditorHost>(kUid, QStringLiteral("editor"), 1'700'000'000'000);
    }
    void cleanup()
    {
        // BookManager is shared by the whole process, so a book made current by one test would
        // still be current in the next. The host has to go first, because init() picks the book
        // for whoever is signed in at that moment.
        host.reset();
        // Signed out by now: the local default book is current again.
        BookManager::instance().init();
    }

    void newBillSignedIn()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        // A reference to the live state, so the later checks see what the start and the key press
        // change.
        const BillEditorState& entry = page->state().entry();
        QVERIFY(page->tabBar());
        QCOMPARE(page->tabBar()->titles(), (QStringList{S::spend(), S::income(), S::tranfser()}));
        QCOMPARE(page->tabBar()->currentIndex(), 0);
        QCOMPARE(page->pageArea()->count(), 3);
        QCOMPARE(entry.billType(), 0);
        // Tabs and bill type are right as soon as the page opens; the amounts, the keypad text and
        // the date are checked only once the start is done.
        waitStarted(page);
        QCOMPARE(entry.money(), QStringLiteral("0.00"));
        QCOMPARE(entry.feeValue(), QStringLiteral("0.00"));
        QCOMPARE(entry.couponValue(), QStringLiteral("0.00"));
        QCOMPARE(page->keypad()->state().inputText(), QStringLiteral("0.00"));
        QVERIFY(page->keypad()->state().showMore());
        QCOMPARE(entry.date(), host->clock->now());

        // The page itself must get the focus without a click, since the key below goes to
        // whichever widget holds it.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        // The first digit replaces the untouched 0.00 and is not appended to it.
        QCOMPARE(entry.money(), QStringLiteral("5"));
        QCOMPARE(page->remarkLine()->moneyLabel()->text(), QStringLiteral("5"));
    }

    // The transfer tab needs both a signed-in user and accounts switched on, which makes three
    // tabs instead of two. Asking for type 2 without that tab falls back to index 0 and type 0,
    // while income can be asked for even when signed out.
    void startTabs_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("assetsOn");
        QTest::addColumn<int>("initType");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        QTest::newRow("income") << true << true << 1 << 3 << 1 << 1;
        QTest::newRow("transfer") << true << true << 2 << 3 << 2 << 2;
        QTest::newRow("signed out") << false << true << 0 << 2 << 0 << 0;
        QTest::newRow("signed out income") << false << true << 1 << 2 << 1 << 1;
        QTest::newRow("transfer without accounts") << true << false << 2 << 2 << 0 << 0;
        QTest::newRow("transfer signed out") << false << true << 2 << 2 << 0 << 0;
    }
    void startTabs()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, assetsOn);
        QFETCH(int, initType);
        QFETCH(int, tabs);
        QFETCH(int, index);
        QFETCH(int, type);
        if (signedIn) {
            signIn();
            // Set after sign-in and before open(), so the page is built with the switch already in
            // place.
            UserApiConfigs::updateUserSwitch(QStringLiteral("asseton2"), assetsOn ? 1 : 0);
        }
        SubmitBillArgs args;
        args.initType = initType;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        QCOMPARE(page->tabBar()->count(), tabs);
        QCOMPARE(page->tabBar()->currentIndex(), index);
        QCOMPARE(page->pageArea()->currentIndex(), index);
        QCOMPARE(page->state().entry().billType(), type);
        // The account chip is not created at all unless the user is signed in and accounts are on;
        // the book chip needs only the sign-in.
        QCOMPARE(page->assetChip() != nullptr, signedIn && assetsOn);
        QCOMPARE(page->bookChip() != nullptr, signedIn);
    }

    // The editor shows the stored money plus the size of the fee or coupon: 12.5 with a transfee
    // of -3.0 gives 15.50 and coupon 3.00, and 12.5 with 3.0 gives 15.50 and fee 3.00. Without a
    // transfee, 12.5 stays 12.50.
    void editedBill_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("transfee");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("coupon");
        QTest::newRow("reimbursable spending") << 5 << 0.0 << S::spend() << "12.50" << "0.00" << "0.00";
        QTest::newRow("income") << 1 << 0.0 << S::income() << "12.50" << "0.00" << "0.00";
        QTest::newRow("repayment with coupon") << 3 << -3.0 << S::tranfser_or_credit_huankuan() << "15.50"
                                               << "0.00" << "3.00";
        QTest::newRow("transfer with fee") << 2 << 3.0 << S::tranfser_or_credit_huankuan() << "15.50" << "3.00"
                                           << "0.00";
    }
    void editedBill()
    {
        QFETCH(int, type);
        QFETCH(double, transfee);
        QFETCH(QString, tab);
        QFETCH(QString, money);
        QFETCH(QString, fee);
        QFETCH(QString, coupon);
        signIn();
        SubmitBillArgs args;
        args.editBill = makeBill(type, 12.5, transfee);
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        // An edited bill cannot move to another tab: there is no tab bar, and a single title and a
        // single page remain.
        QVERIFY(!page->tabBar());
        QCOMPARE(page->state().tabTitles(), QStringList{tab});
        QCOMPARE(page->appBar()->titleLabel()->text(), S::title_edit_bill());
        QCOMPARE(page->pageArea()->count(), 1);
        QCOMPARE(page->state().entry().billType(), type);
        QCOMPARE(page->remarkField()->toPlainText(), QStringLiteral("lunch"));
        QCOMPARE(page->state().entry().date().toSecsSinceEpoch(), qint64(1'700'000'000));
        waitStarted(page);
        QCOMPARE(page->state().entry().money(), money);
        QCOMPARE(page->state().entry().feeValue(), fee);
        QCOMPARE(page->state().entry().couponValue(), coupon);
        // The reverse of a new bill, for which showMore() is true.
        QVERIFY(!page->keypad()->state().showMore());
    }

    // Follows the focus from remark to sheet to page and checks at each stop that a key reaches
    // only the widget in focus. The amount must stay 0.00 until the page has the focus again.
    void remarkKeepsItsTyping()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        waitStarted(page);
        page->remarkField()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->remarkField()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(page->remarkField()->toPlainText(), QStringLiteral("5"));
        QCOMPARE(page->state().entry().money(), QStringLiteral("0.00"));

        // A sheet takes the keys while it is open; once it closes they come
        // back to the keypad without a click.
        ModalOverlay* sheet = openSheet(page, [](QWidget*) {
            auto* field = new QLineEdit;
            field->setObjectName(QStringLiteral("sheet_field"));
            return field;
        });
        QVERIFY(sheet);
        // Looked up from the window by object name, which also shows that the sheet's content was
        // placed inside that window.
        auto* field = host->window->findChild<QLineEdit*>(QStringLiteral("sheet_field"));
        QVERIFY(field);
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QTest::keyClick(field, Qt::Key_7);
        QCOMPARE(page->state().entry().money(), QStringLiteral("0.00"));
        sheet->close();
        // The focus goes to the page and not back to the remark field that held it before the
        // sheet opened. So the next 5 becomes the amount, and the remark still holds its single 5.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(page->state().entry().money(), QStringLiteral("5"));
        QCOMPARE(page->remarkField()->toPlainText(), QStringLiteral("5"));
    }

    void keysThatTheKeypadRefusesGoOn()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        waitStarted(page);
        // With only 0 entered there is nothing left to delete, which is why the backspace below is
        // refused.
        page->keypad()->setInputText(QStringLiteral("0"));
        // A key event starts out accepted, and sendEvent offers an ignored key to the parent
        // widgets as well. Finding it unaccepted at the end means the page let it go and no parent
        // took it.
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(page, &backspace);
        QVERIFY(!backspace.isAccepted());
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
        QApplication::sendEvent(page, &digit);
        QVERIFY(digit.isAccepted());
        QCOMPARE(page->state().entry().money(), QStringLiteral("8"));
        QInputMethodEvent commit;
        // Text from an input method arrives without a key code. The ideographic full stop must
        // count as the decimal point, turning 8 into "8." with the point kept at the end.
        commit.setCommitString(QStringLiteral("\u3002"));
        QApplication::sendEvent(page, &commit);
        QCOMPARE(page->state().entry().money(), QStringLiteral("8."));
    }

    void initialAccount()
    {
        signIn();
        // The page is given only the account's id, so the row has to be in the database before the
        // page opens.
        const DbResult<bool> saved = AssetDao().insertOrReplace(makeAsset(7, kUid, QStringLiteral("Wallet")));
        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        SubmitBillArgs args;
        args.initAssetId = 7;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        SubmitBillPageState& state = page->state();
        QVERIFY(state.initAsset());
        QVERIFY(state.explicitAsset());
        // One initial account fills the slot of each of these bill types, so changing tabs keeps
        // it. value_or() avoids reading an empty optional if a slot was not filled.
        for (int type : {0, 1, 2, 3, 5})
            QCOMPARE(state.entry().getChooseAsset(type).value_or(Asset()).assetId, qint64(7));
        QCOMPARE(page->assetChip()->label(), QStringLiteral("Wallet"));
        page->selectTab(1);
        QCOMPARE(state.entry().billType(), 1);
        QCOMPARE(page->assetChip()->label(), QStringLiteral("Wallet"));
        page->selectTab(2);
        QVERIFY(page->assetChip()->isHidden());
    }

    void anotherUsersAccountIsRefused()
    {
        signIn();
        QVERIFY(AssetDao().insertOrReplace(makeAsset(8, kOtherUid, QStringLiteral("Theirs"))).ok());
        // The recorder has to exist before open(), because the refusal is announced while the page
        // is being opened.
        ToastRecorder toasts;
        SubmitBillArgs args;
        args.initAssetId = 8;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        QCOMPARE(toasts.texts(), QStringList{S::editor_account_error()});
        // Refusal leaves the slots empty; the foreign account is not kept for any of the tabs.
        for (int type : {0, 1, 2})
            QVERIFY(!page->state().entry().getChooseAsset(type));
        QCOMPARE(page->assetChip()->label(), S::asset_none());
    }

    void missingInitialAccountChangesNothing()
    {
        signIn();
        SubmitBillArgs args;
        // No account row is written in this test, so the id matches nothing. The page still opens,
        // with no initial account and no mark of an explicit choice.
        args.initAssetId = 99;
        args.initType = 2;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        QVERIFY(!page->state().initAsset());
        QVERIFY(!page->state().explicitAsset());
    }

    // One account may not be both source and target of a transfer. Picking account 3 as the out
    // account while it is also the in account empties the in side and keeps the new choice.
    void outAccountEqualToInAccountClearsIt()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        entry.setInAsset(makeAsset(3, kUid, QStringLiteral("Card")));
        // Stored for type 2 and read back below for type 3, so transfer and repayment share one
        // out account.
        QVERIFY(page->state().onSetAsset(2, makeAsset(4, kUid, QStringLiteral("Cash"))));
        QVERIFY(entry.inAsset());
        // The page is on the spending tab here, so this choice goes to the slot of type 0.
        page->onAssetChosen(makeAsset(3, kUid, QStringLiteral("Card")));
        QVERIFY(!entry.inAsset());
        QVERIFY(page->state().explicitAsset());
        // Only the type's own slot changed.
        QCOMPARE(entry.getChooseAsset(3).value_or(Asset()).assetId, qint64(4));
        QCOMPARE(entry.getChooseAsset(0).value_or(Asset()).assetId, qint64(3));
    }

    void chooserTapGoesToTheHook()
    {
        signIn();
        // No bill type is negative, so -1 left over would mean the hook was not called.
        int asked = -1;
        SubmitBillPage::hooks().chooseAsset = [&](SubmitBillPage*, int type) { asked = type; };
        SubmitBillPage* page = open();
        QVERIFY(page);
        page->selectTab(1);
        page->assetChip()->click();
        QCOMPARE(asked, 1);
    }

    // While a chip is switched on, the keypad writes to its amount and leaves the bill's money
    // alone. Fee and coupon exclude each other: entering one puts the other back to "0".
    void keypadFeedsFeeOrCoupon()
    {
        signIn();
        SubmitBillArgs args;
        args.initType = 2;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        waitStarted(page);
        BillEditorState& entry = page->state().entry();
        QVERIFY(page->feeChip()->isVisible());
        QVERIFY(page->couponChip()->isVisible());
        QVERIFY(page->remarkLine()->isVisible());

        page->feeChip()->click();
        QVERIFY(entry.feeCheck());
        QVERIFY(page->remarkLine()->isHidden());
        QCOMPARE(page->feeChip()->label(), S::fee());
        QVERIFY(page->feeChip()->checkButton()->isVisible());
        page->keypad()->setInputText(QStringLiteral("0"));
        // The events carry key codes but no text and go straight to the page, so the result does
        // not depend on the focus. The entry keeps the expression as typed, "1.25+2".
        for (int key : {Qt::Key_1, Qt::Key_Period, Qt::Key_2, Qt::Key_5, Qt::Key_Plus, Qt::Key_2}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(page, &e);
        }
        QCOMPARE(entry.feeValue(), QStringLiteral("1.25+2"));
        // "0" where the start had "0.00" shows that the coupon was reset when the fee took over.
        QCOMPARE(entry.couponValue(), QStringLiteral("0"));
        QCOMPARE(entry.money(), QStringLiteral("0.00"));

        page->feeChip()->checkButton()->click();
        QVERIFY(!entry.feeCheck());
        // The expression is worked out only for the label: 1.25 + 2 gives 3.25.
        QCOMPARE(page->feeChip()->label(), QStringLiteral("Fee(3.25)"));
        QVERIFY(!page->remarkLine()->isHidden());

        // Marks the coupon tips as already seen; otherwise the first click on the chip would open
        // the tips sheet over the page.
        KV::saveUserBool(QString::fromLatin1(CouponChipWidget::kTipsShownKey), true);
        page->couponChip()->click();
        QVERIFY(entry.couponCheck());
        page->keypad()->setInputText(QStringLiteral("0"));
        QKeyEvent four(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier);
        QApplication::sendEvent(page, &four);
        QCOMPARE(entry.couponValue(), QStringLiteral("4"));
        // Entering the coupon has dropped the fee typed before, 1.25+2.
        QCOMPARE(entry.feeValue(), QStringLiteral("0"));

        // Income carries neither.
        page->selectTab(1);
        QVERIFY(!entry.couponCheck());
        QVERIFY(!entry.feeCheck());
        QVERIFY(page->feeChip()->isHidden());
        QVERIFY(page->couponChip()->isHidden());
        // Spending can have a coupon but no fee; a transfer offers both.
        page->selectTab(0);
        QVERIFY(page->feeChip()->isHidden());
        QVERIFY(page->couponChip()->isVisible());
    }

    // An amount is shown only when the chip is off and the result is above zero. 2+1.5 gives
    // (3.50), while 0 and 1-4 = -3 leave the bare name. Two decimals and no thousands separator:
    // 12345.5 gives (12345.50).
    void chipLabels_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("on") << true << "3.5" << S::fee();
        QTest::newRow("off with amount") << false << "3.5" << S::fee() + QStringLiteral("(3.50)");
        QTest::newRow("off with expression") << false << "2+1.5" << S::fee() + QStringLiteral("(3.50)");
        QTest::newRow("off zero") << false << "0" << S::fee();
        QTest::newRow("off negative result") << false << "1-4" << S::fee();
        QTest::newRow("off no grouping") << false << "12345.5" << S::fee() + QStringLiteral("(12345.50)");
    }
    void chipLabels()
    {
        QFETCH(bool, on);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QCOMPARE(AmountSwitchChip::labelFor(S::fee(), on, value), label);
    }

    void couponTipsOncePerUser()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        QVERIFY(page->couponChip());
        page->couponChip()->click();
        QVERIFY(page->state().entry().couponCheck());
        QTRY_VERIFY(ModalOverlay::topOf(page));
        QVERIFY(ModalOverlay::topOf(page)->findChild<IndexTipsListSheet*>());
        // The flag is already stored while the sheet is still open, so it does not depend on how
        // the sheet is closed.
        QVERIFY(KV::getUserBool(QString::fromLatin1(CouponChipWidget::kTipsShownKey)));
        ModalOverlay::topOf(page)->close();
        QTRY_VERIFY(!ModalOverlay::topOf(page));
        // The second click switches the coupon off and the third switches it on again, this time
        // without tips.
        page->couponChip()->click();
        QVERIFY(!page->state().entry().couponCheck());
        page->couponChip()->click();
        QVERIFY(page->state().entry().couponCheck());
        // Gives the event loop time to show a sheet; checking at once would pass even if one were
        // about to open.
        QTest::qWait(20);
        QVERIFY(!ModalOverlay::topOf(page));
    }

    void couponChipFollowsTheSwitch()
    {
        signIn();
        // A user registered after coupons went default-off.
        User late(kUid);
        // The coupon default depends on when the user registered; ten past the limit falls on the
        // off side.
        late.time = UserApiConfigs::kCouponDefaultOffSince + 10;
        // Removes the account that signIn() set up, so that the same id can log in again with the
        // later registration time.
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(late, QStringLiteral("token")));
        SubmitBillPage* page = open();
        QVERIFY(page);
        QVERIFY(!page->couponChip());
        QVERIFY(page->feeChip());
    }

    void signedOut()
    {
        ToastRecorder toasts;
        SubmitBillPage* page = open();
        QVERIFY(page);
        QVERIFY(!page->bookChip());
        QVERIFY(!page->assetChip());
        // Unlike the book and account chips, this one exists when signed out and is only hidden.
        QVERIFY(page->baoxiaoChip()->isHidden());
        page->openCategoryManage();
        QCOMPARE(toasts.texts(), QStringList{S::manage_category_hint_for_not_login()});
        // The toast takes the place of the category page, so the editor stays on top.
        QCOMPARE(host->nav->top(), page);
    }

    void addCategoryOpensTheKindsTab_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("tab");
        QTest::newRow("spending") << 0 << 0;
        QTest::newRow("income") << 1 << 1;
        // Reimbursable spending has no tab of its own among the categories and opens the spending
        // one.
        QTest::newRow("reimbursable") << 5 << 0;
    }
    void addCategoryOpensTheKindsTab()
    {
        QFETCH(int, type);
        QFETCH(int, tab);
        signIn();
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), 1);
        SubmitBillPage* page = open();
        QVERIFY(page);
        // Type 5 is reached through the chip on the spending tab, as selectTab() has no index for
        // it.
        if (type == 5)
            page->baoxiaoChip()->click();
        else
            page->selectTab(type);
        QCOMPARE(page->state().entry().billType(), type);
        page->openCategoryManage();
        auto* manage = qobject_cast<CategoryManagePage*>(host->nav->top());
        QVERIFY(manage);
        QCOMPARE(manage->firstTab(), tab);
        QCOMPARE(manage->book().bookid, page->state().entry().selectBook().bookid);
    }

    void transferHidesAccountChipAndAddCategory()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        // The hidden state is read from the button inside the action widget, not from the action
        // widget itself.
        auto* action = page->addCategoryAction()->findChild<QAbstractButton*>();
        QVERIFY(action);
        QVERIFY(!action->isHidden());
        QVERIFY(!page->assetChip()->isHidden());
        page->selectTab(2);
        QVERIFY(action->isHidden());
        QVERIFY(page->assetChip()->isHidden());
    }

    void reimbursementChip()
    {
        signIn();
        UserApiConfigs::updateUserSwitch(QStringLiteral("baoxiaoon"), 1);
        SubmitBillPage* page = open();
        QVERIFY(page);
        SubmitBaoXaioWidget* chip = page->baoxiaoChip();
        QVERIFY(chip->isOffered());
        QVERIFY(!chip->isHidden());
        QVERIFY(!chip->isSelected());
        chip->click();
        // The type becomes 5 while the page stays on the spending tab.
        QCOMPARE(page->state().entry().billType(), 5);
        QVERIFY(chip->isSelected());
        QVERIFY(chip->accessibleName().endsWith(S::a11y_switch_on()));
        // Leaving the spending tab drops the choice: coming back gives type 0, not 5.
        page->selectTab(1);
        QVERIFY(chip->isHidden());
        page->selectTab(0);
        QCOMPARE(page->state().entry().billType(), 0);
        QVERIFY(!chip->isSelected());
    }

    // The count covers books 7 and 8 but neither the default book nor hidden book 9. With two, the
    // bill keeps its own book; with one, both rows expect the default book, even for a bill of
    // book 7 or with book 7 current.
    void bookOfAnEditedBill_data()
    {
        QTest::addColumn<int>("visibleBooks");
        QTest::addColumn<qint64>("billBook");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("several books") << 2 << qint64(7) << qint64(Book::kDefaultBookId) << qint64(7);
        QTest::newRow("one book") << 1 << qint64(7) << qint64(Book::kDefaultBookId)
                                  << qint64(Book::kDefaultBookId);
        QTest::newRow("the default book's bill, another book current")
            << 2 << qint64(Book::kDefaultBookId) << qint64(8) << qint64(Book::kDefaultBookId);
        QTest::newRow("the default book's bill, the only book current")
            << 1 << qint64(Book::kDefaultBookId) << qint64(7) << qint64(Book::kDefaultBookId);
    }
    void bookOfAnEditedBill()
    {
        QFETCH(int, visibleBooks);
        QFETCH(qint64, billBook);
        QFETCH(qint64, current);
        QFETCH(qint64, expected);
        signIn();
        BookDao books;
        QVERIFY(books.insertOrReplace(makeBook(7, QStringLiteral("Travel"))).ok());
        if (visibleBooks > 1)
            QVERIFY(books.insertOrReplace(makeBook(8, QStringLiteral("Home"))).ok());
        QVERIFY(books.insertOrReplace(makeBook(9, QStringLiteral("Hidden"), 0)).ok());
        // The default book is already current and needs no switch. Book 8 is stored only when two
        // books are visible, so a row that makes it current must ask for two, or the lookup finds
        // nothing to unwrap.
        if (current != Book::kDefaultBookId)
            QVERIFY(BookManager::instance().switchBook(books.findById(current).value().value(), false));
        Bill bill = makeBill(0, 10);
        bill.bookId = billBook;
        SubmitBillArgs args;
        args.editBill = bill;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        waitStarted(page);
        QCOMPARE(page->state().entry().selectBook().bookid, expected);
        if (expected == Book::kDefaultBookId)
            QCOMPARE(page->state().entry().selectBook().name, S::book_default_name());
    }

    void bookChooser()
    {
        signIn();
        BookDao books;
        QVERIFY(books.insertOrReplace(makeBook(7, QStringLiteral("Travel"))).ok());
        QVERIFY(books.insertOrReplace(makeBook(8, QStringLiteral("Home"))).ok());
        QVERIFY(books.insertOrReplace(makeBook(9, QStringLiteral("Hidden"), 0)).ok());
        QVERIFY(BookManager::instance().switchBook(makeBook(8, QStringLiteral("Home")), false));
        const std::optional<QList<Book>> shown = ChooseBookSheet::visibleBooks(kUid);
        QVERIFY(shown);
        // Three are the default book, Travel and Home; book 9 is left out because its visible
        // value is 0.
        QCOMPARE(shown->size(), 3);

        SubmitBillPage* page = open();
        QVERIFY(page);
        waitStarted(page);
        auto* chip = qobject_cast<SubmitBillBookWidget*>(page->bookChip());
        QVERIFY(chip);
        // Attached only after the start, so that just the changes made by choosing are counted.
        QSignalSpy changed(&page->state().entry(), &BillEditorState::selectBookChanged);
        chip->click();
        ChooseBookSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = host->window->findChild<ChooseBookSheet*>()) != nullptr);
        // The default book first, then both shown books; the current one marked.
        QTRY_COMPARE(sheet->itemCount(), 3);
        QCOMPARE(sheet->items().first().bookid, Book::kDefaultBookId);
        QVERIFY(sheet->isSelected(8));
        // Row widgets can appear later than the items, so the click below has to wait for its row.
        QTRY_VERIFY(sheet->rowAt(0));
        // Choosing the book that is already set must not emit a change.
        chip->onBookChosen(page->state().entry().selectBook());
        QCOMPARE(changed.size(), 0);
        // Choosing the default book through its row makes it the bill's book.
        QTest::mouseClick(sheet->rowAt(0), Qt::LeftButton);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(page->state().entry().selectBook().bookid, Book::kDefaultBookId);
        QCOMPARE(chip->label(), S::book_default_name());
        chip->onBookChosen(makeBook(8, QStringLiteral("Home")));
        // The first change came from the row click, the second from this direct call, which takes
        // effect at once and needs no waiting.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(chip->label(), QStringLiteral("Home"));
        QCOMPARE(chip->accessibleName(), S::a11y_book_entry_button() + QStringLiteral("Home"));
    }

    void saveGoesToTheSaveFlow()
    {
        signIn();
        QList<std::pair<bool, double>> saves;
        SubmitBillPage::hooks().save = [&](SubmitBillPage*, bool more, double value) { saves.append({more, value}); };
        SubmitBillPage* page = open();
        QVERIFY(page);
        waitStarted(page);
        // Return ends the input and saves: 4 and 2 reach the hook as the number 42.0, with the
        // flag for adding more set to false.
        for (int key : {Qt::Key_4, Qt::Key_2, Qt::Key_Return}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(page, &e);
        }
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first(), std::make_pair(false, 42.0));
    }

    // A new amount keeps the exchange rate and recalculates the target: 70 / 10 = 7, so 20 becomes
    // 140.
    void currencyFollowsTheAmount()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        waitStarted(page);
        CurrencyValues values;
        values.srcSymbol = QStringLiteral("USD");
        values.srcValue = 10;
        values.targetSymbol = QStringLiteral("CNY");
        values.targetValue = 70;
        page->state().entry().refreshCurrency(values);
        page->state().onKeypadInput(20, QStringLiteral("20"));
        QVERIFY(page->state().entry().currencyValues());
        QCOMPARE(page->state().entry().currencyValues()->targetValue, 140.0);
    }
};

// Supplies the program's main(). The moc include below is needed because the Q_OBJECT class is
// declared in a source file and not in a header.
ZV_TEST_MAIN(TestSubmitBillPage)
#include "tst_submit_bill_page.moc"
