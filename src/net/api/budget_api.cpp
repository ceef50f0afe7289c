/*
 * Builds the budget requests from one shared base, so reading and saving name the period alike and
 * both parse the reply as UserBudget records. Each method adds its own fields to that base and
 * hands back the task of its post.
 */
#include "net/api/budget_api.h"

#include "core/device_utils.h"
#include "model/budget/user_budget.h"
#include "model/filter/date_filter.h"
#include "net/api/json_text.h"
#include "net/common_request.h"
#include "net/parser/record_list_parser.h"

#include <QJsonArray>

namespace zv {

namespace {

const QString kCtrl = QStringLiteral("budget");

CommonRequest periodRequest(const QString& action, const QString& userId, qint64 bookId,
                            const DateFilter& filter)
{
    CommonRequest r;
    r.path(kCtrl, action).userId(userId).bookId(bookId);
    r.param(QStringLiteral("flts"), DateFilter::buildFilterParams({&filter}));
    r.parser = std::make_shared<RecordListParser<UserBudget>>();
    return r;
}

} // namespace

QCoro::Task<APIResult> BudgetAPI::list(const QString& userId, qint64 bookId, const DateFilter& filter,
                                       const std::optional<QString>& range) const
{
    CommonRequest r = periodRequest(QStringLiteral("list"), userId, bookId, filter);
    if (range)
        r.param(QStringLiteral("range"), *range);
    // The offset is asked for the filter's own year and month rather than for today, as daylight
    // saving time can make the two differ.
    r.header(DeviceUtils::getTimeZoneOffsetInSec(filter.year, filter.month));
    return r.post();
}

QCoro::Task<APIResult> BudgetAPI::submit(const QString& userId, qint64 bookId, const DateFilter& filter,
                                         const std::optional<QString>& range,
                                         const QList<UserBudget>& budgets) const
{
    CommonRequest r = periodRequest(QStringLiteral("submitv2"), userId, bookId, filter);
    QJsonArray changes;
    // The array follows the order of the budgets and is sent as text inside one field.
    for (const UserBudget& b : budgets)
        changes.append(b.toJson());
    r.param(QStringLiteral("changelist"), jsonText(changes));
    if (range && !range->isEmpty())
        r.param(QStringLiteral("range"), *range);
    return r.post();
}

} // namespace zv
