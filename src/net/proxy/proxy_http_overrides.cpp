/*
 * Builds network access managers with their proxy rule and tells which proxy a URL would use. A
 * new client starts without a proxy and gets a per-request factory only when the saved text
 * parses, while setProxy puts one fixed proxy in its place. proxyFor asks the factory first and
 * falls back to the fixed proxy. Clients read the saved setting only when they are created, which
 * is why install hooks up the dropping of the shared one.
 */
#include "net/proxy/proxy_http_overrides.h"

#include "core/core_hooks.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"
#include "net/proxy/loopback_direct_proxy_factory.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QUrl>

#include <optional>

namespace zv {

namespace {

/// The HTTP proxy "host:port"; none for an empty or malformed text.
std::optional<QNetworkProxy> parseProxy(const QString& proxy)
{
    const QString text = proxy.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The last colon splits host from port, so "[::1]:8080" gives "[::1]" and 8080. Without a
    // colon, or with nothing before it, ok stays false and the text is refused.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint port = colon > 0 ? text.mid(colon + 1).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535) {
        qWarning() << "ignoring a proxy setting that is not host:port";
        return std::nullopt;
    }
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
}

} // namespace

QNetworkAccessManager* ProxyHttpOverrides::createHttpClient(QObject* parent)
{
    auto* client = new QNetworkAccessManager(parent);
    // Without a rule of its own a client would follow the system proxy
    // settings; the application decides alone where its connections go.
    client->setProxy(QNetworkProxy::NoProxy);
    // The client takes ownership of the factory, so it is not freed here.
    if (const std::optional<QNetworkProxy> saved = parseProxy(ServerHostConfig::getServerProxy()))
        client->setProxyFactory(new LoopbackDirectProxyFactory(*saved));
    return client;
}

bool ProxyHttpOverrides::setProxy(QNetworkAccessManager* client, const QString& proxy)
{
    // Parsed before anything changes, so a refused text leaves the client's current rule as it
    // was.
    const std::optional<QNetworkProxy> parsed = parseProxy(proxy);
    if (!parsed)
        return false;
    // With the factory gone, requests to loopback addresses go through this proxy too.
    client->setProxyFactory(nullptr);
    client->setProxy(*parsed);
    return true;
}

QNetworkProxy ProxyHttpOverrides::proxyFor(QNetworkAccessManager* client, const QUrl& url)
{
    if (QNetworkProxyFactory* factory = client->proxyFactory()) {
        const QList<QNetworkProxy> proxies = factory->queryProxy(QNetworkProxyQuery(url));
        return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
    }
    return client->proxy();
}

void ProxyHttpOverrides::install()
{
    CoreHooks::dropHttpClient = [] { AbsRequest::dropSharedClient(); };
}

} // namespace zv
