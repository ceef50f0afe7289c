#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zv {

class DateFilter;
class UserBudget;

/// Server calls of the "budget" controller: the budgets of one book for one
/// month or year. Stateless; the callers replace the period's local budgets
/// with the list a success returns.
class BudgetAPI final
{
public:
    /// `budget/list`: "flts" the period, "range" whenever one is given (an
    /// empty text included), and "timezoneoffset" taken at the first local
    /// midnight of the period so the server cuts the same days as the device.
    /// `QList<UserBudget>`.
    QCoro::Task<APIResult> list(const QString& userId, qint64 bookId, const DateFilter& filter,
                                const std::optional<QString>& range) const;
    /// `budget/submitv2`: "changelist" the budgets' JSON forms in order ("[]"
    /// leaves the period without budgets), "range" only when not empty.
    /// `QList<UserBudget>` as the server saved them.
    QCoro::Task<APIResult> submit(const QString& userId, qint64 bookId, const DateFilter& filter,
                                  const std::optional<QString>& range,
                                  const QList<UserBudget>& budgets) const;
};

} // namespace zv
