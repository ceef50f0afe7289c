#include "net/client_api.h"

#include "core/core_hooks.h"
#include "net/common_request.h"

#include <optional>

namespace zv {

QCoro::Task<APIResult> ClientAPI::uploadLog(QString logId, QString text)
{
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    CommonRequest request;
    request.path(QStringLiteral("client"), QStringLiteral("log"))
        .dataId(logId)
        .value(text.isEmpty() ? std::nullopt : std::optional<QString>(text))
        .param(QStringLiteral("uid"), uid.isEmpty() ? std::nullopt : std::optional<QString>(uid));
    co_return co_await request.post();
}

} // namespace zv
