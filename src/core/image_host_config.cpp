/*
 * Derives the image host from the stored region mark and keeps both in process-wide caches, filled
 * at first use. updateLocation changes the stored mark and both caches together, so later reads
 * agree without clearCaches.
 */
#include "core/image_host_config.h"

#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/device_utils.h"
#include "core/kv.h"
#include "core/kv_type_error.h"

#include <QDebug>
#include <optional>

namespace zv {

namespace {

const QString kLocationKey = QStringLiteral("client_location_mark");
std::optional<QString> g_mark;
std::optional<QString> g_imageHost;
std::optional<bool> g_maybeOverseas;

} // namespace

QString ImageHostConfig::getLocationConfig()
{
    if (!g_mark) {
        try {
            g_mark = KV::getSysString(kLocationKey);
        } catch (const KvTypeError& e) {
            qWarning() << e.what();
            // A mark stored as another kind counts as empty, that is mainland. The result is
            // cached like a good one, so the warning is not repeated at each read.
            g_mark = QString();
        }
    }
    return *g_mark;
}

bool ImageHostConfig::isOverseas()
{
    return !getLocationConfig().isEmpty();
}

QString ImageHostConfig::imageHostOf(bool overseas)
{
    return overseas ? DeploymentConfig::value(QStringLiteral("image_host_overseas"),
                                              QStringLiteral("https://img-xp.zelvik.com/"))
                    : DeploymentConfig::value(QStringLiteral("image_host"),
                                              QStringLiteral("https://img.zelvik.com/"));
}

QString ImageHostConfig::getImageHost()
{
    if (!g_imageHost)
        g_imageHost = imageHostOf(isOverseas());
    return *g_imageHost;
}

void ImageHostConfig::updateLocation(bool overseas)
{
    // Must be read before the store changes: with nothing cached yet, a later read would find the
    // new mark and report it as the old one.
    const QString oldMark = getLocationConfig();
    const QString newMark = overseas ? QStringLiteral("xp") : QString();
    if (overseas)
        KV::saveSysString(kLocationKey, newMark);
    else
        KV::removeSys(kLocationKey);
    // Both caches are set before the hooks run, so a hook that asks for the region or host gets
    // the new one.
    g_mark = newMark;
    g_imageHost = imageHostOf(overseas);
    CoreHooks::dropHttpClient();
    CoreHooks::locationSwitched(oldMark, newMark);
}

bool ImageHostConfig::maybeOverseas()
{
    // Tests whether a guess was set, not its value, so a set false also wins over the system.
    if (g_maybeOverseas)
        return *g_maybeOverseas;
    return !DeviceUtils::isChineseMain();
}

void ImageHostConfig::setMaybeOverseasForTests(std::optional<bool> value)
{
    g_maybeOverseas = value;
}

void ImageHostConfig::clearCaches()
{
    g_mark.reset();
    g_imageHost.reset();
}

} // namespace zv
