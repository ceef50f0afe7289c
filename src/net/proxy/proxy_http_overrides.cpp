#include "net/proxy/proxy_http_overrides.h"

#include "core/core_hooks.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

namespace zv {

QNetworkAccessManager* ProxyHttpOverrides::createHttpClient(QObject* parent)
{
    auto* client = new QNetworkAccessManager(parent);
    // Without a rule of its own a client would follow the system proxy
    // settings; the application decides alone where its connections go.
    client->setProxy(QNetworkProxy::NoProxy);
    const QString saved = ServerHostConfig::getServerProxy();
    if (!saved.isEmpty())
        setProxy(client, saved);
    return client;
}

bool ProxyHttpOverrides::setProxy(QNetworkAccessManager* client, const QString& proxy)
{
    const QString text = proxy.trimmed();
    if (text.isEmpty())
        return false;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint port = colon > 0 ? text.mid(colon + 1).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535) {
        qWarning() << "ignoring a proxy setting that is not host:port";
        return false;
    }
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    client->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port)));
    return true;
}

void ProxyHttpOverrides::install()
{
    CoreHooks::dropHttpClient = [] { AbsRequest::dropSharedClient(); };
}

} // namespace zv
