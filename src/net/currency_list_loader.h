#pragma once

#include "model/currency.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace zv {

/// The currency list as the currency screens and the rate loader fetch it:
/// whether it is stale, the server's list stored locally, and its order.
/// Stateless; nothing here throws.
class CurrencyListLoader final
{
public:
    CurrencyListLoader() = delete;

    /// Whether the stored rates are older than 30 minutes ("currency_list_refresh"),
    /// or were never fetched.
    static bool needRefreshData();
    /// `currency/listv2`: on code 200 stamps the refresh, stores the list
    /// (keeping the user's common flags) and waits for the store, then
    /// answers the list sorted. None on any other reply.
    static QCoro::Task<std::optional<QList<Currency>>> loadFromAPI();
    /// Common currencies (`iscommon` 1) first, then every group by symbol in
    /// plain code-unit order.
    static void sortList(QList<Currency>& list);
};

} // namespace zv
