/*
 * Builds the two client calls as plain requests without a parser, adding optional fields only when
 * they apply.
 */
#include "net/api/client_api.h"

#include "core/core_hooks.h"
#include "net/common_request.h"

namespace zv {

namespace {

const QString kController = QStringLiteral("client");

} // namespace

QCoro::Task<APIResult> ClientAPI::init(const QString& userId, qint64 configVersion, bool newInstall) const
{
    CommonRequest r;
    r.path(kController, QStringLiteral("init")).userId(userId).value(configVersion);
    if (newInstall)
        r.param(QStringLiteral("newinstall"), 1);
    return r.post();
}

QCoro::Task<APIResult> ClientAPI::uploadLog(const QString& logId, const QString& text) const
{
    CommonRequest r;
    r.path(kController, QStringLiteral("log")).dataId(logId);
    if (!text.isEmpty())
        r.value(text);
    // The caller gives no user id, so it is read from CoreHooks when the log is sent.
    const QString userId = CoreHooks::userId();
    if (!userId.isEmpty())
        r.userId(userId);
    return r.post();
}

} // namespace zv
