/*
 * Supplies the crash service's deployment settings; the secret is cached, while the address is
 * looked up on each call.
 */
#include "net/crash/app_center_configs.h"

#include "core/deployment_config.h"

#include <optional>

namespace zv {

namespace {
std::optional<QString> g_secret;
}

QString AppCenterConfigs::getApiToken()
{
    // An empty secret is cached too, so it is not looked up again until reset().
    if (!g_secret)
        g_secret = DeploymentConfig::value(QStringLiteral("appcenter_app_secret"));
    return *g_secret;
}

QString AppCenterConfigs::ingestionUrl()
{
    return DeploymentConfig::value(QStringLiteral("appcenter_ingestion_url"));
}

void AppCenterConfigs::reset()
{
    g_secret.reset();
}

} // namespace zv
