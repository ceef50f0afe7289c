/*
 * Checks the dialog that edits a bill's two exclusion bits, 1 for not counted and 2 for not
 * budgeted, and that can also switch the whole feature off. The tests open it through show(), act
 * on its widgets or methods, then read the callback results in changes, the setting in
 * UserApiConfigs and the requests that reached the test server. Confirming reports true with the
 * bits, while switching off first asks in a second overlay and, once confirmed, reports false with
 * 0. Account manager and event bus are shared singletons, so they are reset around the tests.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "support/api_test_fixture.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/billflag/bill_flag_dialog.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_check_box.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_dialog_react.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");
const QString kToken = QStringLiteral("token");

struct Change
{
    bool on;
    int flag;
};

} // namespace

class TestBillFlagDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> api;
    std::unique_ptr<QWidget> window;
    QList<Change> changes;

    // Opens the dialog as a sheet in a new window, destroying the window of an earlier call. The
    // result is null if the builder never ran, so callers verify it first.
    BillFlagDialog* show(int flag, int billType)
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 860);
        window->show();
        BillFlagDialog* dialog = nullptr;
        // The builder writes to a local variable by reference, so it has to run before openSheet()
        // returns.
        openSheet(window.get(), [&](QWidget*) {
            dialog = new BillFlagDialog(flag, billType, [this](bool on, int bits) { changes.append({on, bits}); });
            return dialog;
        });
        return dialog;
    }

    // The flag dialog sits in an overlay of its own, so the topmost overlay counts as the question
    // only if it holds a ZVDialogReact; otherwise this returns null.
    ModalOverlay* question() const
    {
        ModalOverlay* top = ModalOverlay::topOf(window.get());
        return top && top->findChild<ZVDialogReact*>() ? top : nullptr;
    }

    // A failed QVERIFY leaves just this helper; the calling test carries on to its next check.
    static void clickButton(ModalOverlay* overlay, const QString& name)
    {
        auto* button = overlay->findChild<QAbstractButton*>(name);
        QVERIFY(button);
        button->click();
    }

private Q_SLOTS:
    void init()
    {
        EventBus::eventBus().clear();
        api = std::make_unique<ApiTestFixture>();
        QVERIFY(api->started);
        api->server.setReply(QStringLiteral("user"), QStringLiteral("updateconfig"), ServerReply::ok());
        AccountManager::instance().resetForTest();
        // One test object serves all the tests, so results of the previous one would still be
        // here.
        changes.clear();
    }
    void cleanup()
    {
        // The window goes first, so that the dialog and its callback are gone before the account
        // and server they work with.
        window.reset();
        AccountManager::instance().resetForTest();
        api.reset();
    }

    // Income, type 1, is the one row without a budget choice. Its flag of 2 sets the very bit that
    // has no check box.
    void rowsByBillType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("budgetRow");
        QTest::newRow("spending") << 0 << 0 << true;
        QTest::newRow("income") << 1 << 2 << false;
        QTest::newRow("transfer") << 2 << 1 << true;
        QTest::newRow("reimbursable") << 5 << 3 << true;
    }
    void rowsByBillType()
    {
        QFETCH(int, type);
        QFETCH(int, flag);
        QFETCH(bool, budgetRow);
        BillFlagDialog* dialog = show(flag, type);
        QVERIFY(dialog);
        QCOMPARE(dialog->notBudgetRow() != nullptr, budgetRow);
        QVERIFY(dialog->switchOn());
        QVERIFY(dialog->switchWidget()->value());
        QCOMPARE(dialog->notCountRow()->findChild<ZVCheckBox*>()->value(), (flag & 1) != 0);
        // Without a budget row the pointer is null and must not be followed.
        if (budgetRow)
            QCOMPARE(dialog->notBudgetRow()->findChild<ZVCheckBox*>()->value(), (flag & 2) != 0);
        QCOMPARE(dialog->guideLabel()->text(), S::bill_flag_guide());
    }

    // A bit with no row to show it still survives confirmation: 2 goes in and 2 comes out, not 0.
    void incomeKeepsABudgetBit()
    {
        BillFlagDialog* dialog = show(2, 1);
        QVERIFY(dialog);
        dialog->onConfirm();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].on, true);
        QCOMPARE(changes[0].flag, 2);
        // Closing may need turns of the event loop, so this polls instead of checking once.
        QTRY_VERIFY(!ModalOverlay::topOf(window.get()));
    }

    // Each tap flips one bit of the start value: 3 with bit 1 tapped gives 2, and 1 with bit 2
    // tapped twice is 1 again. With no taps, confirming still reports 0.
    void tickingRows_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("result");
        QTest::newRow("both") << 0 << QList<int>{1, 2} << 3;
        QTest::newRow("untick") << 3 << QList<int>{1} << 2;
        QTest::newRow("twice") << 1 << QList<int>{2, 2} << 1;
        QTest::newRow("nothing") << 0 << QList<int>{} << 0;
    }
    void tickingRows()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, taps);
        QFETCH(int, result);
        BillFlagDialog* dialog = show(start, 0);
        QVERIFY(dialog);
        for (int bit : taps) {
            QWidget* row = bit == 1 ? dialog->notCountRow() : dialog->notBudgetRow();
            QTest::mouseClick(row, Qt::LeftButton);
        }
        QCOMPARE(dialog->flag(), result);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // A single entry shows that the taps themselves reported nothing and that confirming did
        // so once.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].on, true);
        QCOMPARE(changes[0].flag, result);
    }

    // Starts from 1 so that an ignored toggle of bit 2 is visible: the value stays 1 while the
    // question is open, and the same call gives 3 after cancelling.
    void switchingOffAndCancelling()
    {
        BillFlagDialog* dialog = show(1, 0);
        QVERIFY(dialog);
        dialog->switchWidget()->toggle();
        ModalOverlay* ask = question();
        QVERIFY(ask);
        QVERIFY(ask->findChild<ZVDialogReact*>());
        // While asking, the switch reads off and the rows ignore taps.
        QVERIFY(!dialog->switchOn());
        QVERIFY(!dialog->switchWidget()->value());
        dialog->toggleFlag(2);
        QCOMPARE(dialog->flag(), 1);

        clickButton(ask, QStringLiteral("dialogCancel"));
        QTRY_VERIFY(dialog->switchOn());
        QVERIFY(dialog->switchWidget()->value());
        QCOMPARE(dialog->flag(), 1);
        QVERIFY(changes.isEmpty());
        QVERIFY(UserApiConfigs::isBillFlagOpen());
        dialog->toggleFlag(2);
        QCOMPARE(dialog->flag(), 3);
    }

    // Closing the overlay without pressing a button has to count as a refusal, or the switch would
    // stay off with nothing saved.
    void dismissingTheQuestionCancels()
    {
        BillFlagDialog* dialog = show(0, 0);
        QVERIFY(dialog);
        dialog->switchWidget()->toggle();
        ModalOverlay* ask = question();
        QVERIFY(ask);
        ask->close();
        QTRY_VERIFY(dialog->switchOn());
        QVERIFY(changes.isEmpty());
        QVERIFY(UserApiConfigs::isBillFlagOpen());
    }

    // With nobody signed in, the setting changes locally and no request is sent. The start value 3
    // shows that the reported 0 is not just the old flags.
    void switchingOffSignedOut()
    {
        BillFlagDialog* dialog = show(3, 0);
        QVERIFY(dialog);
        dialog->switchWidget()->toggle();
        ModalOverlay* ask = question();
        QVERIFY(ask);
        clickButton(ask, QStringLiteral("dialogConfirm"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].on, false);
        QCOMPARE(changes[0].flag, 0);
        QVERIFY(!UserApiConfigs::isBillFlagOpen());
        // An absent request cannot be polled for, so a stray one gets 50 ms to arrive before the
        // list is checked.
        QTest::qWait(50);
        QVERIFY(api->server.requestsTo(QStringLiteral("user/updateconfig")).isEmpty());
        QTRY_VERIFY(!ModalOverlay::topOf(window.get()));
    }

    void switchingOffSignedIn()
    {
        // Server and account manager both need the same user and token before the dialog is
        // confirmed.
        api->signIn(kUid, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        BillFlagDialog* dialog = show(1, 1);
        QVERIFY(dialog);
        dialog->switchWidget()->toggle();
        clickButton(question(), QStringLiteral("dialogConfirm"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].on, false);
        QCOMPARE(changes[0].flag, 0);
        QVERIFY(!UserApiConfigs::isBillFlagOpen());
        // The callback and the local setting are checked at once, but the upload arrives later and
        // has to be awaited.
        QTRY_COMPARE(api->server.requestsTo(QStringLiteral("user/updateconfig")).size(), 1);
        const ServerRequest sent = api->server.requestsTo(QStringLiteral("user/updateconfig")).first();
        QCOMPARE(sent.field(QStringLiteral("uid")), kUid);
        const QJsonObject v = QJsonDocument::fromJson(sent.field(QStringLiteral("v")).toUtf8()).object();
        // The field v carries JSON as text. Comparing the whole object also fails on an extra key,
        // not just on a wrong value.
        QCOMPARE(v, (QJsonObject{{QStringLiteral("billflag"), false}}));
    }

    void guideOpensTheHelpPage()
    {
        // Must exist before the click so that it can record the address.
        RecordingUrlOpener opener;
        BillFlagDialog* dialog = show(0, 0);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->guideLabel(), Qt::LeftButton);
        QCOMPARE(opener.opened.size(), 1);
        QVERIFY(opener.opened.first().toString().endsWith(QStringLiteral("/ji-zhang-jie-mian/not_include.html")));
        QCOMPARE(opener.opened.first().toString(), BillFlagDialog::guideUrl());
        QVERIFY(BillFlagDialog::guideUrl().startsWith(QStringLiteral("https://")));
        // Catches a doubled slash where the page path joins the base address.
        QVERIFY(!BillFlagDialog::guideUrl().contains(QStringLiteral("//ji-zhang")));
        // The guide changes nothing.
        QVERIFY(changes.isEmpty());
    }
};

// The moc include below is needed because a Q_OBJECT class is defined in a .cpp file.
ZV_TEST_MAIN(TestBillFlagDialog)
#include "tst_bill_flag_dialog.moc"
