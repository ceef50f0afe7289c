/*
 * Supplies the data of the cross-platform list: the platforms, where each row leads, and the index
 * at which each part of the list stands. A link is either an address built from a deployment
 * setting or a translated instruction, and linkIsAddress() later tells them apart by the prefix
 * alone. The positions are computed from the sign-in state and the platform count, without
 * touching a widget.
 */
#include "ui/profile/cross_platform_item.h"

#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "i18n/s.h"

namespace zv {

namespace {

// The change-log pages of the editions without a store page, on the help site.
QString changeLog(const QString& edition)
{
    QString site = DeploymentConfig::value(QStringLiteral("help_site_url"));
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return site + QStringLiteral("changelog/") + edition;
}

// The store editions are reached through the product's web site, which
// links its store pages; without that setting the row says where to search.
QString storePage(const QString& instruction)
{
    const QString site = DeploymentConfig::value(QStringLiteral("web_home_url"));
    // Tests the same two prefixes as linkIsAddress(). An unset value or one without a scheme falls
    // back to the instruction, which the row then shows as a toast.
    const bool address = site.startsWith(QStringLiteral("https://")) || site.startsWith(QStringLiteral("http://"));
    return address ? site : instruction;
}

} // namespace

QString CrossPlatformItem::getIcon() const
{
    return ServerHostConfig::getResUrl(QStringLiteral("app/") + icon);
}

bool CrossPlatformItem::linkIsAddress() const
{
    return link.startsWith(QStringLiteral("http://")) || link.startsWith(QStringLiteral("https://"));
}

QList<CrossPlatformItem> CrossPlatformItem::platforms()
{
    // Each entry follows the field order of the struct: icon, name, description, link. The order
    // of the entries is the order of the rows.
    return {
        {QStringLiteral("logindevice_apple.svg"), S::cross_platform_apple(), std::nullopt,
         storePage(S::cross_platform_link_ios())},
        {QStringLiteral("logindevice_mac2.svg"), S::cross_platform_mac(), std::nullopt,
         storePage(S::cross_platform_link_mac())},
        {QStringLiteral("logindevice_win.svg"), S::cross_platform_windows(), std::nullopt,
         changeLog(QStringLiteral("windows"))},
        {QStringLiteral("logindevice_and.svg"), S::cross_platform_android(), std::nullopt,
         S::cross_platform_link_android()},
        {QStringLiteral("logindevice_andhd.svg"), S::cross_platform_androidhd(), std::nullopt,
         changeLog(QStringLiteral("android-pad"))},
        {QStringLiteral("logindevice_andwatch.svg"), S::cross_platform_android_watch(), std::nullopt,
         S::cross_platform_link_android_watch()},
        {QStringLiteral("logindevice_hm.svg"), S::cross_platform_hongmeng(),
         S::cross_platform_hongment_desc(), S::cross_platform_link_hongmeng()},
    };
}

CrossPlatformPositions CrossPlatformPositions::of(bool signedIn, int platformCount)
{
    CrossPlatformPositions p;
    // Index 0 belongs to the header, so counting starts at 1. Signed in with 7 platforms: device
    // row 1, title 2, first platform 3, count 7 + 2 + 1 = 10. Signed out: device row -1, title 1,
    // first platform 2, count 9.
    int counter = 1;
    if (signedIn)
        p.deviceRow = counter++;
    p.groupTitle = counter++;
    p.firstPlatform = counter;
    p.count = platformCount + p.groupTitle + 1;
    return p;
}

} // namespace zv
