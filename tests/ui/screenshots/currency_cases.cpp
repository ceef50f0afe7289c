/*
 * Registers pictures of the currency screens: the manage page is hosted directly, while the sheets
 * and the convert dialog open over hostBackdrop. The catalogue is stored before any of these
 * widgets is created, so they and the CurrencyDao lookups find records to work with. The openers
 * return void because QVERIFY leaves the function with a bare return, which ends the step at the
 * first failed check.
 */
#include "db/currency_dao.h"
#include "i18n/s.h"
#include "model/asset_currency_set.h"
#include "model/bill.h"
#include "net/currency_rate_loader.h"
#include "screenshots/screenshot_currencies.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/list/currency_set_detail_sheet.h"
#include "ui/currency/choose_currency_list_sheet.h"
#include "ui/currency/convertdialog/currency_convert_dialog.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/currency/selected_currency_list_sheet.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_sheet.h"

#include <QLineEdit>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

std::unique_ptr<QWidget> managePage(const ScreenshotContext&)
{
    storeCurrencyCatalogue();
    return hostPage(BasePage::create<CurrencyManagePage>());
}

void settle(QWidget*, const ScreenshotContext&)
{
    // qWait keeps the event loop running for these 80 ms, so work the page has queued can finish;
    // a blocking sleep would hold it up.
    QTest::qWait(80);
}

void openChoose(QWidget* window, const ScreenshotContext&)
{
    storeCurrencyCatalogue();
    // The choice callback is empty because nothing is picked here; the picture needs only the open
    // list.
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        return BasePage::create<ChooseCurrencyListSheet>(S::currency_base_choose(), [](const Currency&) {});
    }));
    QTest::qWait(80);
}

void openSelected(QWidget* window, const ScreenshotContext&)
{
    storeCurrencyCatalogue();
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        return BasePage::create<SelectedCurrencyListSheet>(S::currency_manage_title(), [](const Currency&) {});
    }));
    QTest::qWait(80);
}

void openTotals(QWidget* window, const ScreenshotContext&)
{
    storeCurrencyCatalogue();
    AssetCurrencySet set;
    set.record(QStringLiteral("CNY"), 12345.67);
    set.record(QStringLiteral("USD"), 2500);
    set.record(QStringLiteral("JPY"), 1234567.89);
    CurrencyConvertor::PriceMap prices;
    // Each lookup is dereferenced without a check, so these three codes must be in the catalogue
    // stored above. A currency added to the set needs its code here too, or the sheet gets no
    // price for it.
    for (const QString& code : {QStringLiteral("CNY"), QStringLiteral("USD"), QStringLiteral("JPY")})
        prices.insert(code, *CurrencyDao().findById(code).value());
    QVERIFY(openSheet(hostTop(window), [set, prices](QWidget*) {
        return new CurrencySetDetailSheet(S::currency_convert_detail_title(), S::currency_update_tips(), set, prices);
    }));
}

void openConvert(QWidget* window, int type)
{
    storeCurrencyCatalogue();
    CurrencyValues values;
    values.srcSymbol = QStringLiteral("USD");
    values.srcValue = 100;
    values.baseSymbol = QStringLiteral("CNY");
    Asset account(QStringLiteral("42"));
    account.currency = QStringLiteral("EUR");
    // Only a transfer has a receiving side and a fee: 100 USD goes out with a fee of 2 towards
    // EUR. For other types both fields keep their defaults.
    if (type == Bill::kTransfer) {
        values.targetSymbol = QStringLiteral("EUR");
        values.srcFeeOrCoupon = 2;
    }
    auto* dialog = CurrencyConvertDialog::open(hostTop(window), type, account, values, {});
    QVERIFY(dialog);
    // The rate is read from the stored records after the loader's pause.
    QTRY_VERIFY(!dialog->rateField()->text().isEmpty());
    // A filled rate field alone is not enough, as the picture must not catch the dialog still
    // loading.
    QVERIFY(!dialog->isLoading());
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("currency_manage_page"), managePage, settle});
ZV_SCREENSHOT_CASE({QStringLiteral("currency_choose_sheet"), hostBackdrop, openChoose});
ZV_SCREENSHOT_CASE({QStringLiteral("currency_selected_sheet"), hostBackdrop, openSelected});
ZV_SCREENSHOT_CASE({QStringLiteral("currency_totals_sheet"), hostBackdrop, openTotals});
ZV_SCREENSHOT_CASE({QStringLiteral("currency_convert_spend"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) { openConvert(w, Bill::kSpend); }});
ZV_SCREENSHOT_CASE({QStringLiteral("currency_convert_transfer"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) { openConvert(w, Bill::kTransfer); }});
