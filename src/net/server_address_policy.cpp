/*
 * Judges addresses by scheme, host and user part. Both permission checks share one loopback
 * exception, which covers http and https and needs the deployment switch; outside it https is
 * required. isAllowedRemoteHost is the stricter of the two, since it also demands a product domain
 * and refuses user info.
 */
#include "net/server_address_policy.h"

#include "core/deployment_config.h"
#include "core/product_hosts.h"

#include <QHostAddress>
#include <QUrl>

namespace zv {

namespace {

bool isScheme(const QUrl& url, const char* scheme)
{
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

bool loopbackAllowedFor(const QUrl& url)
{
    return (isScheme(url, "http") || isScheme(url, "https")) && ServerAddressPolicy::isLoopback(url) &&
           ServerAddressPolicy::loopbackHttpAllowed();
}

} // namespace

bool ServerAddressPolicy::isAllowedRemoteHost(const QUrl& url)
{
    // User info is refused before the loopback exception is tried, so that exception cannot let it
    // through.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (loopbackAllowedFor(url))
        return true;
    return isScheme(url, "https") &&
           ProductHosts::hostInDomains(url.host(), DeploymentConfig::value(QStringLiteral("product_domains")));
}

bool ServerAddressPolicy::isSecureChannel(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return isScheme(url, "https") || loopbackAllowedFor(url);
}

bool ServerAddressPolicy::loopbackHttpAllowed()
{
    return DeploymentConfig::boolValue(QStringLiteral("allow_loopback_http"));
}

bool ServerAddressPolicy::isLoopback(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString ServerAddressPolicy::forLog(const QString& address)
{
    const QUrl url(address);
    // Text that does not parse is replaced by a fixed phrase, so none of it reaches the log.
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("(not an address)");
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

} // namespace zv
