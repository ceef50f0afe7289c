/*
 * Drives the refund form as a page on a host window: the checks before it opens, saving, editing,
 * keyboard focus, the date picker and the currency conversion. init() fixes the clock at noon on
 * 10 May 2026, signs a user in with a database and a local server, and records the bill events. A
 * test follows a save from the form to the request in m_refunds->calls(), then to the database and
 * m_events. startTask() starts onSave() without waiting for its end, so whatever depends on the
 * reply is polled.
 */
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/recording_currency_dialogs.h"
#include "server/refund_service.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/bill/refund/refund_submit_page.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/base_page.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/picker/picker_calendar.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/unavailable_page.h"

#include <QLineEdit>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Owner of the bills and accounts, and the user signed in by the fixture. A bill of anyone else is
// refused when the page opens.
const QString kRefundPageUser = QStringLiteral("55");

// Builds the spending to be refunded. Each pair in refunds is the id of a refund bill and its
// amount, and the form works out what is left from them: 200 with {8001, 50} leaves 150. Without
// refunds, extra stays unset.
Bill pageSource(double money, const QList<std::pair<qint64, double>>& refunds,
                const QString& user = kRefundPageUser)
{
    Bill b;
    b.id = 8000;
    b.userid = user;
    b.bookId = 1;
    b.type = Bill::kSpend;
    b.money = money;
    b.status = Bill::kStatusSynced;
    // In November 2023, long before the fake clock's May 2026. A new refund therefore starts at
    // the clock's time and not at the bill's.
    b.time = 1'700'000'000;
    // The source's account is not taken over by a new refund: savingTheRestAddsTheRefund() expects
    // no "assetid" in the request.
    b.assetid = 3;
    if (!refunds.isEmpty()) {
        b.extra = BillExtra();
        b.extra->rfds = BillIdAmounts(refunds.begin(), refunds.end());
    }
    return b;
}

} // namespace

class TestRefundSubmitPage : public QObject
{
    Q_OBJECT

private:
    // Members are built in this order and cleanup() releases them in reverse, so the host with its
    // pages goes first and the clock last.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_screen;
    std::unique_ptr<RefundService> m_refunds;
    std::unique_ptr<PageHost> m_host;
    // Handed to m_host and not deleted here; the navigator is looked up from it.
    QWidget* m_root = nullptr;
    // Events in order of arrival, bills as "name:type" and others by name alone.
    QStringList m_events;

    // Null when the top page is something else. The tests use it to see that opening was refused
    // or that the page has closed after a save.
    RefundSubmitPage* topRefundPage() const
    {
        return qobject_cast<RefundSubmitPage*>(PageNavigator::of(m_root)->top());
    }

private Q_SLOTS:
    void init()
    {
        // Set first, so that nothing built below reads the real time.
        m_clock =
            std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
        m_screen = std::make_unique<AssetScreenFixture>(kRefundPageUser, QStringLiteral("refundpage"));
        QVERIFY(m_screen->ready);
        m_refunds = std::make_unique<RefundService>(m_screen->api->server);
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_root);
        m_events.clear();
        for (const QString& name : {QStringLiteral("bill.add"), QStringLiteral("bill.edit"),
                                    QStringLiteral("bill.main_refresh_local")}) {
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                // The type tells which bill was announced: "bill.add:20" is the new refund and not
                // the spending it belongs to.
                m_events << (v.canConvert<Bill>() ? name + QStringLiteral(":%1").arg(v.value<Bill>().type)
                                                  : name);
            });
        }
    }
    void cleanup()
    {
        m_host.reset();
        m_refunds.reset();
        m_screen.reset();
        m_clock.reset();
    }

    // The numbers are bill types as the row names give them. newRefund() accepts 0 and 5 here but
    // not 1, while editRefund() accepts 20 but not 0.
    void openingChecks_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("toast"); // empty: the page opens
        QTest::newRow("spending") << false << 0 << false << true << "";
        QTest::newRow("reimbursable") << false << 5 << false << true << "";
        QTest::newRow("income") << false << 1 << false << true << S::refund_not_support_type();
        QTest::newRow("another user's") << false << 0 << true << true << S::error_can_not_option_other_bill();
        QTest::newRow("signed out") << false << 0 << false << false << S::login_check_not();
        QTest::newRow("edit a refund") << true << 20 << false << true << "";
        QTest::newRow("edit a spending") << true << 0 << false << true << "wrong refund bill type";
        QTest::newRow("edit signed out") << true << 20 << false << false << S::login_check_not();
    }
    void openingChecks()
    {
        QFETCH(bool, edit);
        QFETCH(int, type);
        QFETCH(bool, otherUser);
        QFETCH(bool, signedIn);
        QFETCH(QString, toast);
        // init() has signed the user in, and the check runs while the page is being opened, so
        // signing out has to come before that.
        if (!signedIn)
            m_screen->signOut();
        Bill b = pageSource(100, {}, otherUser ? QStringLiteral("someone") : kRefundPageUser);
        b.type = type;
        // Created just before opening, so it holds only what the opening checks say.
        ToastRecorder toasts;
        if (edit)
            RefundSubmitPage::editRefund(m_root, b);
        else
            RefundSubmitPage::newRefund(m_root, b);
        QCOMPARE(toasts.texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        // A refusal shows its toast and leaves no page behind; a page that opens shows no toast.
        QCOMPARE(topRefundPage() != nullptr, toast.isEmpty());
    }

    // The amount field is left empty, so the save asks for the whole rest: 200 less the 50 already
    // refunded gives the 150 seen in both the placeholder and the request.
    void savingTheRestAddsTheRefund()
    {
        const Bill source = pageSource(200, {{8001, 50}});
        QVERIFY(BillDao().insertOrReplace(source).ok());
        // The source goes into the fake service as well as the local database, whose copy must
        // list the second refund once the save is done.
        m_refunds->putSource(kRefundPageUser, source.toJson());
        RefundSubmitPage::newRefund(m_root, source);
        RefundSubmitPage* page = topRefundPage();
        QVERIFY(page);
        QCOMPARE(page->amountItem()->lineEdit()->placeholderText(), QStringLiteral("150.00"));

        startTask(page->onSave());
        QTRY_COMPARE(m_refunds->calls().size(), 1);
        const QJsonObject sent = m_refunds->calls().at(0);
        QCOMPARE(sent.value("money").toDouble(), 150.0);
        // Without a chosen account the key is left out altogether, whereas "images" is sent as
        // null.
        QVERIFY(!sent.contains("assetid"));
        QVERIFY(sent.value("images").isNull());
        QCOMPARE(sent.value("time").toInteger(),
                 QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toSecsSinceEpoch());
        // The page closes itself after a successful save.
        QTRY_VERIFY(!topRefundPage());
        QCOMPARE(m_events, (QStringList{"bill.add:20", "bill.main_refresh_local"}));
        // The source and the new refund. The source's own list of refunds has grown from one entry
        // to two.
        const QList<Bill> stored = BillDao().listAll().value();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(BillDao().findById(8000).value()->extra->getRefundCount(), 2);
    }

    void aRefusedSaveKeepsThePage()
    {
        const Bill source = pageSource(200, {});
        QVERIFY(BillDao().insertOrReplace(source).ok());
        m_refunds->putSource(kRefundPageUser, source.toJson());
        // The service refuses the save with this code but still records the call, so the request
        // can be checked below.
        m_refunds->failWith(3001);
        RefundSubmitPage::newRefund(m_root, source);
        RefundSubmitPage* page = topRefundPage();
        page->amountItem()->lineEdit()->setFocus();
        QTest::keyClicks(page->amountItem()->lineEdit(), QStringLiteral("30"));
        startTask(page->onSave());
        // onSave() runs up to its first wait inside startTask(), so the page is already saving
        // here. The flag must drop again after the refusal, or the page would stay busy.
        QVERIFY(page->isSaving());
        QTRY_COMPARE(m_refunds->calls().size(), 1);
        QTRY_VERIFY(!page->isSaving());
        // The same page is still on top, the database holds the source alone, and no event was
        // sent.
        QCOMPARE(topRefundPage(), page);
        QCOMPARE(m_refunds->calls().at(0).value("money").toDouble(), 30.0);
        QCOMPARE(BillDao().listAll().value().size(), 1);
        QVERIFY(m_events.isEmpty());
    }

    // 200 of 200 is already refunded, so the rest is 0 and the save ends with a message before any
    // request.
    void nothingLeftToRefundIsRefusedOnTheDevice()
    {
        const Bill source = pageSource(200, {{8001, 200}});
        RefundSubmitPage::newRefund(m_root, source);
        ToastRecorder toasts;
        startTask(topRefundPage()->onSave());
        QCOMPARE(toasts.texts(), QStringList{S::refund_amount_required()});
        // A request would need the event loop to get out. Without this wait the empty list would
        // prove nothing.
        QTest::qWait(50);
        QVERIFY(m_refunds->calls().isEmpty());
    }

    // The page is given only the refund. It finds the source through extra->refundsid and the
    // account through assetid, and reads both after it has opened.
    void editingReadsItsSourceAndAccountAfterwards()
    {
        const Bill source = pageSource(200, {{8001, 40}, {8002, 60}});
        QVERIFY(BillDao().insertOrReplace(source).ok());
        Asset cash(kRefundPageUser);
        cash.assetId = 12;
        cash.name = QStringLiteral("Cash");
        cash.icon = QString();
        QVERIFY(AssetDao().insertOrReplace(cash).ok());
        // Borrows the common fields of a spending; the lines below turn it into refund 8001 of
        // bill 8000, paid into account 12.
        Bill refund = pageSource(40, {});
        refund.id = 8001;
        refund.type = Bill::kRefund;
        refund.assetid = 12;
        refund.extra = BillExtra();
        refund.extra->refundsid = 8000;
        RefundSubmitPage::editRefund(m_root, refund);
        RefundSubmitPage* page = topRefundPage();
        QVERIFY(page);
        // The amount comes from the refund itself, so it is there at once, before the source is
        // read.
        QCOMPARE(page->amountItem()->text(), QStringLiteral("40.00"));
        // Busy in the source's place until it is read.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("refund_source_row")));
        QVERIFY(page->findChild<ActivityIndicator*>(QStringLiteral("refund_source_busy")));
        // The account is not read yet, so the row still asks for a choice.
        QCOMPARE(page->accountRow()->trailingLabel()->text(), S::common_to_select());
        QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("refund_source_row")));
        QTRY_VERIFY(!page->findChild<ActivityIndicator*>(QStringLiteral("refund_source_busy")));
        QTRY_COMPARE(page->accountRow()->trailingLabel()->text(), QStringLiteral("Cash"));
        QVERIFY(page->state().sourceBill());
        // The refund being edited counts among the refunds: 200 - 100 left.
        QCOMPARE(page->amountItem()->lineEdit()->placeholderText(), QStringLiteral("100.00"));
    }

    void keyboardMovesFromAmountToRemark()
    {
        const Bill source = pageSource(200, {});
        RefundSubmitPage::newRefund(m_root, source);
        RefundSubmitPage* page = topRefundPage();
        QVERIFY(page);
        // A widget gets the keyboard focus only in an active window, so the focus checks below
        // would fail without this.
        m_host->widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_host->widget));
        QLineEdit* amount = page->amountItem()->lineEdit();
        QLineEdit* remark = page->remarkItem()->lineEdit();

        // A click on the amount row beside its field gives the field the keyboard.
        QTest::mouseClick(page->amountItem(), Qt::LeftButton, {},
                          QPoint(4, page->amountItem()->height() / 2));
        QTRY_VERIFY(amount->hasFocus());
        QTest::keyClicks(amount, QStringLiteral("12"));
        QTest::keyClick(amount, Qt::Key_Return);
        QTRY_VERIFY(remark->hasFocus());
        // The state follows the field as it is typed, before any save.
        QCOMPARE(page->state().refundMoney(), 12.0);
        QTest::keyClicks(remark, QStringLiteral("cash back"));
        // Done: the keyboard leaves the form; nothing is saved yet.
        QTest::keyClick(remark, Qt::Key_Return);
        QTRY_VERIFY(!remark->hasFocus());
        QVERIFY(!amount->hasFocus());
        QVERIFY(!page->isSaving());
        QCOMPARE(page->state().remark(), QStringLiteral("cash back"));

        // A press on the form beside the fields takes the keyboard away too.
        amount->setFocus();
        QTRY_VERIFY(amount->hasFocus());
        QWidget* form = page->findChild<QWidget*>(QStringLiteral("refund_form"));
        QVERIFY(form);
        // A point 4 pixels left of the amount row at half its height, in the form's coordinates.
        const QPoint beside =
            page->amountItem()->mapTo(form, QPoint(0, page->amountItem()->height() / 2)) - QPoint(4, 0);
        // Makes sure the press lands on the form itself; on a child it would not test what is
        // meant.
        QCOMPARE(form->childAt(beside), nullptr);
        QTest::mousePress(form, Qt::LeftButton, {}, beside);
        QTest::mouseRelease(form, Qt::LeftButton, {}, beside);
        QTRY_VERIFY(!amount->hasFocus());
    }

    // The chevron is a widget of its own, so a click on it has to open the picker just as one on
    // the row does.
    void timeRowAndChevronOpenThePicker_data()
    {
        QTest::addColumn<bool>("onChevron");
        QTest::newRow("row") << false;
        QTest::newRow("chevron") << true;
    }
    void timeRowAndChevronOpenThePicker()
    {
        QFETCH(bool, onChevron);
        const Bill source = pageSource(200, {});
        RefundSubmitPage::newRefund(m_root, source);
        RefundSubmitPage* page = topRefundPage();
        QVERIFY(page);
        ListTileWithLongTrailing* row = page->timeRow();
        QVERIFY(row->arrow());
        QVERIFY(row->arrow()->isVisible());
        if (onChevron)
            QTest::mouseClick(row->arrow(), Qt::LeftButton, {}, row->arrow()->rect().center());
        else
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 3, row->height() / 2));
        // Looked up right after the click: the sheet opens without waiting for the event loop.
        ModalOverlay* sheet = ModalOverlay::topOf(page);
        QVERIFY(sheet);
        auto* picker = sheet->findChild<DatePickerWidget*>();
        QVERIFY(picker);
        // The picker starts at the form's time, which for this new refund is that of the fake
        // clock.
        QCOMPARE(picker->currentValue().toSecsSinceEpoch(), page->state().time());
        // No day before the source bill's.
        QCOMPARE(picker->calendar()->minimumDate(), QDateTime::fromSecsSinceEpoch(source.time).date());
    }

    void aForeignAccountAsksForTheConversionFirst()
    {
        // Keeps each conversion request together with its onConfirm, so the test can answer in the
        // user's place.
        RecordingCurrencyDialogs dialogs;
        Asset usd(kRefundPageUser);
        usd.assetId = 9;
        usd.name = QStringLiteral("USD card");
        usd.icon = QString();
        usd.currency = QStringLiteral("USD");
        const Bill source = pageSource(200, {});
        RefundSubmitPage::newRefund(m_root, source);
        RefundSubmitPage* page = topRefundPage();
        // The account is handed straight to the page, so it need not be stored in the database.
        page->onChangeAsset(usd);
        startTask(page->onSave());
        // The first save asks for the conversion before startTask() returns, so no polling is
        // needed.
        QCOMPARE(dialogs.converts.size(), 1);
        QCOMPARE(dialogs.converts.at(0).billType, int(Bill::kRefund));
        // No amount was typed, so the conversion is offered for the whole rest of 200.
        QCOMPARE(dialogs.converts.at(0).values.srcValue, 200.0);
        QCOMPARE(dialogs.converts.at(0).values.targetSymbol, std::optional<QString>(QStringLiteral("USD")));
        // Gives a request time to arrive, so the empty list shows that nothing was sent before the
        // conversion was confirmed.
        QTest::qWait(50);
        QVERIFY(m_refunds->calls().isEmpty());
        CurrencyValues confirmed = dialogs.converts.at(0).values;
        confirmed.srcValue = 100;
        confirmed.targetValue = 14;
        // The confirmed 100 replaces the offered 200 in the amount field, and the state now holds
        // a conversion that fits the account.
        dialogs.converts.at(0).onConfirm(confirmed);
        QCOMPARE(page->amountItem()->text(), QStringLiteral("100.00"));
        QVERIFY(page->state().checkCurrency());

        // The second save goes out with the conversion, and asks nothing more.
        m_refunds->putSource(kRefundPageUser, source.toJson());
        startTask(page->onSave());
        QTRY_COMPARE(m_refunds->calls().size(), 1);
        QCOMPARE(dialogs.converts.size(), 1);
        const QJsonObject sent = m_refunds->calls().at(0);
        QCOMPARE(sent.value("money").toDouble(), 100.0);
        QCOMPARE(sent.value("assetid").toInteger(), 9);
        // The request carries the confirmed target: "ts" is its symbol and "tv" its value of 14.
        const QJsonObject currency = sent.value("currency").toObject();
        QCOMPARE(currency.value("ts").toString(), QStringLiteral("USD"));
        QCOMPARE(currency.value("tv").toDouble(), 14.0);
    }
};

ZV_TEST_MAIN(TestRefundSubmitPage)
#include "tst_refund_submit_page.moc"
