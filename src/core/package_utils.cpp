/*
 * Reports the identity of this build and puts it into web addresses and the user-agent text of web
 * pages. getWebViewUserAgent() joins the pairs from webParams() with a part for the signed-in
 * user, whose digest is computed anew on each call.
 */
#include "core/package_utils.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/shared_functions.h"

#include <QCoreApplication>

namespace zv {

PackageInfo PackageUtils::getPackageInfoCompat()
{
    PackageInfo info;
    info.appName = QCoreApplication::applicationName();
    info.packageName = packageName();
    info.version = version();
    info.buildNumber = buildNumber();
    info.buildSignature = QString();
    return info;
}

QString PackageUtils::packageName()
{
    return DeploymentConfig::value(QStringLiteral("package_id"), QStringLiteral("com.zelvik.app"));
}

const QList<QPair<QString, QString>>& PackageUtils::webParams()
{
    // Built once, on the first call, so the package identifier read at that moment stays in this
    // list for the rest of the run.
    static const QList<QPair<QString, QString>> params = {
        {QStringLiteral("zvclient"), QStringLiteral("zelvik")},
        {QStringLiteral("os"), QStringLiteral("7")},
        {QStringLiteral("zvmk"), getMarket()},
        {QStringLiteral("zvvc"), buildNumber()},
        {QStringLiteral("zvpkg"), packageName()},
    };
    return params;
}

QString PackageUtils::beautyWebUrl(const QString& url)
{
    QString result = url;
    if (!result.contains(QLatin1Char('?')))
        result += QLatin1Char('?');
    // The leading "&" is added in either case: "page" becomes "page?&zvclient=...", and "page?a=1"
    // becomes "page?a=1&zvclient=...".
    result += QStringLiteral("&zvclient=zelvik&zvvc=%1&os=7").arg(buildNumber());
    return result;
}

QString PackageUtils::getWebViewUserAgent()
{
    QString userPart;
    // A hook that is not set counts as signed out; the text then ends in ";;" because the user
    // part is empty.
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    if (!uid.isEmpty()) {
        const QString t = QString::number(Clock::instance().nowSec());
        const QString salt = DeploymentConfig::value(QStringLiteral("webview_ua_salt"));
        const QString year = DeploymentConfig::value(QStringLiteral("webview_ua_year"));
        // The digest depends on this exact order of parts, and t must be the same text that is
        // sent as "time".
        const QString digest = md5_encode(salt + uid + year + t);
        userPart = QStringLiteral("uid=zvuu%1fk;uenc=%2;time=%3").arg(uid, digest, t);
    }
    QString ua;
    for (const auto& [name, value] : webParams())
        ua += QLatin1Char(';') + name + QLatin1Char('=') + value;
    ua += QLatin1Char(';') + userPart + QLatin1Char(';');
    return ua;
}

} // namespace zv
