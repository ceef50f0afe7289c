#pragma once

#include "model/bill.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// Whether chosen reimbursable bills share one source currency. A bill
/// without currency amounts counts as a currency of its own, apart from
/// every code, even the base currency's.
class BaoxiaoCurrencyCheck final
{
public:
    BaoxiaoCurrencyCheck() = delete;

    /// The bill's source currency code; none without currency amounts.
    static std::optional<QString> sourceOf(const Bill& bill);
    /// Whether the bills (and `extra`, when given) hold two or more currencies.
    static bool isMixed(const QList<Bill>& bills, const Bill* extra = nullptr);
};

} // namespace zv
