#pragma once

#include <QString>

class QNetworkAccessManager;
class QNetworkProxy;
class QObject;
class QUrl;

namespace zv {

/// The one place where the application creates HTTP clients, so that every
/// connection it opens (server calls, images, remote configuration, error
/// reports, uploads) follows the proxy rule: the proxy saved in
/// "server_proxy", else a direct connection; requests to this machine's own
/// loopback addresses always go direct (`LoopbackDirectProxyFactory`). A
/// client keeps its rule for its whole life; saving a proxy drops the shared
/// server client. A proxy under test is handed to the test's own client
/// (`setProxy`), never to the rule, so no other client created meanwhile can
/// take it; that client sends everything through it, since the test exists
/// to see the proxy answer (it carries no token).
class ProxyHttpOverrides final
{
public:
    /// A new client with the proxy rule of this moment. The caller owns it.
    static QNetworkAccessManager* createHttpClient(QObject* parent = nullptr);
    /// Routes every connection of the client through the HTTP proxy
    /// "host:port"; false (and no rule) for an empty or malformed text.
    static bool setProxy(QNetworkAccessManager* client, const QString& proxy);
    /// The proxy the client's request to the address goes through (NoProxy: direct).
    static QNetworkProxy proxyFor(QNetworkAccessManager* client, const QUrl& url);

    /// Installs the override at start-up: a change of route, region or proxy
    /// now drops the shared server client.
    static void install();
};

} // namespace zv
