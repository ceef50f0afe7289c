/*
 * Finds the currency records a conversion needs, first in the local table and then from the
 * server. loadCurrency serves one source, target and base through a callback, while
 * loadCurrencyMap builds the price map of an asset list from local records alone. startConvert
 * takes such a map and answers a new one with fresh records, storing the list on the way. A
 * process-wide flag lets one startConvert fetch run at a time; loadCurrency neither reads nor sets
 * it.
 */
#include "net/currency_rate_loader.h"

#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "db/currency_dao.h"
#include "net/api/currency_api.h"
#include "net/currency_list_loader.h"

#include <QCoroTimer>
#include <QDebug>
#include <QHash>
#include <chrono>

namespace zv {

namespace {

// A plain flag without a lock: startConvert tests and sets it with no suspension in between, which
// is enough only while its callers share one thread.
bool g_running = false;

QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

/// Clears the running mark however the fetch ends.
struct RunningMark
{
    RunningMark() { g_running = true; }
    ~RunningMark() { g_running = false; }
    Q_DISABLE_COPY_MOVE(RunningMark)
};

// A failed read is logged and then looks just like a missing record, so for a source or target
// loadCurrency turns to the server in both cases.
std::optional<Currency> findLocal(const CurrencyDao& dao, const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    const auto found = dao.findById(code);
    if (!found.ok()) {
        qWarning() << "currency" << code << "not read:" << found.error();
        return std::nullopt;
    }
    return found.value();
}

} // namespace

QCoro::Task<void> CurrencyRateLoader::loadCurrency(std::optional<QString> source, std::optional<QString> target,
                                                   QString base, RecordsCallback callback)
{
    if (!source || source->isEmpty() || !target || target->isEmpty()) {
        if (callback)
            callback(std::nullopt, std::nullopt, std::nullopt);
        co_return;
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(kLoadCurrencyDelayMs));
    const CurrencyDao dao;
    std::optional<Currency> src = findLocal(dao, *source);
    std::optional<Currency> dst = findLocal(dao, *target);
    std::optional<Currency> bas = base == *target ? dst : findLocal(dao, base);
    // A base record that is missing on its own does not cause a fetch; it is filled from the list
    // only when the source or target needs one.
    if (!src || !dst) {
        QCoro::Task<std::optional<QList<Currency>>> task = CurrencyListLoader::loadFromAPI();
        const std::optional<QList<Currency>> list = co_await std::move(task);
        if (list) {
            const auto replace = [&list](std::optional<Currency>& record, const QString& code) {
                for (const Currency& c : *list) {
                    if (c.symbol == code) {
                        record = c;
                        return;
                    }
                }
            };
            replace(src, *source);
            replace(dst, *target);
            replace(bas, base);
        }
    }
    if (callback)
        callback(src, dst, bas);
}

CurrencyRateLoader::PriceMap CurrencyRateLoader::loadCurrencyMap(const QList<Asset>& assets)
{
    const QString base = UserApiConfigs::getBaseCurrency();
    PriceMap out;
    for (const Asset& asset : assets) {
        // The base currency replaces an absent code, not one that is present but empty, which is
        // skipped below. With base EUR, assets in USD, without a currency and in USD again give
        // two keys, EUR and USD.
        const QString code = asset.currency.value_or(base);
        if (code.isEmpty() || out.contains(code))
            continue;
        out.insert(code, std::nullopt);
    }
    if (out.isEmpty())
        return out;
    const CurrencyDao dao;
    // The codes are distinct by now, so each is read once. A failed read leaves its entry without
    // a record, as a missing one does.
    for (auto it = out.begin(); it != out.end(); ++it) {
        const auto found = dao.findById(it.key());
        if (found.ok() && found.value())
            *it = *found.value();
    }
    return out;
}

bool CurrencyRateLoader::isRunning()
{
    return g_running;
}

QCoro::Task<std::optional<CurrencyRateLoader::PriceMap>> CurrencyRateLoader::startConvert(PriceMap prices)
{
    if (g_running)
        co_return std::nullopt;
    if (!CurrencyConvertor::needConvert(&prices) && !CurrencyListLoader::needRefreshData())
        co_return std::nullopt;
    // Lives in the coroutine frame, so the flag stays set across the wait and is cleared on every
    // later return. It must come after the g_running test: a mark made by a refused call would
    // clear the flag of the running one.
    RunningMark mark;
    const APIResult result = co_await CurrencyAPI().list(currentUserId());
    if (!result.isSuccess())
        co_return std::nullopt;
    const QList<Currency> fresh = result.dataAs<QList<Currency>>();
    // Rates that could not be stored are still good for this conversion;
    // without the stamp the next one asks again.
    if (CurrencyDao().saveAll(fresh).ok())
        recordExpire(kRefreshKey, false);
    QHash<QString, Currency> bySymbol;
    // If the server repeats a symbol, the last record wins.
    for (const Currency& c : fresh)
        bySymbol.insert(c.symbol, c);
    PriceMap out;
    for (auto it = prices.constBegin(); it != prices.constEnd(); ++it) {
        const auto found = bySymbol.constFind(it.key());
        if (found == bySymbol.constEnd()) {
            toast(QStringLiteral("Not support this currency, symbol=") + it.key());
            continue;
        }
        out.insert(it.key(), *found);
    }
    co_return out;
}

} // namespace zv
