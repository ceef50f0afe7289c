/*
 * Tests the transfer side of the bill editor at three levels: TransferState alone, TransferPage in
 * a window, and the whole SubmitBillPage. Accounts and earlier bills go into the database first,
 * then the state loads its two sides from there or from what the editor already holds. The state
 * shares a BillEditorState with the test and passes its repayment flag to a callback, which
 * collects the values in reports. A credit card on the in side is what turns a new transfer into a
 * repayment, and several tests follow that rule through choosing, swapping and switching off.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_editor_host.h"
#include "server/category_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/transfer_page.h"
#include "ui/bill/submit/transfer_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_dialog_react.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// The signed-in user and the owner of every account and bill built here, so that the stored rows
// belong to the user whose data is loaded.
const QString kUid = QStringLiteral("10086");
const QString kTipKey = QString::fromLatin1(TransferState::kTipShownKey);

// Builds the account in memory only. A test that needs the load to find it must also pass it to
// store().
Asset makeAsset(qint64 id, const QString& name, int type = Asset::kTypeCash, int status = Asset::kStatusNormal)
{
    Asset a(kUid);
    a.assetId = id;
    a.name = name;
    a.type = type;
    a.status = status;
    a.icon = QStringLiteral("cash");
    a.money = 100;
    a.createtime = 1'600'000'000;
    return a;
}

// Money goes out of fromId into toId, which is stored as targetid. The type can be overridden
// because a repayment has the same shape and differs in its type, 3 instead of 2.
Bill transferBill(qint64 id, qint64 fromId, qint64 toId, qint64 bookId, qint64 time, int type = Bill::kTransfer)
{
    Bill b;
    b.id = id;
    b.userid = kUid;
    b.type = type;
    b.money = 10;
    b.time = time;
    b.fromid = fromId;
    b.targetid = toId;
    b.bookId = bookId;
    b.status = Bill::kStatusSynced;
    return b;
}

} // namespace

class TestTransferPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BillEditorHost> host;
    std::unique_ptr<BillEditorState> entry;
    // Each flag the state has passed to its callback, newest last. Tests mostly look at the last
    // one, since the number of reports on the way is not fixed for every path.
    QList<bool> reports;

    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void store(const Asset& asset) { QVERIFY(AssetDao().insertOrReplace(asset).ok()); }

    // The state works on the current entry, so two states made in one test see each other's
    // accounts. The tests hold their states in locals, which are gone before cleanup() drops the
    // entry.
    std::unique_ptr<TransferState> makeState(std::optional<qint64> outId = std::nullopt,
                                             std::optional<qint64> inId = std::nullopt,
                                             std::optional<Bill> edit = std::nullopt)
    {
        return std::make_unique<TransferState>(
            *entry, outId, inId, [this](bool v) { reports.append(v); }, std::move(edit));
    }

    // Runs the first load at once instead of waiting for the event loop. Passing the present
    // sequence numbers makes it look as if neither side had been chosen since the load was
    // scheduled.
    static void loadNow(TransferState& state) { state.loadInitial(state.outSeq(), state.inSeq()); }

    // Turns an empty side into -1, the same value the data tables use for "no account", so one
    // comparison covers both cases.
    static qint64 idOf(const std::optional<Asset>& a) { return a ? a->assetId : -1; }

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<BillEditorHost>(kUid, QStringLiteral("transfer"), 1'700'000'000'000);
        entry = std::make_unique<BillEditorState>();
        reports.clear();
        QVERIFY(host->signIn());
    }
    // The window goes first because a page in it may still refer to the entry, then the entry, and
    // the host last.
    void cleanup()
    {
        host->window.reset();
        entry.reset();
        host.reset();
    }

    // For a new bill the out side is taken from the newest transfer in the current book. These
    // rows vary whether there is one, the state of its account and the book it belongs to.
    void defaultOutAccount_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("otherBook");
        QTest::addColumn<qint64>("out");
        QTest::newRow("earlier transfer") << true << int(Asset::kStatusNormal) << false << qint64(1);
        QTest::newRow("none before") << false << int(Asset::kStatusNormal) << false << qint64(-1);
        // There is no falling back to an older bill: account 1 is hidden and bill 51 goes out of
        // account 2, yet the side stays empty instead of becoming 2.
        QTest::newRow("hidden account") << true << int(Asset::kStatusHidden) << false << qint64(-1);
        // A finished account still counts as a default, unlike a hidden one.
        QTest::newRow("finished account") << true << int(Asset::kStatusFinished) << false << qint64(1);
        QTest::newRow("another book") << true << int(Asset::kStatusNormal) << true << qint64(-1);
    }
    void defaultOutAccount()
    {
        QFETCH(bool, earlier);
        QFETCH(int, status);
        QFETCH(bool, otherBook);
        QFETCH(qint64, out);
        store(makeAsset(1, QStringLiteral("A"), Asset::kTypeCash, status));
        store(makeAsset(2, QStringLiteral("B")));
        const qint64 book = BookManager::instance().getCurrentBookId();
        if (earlier) {
            QVERIFY(BillDao().insertOrReplace(transferBill(50, 1, 2, otherBook ? book + 7 : book, 1'690'000'000)).ok());
            // An older one from B does not count.
            QVERIFY(BillDao().insertOrReplace(transferBill(51, 2, 1, book, 1'680'000'000)).ok());
        }
        auto state = makeState();
        loadNow(*state);
        if (otherBook) {
            // Only B's older transfer is in this book.
            QCOMPARE(idOf(state->outAsset()), qint64(2));
        } else {
            QCOMPARE(idOf(state->outAsset()), out);
        }
        // The in side gets no default, even though the earlier transfer names an account for it.
        QVERIFY(!state->inAsset());
    }

    // The ids reach the state as optionals holding -1, not as empty ones, so the rows also check
    // that -1 is taken as no account.
    void initialIds_data()
    {
        QTest::addColumn<qint64>("outId");
        QTest::addColumn<qint64>("inId");
        QTest::addColumn<qint64>("out");
        QTest::addColumn<qint64>("in");
        // Account 9 is not in the database and exists only in the editor, so 9 as the result shows
        // that the held account was kept and not loaded anew.
        QTest::newRow("in only") << qint64(-1) << qint64(2) << qint64(9) << qint64(2);
        // Account 1 is stored and could be loaded, but a given in id makes the out id count for
        // nothing, so the held 9 remains.
        QTest::newRow("both given: in wins") << qint64(1) << qint64(2) << qint64(9) << qint64(2);
        QTest::newRow("out only") << qint64(1) << qint64(-1) << qint64(1) << qint64(-1);
        // Nothing is stored under 77, so the failed lookup must leave the held account in place
        // and not empty the side.
        QTest::newRow("missing out") << qint64(77) << qint64(-1) << qint64(9) << qint64(-1);
    }
    void initialIds()
    {
        QFETCH(qint64, outId);
        QFETCH(qint64, inId);
        QFETCH(qint64, out);
        QFETCH(qint64, in);
        store(makeAsset(1, QStringLiteral("A")));
        store(makeAsset(2, QStringLiteral("B")));
        // What the editor already holds for type 2.
        entry->changeAsset(Bill::kTransfer, makeAsset(9, QStringLiteral("Held")));
        auto state = makeState(outId, inId);
        loadNow(*state);
        QCOMPARE(idOf(state->outAsset()), out);
        QCOMPARE(idOf(state->inAsset()), in);
    }

    // Here row says whether the repayment switch is offered and reported whether it is on. The two
    // differ for a transfer (2) into a card, where it is offered but off. A repayment (3) keeps
    // both even when the money goes into cash.
    void editedBillLoadsBothSides_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("inType");
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("reported");
        QTest::newRow("transfer into a card") << 2 << int(Asset::kTypeCredit) << true << false;
        QTest::newRow("transfer into cash") << 2 << int(Asset::kTypeCash) << false << false;
        QTest::newRow("repayment into a card") << 3 << int(Asset::kTypeCredit) << true << true;
        QTest::newRow("repayment into cash") << 3 << int(Asset::kTypeCash) << true << true;
    }
    void editedBillLoadsBothSides()
    {
        QFETCH(int, type);
        QFETCH(int, inType);
        QFETCH(bool, row);
        QFETCH(bool, reported);
        store(makeAsset(1, QStringLiteral("A")));
        store(makeAsset(2, QStringLiteral("B"), inType));
        // Marks the tip as not yet shown. With the flag left on, a tip count of 0 would prove
        // nothing about editing.
        KV::saveSysBool(kTipKey, false);
        auto state = makeState(std::nullopt, std::nullopt, transferBill(5, 1, 2, -1, 1'690'000'000, type));
        // Attached before the load so that a signal sent during loading is counted too.
        QSignalSpy tip(state.get(), &TransferState::huanKuanTipWanted);
        loadNow(*state);
        QCOMPARE(idOf(state->outAsset()), qint64(1));
        QCOMPARE(idOf(state->inAsset()), qint64(2));
        QCOMPARE(state->showHuanKuan(), row);
        QCOMPARE(state->reported(), reported);
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last(), reported);
        // No tip while editing.
        QCOMPARE(tip.count(), 0);
        QVERIFY(!KV::getSysBool(kTipKey));

        // Editing keeps the bill's kind whatever comes in.
        state->chooseAsset(makeAsset(3, QStringLiteral("Other card"), Asset::kTypeCredit), false);
        // A card coming in would switch a new bill to repayment, but an edited transfer stays a
        // transfer and merely gets the row.
        QCOMPARE(state->reported(), type == 3);
        QVERIFY(state->showHuanKuan());
        state->chooseAsset(makeAsset(4, QStringLiteral("Cash")), false);
        QCOMPARE(state->reported(), type == 3);
        // With cash in, a transfer loses the row again while a repayment keeps it, so the user can
        // still switch the mark off.
        QCOMPARE(state->showHuanKuan(), type == 3);
    }

    // The scheduled load runs later from the event loop, and a choice can be made before it does.
    // The load must then leave that side alone and still fill the other one.
    void lateDefaultKeepsTheUsersChoice()
    {
        store(makeAsset(1, QStringLiteral("A")));
        QVERIFY(BillDao()
                    .insertOrReplace(transferBill(50, 1, 2, BookManager::instance().getCurrentBookId(), 1'690'000'000))
                    .ok());
        auto state = makeState();
        state->scheduleInitialLoad();
        state->chooseAsset(makeAsset(2, QStringLiteral("B")), true);
        // Gives the scheduled load time to run. Bill 50 would have set account 1, so 2 afterwards
        // means the user's choice won.
        QTest::qWait(20);
        QCOMPARE(idOf(state->outAsset()), qint64(2));

        // A side the user has not touched is still filled.
        auto fresh = makeState(std::nullopt, std::nullopt, transferBill(5, 1, 2, -1, 1'690'000'000));
        // Account 2 is the edited bill's in side. It has to be stored so that the load has
        // something it could wrongly put over the user's account 3.
        store(makeAsset(2, QStringLiteral("B")));
        // The first state left account 2 in the shared entry. Both sides are emptied so that what
        // is found afterwards comes from the second state.
        entry->changeAsset(Bill::kTransfer, std::nullopt);
        entry->setInAsset(std::nullopt);
        fresh->scheduleInitialLoad();
        fresh->chooseAsset(makeAsset(3, QStringLiteral("C")), false);
        QTest::qWait(20);
        QCOMPARE(idOf(fresh->outAsset()), qint64(1));
        QCOMPARE(idOf(fresh->inAsset()), qint64(3));
    }

    // Accounts are compared by id: each call builds a new Asset, and equal ids are enough for a
    // refusal. A refused call returns false, shows one toast and leaves both sides as they were.
    void sameAccountIsRefused()
    {
        ToastRecorder toasts;
        auto state = makeState();
        QVERIFY(state->onSetAsset(makeAsset(1, QStringLiteral("A")), true));
        QVERIFY(state->onSetAsset(makeAsset(2, QStringLiteral("B")), false));
        QVERIFY(!state->onSetAsset(makeAsset(1, QStringLiteral("A")), false));
        QVERIFY(!state->onSetAsset(makeAsset(2, QStringLiteral("B")), true));
        QCOMPARE(toasts.texts(), (QStringList{S::transfer_asset_can_not_same(), S::transfer_asset_can_not_same()}));
        QCOMPARE(idOf(state->outAsset()), qint64(1));
        QCOMPARE(idOf(state->inAsset()), qint64(2));
        // Emptying a side is always allowed.
        QVERIFY(state->onSetAsset(std::nullopt, false));
        QVERIFY(!state->inAsset());
    }

    // The first card on the in side turns the mark on and asks for the tip. The stored flag, set
    // at that moment, is what holds back a second tip later.
    void cardInMeansRepaymentAndTipOnce()
    {
        auto state = makeState();
        QSignalSpy tip(state.get(), &TransferState::huanKuanTipWanted);
        state->chooseAsset(makeAsset(1, QStringLiteral("Cash")), true);
        // Choosing the out side reports as well, with false, because there is no card on the in
        // side yet.
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.last(), false);
        state->chooseAsset(makeAsset(2, QStringLiteral("Card"), Asset::kTypeCredit), false);
        QVERIFY(state->showHuanKuan());
        QVERIFY(state->isHuanKuan());
        QCOMPARE(reports.last(), true);
        QCOMPARE(tip.count(), 1);
        QVERIFY(KV::getSysBool(kTipKey));

        // Switched off by the user: a transfer.
        state->toggleIsHuanKuan();
        QCOMPARE(reports.last(), false);
        // The row depends on the card and not on the mark, so it stays and the user can switch the
        // mark on again.
        QVERIFY(state->showHuanKuan());

        // Another card later: on again, no second tip.
        state->chooseAsset(makeAsset(3, QStringLiteral("Card 2"), Asset::kTypeCredit), false);
        QCOMPARE(reports.last(), true);
        QCOMPARE(tip.count(), 1);
    }

    void swapping()
    {
        // Marks the tip as already shown, since this test is about the swap and not about the tip.
        KV::saveSysBool(kTipKey, true);
        auto state = makeState();
        state->chooseAsset(makeAsset(1, QStringLiteral("Cash")), true);
        state->chooseAsset(makeAsset(2, QStringLiteral("Card"), Asset::kTypeCredit), false);
        QCOMPARE(reports.last(), true);
        state->switchAsset();
        QCOMPARE(idOf(state->outAsset()), qint64(2));
        QCOMPARE(idOf(state->inAsset()), qint64(1));
        // After the swap the card pays out and cash comes in, so this is a plain transfer and the
        // row goes away.
        QVERIFY(!state->showHuanKuan());
        QCOMPARE(reports.last(), false);

        // With an empty in side the out side empties too.
        state->chooseAsset(std::nullopt, false);
        state->switchAsset();
        QVERIFY(!state->outAsset());
        QCOMPARE(idOf(state->inAsset()), qint64(2));
        // The first swap had put the card on the out side. Swapping it back in makes the bill a
        // repayment again, although the other side is now empty.
        QCOMPARE(reports.last(), true);
    }

    // The flag for the tip is not set beforehand, so choosing a card opens the tip, which has to
    // be closed before the rows are clicked.
    void pageRowsAndTip()
    {
        // The host owns the window and the layout makes the page its child, so cleanup() destroys
        // both.
        host->window = std::make_unique<QWidget>();
        host->window->resize(400, 600);
        auto* layout = new QVBoxLayout(host->window.get());
        auto* page = new TransferPage(
            *entry, std::nullopt, std::nullopt, [this](bool v) { reports.append(v); }, std::nullopt);
        layout->addWidget(page);
        host->window->show();
        QCOMPARE(page->nameText(true), S::from_asset());
        QCOMPARE(page->nameText(false), S::target_asset());
        QCOMPARE(page->moneyText(true), QStringLiteral("0.00"));
        QVERIFY(page->huanKuanRow()->isHidden());

        Asset card = makeAsset(2, QStringLiteral("Card"), Asset::kTypeCredit);
        card.money = -1234.5;
        // Changes the state directly, without the chooser, to check that the page's labels and
        // repayment row follow the state.
        page->state().chooseAsset(card, false);
        QCOMPARE(page->nameText(false), QStringLiteral("Card"));
        QCOMPARE(page->moneyText(false), QStringLiteral("-1234.50"));
        QVERIFY(page->huanKuanRow()->isVisible());
        QVERIFY(page->huanKuanSwitch()->value());
        // The tip, with one button.
        ModalOverlay* tip = ModalOverlay::topOf(page);
        QVERIFY(tip);
        auto* dialog = tip->findChild<ZVDialogReact*>();
        QVERIFY(dialog);
        QVERIFY(!tip->findChild<QAbstractButton*>(QStringLiteral("dialogCancel")));
        tip->close();
        // The overlay may need a few turns of the event loop to go away. Going on too early would
        // let topOf() find the old tip where the chooser is expected.
        QTRY_VERIFY(!ModalOverlay::topOf(page));

        // The row toggles the mark.
        QTest::mouseClick(page->huanKuanRow(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(reports.last(), false);
        QVERIFY(!page->huanKuanSwitch()->value());

        // A row opens the chooser for its side.
        QTest::mouseClick(page->outRow(), Qt::LeftButton);
        ModalOverlay* sheet = ModalOverlay::topOf(page);
        QVERIFY(sheet);
        auto* chooser = sheet->findChild<ChooseAssetSheetWidget*>();
        QVERIFY(chooser);
        // The title is optional, and a missing one turns into an empty text, so the comparison
        // fails instead of reading an absent value.
        QCOMPARE(chooser->options().title.value_or(QString()), S::transfer_choose_out_asset());
        QVERIFY(!chooser->options().canChooseNull);
    }

    // Bill types here are 0 for spending, 2 for transfer and 3 for repayment. The repayment mark
    // decides between 2 and 3, and it affects the editor's type only while the transfer tab is
    // selected.
    void editorFollowsTheRepaymentMark()
    {
        store(makeAsset(1, QStringLiteral("Cash")));
        store(makeAsset(2, QStringLiteral("Card"), Asset::kTypeCredit));
        KV::saveSysBool(kTipKey, true);
        PageNavigator* nav = host->makeWindow();
        SubmitBillArgs args;
        args.transferInAssetId = 2;
        SubmitBillPage::openWith(nav->root(), args);
        auto* page = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(page);
        QVERIFY(page->transferPage());
        // The account arrives through the load that runs after opening, so this polls. The mark is
        // already on by the time the tab is changed.
        QTRY_COMPARE(idOf(page->state().entry().inAsset()), qint64(2));
        // Still on the spending tab: the type stays.
        QCOMPARE(page->state().entry().billType(), 0);
        // Tab 2 gives type 3 and not 2 because the card loaded on the in side has already turned
        // the mark on.
        page->selectTab(2);
        QCOMPARE(page->state().entry().billType(), 3);
        page->transferPage()->state().toggleIsHuanKuan();
        QCOMPARE(page->state().entry().billType(), 2);
        page->transferPage()->state().toggleIsHuanKuan();
        QCOMPARE(page->state().entry().billType(), 3);
        // Leaving the tab sets the type back to 0 even though the mark on the transfer page is
        // still on.
        page->selectTab(0);
        QCOMPARE(page->state().entry().billType(), 0);
    }
};

ZV_TEST_MAIN(TestTransferPage)
#include "tst_transfer_page.moc"
