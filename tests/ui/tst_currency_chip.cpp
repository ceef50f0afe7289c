/*
 * Follows the bill editor's currency chip from a tap to the stored conversion. A tap opens the
 * currency list, goes straight to the conversion dialog or ends in a toast, and confirmed values
 * flow back into the editor state as amount, fee and coupon texts. The chip tests run it alone on
 * a BillEditorState and use RecordingCurrencyDialogs, which keeps the requests so that a test can
 * play the user by calling onSelected or onConfirm itself. Two tests open the whole SubmitBillPage
 * instead, and the last two drive a real CurrencyConvertForm inside a DialogOverlay.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "support/bill_editor_host.h"
#include "server/category_list_service.h"
#include "support/fake_clock.h"
#include "support/recording_currency_dialogs.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/currency_chip_widget.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_presenter.h"
#include "ui/bill/submit/submit_remark_and_money_widget.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/currency/currency_choose_widget.h"
#include "ui/currency/currency_convert_form.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// Both the signed-in user of the host and the owner of the accounts from makeAsset, so the two
// must stay the same id.
const QString kUid = QStringLiteral("10086");

// Builds an account in memory, without storing it. A currency of nullopt stands for an account
// that names none, which the transfer checks expect to count as the base currency.
Asset makeAsset(qint64 id, const QString& name, const std::optional<QString>& currency)
{
    Asset a(kUid);
    a.assetId = id;
    a.name = name;
    a.currency = currency;
    a.icon = QStringLiteral("cash");
    a.createtime = 1'600'000'000;
    return a;
}

} // namespace

// QtTest runs init and cleanup around each test function and each data row, so no row sees the
// state left by the one before.
class TestCurrencyChip : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BillEditorHost> host;
    std::unique_ptr<BillEditorState> entry;
    // Owned by host->window through its layout. It dangles once the window is gone, so cleanup
    // clears it right after.
    CurrencyChipWidget* chip = nullptr;
    // Values the chip handed to its first callback, in order. A confirmed conversion must add
    // exactly one entry.
    QList<CurrencyValues> setCalls;
    // Runs of the chip's second callback. It is not a plain count of taps: a transfer that needs
    // no conversion leaves it at 0.
    int clicks = 0;

    // Puts a chip bound to the current entry into a fresh window. It needs the host and entry from
    // init; the chip follows later changes to that same entry, so tests may set the bill up before
    // or after this call.
    void makeChip()
    {
        host->window = std::make_unique<QWidget>();
        host->window->resize(400, 300);
        auto* layout = new QVBoxLayout(host->window.get());
        chip = new CurrencyChipWidget(
            *entry, [this](const CurrencyValues& v) { setCalls.append(v); }, [this] { ++clicks; });
        layout->addWidget(chip);
        host->window->show();
    }

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<BillEditorHost>(kUid, QStringLiteral("currency"), 1'700'000'000'000);
        QVERIFY(host->signIn());
        entry = std::make_unique<BillEditorState>();
        setCalls.clear();
        clicks = 0;
    }
    void cleanup()
    {
        // The window goes first because it deletes the chip, which was built on *entry and must
        // not outlive it.
        host->window.reset();
        chip = nullptr;
        entry.reset();
        host.reset();
    }

    // Without held values the chip shows the base currency; after refreshCurrency it shows the
    // source currency of the values it was given.
    void showsTheSourceCurrency()
    {
        makeChip();
        QCOMPARE(chip->shownCode(), UserApiConfigs::getBaseCurrency());
        CurrencyValues v;
        v.srcSymbol = QStringLiteral("USD");
        entry->refreshCurrency(v);
        QCOMPARE(chip->shownCode(), QStringLiteral("USD"));
        QCOMPARE(chip->button()->accessibleName(), S::a11_switch_currency());
    }

    // For a spending bill the tap leads to the currency list first, and the conversion opens once
    // a currency is picked. The prepared values join the picked code, the evaluated amount, the
    // account's currency and the base currency.
    void spendingPicksACurrencyFirst()
    {
        RecordingCurrencyDialogs dialogs;
        makeChip();
        entry->changeAsset(0, makeAsset(1, QStringLiteral("Wallet"), QStringLiteral("HKD")));
        // A sum still being typed: the dialog must receive its result, 25.0, rather than the text.
        entry->setMoney(QStringLiteral("20+5"));
        chip->button()->click();
        QCOMPARE(dialogs.lists.size(), 1);
        QCOMPARE(dialogs.lists[0].title, S::currency_manage_title());
        QVERIFY(dialogs.converts.isEmpty());
        QCOMPARE(clicks, 1);
        // Stands in for the user's pick in the list; the recorder shows nothing on screen.
        dialogs.lists[0].onSelected(QStringLiteral("USD"));
        QCOMPARE(dialogs.converts.size(), 1);
        const CurrencyValues& v = dialogs.converts[0].values;
        QCOMPARE(v.srcSymbol.value_or(QString()), QStringLiteral("USD"));
        QCOMPARE(v.srcValue, 25.0);
        QCOMPARE(v.targetSymbol.value_or(QString()), QStringLiteral("HKD"));
        QCOMPARE(v.baseSymbol.value_or(QString()), UserApiConfigs::getBaseCurrency());
        QCOMPARE(dialogs.converts[0].billType, 0);
        QCOMPARE(dialogs.converts[0].account.value_or(Asset()).assetId, qint64(1));
    }

    // The toast column is empty where no message is expected, and dialogs counts conversions
    // opened. The missing-account rows still run the click callback, while the row with both
    // accounts in the base currency does not.
    void transferChecks_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("inCurrency");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("clicks");
        QTest::newRow("no out account") << false << true << "USD" << S::error_no_transfer_out_asset() << 0 << 1;
        QTest::newRow("no in account") << true << false << "USD" << S::error_no_transfer_in_asset() << 0 << 1;
        QTest::newRow("both in base") << true << true << "" << S::no_need_currency_convert() << 0 << 0;
        QTest::newRow("foreign in") << true << true << "USD" << QString() << 1 << 1;
    }
    // Transfers skip the currency list: both currencies are given by the accounts, so the tap ends
    // in a toast or directly in the conversion.
    void transferChecks()
    {
        QFETCH(bool, out);
        QFETCH(bool, in);
        QFETCH(QString, inCurrency);
        QFETCH(QString, toast);
        QFETCH(int, dialogs);
        // Hides the member of the same name, which is why the comparison below reads this->clicks.
        QFETCH(int, clicks);
        RecordingCurrencyDialogs recorder;
        ToastRecorder toasts;
        makeChip();
        entry->setBillType(3);
        if (out)
            entry->changeAsset(2, makeAsset(1, QStringLiteral("Cash"), std::nullopt));
        // An empty column becomes nullopt, an account without a currency, rather than one whose
        // currency is an empty string.
        if (in)
            entry->setInAsset(makeAsset(2, QStringLiteral("Card"),
                                        inCurrency.isEmpty() ? std::nullopt : std::optional<QString>(inCurrency)));
        chip->onTap();
        QCOMPARE(toasts.texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(recorder.converts.size(), dialogs);
        QVERIFY(recorder.lists.isEmpty());
        QCOMPARE(this->clicks, clicks);
        // converts is empty in the rows that expect a toast, so indexing it must stay behind this
        // check.
        if (dialogs) {
            const CurrencyValues& v = recorder.converts[0].values;
            QCOMPARE(v.srcSymbol.value_or(QString()), UserApiConfigs::getBaseCurrency());
            QCOMPARE(v.targetSymbol.value_or(QString()), inCurrency);
            QCOMPARE(recorder.converts[0].billType, 3);
        }
    }

    // One signed number carries either a fee or a coupon: positive for a fee, negative for a
    // coupon. With fee 2 and coupon 3 the result is -3, not -1, because the coupon replaces the
    // fee instead of being netted against it. The coupon text "1+1" is evaluated first and gives
    // -2.
    void couponWinsOverFee_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<double>("prepared");
        QTest::newRow("fee and coupon") << "2" << "3" << -3.0;
        QTest::newRow("fee only") << "2" << "0" << 2.0;
        QTest::newRow("coupon only") << "0" << "1+1" << -2.0;
        QTest::newRow("neither") << "0" << "0" << 0.0;
    }
    void couponWinsOverFee()
    {
        QFETCH(QString, fee);
        QFETCH(QString, coupon);
        QFETCH(double, prepared);
        RecordingCurrencyDialogs dialogs;
        makeChip();
        entry->setFeeValue(fee);
        entry->setCouponValue(coupon);
        // Enters where the list's pick would lead, so the list step is not part of this test.
        chip->onChooseCurrency(QStringLiteral("JPY"));
        QCOMPARE(dialogs.converts.size(), 1);
        QCOMPARE(dialogs.converts[0].values.srcFeeOrCoupon, prepared);
    }

    // The sign of the confirmed number decides which text is rewritten: -3 sets the coupon to "3"
    // and leaves the fee at "9", 2 sets the fee and leaves the coupon at "8", and 0 leaves both.
    // Whole amounts lose their decimals (100.0 gives "100"), others keep two (12.5 gives "12.50"),
    // and thousands are not grouped.
    void confirmedValuesFillTheTexts_data()
    {
        QTest::addColumn<double>("sv");
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("feeText");
        QTest::addColumn<QString>("couponText");
        QTest::newRow("coupon") << 12.5 << -3.0 << "12.50" << "9" << "3";
        QTest::newRow("fee") << 100.0 << 2.0 << "100" << "2" << "8";
        QTest::newRow("no fee") << 1234.25 << 0.0 << "1234.25" << "9" << "8";
    }
    void confirmedValuesFillTheTexts()
    {
        QFETCH(double, sv);
        QFETCH(double, fee);
        QFETCH(QString, money);
        QFETCH(QString, feeText);
        QFETCH(QString, couponText);
        // Set here so that the expected texts do not depend on separators chosen elsewhere.
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        RecordingCurrencyDialogs dialogs;
        makeChip();
        // Both texts start with distinct values, so a field that should stay untouched can be told
        // from one that was rewritten or cleared.
        entry->setFeeValue(QStringLiteral("9"));
        entry->setCouponValue(QStringLiteral("8"));
        chip->onChooseCurrency(QStringLiteral("USD"));
        QCOMPARE(dialogs.converts.size(), 1);
        CurrencyValues confirmed = dialogs.converts[0].values;
        confirmed.srcValue = sv;
        // Any target different from the source will do; it shows that the money text is taken from
        // srcValue.
        confirmed.targetValue = sv * 7;
        confirmed.srcFeeOrCoupon = fee;
        dialogs.converts[0].onConfirm(confirmed);
        QCOMPARE(entry->money(), money);
        QCOMPARE(entry->feeValue(), feeText);
        QCOMPARE(entry->couponValue(), couponText);
        QCOMPARE(entry->currencyValues().value_or(CurrencyValues()), confirmed);
        QCOMPARE(setCalls.size(), 1);
        QCOMPARE(setCalls[0], confirmed);

        // Held values reopen as they are, not from the texts.
        entry->setMoney(QStringLiteral("1"));
        chip->onTap();
        // The amount text now reads "1", yet the second request must equal the confirmed values,
        // and the tap must bypass the currency list.
        QCOMPARE(dialogs.converts.size(), 2);
        QCOMPARE(dialogs.converts[1].values, confirmed);
        QVERIFY(dialogs.lists.isEmpty());
    }

    // The same confirmation on the real page: it has to reach the keypad's input as well as the
    // entry, or further typing would continue from an old amount.
    void editorTakesTheConfirmedAmount()
    {
        RecordingCurrencyDialogs dialogs;
        // Saved before the page opens, since the page is then expected to show the chip.
        UserApiConfigs::_save(QStringLiteral("mcurrency"), 1);
        SubmitBillPage* page = host->open({}, true);
        QVERIFY(page);
        QVERIFY(page->currencyChip());
        QVERIFY(page->currencyChip()->isVisible());
        QCOMPARE(page->remarkLine()->currencyChip(), page->currencyChip());
        page->currencyChip()->onChooseCurrency(QStringLiteral("USD"));
        QCOMPARE(dialogs.converts.size(), 1);
        CurrencyValues confirmed = dialogs.converts[0].values;
        confirmed.srcValue = 12.5;
        confirmed.targetValue = 90;
        confirmed.baseValue = 90;
        confirmed.srcFeeOrCoupon = -3;
        dialogs.converts[0].onConfirm(confirmed);
        QCOMPARE(page->state().entry().money(), QStringLiteral("12.50"));
        QCOMPARE(page->state().entry().couponValue(), QStringLiteral("3"));
        QCOMPARE(page->keypad()->state().inputText(), QStringLiteral("12.50"));
        QCOMPARE(page->currencyChip()->shownCode(), QStringLiteral("USD"));
    }

    // A bill of 10 from a USD account, with no conversion held, cannot be saved yet: onSave
    // returns false and opens the conversion with the account's currency as source.
    void saveNeedingAConversionOpensIt()
    {
        RecordingCurrencyDialogs dialogs;
        SubmitBillPage* page = host->open({}, true);
        QVERIFY(page);
        BillEditorState& e = page->state().entry();
        Category food(QStringLiteral("Food"), 0);
        food.id = 5;
        e.setChooseCategory(e.selectBook().bookid, 0, food);
        e.changeAsset(0, makeAsset(1, QStringLiteral("Dollars"), QStringLiteral("USD")));
        e.setMoney(QStringLiteral("10"));
        QVERIFY(!page->presenter().onSave(false));
        QCOMPARE(dialogs.converts.size(), 1);
        QCOMPARE(dialogs.converts[0].values.srcSymbol.value_or(QString()), QStringLiteral("USD"));
        QCOMPARE(dialogs.converts[0].values.srcValue, 10.0);
    }

    // Target and base are both CNY, so the form shows two codes instead of three and a single
    // entry has to fill both values.
    void plainFormChecksTheAmounts()
    {
        ToastRecorder toasts;
        host->window = std::make_unique<QWidget>();
        host->window->resize(400, 600);
        host->window->show();
        CurrencyValues v;
        v.srcSymbol = QStringLiteral("USD");
        v.srcValue = 10;
        v.targetSymbol = QStringLiteral("CNY");
        v.baseSymbol = QStringLiteral("CNY");
        v.srcFeeOrCoupon = -1;
        QList<CurrencyValues> confirmed;
        auto* overlay = new DialogOverlay(false);
        overlay->attach(host->window.get());
        auto* form = new CurrencyConvertForm(v, [&](const CurrencyValues& c) { confirmed.append(c); });
        overlay->setBody(form);
        overlay->open(host->window.get());
        QCOMPARE(form->codes(), (QStringList{QStringLiteral("USD"), QStringLiteral("CNY")}));
        QCOMPARE(form->fields()[0]->text(), QStringLiteral("10.00"));
        QVERIFY(form->fields()[1]->text().isEmpty());

        // The refused confirm must leave three things as they were: a toast appears, the callback
        // is not run and the overlay stays on top for another try.
        QVERIFY(!form->confirm());
        QCOMPARE(toasts.texts(), QStringList{S::currency_convert_amount_required()});
        QVERIFY(confirmed.isEmpty());
        QCOMPARE(ModalOverlay::topOf(host->window.get()), overlay);

        // 72.5 typed once comes back as targetValue and as baseValue; the coupon of -1 passes
        // through unchanged.
        form->fields()[1]->setText(QStringLiteral("72.5"));
        QVERIFY(form->confirm());
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed[0].srcValue, 10.0);
        QCOMPARE(confirmed[0].targetValue, 72.5);
        QCOMPARE(confirmed[0].baseValue, 72.5);
        QCOMPARE(confirmed[0].srcFeeOrCoupon, -1.0);
        // Waits, because the overlay need not be gone by the time confirm returns.
        QTRY_VERIFY(!ModalOverlay::topOf(host->window.get()));
    }

    // With USD, EUR and CNY all different the form lists three codes. Cancel closes the overlay
    // without running the callback.
    void plainFormCancelChangesNothing()
    {
        host->window = std::make_unique<QWidget>();
        host->window->resize(400, 600);
        host->window->show();
        CurrencyValues v;
        v.srcSymbol = QStringLiteral("USD");
        v.targetSymbol = QStringLiteral("EUR");
        v.baseSymbol = QStringLiteral("CNY");
        int confirmedCount = 0;
        auto* overlay = new DialogOverlay(false);
        overlay->attach(host->window.get());
        auto* form = new CurrencyConvertForm(v, [&](const CurrencyValues&) { ++confirmedCount; });
        overlay->setBody(form);
        overlay->open(host->window.get());
        QCOMPARE(form->codes().size(), 3);
        auto* cancel = form->findChild<QPushButton*>(QStringLiteral("currency_cancel"));
        QVERIFY(cancel);
        cancel->click();
        QTRY_VERIFY(!ModalOverlay::topOf(host->window.get()));
        QCOMPARE(confirmedCount, 0);
    }
};

ZV_TEST_MAIN(TestCurrencyChip)
#include "tst_currency_chip.moc"
