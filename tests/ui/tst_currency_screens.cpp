/*
 * Exercises the currency screens against a test server, a temporary database and a fake clock: the
 * conversion dialog, the price rows, the change of base currency, and the currency page with its
 * sheet. Rates come from the table that storeRates fills, or from CurrencyListService when a test
 * leaves them out, and they reach a dialog after it has opened, so tests wait with the QTRY macros
 * before relying on them. Conversions confirmed through openDialog collect in m_confirmed.
 * UserApiConfigs and EventBus hold state beyond a single test, which is why init resets both.
 */
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "db/currency_dao.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "model/home/home_state.h"
#include "net/currency_helper.h"
#include "net/currency_rate_loader.h"
#include "support/api_test_fixture.h"
#include "server/currency_list_service.h"
#include "support/currency_records.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "server/user_config_service.h"
#include "ui/currency/base_currency_changer.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/page_navigator.h"
#include "ui/currency/convertdialog/currency_convert_dialog.h"
#include "ui/currency/currency_choose_widget.h"
#include "ui/currency/currency_manage_item_widget.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/currency/currency_manage_presenter_impl.h"
#include "ui/currency/currency_simple_item_widget.h"
#include "ui/currency/moneysetsheet/currency_convert_item_widget.h"
#include "ui/currency/selected_currency_list_sheet.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The id the fixture signs in with; the base currency test expects it as the user of the recorded
// server call.
const QString kUser = QStringLiteral("42");


// Replaces a field's text through key events, as a user would. QLineEdit emits textEdited for keys
// but not for setText, so setting the text directly could pass by code that reacts to edits.
void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    // keyClicks with an empty string sends nothing and would leave the selected text in place, so
    // clearing needs a Backspace.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// An account of the signed-in user; nullopt means it names no currency, which the dialog treats as
// the base currency.
Asset accountIn(const std::optional<QString>& code)
{
    Asset a(kUser);
    a.assetId = 7;
    a.name = QStringLiteral("Account");
    a.currency = code;
    return a;
}

// Values as they are before a conversion: the base is CNY and no target is set, so the dialog has
// to choose one. A positive fee is a fee, a negative one a coupon, and 0 means neither.
CurrencyValues valuesOf(const QString& source, double amount, double fee = 0)
{
    CurrencyValues v;
    v.srcSymbol = source;
    v.srcValue = amount;
    v.baseSymbol = QStringLiteral("CNY");
    v.srcFeeOrCoupon = fee;
    return v;
}

} // namespace

class TestCurrencyScreens : public QObject
{
    Q_OBJECT

private:
    // The services are built on the fixture's server, so they must be created after m_fixture and
    // released before it.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<CurrencyListService> m_currencies;
    std::unique_ptr<UserConfigService> m_configs;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QWidget> m_window;
    // Filled by the callback that openDialog passes on; an empty list proves that a dialog was
    // refused or cancelled.
    QList<CurrencyValues> m_confirmed;

    // Created on first use, so tests that bring their own PageHost or need no window do not open
    // this one.
    QWidget* window()
    {
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(820, 900);
            m_window->show();
            // On failure QVERIFY executes a bare return, which does not compile in a function
            // returning a pointer, hence the void lambda. A failure is recorded, but the function
            // still goes on and returns the window.
            [this] { QVERIFY(QTest::qWaitForWindowExposed(m_window.get())); }();
        }
        return m_window.get();
    }

    CurrencyConvertDialog* openDialog(int type, const std::optional<Asset>& asset, const CurrencyValues& values)
    {
        return CurrencyConvertDialog::open(window(), type, asset, values,
                                           [this](const CurrencyValues& v) { m_confirmed << v; });
    }

    // Prices are in units of the base currency: 1 USD is 7.1 CNY and 1 EUR is 7.8 CNY. The last
    // argument marks a currency as selected. A failed QVERIFY in here leaves just this helper, and
    // the calling test continues.
    void storeRates()
    {
        QVERIFY(CurrencyDao().saveAll({currencyRecord("CNY", 1, 1), currencyRecord("USD", 7.1, 1), currencyRecord("EUR", 7.8),
                                       currencyRecord("JPY", 0.05)})
                    .ok());
    }

private Q_SLOTS:
    void init()
    {
        // The clock is installed before the fixture, services and database are built, so their
        // setup already sees the fixed time.
        m_clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_currencies = std::make_unique<CurrencyListService>(m_fixture->server);
        // The server knows three currencies. JPY and GBP are missing on purpose of the tests
        // below, where they can come from the local table alone.
        m_currencies->setCurrencies({CurrencyListService::currency("CNY", 1),
                                     CurrencyListService::currency("USD", 7.1, "$"),
                                     CurrencyListService::currency("EUR", 7.8)});
        m_configs = std::make_unique<UserConfigService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("currencyscreens"));
        m_fixture->signIn(kUser, QStringLiteral("tok"));
        UserApiConfigs::onLogout(); // base currency CNY
        // Listeners left by an earlier test may capture its local variables by reference, so they
        // must not survive into this one.
        EventBus::eventBus().clear();
        m_confirmed.clear();
    }
    // Releases in the reverse order of init. The window goes first, so that no widget is left
    // using the database or server when these are closed; the clock goes last.
    void cleanup()
    {
        m_window.reset();
        EventBus::eventBus().clear();
        m_db.reset();
        m_configs.reset();
        m_currencies.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    // The conversion dialog.

    void rateAndTargetFollowEachOther()
    {
        storeRates();
        auto* dialog = openDialog(Bill::kSpend, std::nullopt, valuesOf("USD", 50));
        // Values without a fee or coupon give a dialog without that field, so feeField() is null
        // and must not be typed into.
        QVERIFY(!dialog->feeField());
        QTRY_COMPARE(dialog->rateField()->text(), QStringLiteral("7.10000000"));
        QCOMPARE(dialog->targetField()->text(), QStringLiteral("355.00"));
        QCOMPARE(dialog->formulaHint()->text(), QStringLiteral("≈50.00*7.10000000"));
        // The value is the same but the hint now repeats the rate as typed, "7.1", instead of the
        // eight decimals used for a computed rate.
        typeInto(dialog->rateField(), "7.1");
        QCOMPARE(dialog->targetField()->text(), QStringLiteral("355.00"));
        QCOMPARE(dialog->formulaHint()->text(), QStringLiteral("≈50.00*7.1"));
        typeInto(dialog->targetField(), "360");
        QCOMPARE(dialog->rateField()->text(), QStringLiteral("7.20000000"));
        typeInto(dialog->sourceField(), "0");
        QCOMPARE(dialog->targetField()->text(), QStringLiteral("0.00"));
        // With a source of 0 no rate can lead to 100, so the rate and the hint are emptied rather
        // than showing a division by zero.
        typeInto(dialog->targetField(), "100");
        QVERIFY(dialog->rateField()->text().isEmpty());
        QVERIFY(dialog->formulaHint()->text().isEmpty());
    }

    // The fee comes off the source before the rate applies: (50 - 5) * 2 = 90, and after the edit
    // (50 - 10) * 2 = 80.
    void feeEditRecomputesAtOnce()
    {
        storeRates();
        CurrencyValues v = valuesOf("USD", 50, 5);
        v.targetSymbol = QStringLiteral("EUR");
        auto* dialog = openDialog(Bill::kTransfer, accountIn(QStringLiteral("EUR")), v);
        QVERIFY(dialog->feeField());
        QCOMPARE(dialog->feeField()->text(), QStringLiteral("5.00"));
        // Typing starts once loading has ended, so the loaded rate cannot arrive later and replace
        // the typed one.
        QTRY_VERIFY(!dialog->isLoading() && !dialog->rateField()->text().isEmpty());
        typeInto(dialog->rateField(), "2");
        QCOMPARE(dialog->targetField()->text(), QStringLiteral("90.00"));
        QCOMPARE(dialog->formulaHint()->text(), QStringLiteral("≈(50.00-5.00)*2"));
        typeInto(dialog->feeField(), "10");
        QCOMPARE(dialog->targetField()->text(), QStringLiteral("80.00"));
        QCOMPARE(dialog->formulaHint()->text(), QStringLiteral("≈(50.00-10)*2"));
        // A transfer's source is the paying account's: its button does not react.
        QVERIFY(!dialog->sourceButton()->isEnabled());
        QVERIFY(dialog->targetHint()->isHidden());
        QCOMPARE(dialog->targetTitle()->text(), S::currency_target_money());
        QCOMPARE(dialog->targetButton()->code(), QStringLiteral("EUR"));
    }

    // The target is the account's currency unless there is no account or the account is in the
    // source currency; then it is the base. The base amount is 710 in each row, since it is 100
    // USD * 7.1 whatever the target is.
    void targetByAccount_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account"); // "-" no account, "" no currency
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<double>("base");
        QTest::newRow("spend, no account") << int(Bill::kSpend) << "-" << "CNY" << S::currency_base()
                                           << S::currency_convert_to_base() << 710.0;
        // USD to USD would convert nothing, so the dialog falls back to the base currency.
        QTest::newRow("spend, account in USD") << int(Bill::kSpend) << "USD" << "CNY" << S::currency_base()
                                               << S::currency_convert_to_base() << 710.0;
        // An account without a currency also ends in CNY, but as the account's own money, so the
        // title and hint differ from the rows without a usable account.
        QTest::newRow("spend, account in CNY") << int(Bill::kSpend) << "" << "CNY" << S::currency_out_money()
                                               << S::currency_out_money_hint() << 710.0;
        QTest::newRow("spend, account in EUR") << int(Bill::kSpend) << "EUR" << "EUR" << S::currency_out_money()
                                               << S::currency_out_money_hint() << 710.0;
        // Same currencies as the row above; the bill type alone changes the title and the hint.
        QTest::newRow("refund, account in EUR") << int(Bill::kRefund) << "EUR" << "EUR"
                                                << S::currency_target_money() << S::currency_refund_money_hint()
                                                << 710.0;
        QTest::newRow("reimbursed, account in EUR")
            << int(Bill::kBaoxiaoRecord) << "EUR" << "EUR" << S::currency_target_money()
            << S::currency_ed_baoxiao_money_hint_with_asset() << 710.0;
    }
    void targetByAccount()
    {
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(QString, target);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        QFETCH(double, base);
        storeRates();
        std::optional<Asset> asset;
        // Keeps "-" (no account at all) apart from an empty text (an account that names no
        // currency), which the dialog labels differently.
        if (account != "-")
            asset = accountIn(account.isEmpty() ? std::optional<QString>() : std::optional(account));
        auto* dialog = openDialog(type, asset, valuesOf("USD", 100));
        QCOMPARE(dialog->targetButton()->code(), target);
        QCOMPARE(dialog->targetTitle()->text(), title);
        QCOMPARE(dialog->targetHint()->text(), hint);
        // Confirming earlier could fail for want of prices, so the test waits for the load to end
        // and the target to fill.
        QTRY_VERIFY(!dialog->isLoading() && !dialog->targetField()->text().isEmpty());
        QVERIFY(dialog->confirm());
        QCOMPARE(m_confirmed.size(), 1);
        QCOMPARE(m_confirmed[0].targetSymbol.value_or(QString()), target);
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in 100 * 7.1 does
        // no harm.
        QCOMPARE(m_confirmed[0].baseValue, base);
        // When the target is the base currency, both amounts are the same money and must not drift
        // apart.
        if (target == QLatin1String("CNY"))
            QCOMPARE(m_confirmed[0].baseValue, m_confirmed[0].targetValue);
        QTRY_VERIFY(!ModalOverlay::topOf(window()));
    }

    // The two limit rows type 11 against a source of 10. They start with a fee of 1 or -1, because
    // a start of 0 would leave the dialog without a fee field; the sign decides whether the
    // message speaks of a fee or a coupon.
    void confirmRefuses_data()
    {
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("feeText");
        QTest::addColumn<QString>("message");
        QTest::newRow("source 0") << 0.0 << "0" << "10" << "" << S::currency_convert_amount_required();
        QTest::newRow("empty target") << 0.0 << "10" << "" << "" << S::currency_convert_amount_required();
        QTest::newRow("fee above source") << 1.0 << "10" << "50" << "11"
                                          << S::bill_fee_can_not_than_total_money();
        QTest::newRow("coupon above source") << -1.0 << "10" << "50" << "11"
                                             << S::bill_coupon_can_not_than_total_money();
    }
    void confirmRefuses()
    {
        QFETCH(double, fee);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, feeText);
        QFETCH(QString, message);
        ToastRecorder toasts;
        storeRates();
        const CurrencyValues start = valuesOf("USD", 10, fee);
        auto* dialog = openDialog(Bill::kSpend, std::nullopt, start);
        QTRY_VERIFY(!dialog->isLoading() && !dialog->rateField()->text().isEmpty());
        typeInto(dialog->sourceField(), source);
        // An empty feeText means the fee is left alone; in those rows the field does not exist.
        if (!feeText.isEmpty())
            typeInto(dialog->feeField(), feeText);
        // Typed last, because an edit of the source or fee recomputes the target and would
        // overwrite this text, refilling it in the row that needs it empty.
        typeInto(dialog->targetField(), target);
        // Drops messages shown while loading or typing, so the comparison covers the confirm
        // alone.
        toasts.messages.clear();
        // Return in a field confirms, so the refusal is tested along the keyboard path.
        QTest::keyClick(dialog->targetField(), Qt::Key_Return);
        QCOMPARE(toasts.texts(), QStringList{message});
        QVERIFY(m_confirmed.isEmpty());
        QVERIFY(ModalOverlay::topOf(window()));
    }

    // The coupon lowers the converted amount, (100 - 2) * 7.1 = 695.8. The hint writes it as a
    // positive 2.00, and confirming restores the minus sign that tells a coupon from a fee.
    void couponBecomesNegativeOnConfirm()
    {
        storeRates();
        auto* dialog = openDialog(Bill::kSpend, std::nullopt, valuesOf("USD", 100, -2));
        QTRY_COMPARE(dialog->targetField()->text(), QStringLiteral("695.80"));
        QCOMPARE(dialog->formulaHint()->text(), QStringLiteral("≈(100.00-2.00)*7.10000000"));
        QVERIFY(dialog->confirm());
        QCOMPARE(m_confirmed[0].srcFeeOrCoupon, -2.0);
        QCOMPARE(m_confirmed[0].targetValue, 695.8);
    }

    // storeRates is not called, so the dialog has to ask the server, which fails. The first toast
    // comes from loading, the second from confirming.
    void missingRatesAreReported()
    {
        ToastRecorder toasts;
        m_currencies->failWith(500);
        auto* dialog = openDialog(Bill::kSpend, accountIn(QStringLiteral("EUR")), valuesOf("USD", 100));
        QTRY_VERIFY(toasts.texts().contains(S::currency_rate_load_failed()));
        QVERIFY(dialog->rateField()->text().isEmpty());
        // Typed by hand, the target still needs both prices for the base amount.
        typeInto(dialog->targetField(), "90");
        toasts.messages.clear();
        QVERIFY(!dialog->confirm());
        // The target amount is there, but the base amount cannot be worked out without prices, so
        // confirm refuses and the callback is not run.
        QCOMPARE(toasts.texts(), QStringList{S::currency_rate_load_failed()});
        QVERIFY(m_confirmed.isEmpty());
    }

    // Held amounts win over stored rates: 95 / 100 shows as rate 0.95, although the prices 7.1 and
    // 7.8 would give about 0.91.
    void reopenedConversionKeepsItsAmounts()
    {
        storeRates();
        CurrencyValues v = valuesOf("USD", 100);
        v.targetSymbol = QStringLiteral("EUR");
        v.targetValue = 95;
        v.baseValue = 700;
        auto* dialog = openDialog(Bill::kSpend, accountIn(QStringLiteral("EUR")), v);
        QCOMPARE(dialog->rateField()->text(), QStringLiteral("0.95000000"));
        QCOMPARE(dialog->targetField()->text(), QStringLiteral("95.00"));
        QTRY_VERIFY(dialog->baseRecord().has_value());
        // Waits past the loader's delay, so a late load that overwrote the target would show up in
        // the next comparison.
        QTest::qWait(CurrencyRateLoader::kLoadCurrencyDelayMs + 50);
        QCOMPARE(dialog->targetField()->text(), QStringLiteral("95.00"));
        QVERIFY(dialog->confirm());
        // The base amount is worked out afresh on confirm, 100 * 7.1 = 710, and replaces the held
        // 700; the amounts the user entered stay.
        QCOMPARE(m_confirmed[0].baseValue, 710.0);
        // Rates found in the table must not cause a server request.
        QCOMPARE(m_currencies->calls(), 0);
    }

    // Escape closes without a result. The second dialog takes the keypad's Enter, a different key
    // code from the Return used above, and from the rate field: 10 * 7.1 = 71.
    void keyboardCancelsAndConfirms()
    {
        storeRates();
        auto* dialog = openDialog(Bill::kSpend, std::nullopt, valuesOf("USD", 10));
        QTRY_VERIFY(!dialog->targetField()->text().isEmpty());
        QTest::keyClick(dialog->sourceField(), Qt::Key_Escape);
        // The first dialog has to be off the window before the second one opens.
        QTRY_VERIFY(!ModalOverlay::topOf(window()));
        QVERIFY(m_confirmed.isEmpty());
        dialog = openDialog(Bill::kSpend, std::nullopt, valuesOf("USD", 10));
        QTRY_VERIFY(!dialog->targetField()->text().isEmpty());
        QTest::keyClick(dialog->rateField(), Qt::Key_Enter);
        QCOMPARE(m_confirmed.size(), 1);
        QCOMPARE(m_confirmed[0].targetValue, 71.0);
    }

    // Starts as USD to EUR. Switching the source to EUR makes it equal to the account's currency,
    // so the target moves to CNY and the amount becomes 78 * 7.8 = 608.40.
    void newSourceCurrencyConvertsAgain()
    {
        storeRates();
        auto* dialog = openDialog(Bill::kSpend, accountIn(QStringLiteral("EUR")), valuesOf("USD", 78));
        QTRY_VERIFY(!dialog->isLoading() && !dialog->targetField()->text().isEmpty());
        dialog->setSourceSymbol(QStringLiteral("EUR"));
        // The account is in the new source currency: the target is the base.
        QCOMPARE(dialog->targetButton()->code(), QStringLiteral("CNY"));
        QCOMPARE(dialog->targetTitle()->text(), S::currency_base());
        QTRY_COMPARE(dialog->targetField()->text(), QStringLiteral("608.40"));
    }

    // A dialog can be closed while its rates are still on the way; their arrival must neither
    // touch the deleted dialog nor confirm anything.
    void closedDialogDropsTheLateRecords()
    {
        storeRates();
        auto* dialog = openDialog(Bill::kSpend, std::nullopt, valuesOf("USD", 10));
        QPointer<CurrencyConvertDialog> guard(dialog);
        dialog->cancel();
        // QPointer turns null when the dialog is really deleted, which happens some time after
        // cancel.
        QTRY_VERIFY(!guard);
        // Outlasts the loader's delay, so a late arrival falls inside the test.
        QTest::qWait(CurrencyRateLoader::kLoadCurrencyDelayMs + 50);
        QVERIFY(m_confirmed.isEmpty());
    }

    // Rows.

    void rowTexts()
    {
        const CurrencyConvertor::PriceMap prices{{"CNY", currencyRecord("CNY", 1)}, {"USD", currencyRecord("USD", 7.1)},
                                                 {"JPY", currencyRecord("JPY", 5)}};
        MoneyFormatOptions base;
        base.currencySign = CurrencyHelper::getCurrencySign();
        QCOMPARE(CurrencyConvertItemWidget::formulaText("USD", 100, prices),
                 CurrencyConvertItemWidget::amountText("USD", 100) + QStringLiteral(" * 7.1 ≈ ") +
                     formatMoney(710, base));
        QVERIFY(CurrencyConvertItemWidget::formulaText("JPY", 2, prices).contains(QStringLiteral(" * 5.0 ≈ ")));
        CurrencySimpleItemWidget::Options options;
        options.price = CurrencyConvertor::getCurrencyPrice(&prices, "USD");
        options.logoWidth = 64;
        CurrencySimpleItemWidget row(currencyRecord("USD", 7.1), {}, options);
        // The row's price has six decimals, unlike the short form in the formula text.
        QCOMPARE(row.priceLabel()->text(), QStringLiteral("≈7.100000"));
        QCOMPARE(row.unitLabel()->text(), QStringLiteral("1.0 USD/CNY"));
        // Without a price in the options the row creates no price label, so priceLabel() may be
        // null.
        CurrencySimpleItemWidget bare(currencyRecord("EUR", 0), {});
        QVERIFY(!bare.priceLabel());
    }

    /// On a phone's row a name too long for one line beside its price wraps
    /// between its words; the price stays beside the name's first line with
    /// the unit right under it, instead of the two spreading over the row.
    void aLongNameWrapsBesideItsPrice()
    {
        const CurrencyConvertor::PriceMap prices{{"CNY", currencyRecord("CNY", 1)},
                                                 {"AUD", currencyRecord("AUD", 4.62)}};
        Currency aud = currencyRecord("AUD", 4.62);
        aud.name = QStringLiteral("Australian Dollar");
        CurrencySimpleItemWidget::Options options;
        options.price = CurrencyConvertor::getCurrencyPrice(&prices, "AUD");
        options.logoWidth = 42;
        CurrencySimpleItemWidget row(aud, {}, options);
        // Starts wide enough for one line, so that the space taken by the other parts of the row
        // can be measured.
        row.resize(600, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* name = row.findChild<QLabel*>(QStringLiteral("currencyName"));
        QVERIFY(name);
        const QFontMetrics fm(name->font());
        // A phone's row: the name has a little less room than it needs for one line.
        QTRY_VERIFY(name->width() > fm.horizontalAdvance(aud.name));
        // Shrinks the row until the name lacks 10 pixels for one line. If the name had 300 pixels
        // and its text needed 130, the row would become 600 - (300 - 120) = 420 wide. This holds
        // as long as the other parts keep their width.
        const int width = 600 - (name->width() - (fm.horizontalAdvance(aud.name) - 10));
        // heightForWidth returns -1 for a widget whose height does not depend on its width, so the
        // size hint is the fallback.
        row.resize(width,
                   row.heightForWidth(width) > 0 ? row.heightForWidth(width) : row.sizeHint().height());
        QTRY_COMPARE(name->width(), fm.horizontalAdvance(aud.name) - 10);
        // Two lines, no word cut.
        QVERIFY(name->width() >= fm.horizontalAdvance(QStringLiteral("Australian")));
        QTRY_VERIFY(name->height() >= 2 * fm.lineSpacing());
        const QRect price = row.priceLabel()->geometry();
        const QRect unit = row.unitLabel()->geometry();
        // Two pixels of play, since the labels may use fonts of different height.
        QVERIFY2(std::abs(price.top() - name->geometry().top()) <= 2,
                 qPrintable(
                     QStringLiteral("price at %1, name at %2").arg(price.top()).arg(name->geometry().top())));
        // Each a line high, so its text sits where its box starts.
        QCOMPARE(price.height(), row.priceLabel()->sizeHint().height());
        QCOMPARE(unit.height(), row.unitLabel()->sizeHint().height());
        QVERIFY2(
            unit.top() - price.bottom() <= 4,
            qPrintable(QStringLiteral("unit at %1, price ends at %2").arg(unit.top()).arg(price.bottom())));
    }

    // The base currency.

    void baseChangeIsStoredOnlyAfterTheServer_data()
    {
        QTest::addColumn<int>("failCode");
        QTest::newRow("accepted") << 0;
        QTest::newRow("refused") << 1001;
    }
    // The new base currency is written locally, and announced, after the server has accepted it.
    // On refusal the setting stays CNY and neither signal nor events go out.
    void baseChangeIsStoredOnlyAfterTheServer()
    {
        QFETCH(int, failCode);
        m_configs->failWith(failCode);
        QStringList events;
        // name is captured by value because the loop variable ends with its pass; events is shared
        // by both listeners, so it also records their order.
        for (const QString& name : {QStringLiteral("asset.refresh_local"), QStringLiteral("bill.main_refresh_local")})
            EventBus::eventBus().addListener(name, [&events, name](const QVariant&) { events << name; });
        QSignalSpy changed(&HomeState::instance(), &HomeState::baseCurrencyChanged);
        BaseCurrencyChanger::choose(window(), QStringLiteral("USD"));
        ZVDialogReact* confirm = topReactDialog(window());
        QVERIFY(confirm);
        // Choosing just opens the question: nothing may reach the server before the confirm
        // button.
        QVERIFY(m_configs->calls().isEmpty());
        confirm->confirmButton()->click();
        QTRY_COMPARE(m_configs->calls().size(), 1);
        QCOMPARE(m_configs->calls()[0].first, kUser);
        QCOMPARE(m_configs->calls()[0].second, (QJsonObject{{"basecur", "USD"}}));
        // Waits until the dialogs are closed, so the outcome is settled before either branch looks
        // at it.
        QTRY_VERIFY(!ModalOverlay::topOf(window()));
        if (failCode == 0) {
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed[0][0].toString(), QStringLiteral("USD"));
            // Accounts refresh before the bills; this comparison fixes that order.
            QCOMPARE(events, (QStringList{"asset.refresh_local", "bill.main_refresh_local"}));
            QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("USD"));
            QCOMPARE(m_configs->config(kUser).value("basecur").toString(), QStringLiteral("USD"));
        } else {
            QCOMPARE(changed.size(), 0);
            QVERIFY(events.isEmpty());
            QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("CNY"));
        }
    }

    // Picking the current base, CNY, opens no question at all. Picking USD and cancelling must
    // leave the server, the signal and the setting alone.
    void baseChangeCancelledOrSameDoesNothing()
    {
        QSignalSpy changed(&HomeState::instance(), &HomeState::baseCurrencyChanged);
        BaseCurrencyChanger::choose(window(), QStringLiteral("CNY"));
        QVERIFY(!ModalOverlay::topOf(window()));
        BaseCurrencyChanger::choose(window(), QStringLiteral("USD"));
        ZVDialogReact* confirm = topReactDialog(window());
        QVERIFY(confirm);
        confirm->cancelButton()->click();
        QTRY_VERIFY(!ModalOverlay::topOf(window()));
        // Leaves time for a request sent by mistake to arrive before the calls are checked.
        QTest::qWait(50);
        QVERIFY(m_configs->calls().isEmpty());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("CNY"));
    }

    void anotherUsersUidIsRefused()
    {
        // The token belongs to 42; a call naming another user never reaches the action.
        m_fixture->server.addUser(QStringLiteral("77"), QStringLiteral("other"));
        // Changes the id the app reports while the token stays that of user 42, so the two no
        // longer match.
        CoreHooks::userId = [] { return QStringLiteral("77"); };
        // change() is the step after the question, so no dialog is involved. waitFor runs an event
        // loop until the coroutine has finished.
        const bool ok = QCoro::waitFor(BaseCurrencyChanger::change(window(), QStringLiteral("USD")));
        QVERIFY(!ok);
        QVERIFY(m_configs->calls().isEmpty());
        QCOMPARE(UserApiConfigs::getBaseCurrency(), QStringLiteral("CNY"));
    }

    // The currency page.

    void pageLoadsTogglesAndSearches()
    {
        // Stamps the list as freshly loaded, so the page opens from the table; the call count of 0
        // below depends on it.
        recordExpire(CurrencyRateLoader::kRefreshKey, false);
        // One symbol holds %, _ and a quote, characters with a meaning in SQL. The search must
        // treat them literally and find that row, not E55 or the name Five%.
        QVERIFY(CurrencyDao().saveAll({currencyRecord("CNY", 1, 1), currencyRecord("USD", 7.1),
                                       currencyRecord("E5%_'", 2, 0, QStringLiteral("Odd")),
                                       currencyRecord("E55", 3, 0, QStringLiteral("Five%")), currencyRecord("GBP", 9)})
                    .ok());
        auto* page = BasePage::create<CurrencyManagePage>();
        PageHost host(page, {820, 1000});
        QTRY_VERIFY(!page->isFirstLoad());
        QCOMPARE(m_currencies->calls(), 0);
        // Sorted by symbol, and the calls below use positions in this order: 0 is CNY and 3 is
        // GBP.
        QCOMPARE(currencySymbols(page->shownList()), (QStringList{"CNY", "E5%_'", "E55", "GBP", "USD"}));

        QStringList events;
        EventBus::eventBus().addListener("currency.select_change", [&events](const QVariant&) { events << "x"; });
        page->toggleSelected(3);
        QCOMPARE(events.size(), 1);
        QCOMPARE(CurrencyDao().findById("GBP").value()->iscommon, 1);
        // Switching off a selected currency stores -1, not the 0 of one that was never chosen.
        page->toggleSelected(0);
        QCOMPARE(CurrencyDao().findById("CNY").value()->iscommon, -1);

        page->onSearchTextChanged(QStringLiteral("5%_'"));
        QTRY_COMPARE(currencySymbols(page->shownList()), QStringList{"E5%_'"});
        // Switched on while searched, still on once the search is cleared.
        page->toggleSelected(0);
        QCOMPARE(CurrencyDao().findById("E5%_'").value()->iscommon, 1);
        page->onSearchTextChanged(QString());
        // Clearing the keyword restores the full list at once, so no waiting is needed here.
        QCOMPARE(page->shownList().size(), 5);
        // The toggle was made on the filtered list; it must also be found in the full one, or the
        // row would look unselected again.
        for (const Currency& c : page->fullList()) {
            if (c.symbol == QLatin1String("E5%_'"))
                QCOMPARE(c.iscommon, 1);
        }
        // The same keyword again after clearing searches again.
        page->onSearchTextChanged(QStringLiteral("5%_'"));
        QTRY_COMPARE(page->shownList().size(), 1);
    }

    // Two searches overlap, and the earlier one answers last.
    void latestKeywordWins()
    {
        QVERIFY(CurrencyDao().saveAll({currencyRecord("USD", 7.1), currencyRecord("AUD", 5), currencyRecord("UAH", 0.2)}).ok());
        recordExpire(CurrencyRateLoader::kRefreshKey, false);
        auto* page = BasePage::create<CurrencyManagePage>();
        PageHost host(page, {820, 1000});
        QTRY_VERIFY(!page->isFirstLoad());
        // "U" takes 150 ms and "USD" none. "U" occurs in all three symbols, so a late answer that
        // got through would visibly widen the list.
        page->presenter()->setSearchDelay([](const QString& k) { return k == QLatin1String("U") ? 150 : 0; });
        page->onSearchTextChanged(QStringLiteral("U"));
        page->onSearchTextChanged(QStringLiteral("USD"));
        QTRY_COMPARE(currencySymbols(page->shownList()), QStringList{"USD"});
        // Longer than the 150 ms delay, so the outdated answer has arrived and been dropped by the
        // time of the check.
        QTest::qWait(250);
        QCOMPARE(currencySymbols(page->shownList()), QStringList{"USD"});
    }

    // The first open has to ask the server; the second, soon after, must not.
    void firstOpenAsksTheServerOnlyWhenNeeded()
    {
        // Empty table, stale stamp: the server list (every type) shows.
        {
            // The inner block destroys the first page and its host before the second page opens.
            auto* page = BasePage::create<CurrencyManagePage>();
            PageHost host(page, {820, 1000});
            QTRY_VERIFY(!page->isFirstLoad());
            QCOMPARE(m_currencies->calls(), 1);
            QCOMPARE(currencySymbols(page->shownList()), (QStringList{"CNY", "EUR", "USD"}));
        }
        // Within 30 minutes: the stored list of type 1 only (the server's are type 0).
        QVERIFY(CurrencyDao().insertOrReplace(currencyRecord("GBP", 9)).ok());
        auto* page = BasePage::create<CurrencyManagePage>();
        PageHost host(page, {820, 1000});
        QTRY_VERIFY(!page->isFirstLoad());
        // Still 1: the second open used the table alone.
        QCOMPARE(m_currencies->calls(), 1);
        QCOMPARE(currencySymbols(page->shownList()), QStringList{"GBP"});
        // F5 always asks.
        QTest::keyClick(page, Qt::Key_F5);
        QTRY_COMPARE(m_currencies->calls(), 2);
    }

    // A wide window shows the currency list as a sheet over the current page, so the navigator
    // stays at depth 1; a narrow one pushes a page, giving depth 2.
    void linkOpensTheSheetOrThePage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("asSheet");
        QTest::newRow("desktop") << 1280 << true;
        QTest::newRow("phone") << 400 << false;
    }
    void linkOpensTheSheetOrThePage()
    {
        QFETCH(int, width);
        QFETCH(bool, asSheet);
        recordExpire(CurrencyRateLoader::kRefreshKey, false);
        // The routes are static and outlive a row. Resetting here as well as at the end covers a
        // row that stopped early at a failed check.
        GotoPages::reset();
        CurrencyManagePage::registerPages();
        auto* root = new QWidget;
        PageHost host(root, {width, 860});
        QVERIFY(GotoPages::open(GotoPage::CurrencyManage, root, {}));
        QTRY_VERIFY(host.widget.findChild<CurrencyManagePage*>());
        QCOMPARE(ModalOverlay::topOf(root) != nullptr, asSheet);
        QCOMPARE(PageNavigator::of(root)->depth(), asSheet ? 1 : 2);
        GotoPages::reset();
    }

    // The sheet lists selected currencies, so EUR is missing until its mark is stored and the
    // change is announced.
    void selectedSheetReloadsOnAChoice()
    {
        recordExpire(CurrencyRateLoader::kRefreshKey, false);
        QVERIFY(CurrencyDao().saveAll({currencyRecord("CNY", 1, 1), currencyRecord("USD", 7.1, 1), currencyRecord("EUR", 7.8)}).ok());
        QStringList picked;
        auto* sheet = BasePage::create<SelectedCurrencyListSheet>(
            S::currency_manage_title(), [&picked](const Currency& c) { picked << c.symbol; });
        PageHost host(sheet, {820, 900});
        QTRY_COMPARE(currencySymbols(sheet->items()), (QStringList{"CNY", "USD"}));
        QCOMPARE(CurrencyConvertor::getCurrencyPrice(&sheet->priceMap(), "USD"), 7.1);
        Currency eur = currencyRecord("EUR", 7.8, 1);
        // Writes to the table alone; it is the event below that makes the sheet read it again.
        QVERIFY(CurrencyDao().update(eur).ok());
        EventBus::eventBus().sendEvent("currency.select_change");
        QTRY_COMPARE(currencySymbols(sheet->items()), (QStringList{"CNY", "EUR", "USD"}));
        // Selecting passes the currency to the callback given at creation.
        sheet->select(eur);
        QCOMPARE(picked, QStringList{"EUR"});
    }
};

ZV_TEST_MAIN(TestCurrencyScreens)
#include "tst_currency_screens.moc"
