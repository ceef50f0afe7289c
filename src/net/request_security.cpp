/*
 * Derives the request digests by hashing joined texts and deployment settings. The token is built
 * from the request id, so buildRequestId runs first and its result is passed on. The order in
 * which the parts are joined decides the digest, so it must stay in step with the server.
 */
#include "net/request_security.h"

#include "core/clock.h"
#include "core/deployment_config.h"
#include "core/shared_functions.h"

namespace zv {

QString RequestSecurity::buildRequestId(const QString& buildNumber, const QString& appId,
                                        const QString& controller, const QString& action)
{
    // With the clock at 1000, build "42" and an addend of 5, t is 1047; a build text that is no
    // number counts as 0.
    const qint64 t = Clock::instance().nowMs() + buildNumber.toLongLong() +
                     DeploymentConfig::intValue(QStringLiteral("api_sign_time_addend"));
    return md5_encode(appId + QString::number(t) + controller + action +
                      DeploymentConfig::value(QStringLiteral("api_sign_salt")));
}

QString RequestSecurity::buildRequestToken(const QString& requestId, const QString& controller,
                                           const QString& action)
{
    // The id enters twice, once plain and once hashed by encreqid.
    return md5_encode(requestId + DeploymentConfig::value(QStringLiteral("api_sign_digits")) + controller +
                      encreqid(requestId) + action);
}

QString RequestSecurity::encreqid(const QString& requestId)
{
    return md5_encode(requestId + DeploymentConfig::value(QStringLiteral("api_sign_letters")));
}

} // namespace zv
