/*
 * Fetches the currency list, stores it locally and puts it in order, keeping no state of its own.
 * The refresh stamp sits under the key that CurrencyRateLoader uses, so a stamp written by either
 * loader counts for both. loadFromAPI does not look at the stamp: a caller that wants to spare a
 * request asks needRefreshData first.
 */
#include "net/currency_list_loader.h"

#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "db/currency_dao.h"
#include "net/api/currency_api.h"
#include "net/currency_rate_loader.h"

#include <QDebug>
#include <algorithm>

namespace zv {

bool CurrencyListLoader::needRefreshData()
{
    return isExpired(CurrencyRateLoader::kRefreshKey, CurrencyRateLoader::kRefreshIntervalMs, false);
}

QCoro::Task<std::optional<QList<Currency>>> CurrencyListLoader::loadFromAPI()
{
    const QString userId = CoreHooks::userId ? CoreHooks::userId() : QString();
    QCoro::Task<APIResult> call = CurrencyAPI().list(userId);
    const APIResult result = co_await std::move(call);
    if (!result.isSuccess())
        co_return std::nullopt;
    QList<Currency> list = result.dataAs<QList<Currency>>();
    recordExpire(CurrencyRateLoader::kRefreshKey, false);
    const CurrencyDao dao;
    // A store that fails is logged and the caller still gets the fetched list.
    const DbResult<void> saved = dao.saveAll(list);
    if (!saved.ok())
        qWarning() << "currency list not stored:" << saved.error();
    else if (const DbResult<void> kept = dao.keepStoredChoices(list); !kept.ok())
        qWarning() << "currency list: stored choices not read:" << kept.error();
    sortList(list);
    co_return list;
}

void CurrencyListLoader::sortList(QList<Currency>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Currency& a, const Currency& b) {
        // Only the exact value 1 counts as common. With USD and EUR common and BTC and ADA not,
        // the order is EUR, USD, ADA, BTC.
        const bool ca = a.iscommon == 1;
        const bool cb = b.iscommon == 1;
        if (ca != cb)
            return ca;
        // QString's operator< compares UTF-16 code units.
        return a.symbol < b.symbol;
    });
}

} // namespace zv
