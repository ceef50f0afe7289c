#pragma once

#include "model/asset.h"
#include "model/currency_convertor.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <optional>

namespace zv {

/// Price maps of asset lists: read from the local currency table, and made
/// fresh from the server's rates when they cannot convert yet or are older
/// than half an hour ("currency_list_refresh").
class CurrencyRateLoader final
{
public:
    using PriceMap = CurrencyConvertor::PriceMap;

    static constexpr qint64 kRefreshIntervalMs = 30LL * 60 * 1000;
    static inline const QString kRefreshKey = QStringLiteral("currency_list_refresh");

    /// Each distinct currency of the assets (the base currency for an asset
    /// without one) with its stored record; a currency the table lacks is
    /// listed without a record.
    static PriceMap loadCurrencyMap(const QList<Asset>& assets);

    /// Unless a conversion is already running, and when the prices cannot
    /// convert or the stamp has expired: fetches `currency/listv2`, stores the
    /// list and the stamp, and answers every currency of `prices` with its
    /// fresh record. A currency the server does not list is left out and named
    /// in a toast. None in every other case (running, not needed, failed).
    static QCoro::Task<std::optional<PriceMap>> startConvert(PriceMap prices);

    using RecordsCallback = std::function<void(const std::optional<Currency>& source,
                                               const std::optional<Currency>& target,
                                               const std::optional<Currency>& base)>;
    static constexpr int kLoadCurrencyDelayMs = 200;

    /// The records of a conversion's source, target and base currency, for
    /// `callback`. Without a source or target code it answers at once with
    /// three empty records. Otherwise, after 200 ms, the local records (the
    /// target's serves as the base when both codes match); when the source
    /// or the target is not stored, the server's list replaces each record
    /// it holds, and a failed list leaves the local ones. A record may be
    /// empty; the caller reports that. The callback is always called once.
    static QCoro::Task<void> loadCurrency(std::optional<QString> source, std::optional<QString> target,
                                          QString base, RecordsCallback callback);

    /// Whether a conversion is waiting for the server.
    static bool isRunning();
};

} // namespace zv
