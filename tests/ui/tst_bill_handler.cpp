/*
 * Checks how bills are opened for editing and how they are deleted, against a temporary database.
 * Editing passes a gate that may refuse with a toast, then goes to the bill editor or to a page
 * opened by name. Deleting passes its own gate and a confirmation, then changes the bill, its
 * refunds and the account balances, sends events and asks for a push. Hooks, listeners and the
 * push callback are global, so init() installs them and cleanup() removes them; m_events and
 * m_pushes record what a deletion sent.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/bill/bill_handler.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QLabel>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kHandlerUser = QStringLiteral("u51");

// Builds a bill that is already synced, so that a deletion shows up as a change of status. Adding
// the id to the time gives bills with different ids different times.
Bill handlerBill(qint64 id, int type, double money, const QString& user = kHandlerUser)
{
    Bill b;
    b.id = id;
    b.userid = user;
    b.bookId = 1;
    b.type = type;
    b.money = money;
    b.status = Bill::kStatusSynced;
    b.time = 1'760'000'000 + id;
    return b;
}

Asset handlerAccount(qint64 id, double money)
{
    Asset a(kHandlerUser);
    a.assetId = id;
    a.name = QStringLiteral("acc%1").arg(id);
    a.icon = QString();
    a.money = money;
    return a;
}

// Returns null when there is no overlay, when the top one is not a DialogOverlay, or when it holds
// no ZVDialogReact.
ZVDialogReact* handlerDialog(QWidget* context)
{
    auto* overlay = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(context));
    return overlay ? overlay->findChild<ZVDialogReact*>() : nullptr;
}

} // namespace

class TestBillHandler : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<PageHost> m_host;
    QWidget* m_page = nullptr;
    QStringList m_events;
    int m_pushes = 0;

    // A failed read or a missing account gives NaN, which matches no expected balance, so the
    // comparison fails instead of passing on a default 0.
    static double balance(qint64 id)
    {
        const DbResult<std::optional<Asset>> a = AssetDao().findById(id);
        return a.ok() && a.value() ? a.value()->money : qQNaN();
    }
    // A failed read gives the same empty result as a missing row.
    static std::optional<Bill> stored(qint64 id)
    {
        const DbResult<std::optional<Bill>> b = BillDao().findById(id);
        return b.ok() ? b.value() : std::nullopt;
    }
    /// A spending of 50 on account 1 (100) with two refunds of 10 and 5
    /// into account 2 (200).
    Bill storeRefundedSpending()
    {
        // Saving these bills moves no money: the accounts stay at 100 and 200, the starting point
        // for the balance checks.
        Bill refundA = handlerBill(91, Bill::kRefund, 10);
        refundA.assetid = 2;
        Bill refundB = handlerBill(92, Bill::kRefund, 5);
        refundB.assetid = 2;
        Bill spend = handlerBill(90, Bill::kSpend, 50);
        spend.assetid = 1;
        spend.extra = BillExtra();
        // The spending names its refunds by id and amount; deleting it has to find rows 91 and 92
        // from this list.
        spend.extra->rfds = BillIdAmounts{{91, 10}, {92, 5}};
        // On failure QVERIFY does a plain return, which a function returning a Bill cannot
        // contain. The lambda gives it a void scope.
        for (const Bill& b : {refundA, refundB, spend})
            [&] { QVERIFY(BillDao().insertOrReplace(b).ok()); }();
        return spend;
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("billhandler"));
        CoreHooks::reset();
        // Matches the owner of the test bills, so they pass the ownership check. Tests of the
        // signed-out state replace it with an empty id.
        CoreHooks::userId = [] { return kHandlerUser; };
        NamedPages::reset();
        EventBus::eventBus().clear();
        m_events.clear();
        m_pushes = 0;
        // Counts push requests instead of carrying them out.
        BillHandler::requestPush = [this] { ++m_pushes; };
        for (const QString& name : {QStringLiteral("bill.delete"), QStringLiteral("asset.detail_change_single"),
                                   QStringLiteral("asset.refresh_local")}) {
            // Writes each event as text, so one list comparison covers order, payload and number.
            // A bill gives name:id/status, such as bill.delete:90/0, and an account gives name:id.
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                if (v.canConvert<Bill>())
                    m_events << name + QStringLiteral(":%1/%2").arg(v.value<Bill>().id).arg(v.value<Bill>().status);
                else if (v.canConvert<Asset>())
                    m_events << name + QStringLiteral(":%1").arg(v.value<Asset>().assetId);
                else
                    m_events << name;
            });
        }
        QVERIFY(AssetDao().insertOrReplace(handlerAccount(1, 100)).ok());
        QVERIFY(AssetDao().insertOrReplace(handlerAccount(2, 200)).ok());
        m_page = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_page);
    }
    void cleanup()
    {
        // The pages go first, while the database and hooks they may use still exist.
        m_host.reset();
        // This static callback captures the test object and must not stay behind after the test.
        BillHandler::requestPush = nullptr;
        EventBus::eventBus().clear();
        NamedPages::reset();
        CoreHooks::reset();
        m_db.reset();
    }

    // Rows that pass show no toast; refused rows show exactly one and open nothing.
    void editGateAndRouting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("oldReimbursed");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("opens"); // "editor", a page name, or empty
        QTest::newRow("spending") << 0 << false << false << true << "" << "editor";
        QTest::newRow("income") << 1 << false << false << true << "" << "editor";
        QTest::newRow("transfer") << 2 << false << false << true << "" << "editor";
        QTest::newRow("repayment") << 3 << false << false << true << "" << "editor";
        QTest::newRow("reimbursable") << 5 << false << false << true << "" << "editor";
        QTest::newRow("borrowing") << 6 << false << false << true << "" << "AppendDebtPage";
        QTest::newRow("lending") << 7 << false << false << true << "" << "AppendDebtPage";
        QTest::newRow("refund") << 20 << false << false << true << "" << "RefundSubmitPage";
        // Passes the gate although no page opens, so a true result means that editing was allowed,
        // not that an editor appeared.
        QTest::newRow("pack row") << 22 << false << false << true << "" << "";
        QTest::newRow("another user's") << 0 << true << false << false << S::error_can_not_option_other_bill() << "";
        QTest::newRow("reimbursement record") << 21 << false << false << false << S::error_can_not_delete_ed_baoxiao()
                                              << "";
        // The same type 5 passes further up; the old reimbursed mark alone makes the difference.
        QTest::newRow("older-form reimbursed") << 5 << false << true << false << S::bill_edit_old_baoxiao_refused()
                                               << "";
        QTest::newRow("debt receipt") << 4 << false << false << false << S::zhaiwu_can_not_edit() << "";
        QTest::newRow("debt repayment") << 9 << false << false << false << S::zhaiwu_can_not_edit() << "";
        QTest::newRow("interest paid") << 10 << false << false << false << S::zhaiwu_can_not_edit() << "";
        QTest::newRow("interest received") << 11 << false << false << false << S::zhaiwu_can_not_edit() << "";
    }
    void editGateAndRouting()
    {
        QFETCH(int, type);
        QFETCH(bool, otherUser);
        QFETCH(bool, oldReimbursed);
        QFETCH(bool, passes);
        QFETCH(QString, toast);
        QFETCH(QString, opens);
        Bill b = handlerBill(70, type, 12, otherUser ? QStringLiteral("someone") : kHandlerUser);
        if (oldReimbursed) {
            b.extra = BillExtra();
            b.extra->baoxiaoed = 1;
        }
        // Has to exist before the call to catch its toasts.
        ToastRecorder toasts;
        QCOMPARE(BillHandler::onEditBill(m_page, b), passes);
        QCOMPARE(toasts.texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        PageNavigator* nav = PageNavigator::of(m_page);
        // The bill editor is awaited on the navigator, while the other pages are looked up in the
        // list of pages opened by name. Each branch also checks that the other route was not
        // taken.
        if (opens == "editor") {
            QTRY_VERIFY(qobject_cast<SubmitBillPage*>(nav->top()));
            QVERIFY(NamedPages::opened().isEmpty());
        } else if (!opens.isEmpty()) {
            QCOMPARE(NamedPages::opened().size(), 1);
            QCOMPARE(NamedPages::opened().at(0).name, opens);
            QCOMPARE(NamedPages::opened().at(0).args.value("bill").value<Bill>().id, 70);
        } else {
            QCOMPARE(nav->top(), m_page);
            QVERIFY(NamedPages::opened().isEmpty());
        }
    }

    // With an empty user id the owner is not compared, so both gates let a stranger's bill through
    // without a toast.
    void signedOutNoBillIsAnotherUsers()
    {
        CoreHooks::userId = [] { return QString(); };
        ToastRecorder toasts;
        QVERIFY(BillHandler::beforeEdit(handlerBill(71, 0, 1, QStringLiteral("someone"))));
        QVERIFY(BillHandler::beforeDelete(handlerBill(71, 0, 1, QStringLiteral("someone"))));
        QVERIFY(toasts.texts().isEmpty());
    }

    // Compares with the page name constants, where the table above uses literal names, so a change
    // to a constant shows up there.
    void debtAndRefundEditorsOpenByName()
    {
        QVERIFY(BillHandler::onEditBill(m_page, handlerBill(72, Bill::kDebtLend, 1)));
        QVERIFY(BillHandler::onEditBill(m_page, handlerBill(73, Bill::kRefund, 1)));
        QCOMPARE(NamedPages::opened().size(), 2);
        QCOMPARE(NamedPages::opened().at(0).name, QString(PageNames::kAppendDebt));
        QCOMPARE(NamedPages::opened().at(0).args.value("bill").value<Bill>().id, 72);
        QCOMPARE(NamedPages::opened().at(1).name, QString(PageNames::kRefundSubmit));
        QCOMPARE(NamedPages::opened().at(1).args.value("bill").value<Bill>().id, 73);
        // Holds for a false value and for a missing one, since an invalid QVariant converts to
        // false.
        QVERIFY(!NamedPages::opened().at(1).args.value("isNew").toBool());
    }

    // The number in the message comes from the linked records: two refunds give 2, and the older
    // single refund fields give 1. The older reimbursed mark has no list of records, so it gives 0
    // but keeps the reimbursement wording.
    void confirmationNamesTheRecordsThatGo_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "plain" << S::delete_bill_msg();
        // Spelled out in full to pin the spacing and the joined sentence, which the rows built
        // from prefix and suffix would not catch.
        QTest::newRow("two refunds")
            << "rfds2"
            << "Are you sure you want to delete this bill? Deleting it will also remove the 2 associated refund records.";
        QTest::newRow("older single refund") << "legacy"
                                             << S::delete_bill_msg_with_refund_prefix() + " 1 " +
                                                    S::delete_bill_msg_with_refund_suffix();
        QTest::newRow("three reimbursement records") << "bxs3"
                                                     << S::delete_bill_msg_with_refund_prefix() + " 3 " +
                                                            S::delete_bill_msg_with_baoxiao_suffix();
        QTest::newRow("older-form reimbursed") << "oldbx"
                                               << S::delete_bill_msg_with_refund_prefix() + " 0 " +
                                                      S::delete_bill_msg_with_baoxiao_suffix();
    }
    void confirmationNamesTheRecordsThatGo()
    {
        QFETCH(QString, shape);
        QFETCH(QString, message);
        Bill b = handlerBill(74, shape == "bxs3" || shape == "oldbx" ? Bill::kBaoxiao : Bill::kSpend, 30);
        b.extra = BillExtra();
        if (shape == "rfds2")
            b.extra->rfds = BillIdAmounts{{1, 1}, {2, 2}};
        if (shape == "legacy") {
            b.extra->refundid = 3;
            b.extra->refundv = 4;
        }
        if (shape == "bxs3")
            b.extra->bxs = BillIdAmounts{{1, 1}, {2, 2}, {3, 3}};
        if (shape == "oldbx")
            b.extra->baoxiaoed = 1;
        QCOMPARE(BillHandler::deleteMessage(b), message);
    }

    // The spending stays in the table, marked as deleted, while its two refund rows are removed.
    void deletionKeepsTheRowAndUndoesBalances()
    {
        const Bill spend = storeRefundedSpending();
        int deletedCallbacks = 0;
        BillHandler::onDeleteBill(m_page, spend, [&] { ++deletedCallbacks; });
        ZVDialogReact* dialog = handlerDialog(m_page);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), S::common_tips());
        QCOMPARE(dialog->findChild<QLabel*>("dialogMessage")->text(), BillHandler::deleteMessage(spend));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

        // The click runs the whole deletion before it returns, so the results are read without
        // waiting; only the loading dialog needs time to close.
        QCOMPARE(deletedCallbacks, 1);
        QCOMPARE(stored(90)->status, int(Bill::kStatusDeleted));
        QVERIFY(!stored(91));
        QVERIFY(!stored(92));
        // Account 1 gets the spent 50 back, 100 + 50 = 150. Account 2 loses both refunds, 200 - 10
        // - 5 = 185.
        QCOMPARE(balance(1), 150.0);
        QCOMPARE(balance(2), 185.0);
        // One push covers the whole deletion, although several rows changed.
        QCOMPARE(m_pushes, 1);
        // The account events come before bill.delete, so a listener to the latter runs after the
        // account listeners.
        QCOMPARE(m_events, (QStringList{"asset.detail_change_single:1", "asset.detail_change_single:2",
                                        "asset.refresh_local", "bill.delete:90/0"}));
        QTRY_VERIFY(!ModalOverlay::topOf(m_page)); // the loading dialog closed
    }

    // Nothing may be written before the answer: the row stays synced, and no event, push or
    // callback follows.
    void cancelledConfirmationChangesNothing()
    {
        const Bill spend = storeRefundedSpending();
        int deletedCallbacks = 0;
        BillHandler::onDeleteBill(m_page, spend, [&] { ++deletedCallbacks; });
        QTest::mouseClick(handlerDialog(m_page)->cancelButton(), Qt::LeftButton);
        QCOMPARE(deletedCallbacks, 0);
        QCOMPARE(stored(90)->status, int(Bill::kStatusSynced));
        QVERIFY(m_events.isEmpty());
        QCOMPARE(m_pushes, 0);
    }

    // The gate comes before the confirmation, so no dialog appears. It judges the bill passed in,
    // which was never stored here.
    void anotherUsersBillIsNotDeleted()
    {
        ToastRecorder toasts;
        BillHandler::onDeleteBill(m_page, handlerBill(75, 0, 1, QStringLiteral("someone")), [] {});
        QVERIFY(!ModalOverlay::topOf(m_page));
        QCOMPARE(toasts.texts(), QStringList{S::error_can_not_option_other_bill()});
    }

    // A failure at one account must leave no partial result. Account 1 is not blocked, so its
    // unchanged 100 shows that its own update was not kept either.
    void aFailedAccountWriteKeepsEverything()
    {
        const Bill spend = storeRefundedSpending();
        {
            // The inner block closes this second connection before the deletion starts.
            SqlFile raw(m_db->dataFile());
            // An empty string means that the statement worked. The trigger makes writes to account
            // 2 fail; ABORT undoes just the failing statement, so earlier writes of the same
            // transaction go away only if the caller rolls back.
            QCOMPARE(raw.exec(QStringLiteral("CREATE TRIGGER fail_write BEFORE INSERT ON user_asset WHEN NEW.id = 2 "
                                             "BEGIN SELECT RAISE(ABORT, 'disk says no'); END")),
                     QString());
        }
        ToastRecorder toasts;
        QVERIFY(!BillHandler::deleteBill(m_page, spend));
        QCOMPARE(stored(90)->status, int(Bill::kStatusSynced));
        QVERIFY(stored(91));
        QVERIFY(stored(92));
        QCOMPARE(balance(1), 100.0);
        QCOMPARE(balance(2), 200.0);
        QVERIFY(m_events.isEmpty());
        QCOMPARE(m_pushes, 0);
        QCOMPARE(toasts.texts(), QStringList{S::common_error_failed()});
        // The loading dialog has to close after a failure too, or it would go on covering the
        // page.
        QTRY_VERIFY(!ModalOverlay::topOf(m_page));
    }

    // With no user id, the spending is marked and its event and push are sent, but refund 91
    // stays, account 1 keeps its 100 and no account event is sent.
    void signedOutDeletionOnlyMarksTheRow()
    {
        // Set before deleting, because the stored bills and accounts still carry the id of the
        // test user.
        CoreHooks::userId = [] { return QString(); };
        const Bill spend = storeRefundedSpending();
        QVERIFY(BillHandler::deleteBill(m_page, spend));
        QCOMPARE(stored(90)->status, int(Bill::kStatusDeleted));
        QVERIFY(stored(91));
        QCOMPARE(balance(1), 100.0);
        QCOMPARE(m_events, QStringList{"bill.delete:90/0"});
        QCOMPARE(m_pushes, 1);
    }
};

ZV_TEST_MAIN(TestBillHandler)
#include "tst_bill_handler.moc"
