#include "core/shared_functions.h"
#include "db/currency_dao.h"
#include "i18n/s.h"
#include "model/asset_currency_set.h"
#include "model/bill.h"
#include "net/currency_rate_loader.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/currency_records.h"
#include "ui/asset/list/currency_set_detail_sheet.h"
#include "ui/currency/choose_currency_list_sheet.h"
#include "ui/currency/convertdialog/currency_convert_dialog.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/currency/selected_currency_list_sheet.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_sheet.h"

#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {


/// The stored catalogue the currency screens read, fresh enough that no
/// server is asked.
void storeCatalogue()
{
    QList<Currency> list{currencyRecord("CNY", 1, 1, QStringLiteral("Chinese Yuan"), QStringLiteral("¥")),
                         currencyRecord("USD", 7.1234, 1, QStringLiteral("US Dollar"), QStringLiteral("$")),
                         currencyRecord("EUR", 7.8012, 1, QStringLiteral("Euro"), QStringLiteral("€")),
                         currencyRecord("JPY", 0.0478, 0, QStringLiteral("Japanese Yen"), QStringLiteral("¥")),
                         currencyRecord("HKD", 0.9102, 0, QStringLiteral("Hong Kong Dollar"), QStringLiteral("HK$")),
                         currencyRecord("GBP", 9.0156, 0, QStringLiteral("Pound Sterling"), QStringLiteral("£")),
                         currencyRecord("CHF", 8.1, 0, QStringLiteral("Swiss Franc"), QStringLiteral("CHF")),
                         currencyRecord("AUD", 4.62, 0, QStringLiteral("Australian Dollar"), QStringLiteral("A$"))};
    // Written row by row, so every run starts from the same choices.
    for (const Currency& c : list)
        [[maybe_unused]] const auto saved = CurrencyDao().insertOrReplace(c);
    recordExpire(CurrencyRateLoader::kRefreshKey, false);
}

std::unique_ptr<QWidget> managePage(const ScreenshotContext&)
{
    storeCatalogue();
    return hostPage(BasePage::create<CurrencyManagePage>());
}

void settle(QWidget*, const ScreenshotContext&)
{
    QTest::qWait(80);
}

void openChoose(QWidget* window, const ScreenshotContext&)
{
    storeCatalogue();
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        return BasePage::create<ChooseCurrencyListSheet>(S::currency_base_choose(), [](const Currency&) {});
    }));
    QTest::qWait(80);
}

void openSelected(QWidget* window, const ScreenshotContext&)
{
    storeCatalogue();
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        return BasePage::create<SelectedCurrencyListSheet>(S::currency_manage_title(), [](const Currency&) {});
    }));
    QTest::qWait(80);
}

void openTotals(QWidget* window, const ScreenshotContext&)
{
    storeCatalogue();
    AssetCurrencySet set;
    set.record(QStringLiteral("CNY"), 12345.67);
    set.record(QStringLiteral("USD"), 2500);
    set.record(QStringLiteral("JPY"), 1234567.89);
    CurrencyConvertor::PriceMap prices;
    for (const QString& code : {QStringLiteral("CNY"), QStringLiteral("USD"), QStringLiteral("JPY")})
        prices.insert(code, *CurrencyDao().findById(code).value());
    QVERIFY(openSheet(hostTop(window), [set, prices](QWidget*) {
        return new CurrencySetDetailSheet(S::currency_convert_detail_title(), S::currency_update_tips(), set, prices);
    }));
}

void openConvert(QWidget* window, int type)
{
    storeCatalogue();
    CurrencyValues values;
    values.srcSymbol = QStringLiteral("USD");
    values.srcValue = 100;
    values.baseSymbol = QStringLiteral("CNY");
    Asset account(QStringLiteral("42"));
    account.currency = QStringLiteral("EUR");
    if (type == Bill::kTransfer) {
        values.targetSymbol = QStringLiteral("EUR");
        values.srcFeeOrCoupon = 2;
    }
    QVERIFY(CurrencyConvertDialog::open(hostTop(window), type, account, values, {}));
    QTest::qWait(CurrencyRateLoader::kLoadCurrencyDelayMs + 150);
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
