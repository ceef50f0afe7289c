#pragma once

#include "model/currency.h"

#include <QList>
#include <optional>

namespace zv {

/// What the currency page's presenter reports to its view.
class ICurrencyManageView
{
public:
    virtual ~ICurrencyManageView() = default;

    /// A list from the table or the server (none when a server call failed);
    /// with `stopRefresh` the refresh is over.
    virtual void onGetCurrencyList(const std::optional<QList<Currency>>& list, bool stopRefresh) = 0;
    /// The result of the latest search keyword.
    virtual void onSearch(const QList<Currency>& list) = 0;
};

} // namespace zv
