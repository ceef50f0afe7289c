#include "core/product_hosts.h"

#include "core/deployment_config.h"
#include "core/package_utils.h"

#include <QStringList>
#include <QUrl>

namespace zv {

bool ProductHosts::contains(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    const QStringList domains =
        DeploymentConfig::value(QStringLiteral("product_hosts")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString domain : domains) {
        domain = domain.trimmed().toLower();
        if (!domain.isEmpty() && (host == domain || host.endsWith(QLatin1Char('.') + domain)))
            return true;
    }
    return false;
}

QString ProductHosts::webViewUserAgentFor(const QUrl& url)
{
    if (contains(url))
        return PackageUtils::getWebViewUserAgent();
    QString ua;
    for (const auto& [name, value] : PackageUtils::webParams())
        ua += QLatin1Char(';') + name + QLatin1Char('=') + value;
    return ua + QStringLiteral(";;");
}

} // namespace zv
