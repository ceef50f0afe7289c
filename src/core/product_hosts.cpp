/*
 * Matches a page's host against the configured domains and, by the result, picks the full
 * user-agent text or one built only from the client parameters.
 */
#include "core/product_hosts.h"

#include "core/deployment_config.h"
#include "core/package_utils.h"

#include <QStringList>
#include <QUrl>

namespace zv {

bool ProductHosts::contains(const QUrl& url)
{
    return hostInDomains(url.host(), DeploymentConfig::value(QStringLiteral("product_hosts")));
}

bool ProductHosts::hostInDomains(const QString& host, const QString& domainList)
{
    const QString h = host.toLower();
    if (h.isEmpty())
        return false;
    for (QString domain : domainList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        domain = domain.trimmed().toLower();
        // The added dot keeps the match on label borders: for "example.com", "shop.example.com"
        // matches but "badexample.com" does not. Blank entries are skipped.
        if (!domain.isEmpty() && (h == domain || h.endsWith(QLatin1Char('.') + domain)))
            return true;
    }
    return false;
}

QString ProductHosts::webViewUserAgentFor(const QUrl& url)
{
    if (contains(url))
        return PackageUtils::getWebViewUserAgent();
    QString ua;
    // Parameters a=1 and b=2 give ";a=1;b=2;;".
    for (const auto& [name, value] : PackageUtils::webParams())
        ua += QLatin1Char(';') + name + QLatin1Char('=') + value;
    return ua + QStringLiteral(";;");
}

} // namespace zv
