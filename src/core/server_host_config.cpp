/*
 * Answers which server addresses and proxy are in use, and stores changes to them. Each region has
 * its own configuration object, made on first use, and the calls about the current host or route
 * go to the one for the region in force. Resource host and proxy are read from the settings store
 * once and then served from memory, so changes have to go through the setters here.
 */
#include "core/server_host_config.h"

#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/location_host_config.h"

#include <QDebug>
#include <memory>
#include <optional>

namespace zv {

namespace {

const QString kResHostKey = QStringLiteral("configkit_res_host");
const QString kProxyKey = QStringLiteral("server_proxy");

// Null until first asked for. clearCaches destroys both objects, so references handed out earlier
// must not be used after it.
std::unique_ptr<LocationHostConfig> g_mainland;
std::unique_ptr<LocationHostConfig> g_overseas;
// An unset optional means not read yet, which keeps it apart from a stored empty text such as "no
// proxy".
std::optional<QString> g_resHost;
std::optional<QString> g_proxy;

QString readText(const QString& key, const QString& def)
{
    try {
        return KV::getSysString(key, false, def);
    } catch (const KvTypeError& e) {
        // A stored value of another kind is logged and treated as absent, so callers need no
        // handler.
        qWarning() << e.what();
        return def;
    }
}

QString builtIn(const char* key, const char* def)
{
    return DeploymentConfig::value(QLatin1String(key), QLatin1String(def));
}

QString routeName(const QString& address)
{
    QString rest = address;
    if (rest.startsWith(QLatin1String("https://")))
        rest = rest.mid(8);
    else if (rest.startsWith(QLatin1String("http://")))
        rest = rest.mid(7);
    // Without a "." the host part up to the first "/" or ":" names the route.
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        return rest.left(dot);
    return rest.section(QLatin1Char('/'), 0, 0).section(QLatin1Char(':'), 0, 0);
}

} // namespace

QString ServerHostConfig::mainApiHost()
{
    const QString old = readText(QStringLiteral("api_host"), QString());
    return old.isEmpty() ? builtIn("api_host_main", "https://api.zelvik.com/") : old;
}

LocationHostConfig& ServerHostConfig::mainlandConfig()
{
    // The main address is looked up only when the object is made; a later change of "api_host"
    // shows after clearCaches.
    if (!g_mainland) {
        const QString main = mainApiHost();
        g_mainland = std::make_unique<LocationHostConfig>(
            QString(), QStringList{builtIn("api_host_alt", "https://api2.zelvik.com/"), main}, main);
    }
    return *g_mainland;
}

LocationHostConfig& ServerHostConfig::overseasConfig()
{
    if (!g_overseas) {
        const QString host = builtIn("api_host_overseas", "https://api-xp.zelvik.com/");
        g_overseas =
            std::make_unique<LocationHostConfig>(QStringLiteral("overseas"), QStringList{host}, host);
    }
    return *g_overseas;
}

LocationHostConfig& ServerHostConfig::currentConfig()
{
    // The region is asked for at each call, so a switch needs no reset of either object.
    return ImageHostConfig::isOverseas() ? overseasConfig() : mainlandConfig();
}

QString ServerHostConfig::getCurrentHost()
{
    return currentConfig().getCurrentHost();
}

QString ServerHostConfig::getSelectHost()
{
    return currentConfig().getSelectHost();
}

QList<Host> ServerHostConfig::getSelectHostList(const QString& routeText, const QString& defaultText)
{
    QList<Host> hosts;
    for (const QString& address : currentConfig().routes())
        hosts.append(
            {routeText + QStringLiteral("(client-") + routeName(address) + QLatin1Char(')'), address});
    // Added after the routes, so the list has at least this entry.
    hosts.append({defaultText, QString()});
    return hosts;
}

void ServerHostConfig::updateSelectHost(const QString& address)
{
    currentConfig().saveSelectHost(address);
    // Dropped after the save, so that a client made next finds the new choice.
    CoreHooks::dropHttpClient();
}

void ServerHostConfig::updateConfigHost(const QString& address)
{
    // Goes to the mainland object whatever the current region is, unlike updateSelectHost.
    mainlandConfig().saveConfigHost(address);
}

void ServerHostConfig::updateOverSeasConfigHost(const QString& address)
{
    overseasConfig().saveConfigHost(address);
}

QString ServerHostConfig::getResHost()
{
    if (!g_resHost)
        g_resHost = readText(kResHostKey, builtIn("res_host", "https://res.zelvik.com/"));
    return *g_resHost;
}

void ServerHostConfig::updateResHost(const QString& address)
{
    g_resHost = address;
    KV::saveSysString(kResHostKey, address);
}

QString ServerHostConfig::getResUrl(const QString& path)
{
    // Plain joining: the built-in host ends in "/", so the path should start without one.
    return getResHost() + path;
}

QString ServerHostConfig::getServerProxy()
{
    if (!g_proxy)
        g_proxy = readText(kProxyKey, QString());
    return *g_proxy;
}

void ServerHostConfig::setServerProxy(const QString& proxy)
{
    // The cached copy changes together with the store; otherwise getServerProxy would keep
    // answering the old value.
    g_proxy = proxy;
    // No proxy is no key at all, not an empty value.
    if (proxy.isEmpty())
        KV::removeSys(kProxyKey);
    else
        KV::saveSysString(kProxyKey, proxy);
    CoreHooks::dropHttpClient();
}

void ServerHostConfig::clearCaches()
{
    g_mainland.reset();
    g_overseas.reset();
    g_resHost.reset();
    g_proxy.reset();
}

} // namespace zv
