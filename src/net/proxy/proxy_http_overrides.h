#pragma once

#include <QString>

#include <optional>

class QNetworkAccessManager;
class QObject;

namespace zv {

/// The one place where the application creates HTTP clients, so that every
/// connection it opens (server calls, images, remote configuration, error
/// reports, uploads) follows the proxy rule: the one-shot test proxy when
/// one is set (used by exactly one client, then cleared), else the proxy
/// saved in "server_proxy", else a direct connection. A client keeps its
/// rule for its whole life; saving a proxy drops the shared server client.
class ProxyHttpOverrides final
{
public:
    /// A new client with the proxy rule of this moment. The caller owns it.
    static QNetworkAccessManager* createHttpClient(QObject* parent = nullptr);
    /// Routes every connection of the client through the HTTP proxy
    /// "host:port"; false (and no rule) for an empty or malformed text.
    static bool setProxy(QNetworkAccessManager* client, const QString& proxy);

    /// The proxy being tested by the proxy settings page ("host:port"), or none.
    static std::optional<QString> testProxy();
    static void setTestProxy(const std::optional<QString>& proxy);

    /// Installs the override at start-up: a change of route, region or proxy
    /// now drops the shared server client.
    static void install();
};

} // namespace zv
