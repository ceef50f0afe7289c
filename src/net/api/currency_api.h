#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Server calls of the "currency" controller. Stateless.
class CurrencyAPI final
{
public:
    /// `currency/listv2`: `QList<Currency>` with their current prices.
    QCoro::Task<APIResult> list(const QString& userId) const;
};

} // namespace zv
