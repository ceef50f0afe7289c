/*
 * Fills the currency table with eight fixed records, then records the refresh key so that the
 * rates count as fresh. Rows with the same key are overwritten and nothing is deleted, so repeated
 * calls end with the same eight records.
 */
#include "screenshots/screenshot_currencies.h"

#include "core/shared_functions.h"
#include "db/currency_dao.h"
#include "net/currency_rate_loader.h"
#include "support/currency_records.h"

namespace zv::test {

void storeCurrencyCatalogue()
{
    // Rates are in CNY for one unit: at 7.1234, 100 USD make 712.34 CNY. CNY and JPY share the
    // sign ¥, so the code is what tells them apart.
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

} // namespace zv::test
