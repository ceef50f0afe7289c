#pragma once

#include "model/asset.h"
#include "model/currency_convertor.h"

#include <QCoroTask>
#include <QList>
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
    /// listed with an empty record (no price).
    static PriceMap loadCurrencyMap(const QList<Asset>& assets);

    /// Unless a conversion is already running, and when the prices cannot
    /// convert or the stamp has expired: fetches `currency/listv2`, stores the
    /// list and the stamp, and answers every currency of `prices` with its
    /// fresh record. A currency the server does not list is left out and named
    /// in a toast. None in every other case (running, not needed, failed).
    static QCoro::Task<std::optional<PriceMap>> startConvert(PriceMap prices);

    /// Whether a conversion is waiting for the server.
    static bool isRunning();
};

} // namespace zv
