/*
 * Checks a finished result for the record its caller needs, and can post the request first.
 */
#include "net/api/required_record.h"

#include "core/toast.h"
#include "i18n/s.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRequired, "zv.net.api")

namespace zv {

APIResult RequiredRecord::require(APIResult result, const QString& what)
{
    // A refusal keeps its own code and shows no toast here; only a 200 with an invalid `data` goes
    // on.
    if (!result.isSuccess() || result.data.isValid())
        return result;
    qCDebug(lcRequired) << "successful reply without" << what;
    toast(S::network_error_common() + QStringLiteral(": (missing ") + what + QStringLiteral(")"));
    return APIResult::localFailure();
}

QCoro::Task<APIResult> RequiredRecord::post(CommonRequest request, QString what)
{
    // Request and text are taken by value, so both live in the coroutine frame across the wait.
    co_return require(co_await request.post(), what);
}

} // namespace zv
