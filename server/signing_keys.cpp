/*
 * Computes the two chained digests of a request: `requestToken` takes the result of `requestId`,
 * so that one comes first.
 */
#include "server/signing_keys.h"

#include "core/deployment_config.h"

#include <QCryptographicHash>

namespace zv::server {

namespace {
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
} // namespace

void SigningKeys::applyToClient() const
{
    DeploymentConfig::set(QStringLiteral("package_id"), appId);
    DeploymentConfig::set(QStringLiteral("api_sign_salt"), salt);
    DeploymentConfig::set(QStringLiteral("api_sign_digits"), digits);
    DeploymentConfig::set(QStringLiteral("api_sign_letters"), letters);
    DeploymentConfig::set(QStringLiteral("api_sign_time_addend"), QString::number(timeAddend));
}

QString SigningKeys::requestId(qint64 nowMs, const QString& ctrl, const QString& act) const
{
    // With the default keys, nowMs 1000 gives 1000 + 1260 + 31415926 = 31418186. A `build` that is
    // no number counts as 0.
    const qint64 t = nowMs + build.toLongLong() + timeAddend;
    return md5(appId + QString::number(t) + ctrl + act + salt);
}

QString SigningKeys::requestToken(const QString& requestId, const QString& ctrl, const QString& act) const
{
    // The inner digest enters the outer one as lower-case hex text, not as raw bytes.
    const QString inner = md5(requestId + letters);
    return md5(requestId + digits + ctrl + inner + act);
}

} // namespace zv::server
