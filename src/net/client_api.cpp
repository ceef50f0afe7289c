/*
 * Builds the form posts of the "client" controller: each call fills a CommonRequest in its own
 * coroutine frame and awaits the post there, so the request lives until the reply.
 */
#include "net/client_api.h"

#include "core/core_hooks.h"
#include "net/common_request.h"

#include <optional>

namespace zv {

QCoro::Task<APIResult> ClientAPI::init(QString userId, qint64 configVersion, bool newInstall)
{
    CommonRequest request;
    request.path(QStringLiteral("client"), QStringLiteral("init"))
        .userId(userId)
        .value(configVersion)
        .param(QStringLiteral("newinstall"), newInstall ? std::optional<int>(1) : std::nullopt);
    co_return co_await request.post();
}

QCoro::Task<APIResult> ClientAPI::uploadLog(QString logId, QString text)
{
    // Without a hook the user counts as signed out. Empty values become nullopt below, because an
    // empty text would still go out as an empty field.
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    CommonRequest request;
    request.path(QStringLiteral("client"), QStringLiteral("log"))
        .dataId(logId)
        .value(text.isEmpty() ? std::nullopt : std::optional<QString>(text))
        .param(QStringLiteral("uid"), uid.isEmpty() ? std::nullopt : std::optional<QString>(uid));
    co_return co_await request.post();
}

} // namespace zv
