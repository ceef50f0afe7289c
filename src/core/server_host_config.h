#pragma once

#include <QList>
#include <QString>

namespace zv {

class LocationHostConfig;

/// One entry of the route chooser: the label shown and the address (the
/// empty address means automatic: the pushed or default host).
struct Host
{
    QString label;
    QString address;

    bool operator==(const Host&) const = default;
};

/// Which server addresses the application uses: the API base address of the
/// current region, the resource host and the HTTP proxy. Built-in addresses
/// are deployment settings ("api_host_main", "api_host_alt",
/// "api_host_overseas", "res_host"). Changing the route or the proxy drops the
/// request layer's shared HTTP client so the next request uses the change.
class ServerHostConfig final
{
public:
    /// The configuration of the current region, chosen at every call.
    static LocationHostConfig& currentConfig();
    static LocationHostConfig& mainlandConfig();
    static LocationHostConfig& overseasConfig();

    static QString getCurrentHost();
    static QString getSelectHost();
    /// One entry per route of the current region, labelled routeText +
    /// "(client-<first name part>)", then defaultText with the empty address.
    /// The caller passes the translated texts.
    static QList<Host> getSelectHostList(const QString& routeText, const QString& defaultText);
    static void updateSelectHost(const QString& address);
    static void updateConfigHost(const QString& address);
    static void updateOverSeasConfigHost(const QString& address);

    static QString getResHost();
    static void updateResHost(const QString& address);
    static QString getResUrl(const QString& path);

    /// The saved proxy ("host:port"), the empty text for none.
    static QString getServerProxy();
    static void setServerProxy(const QString& proxy);

    /// The built-in main API address, or the older device-wide "api_host".
    static QString mainApiHost();

    /// Forgets the region configurations and caches (tests).
    static void clearCaches();
};

} // namespace zv
